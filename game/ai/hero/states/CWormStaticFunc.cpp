/*
 * Decides the hero's changes of state: the checks read his messages, ground contact, speed, keys
 * and flags, and answer the state to enter, or null to stay. They never switch the machine
 * themselves, but several leave something on the hero for the state they name, such as a jump or
 * fall flag, a facing, a bound actor or a speed, so an answer that is thrown away still has its
 * effect. States are singletons, so the running state is recognised by comparing pointers. Where
 * several checks apply, the order in which they are asked decides which change wins.
 */
#include "ai/hero/states/CWormStaticFunc.h"

#include "ai/framework/CEffectManager.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IHangAnchor.h"
#include "ai/framework/IHeroHolder.h"
#include "ai/framework/IRideableVehicle.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CQelFallStateFly.h"
#include "ai/hero/states/CWormStateBindHurt.h"
#include "ai/hero/states/CWormStateBlown.h"
#include "ai/hero/states/CWormStateBlownShoot.h"
#include "ai/hero/states/CWormStateClimb.h"
#include "ai/hero/states/CWormStateDead.h"
#include "ai/hero/states/CWormStateExit.h"
#include "ai/hero/states/CWormStateHang.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateJumpAttack.h"
#include "ai/hero/states/CWormStateRun.h"
#include "ai/hero/states/CWormStateShoot.h"
#include "ai/hero/states/CWormStateSlide.h"
#include "ai/hero/states/CWormStateSpin.h"
#include "ai/hero/states/CWormStateSquat.h"
#include "ai/hero/states/CWormStateStandOnVehicle.h"
#include "ai/hero/states/CWormStateSwing.h"
#include "ai/hero/states/CWormStateTransfer.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStateWhip.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

namespace {

// A sub has a meaning only together with its tag: 1024 is boarding in a vehicle's message, a catch
// in one from the UFO or Hercules, and the level's end or a chunk's launch in the header's
// constants.
const int SUB_VEHICLE_BOARD = 1024;
const int SUB_VEHICLE_LEAVE = 2048;
const int SUB_CATCH = 1024;
const int SUB_GRANNY_CATCH = 4096;
const int SUB_USB_SNAKE_CATCH = 0x8000;
const int SUB_PULLEY_IN_REACH = 1;
const int SUB_PULLEY_LET_GO = 2;
const int PARAM2_ON_LINE = 1;
// While this animation runs on a hang line, IsFallWhenHand ignores the jump key.
const int ANIM_TAKE_HOLD = 73;
// A UFO cannot catch the hero again this soon after a release.
const float UFO_RECATCH_MS = 500.0f;
const float LEAVE_COMPANION_SPEED_X = -200.0f;

// Ground, Slide Down, Slide down fast and moving ground: a rising hero
// merely passes through them.
const int GROUND_PASSED_RISING =
    PHY_BOX_TYPE_GROUND | PHY_BOX_TYPE_SLIDE_DOWN | PHY_BOX_TYPE_SLIDE_FAST | PHY_BOX_TYPE_MOVING;

// Attacks that hurt through invincibility: a Hurt box and a crow's peck.
bool HurtsThroughInvincibility(int kind)
{
    return kind == ACTOR_ATTACK_GROUND_HURTBOX || kind == ACTOR_ATTACK_CROWPECK;
}

// Actors post themselves as the sender.
CActor* SenderOf(const TQ_MESSAGE_PACK* pack)
{
    // A null pack gives null, so the result of GetFirstMsg can be passed straight in. The cast
    // itself is not checked at run time.
    return pack ? static_cast<CActor*>(pack->sender) : nullptr;
}

// A holder whose attack state runs does not catch by its message.
bool HolderCatches(CActor* holder)
{
    if (!holder)
        return false;
    // A sender that is no IHeroHolder has no attack flag to ask about and counts as catching.
    const IHeroHolder* asHolder = dynamic_cast<IHeroHolder*>(holder);
    return !asHolder || !asHolder->IsAttackFlagSet();
}

// A null vehicle is accepted: dynamic_cast gives null for it, just as for an actor that is no
// IRideableVehicle, and both count as not rideable.
bool IsRideableNow(CActor* vehicle)
{
    IRideableVehicle* rideable = dynamic_cast<IRideableVehicle*>(vehicle);
    return rideable && rideable->IsAvaliable();
}

bool IsInTheAirState(CStateMachine* machine)
{
    return CWormStaticFunc::IsNormalStateInTheAir(machine->GetCurrentState(), nullptr);
}

// Without a current level the type is LEVEL_TYPE_NONE, so the tests for the falling level fail and
// the ordinary states are used.
LEVEL_TYPE LevelType()
{
    IActorLevel* level = IActorLevel::Current();
    return level ? level->GetLevelType() : LEVEL_TYPE_NONE;
}

// An effect of the level at the hero; a level without it plays nothing.
void PlayLevelEffect(CWorm* hero, int kind)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    CEffect* effect = effects ? effects->GetEffect(kind) : nullptr;
    if (effect)
        effect->Play(hero->m_pos.X, hero->m_pos.Y, hero->m_pos.Z, 0);
}

// A fall runs in the same state as a jump. The flag tells them apart, and is set before the state
// is returned so that it is in place when the state is entered.
CState* Fall(CWorm* hero)
{
    hero->SetFlag(HERO_FLAG_FALL);
    return CWormStateJump::GetSingletonPtr();
}

// Looks at neither keys nor ground, unlike IsWait; the level's type alone decides.
CState* WaitOrFly()
{
    if (LevelType() == LEVEL_TYPE_FALLING)
        return CQelFallStateFly::GetSingletonPtr();
    return CWormStateWait::GetSingletonPtr();
}

} // namespace

CWorm* CWormStaticFunc::CastPointer(CStateMachine* machine)
{
    return CWorm::CastPointer(machine);
}

bool CWormStaticFunc::IsOnBlownArea(CStateMachine* machine)
{
    return CastPointer(machine)->GetFirstMsg(TQ_MESSAGE_TAG_ELECT_FAN, ANY_SUB) != nullptr;
}

bool CWormStaticFunc::IsOnSuperJump(CStateMachine* machine)
{
    return CastPointer(machine)->GetFirstMsg(TQ_MESSAGE_TAG_SUPER_JUMP, ANY_SUB) != nullptr;
}

// Holds while the hero rises and is still below the trigger's middle. Y grows downwards, so rising
// is a negative speed and lower down is a larger Y. For a trigger from Y 100 to 200 the middle is
// 150: a rising hero at 180 passes the test, at 140 he no longer does.
bool CWormStaticFunc::IsOnRollUp(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    TQ_MESSAGE_PACK* pack = hero->GetFirstMsg(TQ_MESSAGE_TAG_ROLL_UP, ANY_SUB);
    if (!pack || !pack->sender || hero->GetV().Y >= 0.0f)
        return false;
    const CTrigger* trigger = static_cast<const CTrigger*>(pack->sender);
    const int middle = (trigger->m_rect.UpperLeftCorner.Y + trigger->m_rect.LowerRightCorner.Y) / 2;
    return static_cast<float>(middle) < hero->GetWorldPos().Y;
}

// With a hero given, m_bHanging overrules the state, since a hanging hero is not on the ground;
// with null the state alone decides.
bool CWormStaticFunc::IsNormalStateOnGround(const CState* state, CWorm* hero)
{
    const bool onGround = state == CWormStateWait::GetSingletonPtr() || state == CWormStateWhip::GetSingletonPtr()
                          || state == CWormStateSquat::GetSingletonPtr() || state == CWormStateRun::GetSingletonPtr()
                          || state == CWormStateShoot::GetSingletonPtr();
    return onGround && (!hero || !hero->m_bHanging);
}

// The hero is not read, so null will do, as IsInTheAirState passes.
bool CWormStaticFunc::IsNormalStateInTheAir(const CState* state, CWorm*)
{
    return state == CWormStateJump::GetSingletonPtr() || state == CWormStateJumpAttack::GetSingletonPtr();
}

bool CWormStaticFunc::IsNormalStateBlown(const CState* state, CWorm*)
{
    return state == CWormStateBlown::GetSingletonPtr() || state == CWormStateBlownShoot::GetSingletonPtr();
}

CState* CWormStaticFunc::IsDead(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (!hero->IsDead())
        return nullptr;
    // The hidden cheat: refilled instead of dying, also below the level.
    if (g_bUnlimitHP) {
        // Only an empty bar is refilled. A hero who counts as dead with hit points left keeps them
        // and simply plays on.
        if (hero->GetHP() < 1)
            hero->SetHP(WORM_MAX_HP_MULTIPLE * 100);
        return nullptr;
    }
    return CWormStateDead::GetSingletonPtr();
}

CState* CWormStaticFunc::IsHurt(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (!hero->HasAttacker())
        return nullptr;
    // Entry 0 alone is weighed against the invincible time, and it is read only after HasAttacker
    // has shown that there is an entry.
    if (hero->m_invincibleTime > 0.0f && !HurtsThroughInvincibility(hero->GetAttackerInfo(0).kind))
        return nullptr;
    return CWormStateHurt::GetSingletonPtr();
}

// Asks the catchers in turn and takes the first that answers, so the order of the list is the
// priority when several catch messages are waiting: UFO, Hercules, snake, squirrel, granny.
CState* CWormStaticFunc::IsBindHurt(CStateMachine* machine)
{
    for (StateCheckFunc caught : {IsCaughtByUfo, IsCaughtByHercules, IsCaughtByUsbSnake, IsCaughtBySquirrel,
                                  IsCaughtByGranny})
        if (CState* next = caught(machine))
            return next;
    return nullptr;
}

// Refuses a hero in the jump state or already bound, and one released a moment ago. The limit
// itself still refuses: released at 10000 ms, he is not caught at 10500 but can be at 10501.
CState* CWormStaticFunc::IsCaughtByUfo(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (machine->GetCurrentState() == CWormStateJump::GetSingletonPtr() || hero->m_boundActor)
        return nullptr;
    if (static_cast<float>(FrameCurrentTime()) - hero->m_bindReleaseTime <= UFO_RECATCH_MS)
        return nullptr;
    TQ_MESSAGE_PACK* pack = hero->GetFirstMsg(TQ_MESSAGE_TAG_UFO, SUB_CATCH);
    return pack && HolderCatches(SenderOf(pack)) ? CWormStateBindHurt::GetSingletonPtr() : nullptr;
}

// Both sides must be free: neither the hero nor the sender may have a bound actor. The hero's
// state and the holder's attack flag, which count for the UFO, play no part here.
CState* CWormStaticFunc::IsCaughtByHercules(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (hero->m_boundActor)
        return nullptr;
    CActor* cat = SenderOf(hero->GetFirstMsg(TQ_MESSAGE_TAG_HERCULES, SUB_CATCH));
    return cat && !cat->m_boundActor ? CWormStateBindHurt::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsCaughtByUsbSnake(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (hero->m_boundActor)
        return nullptr;
    CActor* snake = SenderOf(hero->GetFirstMsg(TQ_MESSAGE_TAG_USB_SNAKE, SUB_USB_SNAKE_CATCH));
    if (!snake)
        return nullptr;
    // Of the five catch checks this is the one that writes the binding itself; the others leave
    // m_boundActor as it is.
    hero->m_boundActor = snake;
    return snake->m_boundActor ? nullptr : CWormStateBindHurt::GetSingletonPtr();
}

// Does not ask whether the hero is bound already, so a set m_boundActor is no obstacle.
// IsLeaveVehicle also calls this as he comes off the big mouse.
CState* CWormStaticFunc::IsCaughtBySquirrel(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    TQ_MESSAGE_PACK* pack = hero->GetFirstMsg(TQ_MESSAGE_TAG_SQUIRREL, ANY_SUB);
    return pack && HolderCatches(SenderOf(pack)) ? CWormStateBindHurt::GetSingletonPtr() : nullptr;
}

// The same rule as for Hercules, under another tag and sub.
CState* CWormStaticFunc::IsCaughtByGranny(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (hero->m_boundActor)
        return nullptr;
    CActor* granny = SenderOf(hero->GetFirstMsg(TQ_MESSAGE_TAG_GRANNY, SUB_GRANNY_CATCH));
    return granny && !granny->m_boundActor ? CWormStateBindHurt::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsTransfer(CStateMachine* machine)
{
    return CastPointer(machine)->HasTrigger(TQ_MESSAGE_TAG_TRANSFER) ? CWormStateTransfer::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsSwing(CStateMachine* machine)
{
    return CastPointer(machine)->GetFirstMsg(TQ_MESSAGE_TAG_SWING, ANY_SUB) ? CWormStateSwing::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsClimbUp(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (hero->m_bBare || !hero->GetFirstMsg(TQ_MESSAGE_TAG_CLIMB_UP, ANY_SUB))
        return nullptr;
    return CWormStateClimb::GetSingletonPtr();
}

// Tries three ways up in order: the key, a launch by message, and a tyre. The tyre sets
// HERO_FLAG_BOUNCE instead of HERO_FLAG_JUMP, and it alone brings an effect and a sound.
CState* CWormStaticFunc::IsJump(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    // The foot probe lets a jump start a frame before landing.
    if (CWormBase::WasKeyPressed(GAME_KEY_JUMP) && (hero->IsCanStand() || hero->IsPreCanStand())) {
        hero->SetFlag(HERO_FLAG_JUMP);
        return CWormStateJump::GetSingletonPtr();
    }
    // These launches need neither the key nor ground under the hero.
    if (IsOnSuperJump(machine) || hero->GetFirstMsg(TQ_MESSAGE_TAG_CHUNK, SUB_CHUNK_LAUNCH)) {
        hero->SetFlag(HERO_FLAG_JUMP);
        return CWormStateJump::GetSingletonPtr();
    }
    // The tyre contact has just thrown the hero up.
    if (hero->GetV().Y < 0.0f && hero->m_bCanStand && (hero->m_groundFlags & PHY_BOX_TYPE_TYRE)) {
        hero->SetFlag(HERO_FLAG_BOUNCE);
        PlayLevelEffect(hero, CEffect::TQ_EFFECT_TYRE);
        CSoundManager::GetSingleton()->PlaySound("SFX/BOINK", 0, true);
        return CWormStateJump::GetSingletonPtr();
    }
    return nullptr;
}

// Answers only out of CWormStateJump itself, so a press during a jump attack does not start
// another one.
CState* CWormStaticFunc::IsJumpAttack(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (hero->m_bBare || machine->GetCurrentState() != CWormStateJump::GetSingletonPtr() || !CWormBase::WasKeyPressed(GAME_KEY_WHIP))
        return nullptr;
    return CWormStateJumpAttack::GetSingletonPtr();
}

// Jumping off is for a pulley, a bound actor of the wheel type. On a line the same key makes the
// hero fall instead, through IsFallWhenHand.
CState* CWormStaticFunc::IsJumpWhenHand(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (!hero->m_bHanging || !hero->m_boundActor || hero->m_boundActor->GetType() != TQ_MESSAGE_TAG_WHEEL
        || !CWormBase::WasKeyPressed(GAME_KEY_JUMP))
        return nullptr;
    hero->SetFlag(HERO_FLAG_JUMP);
    return CWormStateJump::GetSingletonPtr();
}

CState* CWormStaticFunc::IsFall(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    // In the hang state, losing the line physics is a fall at once, whatever the speed or the
    // ground.
    if (machine->GetCurrentState() == CWormStateHang::GetSingletonPtr() && !hero->m_bOnLinePhysics)
        return Fall(hero);
    // Both ground probes must miss and the hero must already move down, so the rising part of a
    // jump is no fall, nor is a gap that the early probe still bridges.
    if (!hero->m_bCanStand && !hero->m_bPreCanStand && hero->GetV().Y > 0.0f)
        return Fall(hero);
    return nullptr;
}

// The two holds let go differently. On a pulley only its own message drops the hero and the jump
// key is not read here; in any other case he is taken to hang on a line, where a missing line
// message or the jump key makes him fall.
CState* CWormStaticFunc::IsFallWhenHand(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (!hero->m_bHanging)
        return nullptr;
    if (hero->m_boundActor && hero->m_boundActor->GetType() == TQ_MESSAGE_TAG_WHEEL)
        return hero->GetFirstMsg(TQ_MESSAGE_TAG_WHEEL, SUB_PULLEY_LET_GO) ? Fall(hero) : nullptr;
    TQ_MESSAGE_PACK* line = hero->GetFirstMsg(TQ_MESSAGE_TAG_LINE, ANY_SUB);
    if (!line)
        return Fall(hero);
    // Taking hold of a hang line is not interrupted.
    if (line->sub == SUB_HANG_LINE && hero->m_curAnim == ANIM_TAKE_HOLD && !hero->HasEnded())
        return nullptr;
    return CWormBase::WasKeyPressed(GAME_KEY_JUMP) ? Fall(hero) : nullptr;
}

// Landing needs ground contact and, on the kinds in GROUND_PASSED_RISING, a hero who is not moving
// up: with a Y speed of -120 on plain ground the answer is null, with 0 or more he lands. On kinds
// outside that mask, such as a tyre alone, the speed is not asked.
CState* CWormStaticFunc::IsLand(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (!hero->IsCanStand())
        return nullptr;
    if ((hero->m_groundFlags & GROUND_PASSED_RISING) && hero->GetV().Y < 0.0f)
        return nullptr;
    // The smoke belongs to a running jump that ends on plain ground. The flag is read here but not
    // cleared.
    if (hero->IsFlagSet(HERO_FLAG_RUN_JUMP) && (hero->m_groundFlags & PHY_BOX_TYPE_GROUND))
        PlayLevelEffect(hero, CEffect::TQ_EFFECT_SMOKE);
    return CWormStateWait::GetSingletonPtr();
}

// Ends a slide once the slide contact is gone and no key is down. The rest is left to IsLand, so
// its rule about rising heroes holds here too.
CState* CWormStaticFunc::IsFallWaitWhenSlide(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if ((hero->m_groundFlags & PHY_BOX_TYPE_SLIDE) || CWormBase::IsAnyKeyDown())
        return nullptr;
    return IsLand(machine);
}

CState* CWormStaticFunc::IsSquat(CStateMachine* machine)
{
    return CWormBase::IsKeyHeld(GAME_KEY_DOWN) && CastPointer(machine)->IsCanStand() ? CWormStateSquat::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsRun(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (!hero->IsCanStand())
        return nullptr;
    const bool left = CWormBase::IsKeyHeld(GAME_KEY_LEFT);
    const bool right = CWormBase::IsKeyHeld(GAME_KEY_RIGHT);
    // Neither key and both keys come to the same: no run starts and the facing stays as it was.
    if (left == right)
        return nullptr;
    // Exactly one of the two keys is down here, so this one value gives the direction. The hero is
    // turned before the run state is entered.
    hero->SetFace2(right);
    return CWormStateRun::GetSingletonPtr();
}

CState* CWormStaticFunc::IsWait(CStateMachine* machine)
{
    if (CWormBase::IsAnyKeyDown())
        return nullptr;
    // Comes before the standing test because flying needs no ground; placed after it, a hero in
    // the air of a falling level would get null.
    if (LevelType() == LEVEL_TYPE_FALLING)
        return CQelFallStateFly::GetSingletonPtr();
    return CastPointer(machine)->IsCanStand() ? CWormStateWait::GetSingletonPtr() : nullptr;
}

// The end of the animation is the whole condition; ground, keys and the level's type are not
// asked.
CState* CWormStaticFunc::IsWaitWhenAnimFinish(CStateMachine* machine)
{
    return CastPointer(machine)->HasEnded() ? CWormStateWait::GetSingletonPtr() : nullptr;
}

// Has no condition and so gives a state every time, after putting the downward pull WORM_G on the
// hero.
CState* CWormStaticFunc::InitToWait(CStateMachine* machine)
{
    CastPointer(machine)->SetA(0.0f, static_cast<float>(WORM_G));
    return WaitOrFly();
}

CState* CWormStaticFunc::InitToTransfer(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    // Returns before the acceleration is touched, so a null answer leaves the hero as he was.
    if (!hero->IsFlagSet(HERO_FLAG_START_POSITION))
        return nullptr;
    hero->SetA(0.0f, static_cast<float>(WORM_G));
    return CWormStateTransfer::GetSingletonPtr();
}

CState* CWormStaticFunc::IsBlown(CStateMachine* machine)
{
    return IsOnBlownArea(machine) ? CWormStateBlown::GetSingletonPtr() : nullptr;
}

// The missing fan message is the signal: without one the hero falls, and as long as one is there
// the answer is null.
CState* CWormStaticFunc::IsBlownToJump(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    return hero->GetFirstMsg(TQ_MESSAGE_TAG_ELECT_FAN, ANY_SUB) ? nullptr : Fall(hero);
}

CState* CWormStaticFunc::IsCanSlide(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    // A slide takes hold of a hero who stands on it or is not moving up; one who rises without
    // standing passes it.
    if (!(hero->m_groundFlags & PHY_BOX_TYPE_SLIDE) || (!hero->m_bCanStand && hero->GetV().Y < 0.0f))
        return nullptr;
    return CWormStateSlide::GetSingletonPtr();
}

// Plasma goes first: while any is left, only a fresh press fires, so holding the key does not
// repeat it. The ordinary weapon fires for as long as the key is held and ammunition lasts.
CState* CWormStaticFunc::IsShoot(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (hero->m_bBare)
        return nullptr;
    CWeaponInfo& weapons = hero->m_weaponInfo;
    if (weapons.m_ammo[WORM_ATTACK_PLASMA] > 0)
        return CWormBase::WasKeyPressed(GAME_KEY_SHOOT) ? CWormStateShoot::GetSingletonPtr() : nullptr;
    // The first press after the plasma ran out is swallowed.
    if (weapons.m_bShootFlag2) {
        // The press only clears the flag and this check still answers null. The next check goes on
        // to the ordinary ammunition, where a key still held is enough to fire.
        if (CWormBase::WasKeyPressed(GAME_KEY_SHOOT))
            weapons.m_bShootFlag2 = false;
        return nullptr;
    }
    if (weapons.m_ammo[WORM_ATTACK_SHOOT] > 0 && CWormBase::IsKeyHeld(GAME_KEY_SHOOT))
        return CWormStateShoot::GetSingletonPtr();
    return nullptr;
}

CState* CWormStaticFunc::IsWhip(CStateMachine* machine)
{
    return !CastPointer(machine)->m_bBare && CWormBase::WasKeyPressed(GAME_KEY_WHIP) ? CWormStateWhip::GetSingletonPtr() : nullptr;
}

// Offers two holds, the line before the pulley. The line needs m_bCanHang and a message that
// reports a hang line with PARAM2_ON_LINE.
CState* CWormStaticFunc::IsCanHang(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (hero->m_bBare)
        return nullptr;
    if (hero->m_bCanHang) {
        TQ_MESSAGE_PACK* line = hero->GetFirstMsg(TQ_MESSAGE_TAG_LINE, ANY_SUB);
        if (line && line->sub == SUB_HANG_LINE && line->param2 == PARAM2_ON_LINE)
            return CWormStateHang::GetSingletonPtr();
    }
    // A pulley is caught on the way down only: at a Y speed of 0 or while rising the hero passes
    // it. m_bCanHang is not asked for it.
    if (hero->GetV().Y > FALLING) {
        CActor* sender = SenderOf(hero->GetFirstMsg(TQ_MESSAGE_TAG_WHEEL, SUB_PULLEY_IN_REACH));
        // The sender's own type is compared as well as the message's tag, and the cast must
        // succeed, before the pulley is asked whether it can be held.
        IHangAnchor* pulley =
            sender && sender->GetType() == TQ_MESSAGE_TAG_WHEEL ? dynamic_cast<IHangAnchor*>(sender) : nullptr;
        if (pulley && pulley->IsCanHang())
            return CWormStateHang::GetSingletonPtr();
    }
    return nullptr;
}

// Brings a hanging hero back to the hang state when his animation has ended; if m_bHanging was
// cleared meanwhile, the answer is null.
CState* CWormStaticFunc::IsCanStillHang(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    return hero->m_bHanging && hero->HasEnded() ? CWormStateHang::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsCanStandOnVehicle(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    // One query covers all the vehicles, because VEHICLE_TAGS combines their tags; the sender's
    // type then picks the rule.
    CActor* vehicle = SenderOf(hero->GetFirstMsg(VEHICLE_TAGS, SUB_VEHICLE_BOARD));
    if (!vehicle)
        return nullptr;
    bool boards = false;
    switch (vehicle->GetType()) {
    case TQ_MESSAGE_TAG_BIG_MOUSE:
        // The hero has to come down onto the big mouse, so a jump up through it does not board.
        boards = IsInTheAirState(machine) && hero->GetV().Y > 0.0f && IsRideableNow(vehicle);
        break;
    case TQ_MESSAGE_TAG_IRON_CAGE:
        // The cage's message is enough by itself, in any state and at any speed.
        boards = true;
        break;
    case TQ_MESSAGE_TAG_SUBMARINE:
        // The submarine also takes a hero who is still rising; only the air state and its own
        // readiness count.
        boards = IsInTheAirState(machine) && IsRideableNow(vehicle);
        break;
    // The Woffel boards with the same sub but ends up here, as IsCaptureByWoffel answers for it.
    default:
        break;
    }
    return boards ? CWormStateStandOnVehicle::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsLeaveVehicle(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    TQ_MESSAGE_PACK* pack = hero->GetFirstMsg(VEHICLE_TAGS, SUB_VEHICLE_LEAVE);
    if (!pack)
        return nullptr;
    CActor* vehicle = SenderOf(pack);
    // A message without a sender is treated as TQ_MESSAGE_TAG_NONE and ends in waiting rather than
    // null, so the order to leave is obeyed even then.
    switch (vehicle ? vehicle->GetType() : TQ_MESSAGE_TAG_NONE) {
    case TQ_MESSAGE_TAG_BIG_MOUSE:
        // The squirrel is asked before the wait state is returned, so a catch at the moment of
        // leaving wins.
        if (CState* caught = IsCaughtBySquirrel(machine))
            return caught;
        return CWormStateWait::GetSingletonPtr();
    case TQ_MESSAGE_TAG_WOFFEL:
        // GetV gives a reference, so this changes the hero's own speed. Only X is set, to the
        // left; he keeps his Y speed as the fall begins.
        hero->GetV().X = LEAVE_COMPANION_SPEED_X;
        return Fall(hero);
    case TQ_MESSAGE_TAG_SUBMARINE:
        // A crashed submarine takes its riders with it.
        if (pack->param1 != 0)
            return CWormStateDead::GetSingletonPtr();
        return CWormStateWait::GetSingletonPtr();
    default:
        return CWormStateWait::GetSingletonPtr();
    }
}

// Neither the hero's state nor the companion's readiness is asked; its boarding message is enough.
CState* CWormStaticFunc::IsCaptureByWoffel(CStateMachine* machine)
{
    CActor* companion = SenderOf(CastPointer(machine)->GetFirstMsg(VEHICLE_TAGS, SUB_VEHICLE_BOARD));
    return companion && companion->GetType() == TQ_MESSAGE_TAG_WOFFEL ? CWormStateStandOnVehicle::GetSingletonPtr()
                                                                      : nullptr;
}

// Only a bare hero can put armour on, and a message from armour already removed no longer counts.
// Being bare matters elsewhere too: climbing, whipping, shooting, the jump attack and hanging are
// all refused while m_bBare is set.
CState* CWormStaticFunc::IsPutOnArmor(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    if (!hero->m_bBare)
        return nullptr;
    CActor* armour = SenderOf(hero->GetFirstMsg(TQ_MESSAGE_TAG_ARMOR, ANY_SUB));
    return armour && !armour->m_bRemoved ? CWormStateWait::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsExitLevel(CStateMachine* machine)
{
    return CastPointer(machine)->GetFirstMsg(TQ_MESSAGE_TAG_LEVEL_END_NOTICE, SUB_LEVEL_END)
               ? CWormStateExit::GetSingletonPtr()
               : nullptr;
}

CState* CWormStaticFunc::IsWormSpin(CStateMachine* machine)
{
    CWorm* hero = CastPointer(machine);
    CActor* fan = SenderOf(hero->GetFirstMsg(TQ_MESSAGE_TAG_FAN, ANY_SUB));
    if (!fan)
        return nullptr;
    // Replaces whatever the hero was bound to, before the spin state is entered.
    hero->m_boundActor = fan;
    return CWormStateSpin::GetSingletonPtr();
}

CState* CWormStaticFunc::IsSpecialHurt(CStateMachine*)
{
    return nullptr;
}
