/*
 * Drives the last stage by alternating between a series of ring wave shots and single notes.
 * m_rayWaveCount tells which part runs: below the limit the series goes on, at the limit notes
 * follow until a hit zeroes it. The fan is switched in both parts.
 */
#include "ai/elect/musiccat/CMusicCatCrazyState.h"

#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/elect/musiccat/CMusicCatDeadState.h"
#include "ai/framework/AnimationLoops.h"
#include "utility/Math.h"

namespace {

float RandomWaveWait()
{
    // The interval is the upper bound of a random wait; a negative setting is raised to 0.
    const int most = WholeNumber(MUSICCAT_SHOOT_RAY_WAVE_INTERVAL_TIME);
    return static_cast<float>(Math::Rand(most > 0 ? most : 0));
}

} // namespace

bool CMusicCatCrazyState::Init()
{
    m_checkFuncs = {ChangeToDeadState};
    return true;
}

void CMusicCatCrazyState::Enter(CStateMachine* machine)
{
    CMusicCat* cat = CMusicCat::CastPointer(machine);
    cat->SetAnimation(CMusicCat::ANIM_CRAZY, LOOP_FOREVER, true);
    cat->m_stateTime = 0.0f;
    cat->m_waveTimer = RandomWaveWait();
    cat->m_fallNoteCount = 1;
    cat->EnableSmoke(CMusicCat::SMOKE_HIGH);
}

void CMusicCatCrazyState::Update(CStateMachine* machine)
{
    CMusicCat* cat = CMusicCat::CastPointer(machine);
    // A hit after a finished series starts the next one.
    if (cat->HasAttacker() && cat->m_rayWaveCount >= MUSICCAT_SHOOT_RAY_WAVE_TIMES)
        cat->m_rayWaveCount = 0;
    if (cat->m_rayWaveCount < MUSICCAT_SHOOT_RAY_WAVE_TIMES) {
        cat->UpdateStateTime();
        // A shot that fails changes neither clock nor count, so it is tried again in the next
        // frame. With the default 12 the first shot sends the ring and a note, the other 11 only
        // notes.
        if (cat->m_stateTime >= cat->m_waveTimer && cat->ShootNote(CMusicCat::NOTE_RING_WAVE, cat->m_fallNoteCount)) {
            cat->m_stateTime = 0.0f;
            ++cat->m_rayWaveCount;
            cat->m_fallNoteCount = 1;
            cat->m_waveTimer = RandomWaveWait();
        }
    } else {
        cat->ShootNoteInTurn(Math::Rand(1) == 0 ? CMusicCat::NOTE_FLOAT : CMusicCat::NOTE_BOUNCE);
    }
    cat->UpdateElectFan();
    CActorState::Update(machine);
}

CState* CMusicCatCrazyState::ChangeToDeadState(CStateMachine* machine)
{
    CMusicCat* cat = CMusicCat::CastPointer(machine);
    // Death waits until the flash has ended.
    if (cat->IsFlashing() || !cat->IsDead())
        return nullptr;
    return CMusicCatDeadState::GetSingletonPtr();
}
