/*
 * Binds the hero to an enemy whose catch message matches a fixed table, then lets that holder's
 * messages move, hurt and release him. Enter stores the holder in m_boundActor, and both Update
 * and CheckChange2Wait branch on its type. A cat or squirrel throw clears m_boundActor during
 * Update, after which the check waits for the flight animation; the other releases are read by the
 * check itself. Enter switches off hurting and collision and changes his motion, so Exit has to
 * restore them for whichever way out is taken.
 */
#include "ai/hero/states/CWormStateBindHurt.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/IHeroHolder.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "ai/hero/states/CWormStateWait.h"
#include "common/runtime/Root.h"

namespace {

// A sub number has meaning only together with its tag: 4096 is a hurt from the squirrel, a release
// from Hercules and the hero's hold reply to the granny.
const int SUB_HOLD = 1024;
const int SUB_THROW = 2048;
const int SUB_HOLDER_HURTS = 4096;
const int SUB_CAT_RELEASE = 4096;
const int SUB_GRANNY_HOLD = 4096;
const int SUB_GRANNY_HURTS = 0x2000;
const int SUB_GRANNY_RELEASE = 0x4000;
const int SUB_USB_SNAKE_HOLD = 0x8000;
const int SUB_USB_SNAKE_RELEASE = 0x10000;

const int ANIM_UFO_HELD = 72;
const int ANIM_HELD_PECKED = 74;
const int ANIM_CAT_HELD = 75;
const int ANIM_PUNCHED_OUT = 76;
const int ANIM_HELD_BITTEN = 77;

// What each holder's catch message is, and how the hero answers it; looked
// up in this order.
struct HolderKind
{
    TQ_MESSAGE_TAG tag;
    // Hercules needs an exact sub because its tag also carries the throw (2048) and the release
    // (4096); the others match with ANY_SUB.
    int catchSub;
    int replySub;
};
const HolderKind HOLDERS[] = {
    {TQ_MESSAGE_TAG_HERCULES, SUB_HOLD, SUB_HOLD},
    {TQ_MESSAGE_TAG_UFO, ANY_SUB, SUB_HOLD},
    {TQ_MESSAGE_TAG_SQUIRREL, ANY_SUB, SUB_HOLD},
    {TQ_MESSAGE_TAG_GRANNY, ANY_SUB, SUB_GRANNY_HOLD},
    {TQ_MESSAGE_TAG_USB_SNAKE, ANY_SUB, SUB_USB_SNAKE_HOLD},
};

TQ_MESSAGE_PACK* Message(CWorm* hero, TQ_MESSAGE_TAG tag, int sub, int index = 0)
{
    return hero->m_msgPool ? hero->m_msgPool->GetMsg(index, tag, sub) : nullptr;
}

// The first such message that the holder itself sent.
TQ_MESSAGE_PACK* MessageFrom(CWorm* hero, CActor* holder, TQ_MESSAGE_TAG tag, int sub)
{
    // Walks the matches by index until the pool runs out, so a null result means this holder sent
    // none.
    for (int i = 0;; ++i) {
        TQ_MESSAGE_PACK* pack = Message(hero, tag, sub, i);
        if (!pack || pack->sender == holder)
            return pack;
    }
}

void Reply(CWorm* hero, CActor* to, int sub)
{
    TQ_MESSAGE_PACK reply;
    reply.tag = TQ_MESSAGE_TAG_WORM;
    reply.sub = sub;
    reply.param1 = 0;
    reply.param2 = 0;
    reply.sender = static_cast<CActor*>(hero);
    hero->SendMsg(to, reply);
}

// A holder that is no IHeroHolder, or that has no point to give at the moment, leaves the hero
// where he is; his Z is kept in each case.
void PlaceAtHoldPoint(CWorm* hero, CActor* holder)
{
    const IHeroHolder* asHolder = dynamic_cast<IHeroHolder*>(holder);
    vuz::core::vector2df point;
    if (asHolder && asHolder->GetHoldPoint(point))
        hero->SetPosition(point.X, point.Y, hero->m_pos.Z);
}

// Thrown away in the holder's facing.
void PunchOut(CWorm* hero, CActor* holder)
{
    hero->SetFace2(holder->IsFace2Right());
    const float side = hero->IsFace2Right() ? 1.0f : -1.0f;
    hero->SetV(side * WORM_HERCULES_PUNCH_OUT_SPEED_X, WORM_HERCULES_PUNCH_OUT_SPEED_Y);
    hero->SetA(side * WORM_HERCULES_PUNCH_OUT_ACCE_X, WORM_HERCULES_PUNCH_OUT_ACCE_Y);
    hero->SetAnimation(ANIM_PUNCHED_OUT, 1, true);
    // Unbinding moves CheckChange2Wait to its flight branch; the punched-out animation must
    // already be set by then, or the hero would go straight to waiting.
    hero->m_boundActor = nullptr;
}

void UpdateHeldByCat(CWorm* hero, CActor* cat)
{
    PlaceAtHoldPoint(hero, cat);
    TQ_MESSAGE_PACK* punch = Message(hero, TQ_MESSAGE_TAG_HERCULES, SUB_THROW);
    if (!punch)
        return;
    hero->SetHurt(punch->param1, RANDOM_HURT_SOUND);
    PunchOut(hero, cat);
    hero->m_visible = true;
}

void UpdateHeldBySquirrel(CWorm* hero, CActor* squirrel)
{
    if (TQ_MESSAGE_PACK* hurt = MessageFrom(hero, squirrel, TQ_MESSAGE_TAG_SQUIRREL, SUB_HOLDER_HURTS)) {
        // param2 picks the pose: 1 pecked, 2 bitten; another value hurts without changing the
        // animation.
        if (hurt->param2 == 1)
            hero->SetAnimation(ANIM_HELD_PECKED, 1, true);
        else if (hurt->param2 == 2)
            hero->SetAnimation(ANIM_HELD_BITTEN, 1, true);
        hero->SetFace2(squirrel->IsFace2Right());
        hero->SetHurt(hurt->param1, RANDOM_HURT_SOUND);
    }
    // Read after the hurt, so when both arrive together the damage counts and the thrown pose
    // replaces the held one.
    if (MessageFrom(hero, squirrel, TQ_MESSAGE_TAG_SQUIRREL, SUB_THROW))
        PunchOut(hero, squirrel);
}

// Another UFO that tries to catch the held hero is turned away.
void TurnAwayOtherUfos(CWorm* hero, CActor* ufo)
{
    for (int i = 0;; ++i) {
        TQ_MESSAGE_PACK* pack = Message(hero, TQ_MESSAGE_TAG_UFO, SUB_HOLD, i);
        if (!pack)
            return;
        if (pack->sender && pack->sender != ufo)
            Reply(hero, static_cast<CActor*>(pack->sender), SUB_THROW);
    }
}

} // namespace

bool CWormStateBindHurt::Init()
{
    m_checkFuncs = {CWormStaticFunc::IsDead, CWormStaticFunc::IsCaughtByHercules, CWormStaticFunc::IsCaughtByGranny,
                    CWormStaticFunc::IsCaughtByUsbSnake, CWormStateBindHurt::CheckChange2Wait};
    return true;
}

bool CWormStateBindHurt::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateBindHurt::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // Set before the lookup, so hurting and collision are off even when no catch message is found;
    // CheckChange2Wait then sees no holder and leads back to waiting, and Exit puts them back.
    hero->m_bHurtable = false;
    hero->m_bCollide = false;

    const HolderKind* kind = nullptr;
    TQ_MESSAGE_PACK* caught = nullptr;
    for (const HolderKind& holder : HOLDERS) {
        caught = Message(hero, holder.tag, holder.catchSub);
        // A message without a sender cannot bind him, as there would be no actor to follow or
        // answer.
        if (caught && caught->sender) {
            kind = &holder;
            break;
        }
    }
    if (!kind)
        return;

    CActor* holder = static_cast<CActor*>(caught->sender);
    hero->m_boundActor = holder;
    Reply(hero, holder, kind->replySub);
    hero->SetV(0.0f, 0.0f);
    hero->SetA(0.0f, 0.0f);
    switch (kind->tag) {
    case TQ_MESSAGE_TAG_HERCULES:
        hero->SetAnimation(ANIM_CAT_HELD, LOOP_FOREVER, true);
        break;
    case TQ_MESSAGE_TAG_SQUIRREL:
        hero->SetPosition(holder->m_pos.X, holder->m_pos.Y, hero->m_pos.Z);
        hero->SetAnimation(ANIM_HELD_PECKED, 1, true);
        hero->SetFace2(holder->IsFace2Right());
        // Of the catches here, only the squirrel's hurts by itself.
        hero->SetHurt(caught->param1, RANDOM_HURT_SOUND);
        break;
    case TQ_MESSAGE_TAG_GRANNY:
        // Held in her bundle, the hero still lands on the ground.
        hero->m_bCollide = true;
        PlaceAtHoldPoint(hero, holder);
        hero->SetA(0.0f, static_cast<float>(WORM_G));
        break;
    // The UFO and the USB snake share this pose.
    default:
        hero->SetAnimation(ANIM_UFO_HELD, LOOP_FOREVER, true);
        break;
    }
}

void CWormStateBindHurt::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (CActor* holder = hero->m_boundActor) {
        switch (holder->GetType()) {
        case TQ_MESSAGE_TAG_HERCULES:
            UpdateHeldByCat(hero, holder);
            break;
        case TQ_MESSAGE_TAG_SQUIRREL:
            UpdateHeldBySquirrel(hero, holder);
            break;
        case TQ_MESSAGE_TAG_UFO:
            TurnAwayOtherUfos(hero, holder);
            break;
        case TQ_MESSAGE_TAG_GRANNY:
            if (TQ_MESSAGE_PACK* hurt = Message(hero, TQ_MESSAGE_TAG_GRANNY, SUB_GRANNY_HURTS))
                hero->SetHurt(hurt->param1, RANDOM_HURT_SOUND);
            break;
        default:
            break;
        }
    }
    // Comes after the holder's step so that a throw's speed and acceleration are already set for
    // the base update.
    CActorState::Update(machine);
}

// Undoes Enter for each way out: a UFO or snake release leaves m_boundActor set until here, and
// gravity was zeroed by the catch or replaced by a throw.
void CWormStateBindHurt::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_visible = true;
    hero->m_bHurtable = true;
    hero->m_bCollide = true;
    hero->SetA(0.0f, static_cast<float>(WORM_G));
    hero->m_boundActor = nullptr;
    // A UFO cannot catch the hero again for a while after this.
    hero->m_bindReleaseTime = static_cast<float>(FrameCurrentTime());
}

// Besides choosing the next state, this check applies the damage carried by a UFO, snake or granny
// release, so a second call on the same message would call SetHurt twice. While the squirrel holds
// him the default case returns nullptr; his way back to waiting is the throw in Update.
CState* CWormStateBindHurt::CheckChange2Wait(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    CState* wait = CWormStateWait::GetSingletonPtr();
    CActor* holder = hero->m_boundActor;
    if (!holder) {
        // Punched out or thrown: the flight's animation plays to its end.
        if (hero->m_curAnim != ANIM_PUNCHED_OUT)
            return wait;
        return hero->HasEnded() ? wait : nullptr;
    }
    switch (holder->GetType()) {
    case TQ_MESSAGE_TAG_HERCULES:
        return Message(hero, TQ_MESSAGE_TAG_HERCULES, SUB_CAT_RELEASE) ? wait : nullptr;
    case TQ_MESSAGE_TAG_UFO:
        if (TQ_MESSAGE_PACK* release = MessageFrom(hero, holder, TQ_MESSAGE_TAG_UFO, SUB_THROW)) {
            hero->SetHurt(release->param1, RANDOM_HURT_SOUND);
            return wait;
        }
        // A dead UFO lets go without a release message and without damage.
        return holder->IsDead() ? wait : nullptr;
    case TQ_MESSAGE_TAG_USB_SNAKE:
        if (TQ_MESSAGE_PACK* release = Message(hero, TQ_MESSAGE_TAG_USB_SNAKE, SUB_USB_SNAKE_RELEASE)) {
            hero->SetHurt(release->param1, RANDOM_HURT_SOUND);
            return wait;
        }
        return nullptr;
    case TQ_MESSAGE_TAG_GRANNY:
        if (TQ_MESSAGE_PACK* release = Message(hero, TQ_MESSAGE_TAG_GRANNY, SUB_GRANNY_RELEASE)) {
            hero->m_boundActor = nullptr;
            // Zero is a release without harm, so SetHurt and its sound are skipped.
            if (release->param1 != 0)
                hero->SetHurt(release->param1, RANDOM_HURT_SOUND);
            return wait;
        }
        return nullptr;
    default:
        return nullptr;
    }
}
