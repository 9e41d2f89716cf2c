/*
 * Moves the suit and settles its contacts with the ground, and offers it to bare heroes who fall
 * onto it. A super jump message only stores a speed, which the next Update turns into velocity
 * before the base class update runs. CheckCollision decides whether the suit slides and sets the
 * friction that Update then applies. m_bRemoved takes the suit out of play, and activation,
 * messages and PutOnArmor all respect it.
 */
#include "ai/hero/CArmor.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/framework/triggers/CTriggerSuperJump.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

#include <cmath>

namespace {

// px/s^2, downwards.
const float GRAVITY = 2200.0f;
// px/s, upwards: a super jump without a speed of its own.
const float DEFAULT_THROW_SPEED = -1200.0f;
// Stored throws within 0.1 of zero count as none, so the cleared m_jumpV leaves the velocity
// alone.
const float NO_THROW = 0.1f;
// A landing faster than this (px/s) turns into a slide to the right.
const float SLIDE_LANDING_SPEED = 500.0f;
// The slide's friction factor is -(v / SLIDE_FRICTION_SPEED + SLIDE_FRICTION_BASE).
const float SLIDE_FRICTION_SPEED = -250.0f;
const float SLIDE_FRICTION_BASE = 8.0f;
const int ANIM_LYING = 0;

} // namespace

CArmor::CArmor() : m_bSliding(false), m_jumpV(0.0f), m_slideFriction(0.0f), m_bAttached(0), m_attachActorId(-1)
{
    m_type = TQ_MESSAGE_TAG_ARMOR;
    CArmor::Init();
}

bool CArmor::Init()
{
    m_autoAimMask = 0;
    return true;
}

bool CArmor::Init(const short* record)
{
    ReadParams(record);
    if (!record)
        return true;
    // An id of -1 names no actor; such a suit lies in the level from the start.
    m_attachActorId = record[RECORD_ATTACH_ACTOR_ID];
    if (m_attachActorId != -1) {
        m_bAttached = 1;
        m_playing = false;
        m_bRemoved = true;
    }
    return true;
}

void CArmor::Reset()
{
    CActor::Reset();
    // Done after the base class reset so that these values have the last word.
    if (m_bAttached) {
        m_playing = false;
        m_bRemoved = true;
    }
}

bool CArmor::CheckActivate(float cx, float cy)
{
    if (m_bActive || m_bRemoved)
        return false;
    const vuz::core::rect<float> margins(2.0f * ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP,
                                         2.0f * ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT,
                                         ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
    return CheckActivateArea(cx, cy, margins);
}

void CArmor::Activate()
{
    CActor::Activate();
    m_playing = true;
    m_visible = true;
    SetA(0.0f, GRAVITY);
    m_jumpV = 0.0f;
    SetAnimation(ANIM_LYING, 1, true);
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CArmor::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    // The tag must be checked before the sender is read: the static_cast to a trigger below
    // verifies nothing by itself.
    if (!m_bActive || m_bRemoved || pack.tag != TQ_MESSAGE_TAG_SUPER_JUMP)
        return;
    const CTriggerSuperJump* trigger =
        dynamic_cast<const CTriggerSuperJump*>(static_cast<const CTrigger*>(pack.sender));
    // Upwards is negative. A trigger speed of -900 is used as it is, while 0 or a positive one
    // gives -1200.
    m_jumpV = trigger && trigger->m_speed < 0 ? static_cast<float>(trigger->m_speed) : DEFAULT_THROW_SPEED;
}

bool CArmor::PutOnArmor()
{
    if (m_bRemoved)
        return false;
    m_bRemoved = true;
    m_visible = false;
    return true;
}

void CArmor::Update()
{
    if (!m_bActive)
        return;
    // Lying still, now and then one of its other animations.
    if (m_pSprite && HasEnded()) {
        const int anims = m_pSprite->GetNumberOfAnims();
        // After any other animation the suit lies again first. The random pick may be 0 too, which
        // simply lies on for another round.
        if (m_curAnim != ANIM_LYING || anims <= 0)
            SetAnimation(ANIM_LYING, 1, true);
        else
            SetAnimation(Math::Rand() % anims, 1, true);
    }
    CheckAndSendArmorNotify();
    CleanAttackerInfo();
    // The throw replaces the whole velocity, so sideways movement ends with it.
    if (m_jumpV < -NO_THROW || m_jumpV > NO_THROW)
        SetV(0.0f, m_jumpV);
    // Worked out from the current speed each time, so the braking fades: a factor of -5.6 gives
    // -3360 at 600 px/s but -560 at 100.
    if (!m_bAttached && m_bSliding)
        m_a.X = m_slideFriction * m_v.X;
    // Used up, or the suit would be thrown again on every update.
    m_jumpV = 0.0f;
    CActor::Update();
}

void CArmor::CheckAndSendArmorNotify()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rect<int> suit = GetActorColBoxInWorld();
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        const IMainPlayer* player = dynamic_cast<const IMainPlayer*>(hero);
        if (!player || hero->m_v.Y <= 0.0f || !player->IsBare())
            continue;
        if (!hero->GetActorColBoxInWorld().isRectCollided(suit))
            continue;
        TQ_MESSAGE_PACK pack;
        pack.tag = TQ_MESSAGE_TAG_ARMOR;
        pack.sub = -1;
        pack.param1 = 0;
        pack.param2 = 0;
        pack.sender = static_cast<CActor*>(this);
        hero->ReceiveMsg(pack);
    }
}

void CArmor::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return;
    // The current state is asked first, and its yes ends the handling here.
    if (CActorState* state = dynamic_cast<CActorState*>(m_currentState))
        if (state->CheckCollision(this, other, point))
            return;
    const int category = other->GetFilterData().categoryBits;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    if (category & PHY_BOX_TYPE_TRANSFER) {
        // A conveyor carries the suit along at its own speed.
        const float speed = properties ? static_cast<float>(properties->m_damage) : 0.0f;
        // A conveyor's speed travels in m_damage: 200 over a frame of 16 ms moves the suit 3.2 px.
        SetPosition(m_pos.X + static_cast<float>(FrameIntervalTime()) * speed / 1000.0f, m_pos.Y, 0.0f);
        return;
    }
    const float s = point->separation;
    if (!(category & HERO_REACTING_BOX_TYPES) || s == 0.0f)
        return;
    // The listener's normal points from shape1 to shape2; here it points at the suit.
    const float toSuit = point->shape1 == other ? 1.0f : -1.0f;
    const float nx = toSuit * point->normal.x;
    const float ny = toSuit * point->normal.y;
    // Only ground without an owner lets the suit slide. A negative ny is a normal pointing up at
    // the suit, which means the shape is below it.
    const bool sliding = !(properties && properties->m_owner) && ny < 0.0f && !m_bAttached;
    m_bSliding = sliding;
    if (!(ny < 0.0f))
        return;
    if (sliding) {
        if (m_v.Y > SLIDE_LANDING_SPEED) {
            // The fall turns into a slide to the right at the same speed.
            SetV(std::sqrt(m_v.X * m_v.X + m_v.Y * m_v.Y), 0.0f);
            // Needs the X speed just set. A landing at 600 px/s gives -(-2.4 + 8) = -5.6, one at
            // 1000 gives -4, so a faster landing brakes less per px/s.
            m_slideFriction = -(m_v.X / SLIDE_FRICTION_SPEED + SLIDE_FRICTION_BASE);
        } else {
            m_v.Y = 0.0f;
        }
    }
    float dx = 0.0f;
    // Separation is negative while the shapes overlap: s = -3 with ny = -1 gives dy = 3, and
    // subtracting it lifts the suit by 3.
    const float dy = s * ny;
    // The normal points up less than a floor's would, so the suit is pushed out sideways as well.
    if (ny >= FLOOR_NORMAL_Y) {
        dx = s * nx;
        if (!sliding)
            SetV(0.0f, 0.0f);
    } else if (!sliding && m_v.Y > 0.0f) {
        m_v.Y = 0.0f;
    }
    // A suit on its way up, as after a throw, is not shifted by the contact.
    if (m_v.Y >= 0.0f)
        SetPosition(m_pos.X - dx, m_pos.Y - dy, 0.0f);
}
