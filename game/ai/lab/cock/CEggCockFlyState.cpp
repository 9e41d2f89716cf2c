/*
 * Runs a whole flight in one state, with the running animation as the phase: take-off, glide,
 * fall, land. While gliding, the level's line moves the cock and the normal motion step is
 * skipped; in the fall that step takes over again. m_clock measures the glide and m_layTime the
 * time since the last aim. The walk that follows a landing rolls both anew.
 */
#include "ai/lab/cock/CEggCockFlyState.h"

#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LineWalk.h"
#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/cock/CEggCockHurtState.h"
#include "ai/lab/cock/CEggCockStaticFunc.h"
#include "ai/lab/cock/CEggCockWalkState.h"
#include "common/runtime/Root.h"

namespace {

void Glide(CEggCock* cock, unsigned ms)
{
    cock->m_layTime += ms;
    if (cock->m_layTime > CEggCock::UPDATE_INTERVAL_TIME) {
        // Keeps the target picked at take-off and only corrects the direction. With 16 ms frames
        // this happens on the 19th, at 304 ms.
        cock->AimAtTarget(CEggCock::COCK_FLY_SPEED_X, false);
        cock->m_layTime = 0;
    }
    // Speed is in px/s and time in ms: 500 px/s over 20 ms is a step of 10 px.
    moveAlongLine(cock, cock->m_v.X * static_cast<float>(ms) / 1000.0f);
    cock->m_clock += ms;
    if (cock->m_clock <= CEggCock::COCK_FLY_TIME)
        return;
    // The cock must be off the line before it falls, as the line would otherwise still hold it.
    if (CLinePhysics* lines = IActorLevel::CurrentLinePhysics()) {
        lines->UnlockActorToLine(cock);
        lines->RemoveActor(cock);
    }
    cock->SetV(0.0f, 0.0f);
    cock->SetAnimation(CEggCock::ANIM_FALL, -1, true);
}

void StartGlide(CEggCock* cock)
{
    cock->AimAtTarget(CEggCock::COCK_FLY_SPEED_X, false);
    if (CLinePhysics* lines = IActorLevel::CurrentLinePhysics()) {
        lines->AddActor(cock, true, true);
        lines->LockActorToLine(cock);
    }
    cock->SetAnimation(CEggCock::ANIM_GLIDE, -1, true);
    // Still holds the walk's lay time, at least 1000 ms, which would set off a re-aim in the first
    // glide frame.
    cock->m_layTime = 0;
}

} // namespace

bool CEggCockFlyState::Init()
{
    m_checkFuncs = {ChangeToWalk, CEggCockStaticFunc::ChangeToHurt};
    return true;
}

void CEggCockFlyState::Enter(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    // States are singletons, so comparing pointers tells where the cock came from. Clock and
    // target are kept, and a glide that was broken off uses up just the rest of its 3000 ms. The
    // take-off needs its speed again because the hurt state set it to 0.
    if (cock->GetPreviousState() == CEggCockHurtState::GetSingletonPtr()) {
        cock->SetAnimation(cock->m_savedAnim, 1, true);
        if (cock->m_savedAnim == CEggCock::ANIM_TAKE_OFF)
            cock->SetV(0.0f, CEggCock::COCK_FLY_SPEED_Y);
        return;
    }
    cock->SetAnimation(CEggCock::ANIM_TAKE_OFF, 1, true);
    IActorLevel* level = IActorLevel::Current();
    cock->m_boundActor = level ? level->GetNearestMainPlayer(cock, NEAR_ORIENTATION_X) : nullptr;
    cock->SetV(0.0f, CEggCock::COCK_FLY_SPEED_Y);
    cock->m_clock = 0;
}

void CEggCockFlyState::Update(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    if (cock->m_curAnim == CEggCock::ANIM_GLIDE) {
        // The line carries it: no motion step.
        Glide(cock, FrameIntervalTime());
        return;
    }
    if (cock->AnimEnded(CEggCock::ANIM_TAKE_OFF)) {
        StartGlide(cock);
        return;
    }
    // The floor counts only during the fall: at the start of the take-off the cock may still be
    // touching the ground.
    if (cock->m_bOnGround && cock->m_curAnim == CEggCock::ANIM_FALL)
        cock->SetAnimation(CEggCock::ANIM_LAND, 1, true);
    CActorState::Update(machine);
}

CState* CEggCockFlyState::ChangeToWalk(CStateMachine* machine)
{
    return CEggCock::CastPointer(machine)->AnimEnded(CEggCock::ANIM_LAND) ? CEggCockWalkState::GetSingletonPtr()
                                                                           : nullptr;
}
