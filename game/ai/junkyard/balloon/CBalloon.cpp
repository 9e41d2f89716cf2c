/*
 * Moves the balloon around its spawn point, hurts heroes and carries out its drop and burst.
 * Activate starts it floating. StartDrop raises m_bFalling, which opens CheckCollision to floor
 * contacts; these set m_bLanded, and Burst lowers m_bFalling again and takes the balloon out of
 * play. Messages gather in m_pMsgPool, which Init creates and Release deletes, and are thrown away
 * at the end of each Update.
 */
#include "ai/junkyard/balloon/CBalloon.h"

#include "ai/framework/CActorState.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/junkyard/balloon/CBalloonFloating.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"

#include <cmath>

// Compiled-in values, shared by all balloons and replaced by ReadBalloonTuning. At 90 degrees per
// second a full circle takes 4 s, which with a radius of 45 is about 71 px/s.
float BALLOON_ROTATE_SPEED = 90.0f;
float BALLOON_RADIUS = 45.0f;
float BALLOON_FALLING_SPEED = 500.0f;
float BALLOON_ACCELERATION = 1000.0f;

namespace {

const char* const BALLOON_TUNING_TABLE = "pink_organ_params";
// Touching the balloon, and a rat ridden into it, hurt as a general attack.
const int TOUCH_ATTACK = ACTOR_ATTACK_GENERAL;
// The factor from degrees to radians: 180 times it gives pi.
const float PI_DEGREES = 3.1415927f / 180.0f;

void ReadBalloonTuning()
{
    BALLOON_ROTATE_SPEED = getConfigValue<float>("BALLOON_ROTATE_SPEED", BALLOON_TUNING_TABLE);
    BALLOON_RADIUS = getConfigValue<float>("BALLOON_RADIUS", BALLOON_TUNING_TABLE);
    BALLOON_FALLING_SPEED = getConfigValue<float>("BALLOON_FALLING_SPEED", BALLOON_TUNING_TABLE);
    BALLOON_ACCELERATION = getConfigValue<float>("BALLOON_ACCELERATION", BALLOON_TUNING_TABLE);
}

void PlayBalloonSound(const char* name)
{
    CSoundManager::GetSingleton()->PlaySound(name, 0, true);
}

} // namespace

CBalloon::CBalloon() : m_bFalling(false), m_bLanded(false), m_rotateAngle(0.0f), m_pMsgPool(nullptr)
{
    m_type = TQ_MESSAGE_TAG_BALLOON;
    m_classId = CLASS_ID;
    CBalloon::Init();
}

CBalloon::~CBalloon()
{
    CBalloon::Release();
}

CBalloon* CBalloon::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CBalloon>(machine, TQ_MESSAGE_TAG_BALLOON, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CBalloon::Init()
{
    // Without the scripts the compiled-in values stay until they run.
    if (L) {
        m_maxHP = GetMaxHPFromLua<int>("BALLOON");
        SetHP(m_maxHP);
    }
    m_playing = true;
    // Init can run more than once, so a pool that exists is kept; a new one would leak it.
    if (!m_pMsgPool)
        m_pMsgPool = new CMessagePool();
    RefreshLua();
    return true;
}

bool CBalloon::Release()
{
    SAFE_DELETE(m_pMsgPool);
    return true;
}

void CBalloon::RefreshLua()
{
    if (!L)
        return;
    // Static, so one flag serves the whole class: the table is not read again for each balloon.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadBalloonTuning);
}

void CBalloon::Reset()
{
    // A reused balloon must not react to floors before its next drop. The angle is not touched
    // here, so the circle goes on from where it was.
    m_bFalling = false;
    m_bLanded = false;
    CActor::Reset();
}

void CBalloon::Update()
{
    CActor::Update();
    // Emptied only after the base update: done first, it would throw away the rat's message before
    // HurtRatRider could find it.
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
}

void CBalloon::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return;
    // The current state has first say and can take the contact for itself by returning true.
    CActorState* state = dynamic_cast<CActorState*>(m_currentState);
    if (state && state->CheckCollision(this, other, point))
        return;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    const float s = point->separation;
    // Skips shapes that have an owner, contacts with no separation, and everything while the
    // balloon is not dropping.
    if ((properties && properties->m_owner) || s == 0.0f || !m_bFalling)
        return;
    const float n = point->normal.y;
    // Y grows downwards, so a negative normal y means the contact pushes the balloon up, as ground
    // beneath it does.
    m_bLanded = n < 0.0f;
    // A floor stops the drop.
    if (n <= FLOOR_NORMAL_Y) {
        ResetVY();
        // Moves the balloon out of the floor. Separation is negative on overlap: with n = -1 and s
        // = -3, n * s is 3 and the balloon rises by 3.
        SetPosition(m_pos.X, m_pos.Y - n * s, m_pos.Z);
    } else {
        SetPosition(m_pos.X, m_pos.Y, m_pos.Z);
    }
}

void CBalloon::Activate()
{
    CActor::Activate();
    ChangeState(CBalloonFloating::GetSingletonPtr());
}

bool CBalloon::CheckInActivate(float cx, float cy)
{
    // A removed balloon deactivates wherever it is.
    if (m_bRemoved)
        return true;
    const vuz::core::rect<int> box = GetActorColBox();
    const int dx = static_cast<int>(m_pos.X - cx);
    const int dy = static_cast<int>(m_pos.Y - cy);
    const float r = BALLOON_RADIUS;
    // Opposite edges are compared, so any overlap with the widened box, mere touching included,
    // keeps the balloon active. With radius 45, its right edge may lie up to 45 px beyond the left
    // limit. The margin leaves room for the circling, which would otherwise carry a balloon near
    // the border in and out of play.
    if (dx + box.LowerRightCorner.X >= ACTOR_DEFAULT_INACTIVATE_BOX_LEFT - r &&
        dx + box.UpperLeftCorner.X <= r + ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT &&
        dy + box.LowerRightCorner.Y >= ACTOR_DEFAULT_INACTIVATE_BOX_TOP - r &&
        dy + box.UpperLeftCorner.Y <= r + ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM)
        return false;
    // A dropping balloon out of view would otherwise come back floating.
    if (m_curAnim == ANIM_DROP) {
        m_bRemoved = true;
        SetHP(0);
    }
    return true;
}

void CBalloon::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

bool CBalloon::IsCollisionWithHero(CActor* hero)
{
    if (!hero || !hero->m_visible)
        return false;
    return GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

void CBalloon::HurtHero(CActor* hero)
{
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    // The hero must not be null; HurtTouchedHeroes and HurtRatRider both test before calling. An
    // actor that is no IMainPlayer is attacked with 0 damage.
    hero->AddAttacker(this, player ? player->GetDamageFrom(TOUCH_ATTACK) : 0, TOUCH_ATTACK);
}

void CBalloon::HurtTouchedHeroes()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (IsCollisionWithHero(hero))
            HurtHero(hero);
    }
}

void CBalloon::HurtRatRider()
{
    const TQ_MESSAGE_PACK* pack = m_pMsgPool ? m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_BIG_MOUSE, SUB_RAT_RIDER_HIT)
                                             : nullptr;
    // The cast relies on messages with this tag and number being sent by an actor.
    const CActor* rat = pack ? static_cast<const CActor*>(pack->sender) : nullptr;
    // A rat whose ride has already ended has no rider left to hurt.
    if (rat && rat->m_boundActor)
        HurtHero(rat->m_boundActor);
}

void CBalloon::Rotate(float seconds)
{
    m_rotateAngle += seconds * BALLOON_ROTATE_SPEED;
    // The surplus is dropped: the step at the wrap is a little shorter.
    if (m_rotateAngle >= 360.0f)
        m_rotateAngle = 0.0f;
    const double a = static_cast<double>(m_rotateAngle * PI_DEGREES);
    const double r = BALLOON_RADIUS;
    // Worked out from the spawn point and the angle, not added to the last position, so rounding
    // errors do not build up. With radius 45, angle 0 lies 45 px right of the spawn point and
    // angle 90 lies 45 px below it.
    SetPosition(static_cast<float>(m_spawnPos.X + r * std::cos(a)), static_cast<float>(m_spawnPos.Y + r * std::sin(a)),
                0.0f);
}

void CBalloon::StartDrop()
{
    // CheckInActivate recognises a drop by this animation, so it has to stay on until the burst.
    SetAnimation(ANIM_DROP, -1, true);
    // With the compiled-in values it falls at 500 px/s at first and 1500 after one second, having
    // covered about 1000 px.
    SetV(0.0f, BALLOON_FALLING_SPEED);
    SetA(0.0f, BALLOON_ACCELERATION);
    // Until this is set CheckCollision ignores floors.
    m_bFalling = true;
    PlayBalloonSound("SFX/SPLOCH");
}

void CBalloon::Burst(bool show)
{
    // Without show the current animation stays; the death effect and the sound below do not depend
    // on it.
    if (show)
        SetAnimation(ANIM_BURST, 1, true);
    SetV(0.0f, 0.0f);
    // The drop's acceleration has to go as well, or the balloon would pick up speed again.
    SetA(0.0f, 0.0f);
    m_bFalling = false;
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr;
    if (die)
        die->Play(m_pos.X, m_pos.Y, 0.0f, 0);
    PlayBalloonSound("SFX/FART4");
    // Marked as removed before the hit points reach 0, the same order in which CIronFish leaves
    // play.
    m_bRemoved = true;
    SetHP(0);
}
