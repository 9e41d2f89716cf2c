/*
 * Drives the rocket during the race and decides when another state takes over. Update steers,
 * moves and then checks for the finish, while the CheckChange2 tests read the results from the
 * hero: arrival, hit points, attackers and the phone's jolt. Collide, Invincible and Init all lead
 * back here, so Enter drops steering steps left from an earlier stretch.
 */
#include "ai/space/rocket/states/CWormStateFlyNormal.h"

#include "ai/framework/CSpaceHUDObject.h"
#include "ai/framework/IActorLevel.h"
#include "ai/space/objects/CSpaceObject.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/rocket/RaceFinish.h"
#include "ai/space/rocket/states/CWormStateFlyCollide.h"
#include "ai/space/rocket/states/CWormStateFlyDie.h"
#include "ai/space/rocket/states/CWormStateFlyInvincible.h"
#include "ai/space/rocket/states/CWormStateFlyLose.h"
#include "ai/space/rocket/states/CWormStateFlyWin.h"
#include "common/runtime/GameGlobals.h"

namespace {
// A change of z beyond this since the last test is a jolt.
const float JOLT = 0.2f;
const int LAST_CHARGE_PAD_MODE = 1;
} // namespace

float CWormStateFlyNormal::s_lastZ = 0.0f;

bool CWormStateFlyNormal::Init()
{
    // Win and Lose exclude each other through m_bWon. The Invincible test is no mere query: it
    // stores the z reading and can spend a charge, so calling it more often changes the game.
    m_checkFuncs.push_back(CheckChange2Win);
    m_checkFuncs.push_back(CheckChange2Lose);
    m_checkFuncs.push_back(CheckChange2Die);
    m_checkFuncs.push_back(CheckChange2Invincible);
    m_checkFuncs.push_back(CheckChange2Collide);
    return true;
}

bool CWormStateFlyNormal::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateFlyNormal::Enter(CStateMachine*) { m_steering.Clear(); }

void CWormStateFlyNormal::Update(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    if (!CFlyWorm::GetKeyboard())
        return;
    // A steering lock stops only the turning; the rocket still moves on and can still finish.
    if (!hero->m_bSteerLocked)
        m_steering.Step(hero);
    hero->UpdatePosAndSpeed();
    // Comes after the movement, so that the finish is judged by this frame's step.
    CheckRaceFinish(hero);
}

CState* CWormStateFlyNormal::CheckChange2Win(CStateMachine* machine)
{
    const CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    return hero->m_bArrived && hero->m_bWon ? CWormStateFlyWin::GetSingletonPtr() : nullptr;
}

CState* CWormStateFlyNormal::CheckChange2Lose(CStateMachine* machine)
{
    const CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    return hero->m_bArrived && !hero->m_bWon ? CWormStateFlyLose::GetSingletonPtr() : nullptr;
}

CState* CWormStateFlyNormal::CheckChange2Die(CStateMachine* machine)
{
    return CFlyWorm::CastPointer(machine)->GetHP() <= 0 ? CWormStateFlyDie::GetSingletonPtr() : nullptr;
}

CState* CWormStateFlyNormal::CheckChange2Invincible(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    if (!CFlyWorm::GetKeyboard())
        return nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    GetAccelerometerParams(&x, &y, &z);
    const float dz = z - s_lastZ;
    // Stored before any later return, so each test compares with the one before it. A slow tilt of
    // 0.1 per test never adds up to a jolt, while a jump from 0.1 to 0.45 is one.
    s_lastZ = z;
    if (dz <= JOLT && dz >= -JOLT)
        return nullptr;
    IActorLevel* level = IActorLevel::Current();
    CSpaceHUDObject* hud = level ? level->GetSpaceHUDObject(0) : nullptr;
    const int player = hero->m_playerIndex;
    // The range check has to come before the array access. A hud also proves that level is not
    // null, which the call below depends on.
    if (!hud || player < 0 || player >= CSpaceHUDObject::PLAYER_COUNT || hud->m_shieldCount[player] <= 0)
        return nullptr;
    // Tested before the decrement: a count of 1 means that this jolt uses the last charge, and the
    // pad changes its mode.
    if (hud->m_shieldCount[player] == 1)
        level->SetPadButtonMode(LAST_CHARGE_PAD_MODE);
    --hud->m_shieldCount[player];
    return CWormStateFlyInvincible::GetSingletonPtr();
}

CState* CWormStateFlyNormal::CheckChange2Collide(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    if (!hero->HasAttacker())
        return nullptr;
    // Only the first attacker is examined; an obstacle further down the list does not cause a
    // collision here.
    const CActor* attacker = hero->GetAttackerInfo(0).attacker;
    // Attackers of other classes leave the rocket in this state.
    return attacker && attacker->m_classId == CSpaceObject::CLASS_OBSTACLE ? CWormStateFlyCollide::GetSingletonPtr()
                                                                             : nullptr;
}
