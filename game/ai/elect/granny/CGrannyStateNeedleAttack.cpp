/*
 * Throws needles two at a time on a countdown kept in the granny's own m_timer, since the state is
 * a singleton and holds nothing per granny. Update looks for a free pair, Throw launches both of
 * its needles, and the visible flag Throw sets is what marks the pair as taken. ChangeState2Init
 * ends the attack once m_needleMode reads -1, a value set outside this state.
 */
#include "ai/elect/granny/CGrannyStateNeedleAttack.h"

#include "ai/elect/granny/CGranny.h"
#include "ai/elect/granny/CGrannyStateInit.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "common/runtime/Root.h"

namespace {

// Where a pair leaves her hand: the first needle, then the second, as
// (x facing right, x facing left, y) about her.
const float FIRST_NEEDLE[3] = {70.0f, -40.0f, -110.0f};
const float SECOND_NEEDLE[3] = {50.0f, -20.0f, -70.0f};

// The x offsets are not mirrored: with her at (500, 300) the first needle starts at (570, 190)
// facing right but at (460, 190) facing left.
void Throw(CGranny* granny, CAttachActor* needle, const float* offset)
{
    const bool right = granny->IsFace2Right();
    needle->m_visible = true;
    needle->SetPosition(granny->m_pos.X + (right ? offset[0] : offset[1]), granny->m_pos.Y + offset[2],
                        needle->m_pos.Z);
    needle->SetAnimation(CGranny::ANIM_NEEDLE_FLY, LOOP_FOREVER, true);
    needle->SetV(granny->FacingSign() * GRANNY_TUNING.needleXSpeed, 0.0f);
    needle->SetA(0.0f, 0.0f);
    needle->m_autoAimMask = 0;
}

} // namespace

bool CGrannyStateNeedleAttack::Init()
{
    m_checkFuncs = {ChangeState2Init};
    return true;
}

void CGrannyStateNeedleAttack::Update(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    granny->m_timer -= static_cast<float>(FrameIntervalTime());
    if (granny->m_timer < 0.0f) {
        int pair = -1;
        // The even needle stands for its whole pair. With no pair free the timer stays below zero,
        // so a throw follows on the first frame one is.
        if (!granny->Needle(0)->m_visible)
            pair = 0;
        else if (!granny->Needle(2)->m_visible)
            pair = 2;
        else if (!granny->Needle(4)->m_visible && granny->m_bSixNeedles)
            pair = 4;
        if (pair >= 0) {
            granny->SetAnimation(CGranny::ANIM_NEEDLE_THROW, ONCE, true);
            Throw(granny, granny->Needle(pair), FIRST_NEEDLE);
            Throw(granny, granny->Needle(pair + 1), SECOND_NEEDLE);
            granny->m_timer = GRANNY_TUNING.needleDelayTime;
        }
    }
    CActorState::Update(machine);
}

CState* CGrannyStateNeedleAttack::ChangeState2Init(CStateMachine* machine)
{
    return CGranny::CastPointer(machine)->m_needleMode == -1 ? CGrannyStateInit::GetSingletonPtr() : nullptr;
}
