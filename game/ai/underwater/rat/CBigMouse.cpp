/*
 * Runs the rat's ride from door to run-off, with m_stage as the shared record of how far it has
 * got. The state classes call in here for the work: Wait uses TakeRider and OfferRide, Move uses
 * UpdateRide and the range tests. Heroes, balloons and squirrels are reached through messages sent
 * by Post, and answers come back through the mailbox, which Update empties after the state machine
 * has had its turn. Distances are taken from the anchor, so it has to be set before the range
 * tests mean anything.
 */
#include "ai/underwater/rat/CBigMouse.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IHeroHolder.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWormBase.h"
#include "ai/junkyard/balloon/CBalloon.h"
#include "ai/underwater/rat/CBigMouseStateInit.h"
#include "ai/underwater/rat/CBigMouseStateMove.h"
#include "ai/underwater/rat/CBigMouseStateWait.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

int BIGMOUSE_MOVE_SPEED = 480;
int BIGMOUSE_LEAVING_SPEED = 600;
float BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME = 1000.0f;

namespace {

const char* const BIG_MOUSE_TUNING_TABLE = "big_mouse";
// The squirrel it runs into; it reads the squirrel's attacking flag.
const int SQUIRREL_CLASS_ID = 36;
// A hero is offered the ride only with his feet more than this above the rat, px.
const float RIDE_HEIGHT_MIN = 30.0f;
// The window of a hero's position, left of and below the anchor (px), from
// which the rat behind its door is brought back into play.
const float DOOR_VIEW_LEFT_MIN = 120.0f;
const float DOOR_VIEW_LEFT_MAX = 150.0f;
const float DOOR_VIEW_BELOW_MIN = 300.0f;
const float DOOR_VIEW_BELOW_MAX = 350.0f;

// Overwrites the three globals, which the rats share.
void ReadBigMouseTuning()
{
    BIGMOUSE_MOVE_SPEED = getConfigValue<int>("BIGMOUSE_MOVE_SPEED", BIG_MOUSE_TUNING_TABLE);
    BIGMOUSE_LEAVING_SPEED = getConfigValue<int>("BIGMOUSE_LEAVING_SPEED", BIG_MOUSE_TUNING_TABLE);
    BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME =
        getConfigValue<float>("BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME", BIG_MOUSE_TUNING_TABLE);
}

void PlayRatSound(const char* name)
{
    CSoundManager::GetSingleton()->PlaySound(name, 0, true);
}

// Does nothing when there is no current level.
void SetPadMode(int mode)
{
    if (IActorLevel* level = IActorLevel::Current())
        level->SetPadButtonMode(mode);
}

// Waiting (behind its door or at its spot) and walking out, the rat stays
// in play wherever the camera is.
bool IsKeptInPlay(CBigMouse* rat)
{
    const CState* state = rat->GetCurrentState();
    // Move also covers the ridden, crashed and running-off stages, so the stage is tested too; in
    // those the ordinary camera rules apply.
    return state == CBigMouseStateWait::GetSingletonPtr() ||
           (state == CBigMouseStateMove::GetSingletonPtr() && rat->m_stage == CBigMouse::STAGE_WALK_OUT);
}

bool IsSlamming(CActor* squirrel)
{
    // The actor list holds plain CActor pointers, so the holder interface is looked up at run
    // time. An actor without it counts as not slamming.
    const IHeroHolder* holder = dynamic_cast<IHeroHolder*>(squirrel);
    return holder && holder->IsAttackFlagSet();
}

} // namespace

CBigMouse::CBigMouse()
    : m_stage(STAGE_BEHIND_DOOR), m_bOnGround(false), m_bRidden(false), m_bTriggered(false), m_triggerTime(0),
      m_pMsgPool(nullptr), m_anchorX(0.0f), m_anchorY(0.0f), m_leftRange(0), m_rightRange(0)
{
    m_type = TQ_MESSAGE_TAG_BIG_MOUSE;
    m_classId = CLASS_ID;
    // The initialiser list has already made m_pMsgPool null, so the delete inside Init has nothing
    // to free here.
    CBigMouse::Init();
}

CBigMouse::~CBigMouse()
{
    CBigMouse::Release();
}

CBigMouse* CBigMouse::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CBigMouse>(machine, TQ_MESSAGE_TAG_BIG_MOUSE, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CBigMouse::Init()
{
    m_maxHP = 1;
    SetHP(1);
    m_playing = true;
    m_autoAimMask = 0;
    RefreshLua();
    // A second Init starts from an empty mailbox instead of leaking the first.
    SAFE_DELETE(m_pMsgPool);
    m_pMsgPool = new CMessagePool();
    return true;
}

bool CBigMouse::Release()
{
    SAFE_DELETE(m_pMsgPool);
    return true;
}

void CBigMouse::RefreshLua()
{
    // Without the scripts the compiled-in values stay until they run.
    if (!L)
        return;
    // One flag for the whole class, not one per rat.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadBigMouseTuning);
}

bool CBigMouse::LoadRes()
{
    // ANIM_RIDE is the highest index in use (3), so a sprite with 4 animations passes and one with
    // 3 fails.
    return TryLoad(GetSpriteName(GetClassSpriteID(m_classId)), true) && GetNumAnimations() > ANIM_RIDE;
}

void CBigMouse::Update()
{
    CActor::Update();
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
}

void CBigMouse::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    PushOutOfFloor(*this, other, point, &m_bOnGround);
}

void CBigMouse::Activate()
{
    // An anchor X of 0 means it has not been taken yet. Later activations keep the first position,
    // so the ranges do not shift with the place where the rat was left.
    if (m_anchorX == 0.0f) {
        m_anchorX = m_pos.X;
        m_anchorY = m_pos.Y;
    }
    // m_bTriggered is not cleared here: a rat whose door was opened earlier counts the delay again
    // from this moment and walks out without a second trigger.
    m_triggerTime = FrameCurrentTime();
    m_leftRange = m_params[RECORD_LEFT_END];
    m_rightRange = m_params[RECORD_RIGHT_END];
    CActor::Activate();
    ChangeState(CBigMouseStateInit::GetSingletonPtr());
}

void CBigMouse::ActivateByTrigger()
{
    m_bTriggered = true;
    m_triggerTime = FrameCurrentTime();
}

bool CBigMouse::CheckActivate(float cx, float cy)
{
    // Either condition overrides the camera test, which is asked last.
    if (IsKeptInPlay(this) || CheckActivateMouse())
        return true;
    return CActor::CheckActivate(cx, cy);
}

bool CBigMouse::CheckInActivate(float cx, float cy)
{
    return !IsKeptInPlay(this) && CActor::CheckInActivate(cx, cy);
}

void CBigMouse::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

bool CBigMouse::IsAvaliable()
{
    // Without the mailbox test the rat would still report itself free between a hero's answer
    // arriving and TakeRider reading it.
    return !m_boundActor && !m_bRidden && !(m_pMsgPool && m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_WORM, SUB_BOARDED));
}

bool CBigMouse::IsHeroCanRide(CActor* hero)
{
    if (!hero || !HasAttackBox())
        return false;
    // Y grows downwards. With the rat at Y 500, a hero at 460 is 40 px above and passes, while one
    // at 470 is exactly 30 above and does not.
    return m_pos.Y - hero->m_pos.Y > RIDE_HEIGHT_MIN && hero->GetV().Y > 0.0f &&
           GetAttackBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CBigMouse::IsCollisionWithActor(CActor* actor)
{
    return actor && GetActorColBoxInWorld().isRectCollided(actor->GetActorColBoxInWorld());
}

bool CBigMouse::IsOutRange(float range)
{
    // Looks leftwards only: with the anchor at 5000 and a range of 500, the rat is out once its X
    // is below 4500. Being far to the right does not count.
    return m_anchorX - range > m_pos.X;
}

bool CBigMouse::MoveToLeftRange()
{
    // The default is written back to the field and stays until the next activation copies the
    // record again.
    if (m_leftRange == 0)
        m_leftRange = DEFAULT_LEFT_RANGE;
    return IsOutRange(m_leftRange);
}

bool CBigMouse::MoveToRightRange()
{
    if (m_rightRange == 0)
        m_rightRange = DEFAULT_RIGHT_RANGE;
    return IsOutRange(m_rightRange);
}

bool CBigMouse::CheckActivateMouse()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        const CActor* hero = level->GetMainPlayer(i);
        if (!hero)
            continue;
        // Both distances are positive left of and below the anchor, and the limits themselves are
        // excluded. For an anchor at (1000, 200) the hero's X must lie between 850 and 880 and his
        // Y between 500 and 550.
        const float left = m_anchorX - hero->m_pos.X;
        const float below = hero->m_pos.Y - m_anchorY;
        if (left > DOOR_VIEW_LEFT_MIN && left < DOOR_VIEW_LEFT_MAX && below > DOOR_VIEW_BELOW_MIN &&
            below < DOOR_VIEW_BELOW_MAX)
            return true;
    }
    return false;
}

void CBigMouse::ChangeToCollideState()
{
    m_bRidden = false;
    SetAnimation(ANIM_WALK, -1, true);
    // With this stage the Move state stops calling UpdateRide and just watches for the end of the
    // run.
    m_stage = STAGE_AFTER_CRASH;
}

void CBigMouse::ChangeToLeavingState()
{
    SetAnimation(ANIM_WALK, -1, true);
    // The turn must come before the speed, whose sign is taken from the facing. A rat facing right
    // at -480 ends up facing left at +600 with the compiled-in values.
    SetFace2(!IsFace2Right());
    SetSpeedByFacing(static_cast<float>(BIGMOUSE_LEAVING_SPEED));
    m_stage = STAGE_RUN_OFF;
}

void CBigMouse::SetSpeedByFacing(float speed)
{
    m_v.X = IsFace2Right() ? -speed : speed;
}

// Called on each update of Wait. It records the rider and the stage; that stage makes Wait hand
// over to Move, whose Enter sets the speed, the animation and the pad.
void CBigMouse::TakeRider()
{
    const TQ_MESSAGE_PACK* answer = m_pMsgPool ? m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_WORM, SUB_BOARDED) : nullptr;
    // An answer that names no hero gives no rider to carry or to hand over.
    if (!answer || !answer->sender)
        return;
    m_bRidden = true;
    m_boundActor = static_cast<CActor*>(answer->sender);
    m_stage = STAGE_RIDDEN;
    PlayRatSound("SFX/WOAHNELI");
}

// An offer changes nothing on the rat, so several heroes may get one in the same update. Boarding
// happens when TakeRider finds an answer.
void CBigMouse::OfferRide()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (IsHeroCanRide(hero))
            Post(hero, SUB_OFFER);
    }
}

void CBigMouse::UpdateRide()
{
    const bool biting = m_curAnim == ANIM_BITE;
    // During a bite, a key press at steps 0 to 5 is ignored and one from step 6 starts the bite
    // again. Outside a bite a press takes effect at once.
    if (CWormBase::WasKeyPressed(BITE_KEYS) && !(biting && m_curAFrame <= BITE_LAST_REFUSING_STEP)) {
        SetAnimation(ANIM_BITE, 1, true);
        PlayRatSound("SFX/BONEBITE");
    }
    if (m_curAnim == ANIM_BITE && HasEnded())
        SetAnimation(ANIM_RIDE, -1, true);

    IActorLevel* level = IActorLevel::Current();
    // Gives the reference below an empty list to bind to when there is no level.
    vuz::core::array<CActor*> none;
    vuz::core::array<CActor*>& actors = level ? level->GetActiveActorList() : none;
    // Every actor run into is met, even after a crash.
    for (vuz::u32 i = 0; i < actors.size(); ++i) {
        CActor* actor = actors[i];
        if (!IsCollisionWithActor(actor))
            continue;
        // A crash switches the animation to walking, so a squirrel met later in the same pass is
        // crashed into, not bitten. A slamming squirrel is passed by in both cases.
        if (actor->m_classId == CBalloon::CLASS_ID) {
            CrashInto(actor);
        } else if (actor->m_classId == SQUIRREL_CLASS_ID && !IsSlamming(actor)) {
            if (m_curAnim == ANIM_BITE)
                Post(actor, SUB_BITE);
            else
                CrashInto(actor);
        }
    }

    if (MoveToLeftRange()) {
        DropRider();
        // ChangeToLeavingState does not clear the ridden flag, unlike ChangeToCollideState, so it
        // is done here.
        m_bRidden = false;
        ChangeToLeavingState();
    }
}

// m_boundActor is left set and is cleared on entering Wait; until then IsAvaliable keeps refusing
// new heroes.
void CBigMouse::DropRider()
{
    Post(m_boundActor, SUB_RIDE_END);
    SetPadMode(PAD_MODE_NORMAL);
}

void CBigMouse::CrashInto(CActor* actor)
{
    // The ride's end is told to the rider before the other actor hears of the hand-over, so he is
    // off the rat by the time he is claimed.
    CActor* rider = m_boundActor;
    DropRider();
    ChangeToCollideState();
    // Without a rider there is nobody to hand over.
    if (rider)
        Post(actor, SUB_HAND_OVER);
}

void CBigMouse::Post(CActor* to, int sub)
{
    // DropRider passes m_boundActor on unchecked and relies on this test.
    if (!to)
        return;
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_BIG_MOUSE;
    pack.sub = sub;
    pack.param1 = 0;
    pack.param2 = 0;
    // The rat has two base classes, so the pointer is made a CActor* before it is stored;
    // TakeRider reads a sender back as that same type.
    pack.sender = static_cast<CActor*>(this);
    to->ReceiveMsg(pack);
}
