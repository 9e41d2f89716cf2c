/*
 * Runs an object while it is in play on the track. Each update tests it against the rival first,
 * passes the result on as a message, and then projects the object for drawing. The transition
 * check tests the hero of the object's own view, applies the effect for its class and picks the
 * next state. A rock goes on to shatter; the other kinds go back to Init, which leads here again.
 */
#include "ai/space/objects/CSpaceObjectStateFly.h"

#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/space/objects/CSpaceObject.h"
#include "ai/space/objects/CSpaceObjectStateCollide.h"
#include "ai/space/objects/CSpaceObjectStateInit.h"
#include "ai/space/rival/CSpaceMindRook.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/rocket/states/CWormStateFlyInvincible.h"
#include "common/sound/CSoundManager.h"

namespace {
void TellRook(CSpaceObject* object, int code)
{
    // A level without a rival gives null, and the message is dropped.
    CSpaceMindRook* rook = CSpaceMindRook::OfCurrentLevel();
    if (!rook)
        return;
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_SPACE_OBJECT;
    pack.sub = code;
    pack.sender = object;
    rook->ReceiveMsg(pack);
}

void Play(const char* name)
{
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound(name, 0, true);
}
} // namespace

bool CSpaceObjectStateFly::Init()
{
    m_checkFuncs.push_back(CheckChange2Collide);
    return true;
}

bool CSpaceObjectStateFly::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSpaceObjectStateFly::Enter(CStateMachine* machine) { CSpaceObject::CastPointer(machine)->StartAnimation(); }

void CSpaceObjectStateFly::Update(CStateMachine* machine)
{
    CSpaceObject* object = CSpaceObject::CastPointer(machine);
    const int code = object->IsCollideWithRook();
    if (code == CSpaceObject::ROOK_TAKE_BALL) {
        // The rival took it, so no hero can.
        object->m_bCollided = true;
        // Passes the hit to the manager, so the other view loses the object too.
        object->SetCollidedInManager();
        // The rival answers this code with a burst of speed, so it is sent for accelerators only.
        // A bubble or shield ball it takes just disappears.
        if (object->m_classId == CSpaceObject::CLASS_ACCELERATOR)
            TellRook(object, code);
    } else if (code != CSpaceObject::ROOK_NONE) {
        // Avoid and hit codes leave the object in play, so a hero can still run into it.
        TellRook(object, code);
    }
    object->CalculatePosAndScale();
}

CState* CSpaceObjectStateFly::CheckChange2Collide(CStateMachine* machine)
{
    CSpaceObject* object = CSpaceObject::CastPointer(machine);
    if (!object->IsCollideWithHero())
        return nullptr;
    CFlyWorm* hero = CSpaceObject::GetHero(object->m_playerIndex);
    switch (object->m_classId) {
    case CSpaceObject::CLASS_OBSTACLE:
        // Protection comes from either the state or the remaining time. The rock breaks in both
        // cases, but no attack is added.
        if (hero->GetCurrentState() == CWormStateFlyInvincible::GetSingletonPtr() || hero->m_invincibleTime > 0.0f) {
            Play("SFX/EXPLOSION");
        } else {
            const int damage = CWeaponInfo::GetDamage(ACTOR_ATTACK_SPACE_ROCK, hero);
            hero->AddAttacker(object, damage, ACTOR_ATTACK_SPACE_ROCK);
            Play("SFX/BONK8");
        }
        object->Response();
        object->m_debrisScale = 1.0f;
        return CSpaceObjectStateCollide::GetSingletonPtr();
    case CSpaceObject::CLASS_ACCELERATOR:
        // Damage 0: the object reaches the hero as an attacker without costing anything.
        hero->AddAttacker(object, 0, 0);
        object->Response();
        object->m_debrisScale = 1.0f;
        return CSpaceObjectStateInit::GetSingletonPtr();
    case CSpaceObject::CLASS_BUBBLE:
    case CSpaceObject::CLASS_SHIELD:
        object->Response();
        object->m_debrisScale = 1.0f;
        return CSpaceObjectStateInit::GetSingletonPtr();
    // An unknown class has no effect and stays in flight.
    default:
        return nullptr;
    }
}
