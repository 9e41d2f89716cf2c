/*
 * Steers a platform from its height relative to its spawn point and that of its back platform, and
 * passes the wave on by writing to its previous platform's acceleration. Y grows downwards, so a
 * risen platform has a negative dy.
 */
#include "ai/thorn/maggotplatform/CMaggotPlatformStateMove.h"

#include "ai/thorn/maggotplatform/CMaggotPlatform.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateDead.h"

bool CMaggotPlatformStateMove::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CMaggotPlatformStateMove::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CMaggotPlatformStateMove::Enter(CStateMachine* machine)
{
    CMaggotPlatform* platform = CMaggotPlatform::CastPointer(machine);
    platform->m_playing = true;
    platform->m_visible = true;
}

// A platform put in motion without its first entry has no ring: it drifts
// as if its back platform were level and lifts nobody.
void CMaggotPlatformStateMove::Update(CStateMachine* machine)
{
    CMaggotPlatform* platform = CMaggotPlatform::CastPointer(machine);
    const float maxY = MAGGOT_PLATFORM_MAX_DISTANCE_Y;
    const float acc = MAGGOT_PLATFORM_ACCELERATE_Y;
    const float dy = platform->m_pos.Y - platform->m_spawnPos.Y;
    const CMaggotPlatform* back = platform->m_backPlatform;
    const float backDy = back ? back->m_pos.Y - back->m_spawnPos.Y : 0.0f;
    const float vx = CMaggotPlatform::DriftSpeed();
    // With a wave height of 80, a platform below its spawn height stops if backDy is above -40,
    // and one past -80 is pulled down. Otherwise the last acceleration carries on.
    if (dy > 0.0f && backDy > -maxY / 2.0f) {
        platform->SetA(0.0f, 0.0f);
        platform->SetV(vx, 0.0f);
    } else if (dy < -maxY) {
        platform->SetA(0.0f, acc);
    }
    // Takes up a changed band's speed while keeping the vertical speed, zero if it has just
    // stopped.
    platform->SetV(vx, platform->m_v.Y);
    if (dy < -maxY / 4.0f && platform->m_prePlatform)
        platform->m_prePlatform->SetA(0.0f, -acc);
    CActorState::Update(machine);
}

CState* CMaggotPlatformStateMove::ChangeFun_NextState(CStateMachine* machine)
{
    return CMaggotPlatform::CastPointer(machine)->IsDead() ? CMaggotPlatformStateDead::GetSingletonPtr() : nullptr;
}
