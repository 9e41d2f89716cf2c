/*
 * Runs the spitting as a loop of two animations: when the opening one ends a fish is placed and
 * launched, and when the spitting one ends the index moves on or the burst finishes. Update takes
 * hits first, then advances the loop, then runs the base update. The index, divisor and done flag
 * are static, so they outlast a visit to the state and Enter has to rewind them.
 */
#include "ai/junkyard/pile/CChunkStateShoot.h"

#include "ai/framework/CAttachActor.h"
#include "ai/junkyard/pile/CChunkManager.h"
#include "ai/junkyard/pile/CChunkStateDie.h"
#include "ai/junkyard/pile/CChunkStateInit.h"

int CChunkStateShoot::m_fishIndex = 0;
float CChunkStateShoot::m_accelDivisor = 1.0f;
bool CChunkStateShoot::m_bDone = false;

namespace {

// Each fish of a burst slows down less than the one before.
const float DIVISOR_GROWTH = 1.5f;
// A fish comes out this high above the pile's position, px.
const float MOUTH_Y = 80.0f;

} // namespace

bool CChunkStateShoot::Init()
{
    m_checkFuncs.push_back(ChangeState2Die);
    m_checkFuncs.push_back(ChangeState2Init);
    return true;
}

void CChunkStateShoot::ResetSharedData()
{
    m_fishIndex = 0;
    m_accelDivisor = 1.0f;
    m_bDone = false;
}

void CChunkStateShoot::Enter(CStateMachine* machine)
{
    CChunkManager* pile = CChunkManager::CastPointer(machine);
    // CheckFlinch has already charged the smash that led here; a box flag left set would make
    // Update charge it again.
    pile->ClearHittedState();
    m_fishIndex = 0;
    m_bDone = false;
    pile->SetAnimation(CChunkManager::ANIM_OPEN, 1, true);
}

void CChunkStateShoot::Update(CStateMachine* machine)
{
    CChunkManager* pile = CChunkManager::CastPointer(machine);
    // A smash while spitting costs HP without a flinch, and clearing the flags afterwards makes it
    // count once.
    if (pile->m_bBoxHit)
        pile->TakeBoxSmash();
    pile->ClearHittedState();
    if (pile->HasEnded())
        Spit(pile);
    CActorState::Update(machine);
    if (m_bDone)
        pile->ChangeState(CChunkStateInit::GetSingletonPtr());
}

void CChunkStateShoot::Spit(CChunkManager* pile)
{
    // What ran past the end of the animation carries on into the next.
    const float t = pile->m_animTime;
    if (pile->m_curAnim == CChunkManager::ANIM_OPEN) {
        // Divisors run 1, 1.5, 2.25 and so on to about 11.4 for the seventh fish. Index 0 restarts
        // them, which keeps an endless run bounded.
        m_accelDivisor = m_fishIndex == 0 ? 1.0f : m_accelDivisor * DIVISOR_GROWTH;
        CAttachActor* fish = m_fishIndex >= 0 && m_fishIndex < CChunkManager::FISH_COUNT ? pile->m_fish[m_fishIndex]
                                                                                        : nullptr;
        if (fish) {
            fish->SetAnimation(CChunkManager::ANIM_FISH, -1, true);
            const float mouthX = pile->m_pos.X + static_cast<float>(pile->GetActorColBox().UpperLeftCorner.X);
            fish->SetPosition(mouthX, pile->m_pos.Y - MOUTH_Y, 0.0f);
            fish->SetV(static_cast<float>(FISH_MOVE_SPEED_X), static_cast<float>(FISH_MOVE_SPEED_Y));
            fish->SetA(static_cast<float>(FISH_ACCE_SPEED_X) / m_accelDivisor, static_cast<float>(FISH_ACCE_SPEED_Y));
            fish->m_visible = true;
        }
        CChunkManager::PlaySfx("SFX/PUKE5");
        pile->SetAnimation(CChunkManager::ANIM_SPIT, 1, true);
        pile->SetAnimationTime(t);
        return;
    }
    // Endless spitting wraps 6 to 0 and reuses the fish; otherwise index 6 exceeds 5 and ends the
    // burst.
    if (pile->SpitsWithoutEnd()) {
        m_fishIndex = (m_fishIndex + 1) % CChunkManager::FISH_COUNT;
    } else if (m_fishIndex > CChunkManager::FISH_COUNT - 2) {
        m_fishIndex = 0;
        m_bDone = true;
        return;
    } else {
        ++m_fishIndex;
    }
    pile->SetAnimation(CChunkManager::ANIM_OPEN, 1, true);
    pile->SetAnimationTime(t);
}

CState* CChunkStateShoot::ChangeState2Die(CStateMachine* machine)
{
    return CChunkManager::CastPointer(machine)->IsDead() ? CChunkStateDie::GetSingletonPtr() : nullptr;
}

CState* CChunkStateShoot::ChangeState2Init(CStateMachine*)
{
    return nullptr;
}
