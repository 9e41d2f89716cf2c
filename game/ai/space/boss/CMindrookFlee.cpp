#include "ai/space/boss/CMindrookFlee.h"

#include "ai/framework/IActorLevel.h"
#include "ai/space/boss/CMindrook.h"
#include "ai/space/boss/CMindrookAiming.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

namespace {

// The flee lasts about this long, and the escape this long before the
// level ends, ms.
const int FLEE_TIME = 2000;
const unsigned FLEE_END_WINDOW = 99;
const int ESCAPE_TIME = 2000;
// The waypoints the escape may head for.
const int ESCAPE_WAYPOINTS[3] = {4, 6, 8};
// Escape speed, px/s, its braking and its pull up or down, px/s^2.
const float ESCAPE_SPEED = 2000.0f;
const float ESCAPE_BRAKE = 8000.0f;
const float ESCAPE_PULL = 5000.0f;
// The scale lost per frame of the escape.
const float SHRINK = 0.06f;

void StartEscape(CMindrook* boss)
{
    const vuz::core::vector2df& point = boss->m_waypoints[ESCAPE_WAYPOINTS[Math::Rand() % 3]];
    boss->SetAnimation(CMindrook::ANIM_ESCAPE, 1, true);
    boss->m_fleeTime = 0;
    const float h = point.X > boss->m_pos.X ? 1.0f : -1.0f;
    boss->SetV(ESCAPE_SPEED * h, 0.0f);
    boss->SetA(-ESCAPE_BRAKE * h, point.Y > boss->m_pos.Y ? ESCAPE_PULL : -ESCAPE_PULL);
}

void Vanish(CMindrook* boss)
{
    boss->m_fleeScale -= SHRINK;
    boss->GetRenderFX()->SetScale(boss->m_fleeScale, boss->m_fleeScale);
    if (boss->m_fleeTime <= ESCAPE_TIME || boss->m_bRemoved)
        return;
    boss->m_bRemoved = true;
    if (IActorLevel* level = IActorLevel::Current())
        level->SaveGameAchievement(0, CMindrook::ACHIEVEMENT_ID, level->GetPreLevelId() + 1, -1, true, false);
}

} // namespace

bool CMindrookFlee::Init()
{
    m_checkFuncs = {ChangeFunctionToAim};
    return true;
}

bool CMindrookFlee::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CMindrookFlee::Enter(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound("SFX/BUZZARD2", 0, true);
    boss->SetAnimation(CMindrook::ANIM_FLEE, -1, true);
    boss->m_fleeScale = 1.0f;
    boss->m_fleeTime = 0;
    boss->m_bFleeing = true;
}

void CMindrookFlee::Exit(CStateMachine*) {}

void CMindrookFlee::Update(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    boss->m_fleeTime += static_cast<int>(boss->FrameMs());
    if (boss->m_bFleeing) {
        // Unsigned on purpose: frames never pass the 100 ms window.
        if (static_cast<unsigned>(FLEE_TIME - boss->m_fleeTime) <= FLEE_END_WINDOW) {
            boss->m_bFleeing = false;
            if (boss->IsDead())
                StartEscape(boss);
        }
    } else if (boss->IsDead()) {
        Vanish(boss);
    }
    CActorState::Update(machine);
}

CState* CMindrookFlee::ChangeFunctionToAim(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    return !boss->IsDead() && !boss->m_bFleeing ? CMindrookAiming::GetSingletonPtr() : nullptr;
}
