/*
 * Ties the hero to the actor that offered him a ride, and copies or adjusts his position from it
 * each frame until a transition ends the ride. Enter takes the vehicle from the ride message and
 * stores it in m_boundActor, which Update and Exit both rely on. The vehicle's type then selects
 * how he is shown, sheltered and placed. In the cage a second state machine runs inside this
 * state: CageRule picks its sub-state, HasRunItsCourse tells when that is over, and Exit must
 * close it before deleting it.
 */
#include "ai/hero/states/CWormStateStandOnVehicle.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/hero/states/CWormStateShoot.h"
#include "ai/hero/states/CWormStateSquat.h"
#include "ai/hero/states/CWormStateWhip.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "ai/hero/states/CWormSubStateMachine.h"
#include "common/base/GameAssert.h"
#include "common/base/SafeDelete.h"
#include "common/input/Keyboard.h"

namespace {

// Used in both directions: the vehicle's offer carries it, and so does the hero's answer.
const int SUB_RIDE = 1024;
const int SUB_CRASH = 4096;
const int ANIM_RIDE = 4;
// The cage holds the hero this far above its own position.
const float CAGE_LIFT = 20.0f;
// The companion lets him out this far behind and below itself.
const float COMPANION_DROP_X = -200.0f;
const float COMPANION_DROP_Y = 100.0f;

void Ride(CWorm* hero)
{
    hero->SetAnimation(ANIM_RIDE, LOOP_FOREVER, true);
}

// Neither hurt nor in anyone's way while the vehicle carries him.
void Shelter(CWorm* hero)
{
    hero->m_bHurtable = false;
    hero->m_bCollide = false;
}

// Walks the crash messages by index until none is left, comparing senders, so another submarine's
// crash does not hide this hero. If message 0 comes from another submarine and message 1 from his
// own, the second pass returns true.
bool HasCrashed(CWorm* hero, CActor* submarine)
{
    for (int i = 0;; ++i) {
        TQ_MESSAGE_PACK* pack = hero->m_msgPool->GetMsg(i, TQ_MESSAGE_TAG_SUBMARINE, SUB_CRASH);
        if (!pack)
            return false;
        if (pack->sender == submarine)
            return true;
    }
}

} // namespace

bool CWormStateStandOnVehicle::Init()
{
    m_stateId = 10;
    // Being hurt, shooting and whipping are absent from these transitions; in the cage CageRule
    // deals with them without ending the ride.
    m_checkFuncs = {CWormStaticFunc::IsDead, CWormStaticFunc::IsLeaveVehicle};
    return true;
}

// Without a bound actor, as before a ride or after Exit, the answer is false.
bool CWormStateStandOnVehicle::CanCreateCheckPoint(CActor* hero)
{
    return hero && hero->m_boundActor && hero->m_boundActor->GetType() == TQ_MESSAGE_TAG_IRON_CAGE;
}

// Needs a ride offer still waiting among the hero's messages, with its sender set; the sender
// becomes the vehicle for the whole ride.
void CWormStateStandOnVehicle::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    TQ_MESSAGE_PACK* offer = hero->GetFirstMsg(VEHICLE_TAGS, SUB_RIDE);
    GAME_ASSERT(offer && offer->sender);
    CActor* vehicle = static_cast<CActor*>(offer->sender);
    hero->m_boundActor = vehicle;

    // The answer goes back to the offer's sender under the hero's own type as tag, so the vehicle
    // can tell who accepted.
    TQ_MESSAGE_PACK answer;
    answer.tag = hero->GetType();
    answer.sub = SUB_RIDE;
    answer.param1 = 0;
    answer.param2 = 0;
    answer.sender = static_cast<CActor*>(hero);
    hero->SendMsg(vehicle, answer);

    hero->SetV(0.0f, 0.0f);
    switch (vehicle->GetType()) {
    case TQ_MESSAGE_TAG_SUBMARINE:
        Ride(hero);
        Shelter(hero);
        break;
    case TQ_MESSAGE_TAG_BIG_MOUSE:
        hero->m_visible = false;
        Ride(hero);
        Shelter(hero);
        hero->SetFace2(!vehicle->IsFace2Right());
        break;
    case TQ_MESSAGE_TAG_IRON_CAGE:
        // The cage alone gets a sub-machine, and it alone skips Shelter among the four vehicles:
        // the hero has to stay hurtable for the hurt rule to mean anything. Exit deletes the
        // machine.
        hero->m_subMachine = new CWormSubStateMachine();
        Ride(hero);
        break;
    case TQ_MESSAGE_TAG_WOFFEL:
        // The capture's damage, dealt over the next frames.
        hero->SetHurt(offer->param1, nullptr);
        hero->m_visible = false;
        Ride(hero);
        Shelter(hero);
        hero->playSound("SFX/WOAHNELI", false, true, true, 0);
        break;
    default:
        break;
    }
}

void CWormStateStandOnVehicle::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    CActor* vehicle = hero->m_boundActor;
    GAME_ASSERT(vehicle);
    // No base update: the vehicle, not the hero's speed, moves him.
    switch (vehicle->GetType()) {
    case TQ_MESSAGE_TAG_SUBMARINE:
        UpdateOnSubmarine(hero, vehicle);
        break;
    case TQ_MESSAGE_TAG_BIG_MOUSE:
        // The submarine's stand offsets serve for this vehicle too.
        hero->SetPosition(vehicle->m_pos.X + WORM_SUBMARINE_STAND_OFFSET_X,
                          vehicle->m_pos.Y + WORM_SUBMARINE_STAND_OFFSET_Y, 0.0f);
        break;
    case TQ_MESSAGE_TAG_IRON_CAGE:
        UpdateInCage(machine, hero, vehicle);
        break;
    case TQ_MESSAGE_TAG_WOFFEL:
        hero->SetPosition(vehicle->m_pos.X, vehicle->m_pos.Y, 0.0f);
        break;
    default:
        break;
    }
}

void CWormStateStandOnVehicle::UpdateOnSubmarine(CWorm* hero, CActor* submarine)
{
    hero->AdjustPositionByActor(submarine);
    TurnByPresses(hero);
    // Its riders go down with it, out of sight until the ride ends.
    if (HasCrashed(hero, submarine))
        hero->m_visible = false;
}

// Works in a fixed order: change or end the sub-state, update whatever is now running, then place
// the hero. A sub-state chosen this frame is thus also updated this frame, and the placement comes
// last so that it overrides any movement the sub-state made.
void CWormStateStandOnVehicle::UpdateInCage(CStateMachine* machine, CWorm* hero, CActor* cage)
{
    CWormSubStateMachine* sub = hero->m_subMachine;
    GAME_ASSERT(sub);
    CState* current = sub->GetCurrentState();
    bool ends = false;
    if (CState* next = CageRule(machine, hero, current, ends)) {
        sub->ChangeState(next, machine);
    } else if (ends) {
        // Changing to null leaves the cage idle, so the riding animation has to be restored by
        // hand. From the next frame whip and squat are possible again.
        sub->ChangeState(nullptr, machine);
        Ride(hero);
    }
    if (CState* running = sub->GetCurrentState())
        running->Update(machine);
    else
        TurnByPresses(hero);
    // Whatever the sub-state moved, the cage holds him.
    hero->SetPosition(cage->m_pos.X, cage->m_pos.Y - CAGE_LIFT, 0.0f);
}

// The first rule that applies wins; a rule's predicate is asked only when
// its sub-state condition holds, since predicates may change the hero.
CState* CWormStateStandOnVehicle::CageRule(CStateMachine* machine, CWorm* hero, CState* current, bool& ends)
{
    CState* const shoot = CWormStateShoot::GetSingletonPtr();
    CState* const whip = CWormStateWhip::GetSingletonPtr();
    CState* const hurt = CWormStateHurt::GetSingletonPtr();
    CState* const squat = CWormStateSquat::GetSingletonPtr();
    // A shot may start from idle or from a squat, a whip or a squat only from idle, and a hit
    // interrupts anything except a hit already playing. If shoot and whip are both asked for while
    // idle, the shot wins.
    if ((!current || current == squat) && CWormStaticFunc::IsShoot(machine))
        return shoot;
    if (!current && CWormStaticFunc::IsWhip(machine))
        return whip;
    if (current != hurt && CWormStaticFunc::IsHurt(machine))
        return hurt;
    if (!current && CWormBase::IsKeyHeld(GAME_KEY_DOWN))
        return squat;
    // Reached only when no rule applied. With no sub-state the first test fails, so ends stays
    // false and the riding animation is not started anew.
    ends = current && HasRunItsCourse(machine, hero, current) && hero->m_curAnim != ANIM_RIDE;
    return nullptr;
}

// Borrows the sub-states' own transition checks as yes or no answers. The state they return is
// dropped, because in the cage the hero goes back to riding instead of waiting. The hurt state is
// judged by its animation alone, and an unknown sub-state never ends by itself.
bool CWormStateStandOnVehicle::HasRunItsCourse(CStateMachine* machine, CWorm* hero, CState* current)
{
    if (current == CWormStateShoot::GetSingletonPtr())
        return CWormStateShoot::IsWaitOrSlide(machine) != nullptr;
    if (current == CWormStateHurt::GetSingletonPtr())
        return hero->HasEnded();
    if (current == CWormStateWhip::GetSingletonPtr())
        return CWormStateWhip::IsWait(machine) != nullptr;
    if (current == CWormStateSquat::GetSingletonPtr())
        return CWormStateSquat::IsWait(machine) != nullptr;
    return false;
}

void CWormStateStandOnVehicle::TurnByPresses(CWorm* hero)
{
    // Two separate tests, so if both keys were pressed in the same frame the hero ends up facing
    // right.
    if (CWormBase::WasKeyPressed(GAME_KEY_LEFT))
        hero->SetFace2(false);
    if (CWormBase::WasKeyPressed(GAME_KEY_RIGHT))
        hero->SetFace2(true);
}

void CWormStateStandOnVehicle::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    CActor* vehicle = hero->m_boundActor;
    GAME_ASSERT(vehicle);
    // Must run while m_boundActor is still set, since both the sound and the drop position come
    // from the vehicle. With the companion at (1000, 300) the hero lands at (800, 400).
    if (vehicle->GetType() == TQ_MESSAGE_TAG_WOFFEL) {
        vehicle->playSound("SFX/DRIP5", false, true, true, 0);
        hero->SetPosition(vehicle->m_pos.X + COMPANION_DROP_X, vehicle->m_pos.Y + COMPANION_DROP_Y, 0.0f);
    }
    hero->m_boundActor = nullptr;
    // Restored for every vehicle, whichever of these flags Enter changed.
    hero->m_visible = true;
    hero->m_bHurtable = true;
    hero->m_bCollide = true;
    if (hero->m_subMachine) {
        // The sub-state ends first: a shot's muzzle flash goes out, a hit's
        // invincibility is granted.
        hero->m_subMachine->ChangeState(nullptr, machine);
        SAFE_DELETE(hero->m_subMachine);
    }
}
