/*
 * Takes the hero through a spin in a fan: he is held at the actor he is bound to, then flung to
 * the right until the flight animation ends. The current animation is the only record of the
 * phase, so Update and ChangeToWait both test it. Enter switches off hurting, collision and
 * gravity, and Exit must run to restore them.
 */
#include "ai/hero/states/CWormStateSpin.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CArmor.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateWait.h"

namespace {

const int ANIM_CAUGHT = 87;
const int ANIM_SPIN_LAUNCHED = 88;
// px/s, to the right.
const float LAUNCH_SPEED = 950.0f;
const int ARMOR_CLASS_ID = 54;

} // namespace

bool CWormStateSpin::Init()
{
    m_stateId = 14;
    // The only way out, so this list lets neither damage nor a fall interrupt the spin.
    m_checkFuncs = {CWormStateSpin::ChangeToWait};
    return true;
}

bool CWormStateSpin::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateSpin::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_bHurtable = false;
    hero->m_bCollide = false;
    const CActor* fan = hero->m_boundActor;
    if (!hero->m_bBare) {
        // The suit is dropped before the hero is moved, so it gets the fan's x but the height he
        // was caught at.
        DropTheSuit(hero, fan ? fan->m_pos.X : hero->m_pos.X);
        hero->SetBareState(true);
    }
    hero->playSound("SFX/FAN", false, true, true, 0);
    hero->SetAnimation(ANIM_CAUGHT, 1, true);
    hero->SetFace2(true);
    if (fan)
        hero->SetPosition(fan->m_pos.X, fan->m_pos.Y, 0.0f);
    hero->SetA(0.0f, 0.0f);
    hero->SetV(0.0f, 0.0f);
}

void CWormStateSpin::DropTheSuit(CActor* hero, float x)
{
    CActor* armour = GetArmor(hero);
    if (!armour)
        return;
    // An armour actor already in the level is revived, not created. Without one nothing is
    // dropped, though Enter still makes the hero bare. Its collision box is set up before Physics
    // receives it.
    armour->m_playing = true;
    armour->m_bRemoved = false;
    armour->InitActorColBox();
    armour->Activate();
    Physics::GetSingleton()->AddActor(armour);
    armour->SetPosition(x, hero->m_pos.Y, 0.0f);
}

void CWormStateSpin::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // The launch waits for the caught pose to play out. At 950 px/s, half a second of flight would
    // cover 475 px.
    if (hero->m_curAnim == ANIM_CAUGHT && hero->HasEnded()) {
        hero->SetV(LAUNCH_SPEED, 0.0f);
        hero->SetAnimation(ANIM_SPIN_LAUNCHED, 1, true);
    }
    if (hero->m_curAnim == ANIM_SPIN_LAUNCHED && !hero->HasEnded())
        hero->AttackByBody();
    // No gravity: the acceleration stays 0.
    CActorState::Update(machine);
}

void CWormStateSpin::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_bHurtable = true;
    hero->m_bCollide = true;
    hero->SetA(0.0f, static_cast<float>(WORM_G));
}

CState* CWormStateSpin::ChangeToWait(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    return hero->m_curAnim == ANIM_SPIN_LAUNCHED && hero->HasEnded() ? CWormStateWait::GetSingletonPtr() : nullptr;
}

CActor* CWormStateSpin::GetArmor(CActor*)
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return nullptr;
    vuz::core::array<CActor*>& actors = level->GetActorList();
    for (unsigned i = 0; i < actors.size(); ++i) {
        CActor* actor = actors[i];
        // The first match in the list is taken: a dead actor of the armour class whose attach id
        // is not -1.
        if (actor && actor->m_classId == ARMOR_CLASS_ID && actor->IsDead()
            && actor->m_params[CActor::RECORD_ATTACH_ACTOR_ID] != -1)
            return actor;
    }
    return nullptr;
}
