/*
 * Shoots the silk thread piece by piece and decides how the shot ends. Each frame it looks for a
 * catch, counts m_timer down and, once the newest piece has played its animation out, places the
 * next one beyond it. A hit from behind breaks the shot off and a bound hero leads to the bundle
 * state. Otherwise she goes back to the init state when the thread is out and the timer has run
 * down.
 */
#include "ai/elect/granny/CGrannyStateAttack.h"

#include "ai/elect/granny/CGranny.h"
#include "ai/elect/granny/CGrannyStateBundle.h"
#include "ai/elect/granny/CGrannyStateHurt.h"
#include "ai/elect/granny/CGrannyStateInit.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

namespace {

// The granny's mouth, where the thread starts.
const float MOUTH_Y = 85.0f;
// A hero higher than this above her is shot at with an upward piece.
const float HIGH_HERO = 200.0f;

// Drops the fraction towards zero: 412.9 becomes 412 and -412.9 becomes -412.
float WholePixels(float v)
{
    return static_cast<float>(vuz::core::truncateSaturated<int>(v));
}

// Piece n of the thread goes out: the first before her mouth, each next one
// past the last one, which settles (straight) or arches (upward).
void SetNextSilkVisible(int n, CGranny* granny)
{
    const CActor* hero = granny->TargetHero();
    const float sign = granny->FacingSign();
    // Y grows downwards: with her at 1000, a hero at 750 gets the upward piece and one at exactly
    // 800 the straight one, as does a missing hero. The choice is made anew for each piece, so one
    // thread can mix both.
    const int shoot = hero && granny->m_pos.Y - hero->m_pos.Y > HIGH_HERO ? CGranny::ANIM_SILK_UP
                                                                         : CGranny::ANIM_SILK_STRAIGHT;
    CAttachActor* piece = granny->Silk(n);
    float x = WholePixels(granny->m_pos.X + sign * static_cast<float>(CGranny::SILK_PIECE_WIDTH + 10));
    float y = WholePixels(granny->m_pos.Y - MOUTH_Y);
    for (int i = 0; i < n; ++i) {
        CAttachActor* earlier = granny->Silk(i);
        // Read before SetAnimation replaces the animation it tests. The rest pose counts as
        // straight too, or a settled piece would become an arch when a later one goes out.
        const bool straight =
            earlier->m_curAnim == CGranny::ANIM_SILK_STRAIGHT || earlier->m_curAnim == CGranny::ANIM_SILK_REST;
        earlier->SetAnimation(straight ? CGranny::ANIM_SILK_REST : CGranny::ANIM_SILK_ARCH, ONCE, false);
        earlier->m_autoAimMask = 0;
        if (i == n - 1) {
            // Facing right, a straight piece at 1070 puts the next one at 1130, an arched one at
            // 1350.
            const int step = straight ? CGranny::SILK_PIECE_WIDTH : CGranny::SILK_CURVE_STATIC_WIDTH;
            x = WholePixels(earlier->m_pos.X + sign * static_cast<float>(step));
            y = earlier->m_pos.Y;
        }
    }
    // The first piece shoots as every other does: a looping one would
    // never let the next one out.
    piece->SetAnimation(shoot, ONCE, true);
    piece->SetPosition(x, y, piece->m_pos.Z);
    piece->SetV(0.0f, 0.0f);
    piece->m_visible = true;
    piece->m_autoAimMask = -1;
    piece->SetFace2(granny->IsFace2Right());
}

} // namespace

bool CGrannyStateAttack::Init()
{
    m_checkFuncs = {ChangeState2Hurt, ChangeState2Bundle, ChangeState2Init};
    return true;
}

void CGrannyStateAttack::Update(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    granny->CheckAndTryToBundle();
    granny->m_timer -= static_cast<float>(FrameIntervalTime());
    const int count = granny->SilkNumber();
    int last = -1;
    for (int i = 0; i < count; ++i)
        if (granny->Silk(i)->m_visible)
            last = i;
    // With 5 pieces and the last visible one at 2, piece 3 is due. A count of 0 makes both sides
    // -1, so nothing is shot.
    if (last != count - 1) {
        if (last < 0) {
            if (granny->m_timer < 0.0f)
                SetNextSilkVisible(0, granny);
        } else if (granny->Silk(last)->HasEnded()) {
            SetNextSilkVisible(last + 1, granny);
        }
    }
    CActorState::Update(machine);
}

CState* CGrannyStateAttack::ChangeState2Hurt(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    if (!granny->HasAttacker() || !granny->IsAttackerBehind())
        return nullptr;
    granny->HideSilk(granny->SilkNumber());
    return CGrannyStateHurt::GetSingletonPtr();
}

CState* CGrannyStateAttack::ChangeState2Bundle(CStateMachine* machine)
{
    // Unlike the other two exits this one leaves the thread up; the bundle state redraws it on
    // entry.
    return CGranny::CastPointer(machine)->m_boundActor ? CGrannyStateBundle::GetSingletonPtr() : nullptr;
}

CState* CGrannyStateAttack::ChangeState2Init(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    // A complete thread stays out until the timer reaches 0 as well.
    if (!granny->SilkAttackOver() || granny->m_timer > 0.0f)
        return nullptr;
    granny->HideSilk(granny->SilkNumber());
    return CGrannyStateInit::GetSingletonPtr();
}
