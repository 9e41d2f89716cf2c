/*
 * Runs a baby spider through three phases: a timed approach to its first target, a walk between
 * points its mother hands out, and an attack that spits venom drops at the nearest hero. Update
 * drives it all, with the hurt and death animations taking precedence over the phases.
 * m_fStateTime and m_fStateDuration serve each phase in turn as its clock and limit. The drops are
 * taken from the pool once and reused by their active flag, so m_target must be set before
 * Activate and the drops made by Init before it can spit.
 */
#include "ai/elect/mother/CBabySpider.h"

#include "ai/elect/SpriteTurn.h"
#include "ai/elect/mother/CMotherSpider.h"
#include "ai/elect/mother/CSpiderVenomState.h"
#include "ai/elect/spider/CSpider.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CActorInitState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessageTag.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "utility/Math.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const BABY_MAX_HP_KEY = "BABYSPIDER";
const char* const BABY_TUNING_TABLE = "spider_params";
const float BABY_PI = 3.1415927f;
// Speeds of its walk, px/s: after the first approach, and afterwards.
const int FIRST_WALK_MIN = 20;
const int WALK_MIN = 50;
const int WALK_MAX = 100;
// Squared speed below which it stands still.
const float STILL_SPEED_SQ = 0.01f;
// Bounds a tuning value far off before it fills the pool.
const int MAX_VENOMS = 64;

void ReadBabyTuning()
{
    // These are globals, not members, so one read serves every baby.
    SPIDER_HURT_TIME = static_cast<float>(getConfigValue<int>("SPIDER_HURT_TIME", BABY_TUNING_TABLE));
    SPIDER_VENOM_NUM = getConfigValue<int>("SPIDER_VENOM_NUM", BABY_TUNING_TABLE);
}

float Dot(const vuz::core::vector2df& a, const vuz::core::vector2df& b)
{
    return a.X * b.X + a.Y * b.Y;
}

float LengthSq(const vuz::core::vector2df& v)
{
    return Dot(v, v);
}

// Within the squared reach and the cone of that squared cosine about the
// direction; a zero direction holds nothing.
bool InCone(const vuz::core::vector2df& d, const vuz::core::vector2df& axis, float cosSq)
{
    const float dd = LengthSq(d);
    const float aa = LengthSq(axis);
    const float dot = Dot(d, axis);
    // The sign of the dot product must be tested here, because squaring it below would let a hero
    // behind pass as one ahead.
    if (dd >= CBabySpider::ATTACK_RANGE_SQ || dot <= 0.0f || dd * aa <= 0.0f)
        return false;
    // Comparing squares spares the roots: d (100, 100) against axis (1, 0) gives 10000 / 20000 =
    // 0.5, which passes RANGE_COS_SQ (0.25) but not SPIT_COS_SQ (0.75).
    return dot * dot / (dd * aa) >= cosSq;
}

float FacingAngle(const vuz::core::vector2df& v)
{
    // Adds a quarter turn, flips the sign and converts to radians: 90 degrees gives -180, about
    // -3.14.
    return -static_cast<float>(v.getAngle() + 90.0) * BABY_PI / 180.0f;
}

// Through the level, which also takes the body out; by hand without one.
void TakeOutOfPlay(CActor* actor)
{
    if (IActorLevel* level = IActorLevel::Current())
        level->InActivateActor(actor);
    else
        actor->InActivate();
}

unsigned FrameInterval()
{
    Root* root = Root::GetSingleton();
    // Zero without a timer, so the state clocks stand still.
    return root && root->m_timer ? root->m_timer->GetIntervalTime() : 0;
}

} // namespace

CBabySpider::CBabySpider()
    : m_fStateTime(0.0f), m_fStateDuration(0.0f), m_fAngle(0.0f), m_attachActorId(0), m_pMother(nullptr),
      m_phase(PHASE_APPROACH), m_target(0, 0)
{
    m_type = TQ_MESSAGE_TAG_SPIDER;
    m_classId = CLASS_ID;
    Init();
}

CBabySpider::~CBabySpider()
{
    CBabySpider::Release();
}

bool CBabySpider::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    RefreshLua();
    m_playing = true;
    return true;
}

void CBabySpider::RefreshLua()
{
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, BABY_MAX_HP_KEY, loaded, ReadBabyTuning);
}

bool CBabySpider::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    m_attachActorId = m_params[RECORD_ATTACH_ACTOR_ID];
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    const int wanted = std::min(SPIDER_VENOM_NUM, MAX_VENOMS);
    // Counting from the drops already held makes a repeated Init only top up: with 3 held and 5
    // wanted it makes 2.
    for (int i = static_cast<int>(m_venoms.size()); i < wanted; ++i) {
        CAttachActor* drop = pool->CreateAttachActor();
        if (!drop->TryLoad(DROP_SPRITE, true)) {
            // This drop is not in m_venoms yet, so Release would not find it; it has to go back
            // here. Those added before it stay until Release.
            pool->ReleaseAttachActor(drop);
            return false;
        }
        drop->m_owner = this;
        m_venoms.push_back(drop);
    }
    return loaded;
}

bool CBabySpider::Release()
{
    // The pool may have gone first at exit; it deleted the drops then.
    CAttachActorManager* pool = CAttachActorManager::Instance();
    for (vuz::u32 i = 0; i < m_venoms.size() && pool; ++i) {
        CAttachActor* drop = m_venoms[i];
        if (drop->m_bActive)
            TakeOutOfPlay(drop);
        pool->ReleaseAttachActor(drop);
    }
    // Emptied even without a pool, so the destructor's Release after an earlier one finds nothing
    // to return twice.
    m_venoms.clear();
    return true;
}

CActor* CBabySpider::NearestHero() const
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetNearestMainPlayer(const_cast<CBabySpider*>(this), NEAR_ORIENTATION_XY) : nullptr;
}

int CBabySpider::ShownFrame() const
{
    if (!m_pSprite || m_curAnim < 0)
        return -1;
    return m_pSprite->GetFrameFromAFrame(m_curAnim, m_curAFrame);
}

void CBabySpider::UpdateStateTime()
{
    m_fStateTime += static_cast<float>(FrameInterval());
}

void CBabySpider::Activate()
{
    CActor::Activate();
    SetAnimation(ANIM_MOVE, LOOP_FOREVER, true);
    const vuz::core::vector2df d(static_cast<float>(m_target.X) - m_pos.X, static_cast<float>(m_target.Y) - m_pos.Y);
    const float distance = std::sqrt(LengthSq(d));
    // A baby already on its target gets no velocity and a zero duration, so its first approach
    // step ends the phase.
    m_v = distance > 0.0f ? d * (APPROACH_SPEED / distance) : vuz::core::vector2df(0.0f, 0.0f);
    // In milliseconds: 250 px at 100 px/s take 2500.
    m_fStateDuration = distance * 1000.0f / APPROACH_SPEED;
    m_fAngle = FacingAngle(m_v);
    ChangeState(CActorInitState::GetSingletonPtr());
    m_fStateTime = 0.0f;
    m_phase = PHASE_APPROACH;
}

void CBabySpider::HeadForTarget(float speed)
{
    vuz::core::vector2df d(static_cast<float>(m_target.X) - m_pos.X, static_cast<float>(m_target.Y) - m_pos.Y);
    const float length = std::sqrt(LengthSq(d));
    m_v = length > 0.0f ? d * (speed / length) : vuz::core::vector2df(0.0f, 0.0f);
    m_fAngle = -static_cast<float>(m_v.getAngle()) * BABY_PI / 180.0f;
    if (m_pMother) {
        const float px = m_pos.X - m_pMother->m_pos.X;
        const float py = m_pos.Y - m_pMother->m_pos.Y;
        // The cross product tells which way round the mother it walks. At (100, 0) from her,
        // velocity (0, 50) gives 5000 and adds half a turn, while (0, -50) adds none; both ways
        // therefore show the sprite at the same angle.
        if (px * m_v.Y - py * m_v.X > 0.0f)
            m_fAngle += BABY_PI;
    }
}

bool CBabySpider::IsInAttackRange()
{
    CActor* hero = NearestHero();
    // Without a mother there is no view line, so the baby never enters its attack phase and is
    // never hurt either.
    if (!hero || !m_pMother)
        return false;
    const vuz::core::vector2df d(hero->m_pos.X - m_pos.X, hero->m_pos.Y - m_pos.Y);
    const vuz::core::vector2df m(m_pos.X - m_pMother->m_pos.X, m_pos.Y - m_pMother->m_pos.Y);
    return InCone(d, m, RANGE_COS_SQ);
}

bool CBabySpider::TryToAttack()
{
    CActor* hero = NearestHero();
    if (!hero)
        return false;
    const vuz::core::vector2df d(hero->m_pos.X - m_pos.X, hero->m_pos.Y - m_pos.Y);
    // The axis runs from the spawn position to the current m_target, which stays put during the
    // attack.
    const vuz::core::vector2df w(static_cast<float>(m_target.X) - m_spawnPos.X,
                                 static_cast<float>(m_target.Y) - m_spawnPos.Y);
    if (!InCone(d, w, SPIT_COS_SQ))
        return false;
    // One spit spans many calls: the first starts the animation, and later ones return false until
    // SPIT_FRAME shows.
    if (m_curAnim != ANIM_SPIT)
        SetAnimation(ANIM_SPIT, 1, true);
    if (m_curAnim != ANIM_SPIT || ShownFrame() != SPIT_FRAME)
        return false;
    Attack(hero);
    playSound(SPIT_SOUND, true, false, false, 0);
    return true;
}

void CBabySpider::Attack(CActor* hero)
{
    if (!hero)
        return;
    const vuz::core::rect<int> box = hero->GetActorColBoxInWorld();
    const float ax = static_cast<float>((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2);
    const float ay = static_cast<float>((box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2);
    vuz::core::vector2df dir(ax - m_pos.X, ay - m_pos.Y);
    const float length = std::sqrt(LengthSq(dir));
    if (length > 0.0f)
        dir = dir * (1.0f / length);
    CAttachActor* drop = nullptr;
    // Takes the first inactive drop; when all are in flight nothing is launched.
    for (vuz::u32 i = 0; i < m_venoms.size() && !drop; ++i)
        if (!m_venoms[i]->m_bActive)
            drop = m_venoms[i];
    if (!drop)
        return;
    drop->m_spawnPos = vuz::core::vector2df(m_pos.X, m_pos.Y);
    if (IActorLevel* level = IActorLevel::Current())
        level->ActivateActor(drop, false);
    drop->SetPosition(m_pos.X + DROP_OFFSET * dir.X, m_pos.Y + DROP_OFFSET * dir.Y, 0.0f);
    drop->SetV(dir * DROP_SPEED);
    // A reused drop may still carry the flag from its last flight, and Update would take it
    // straight out of play.
    drop->m_bRemoved = false;
    drop->ChangeState(CSpiderVenomState::GetSingletonPtr());
}

void CBabySpider::AdjustSpiderOrientation()
{
    CActor* hero = NearestHero();
    if (hero)
        m_fAngle = FacingAngle(vuz::core::vector2df(hero->m_pos.X - m_pos.X, hero->m_pos.Y - m_pos.Y));
}

void CBabySpider::Update()
{
    if (HasAttacker() && m_phase == PHASE_ATTACK) {
        DecreaseHP(GetAttackerInfo(0).damage);
        // Auto-aim is off while it is hurt; the -1 set when that animation ends turns all mask
        // bits on again.
        m_autoAimMask = 0;
        SetAnimation(IsDead() ? ANIM_DIE : ANIM_HURT, 1, true);
    }
    if (m_curAnim == ANIM_DIE) {
        if (HasEnded())
            m_bRemoved = true;
    } else if (m_curAnim == ANIM_HURT) {
        // The clock runs on while hurt, so the wait before the next spit is not prolonged.
        UpdateStateTime();
        if (HasEnded()) {
            m_autoAimMask = -1;
            SetAnimation(ANIM_MOVE, LOOP_FOREVER, true);
        }
    } else if (m_phase == PHASE_APPROACH) {
        UpdateStateTime();
        if (m_fStateTime >= m_fStateDuration) {
            // Frame steps rarely end exactly on the point, so it is placed there once the time is
            // up.
            SetPosition(static_cast<float>(m_target.X), static_cast<float>(m_target.Y), 0.0f);
            m_fStateTime = 0.0f;
            m_fStateDuration = PAUSE_TIME;
            if (m_pMother)
                m_target = m_pMother->GetNextPosition(this, true);
            HeadForTarget(static_cast<float>(Math::Rand(FIRST_WALK_MIN, WALK_MAX, 0)));
            m_phase = PHASE_WALK;
        }
    } else if (m_phase == PHASE_WALK) {
        const vuz::core::vector2df d(static_cast<float>(m_target.X) - m_pos.X,
                                     static_cast<float>(m_target.Y) - m_pos.Y);
        // A negative product means the target is behind: target at x 100, baby at 103, velocity 50
        // gives -150. It then stops and the pause starts.
        if (Dot(d, m_v) < 0.0f && LengthSq(m_v) > STILL_SPEED_SQ) {
            m_v = vuz::core::vector2df(0.0f, 0.0f);
            m_fStateTime = 0.0f;
        }
        if (LengthSq(m_v) < STILL_SPEED_SQ) {
            if (m_fStateTime < m_fStateDuration) {
                UpdateStateTime();
            } else {
                if (m_pMother)
                    m_target = m_pMother->GetNextPosition(this, false);
                HeadForTarget(static_cast<float>(Math::Rand(WALK_MIN, WALK_MAX, 0)));
            }
        }
        if (IsInAttackRange()) {
            m_phase = PHASE_ATTACK;
            m_v = vuz::core::vector2df(0.0f, 0.0f);
            // Clock and limit start equal, so the first spit needs no wait; later ones wait
            // ATTACK_TIME.
            m_fStateTime = ATTACK_TIME;
            m_fStateDuration = ATTACK_TIME;
        }
    } else {
        AdjustSpiderOrientation();
        if (m_fStateTime < m_fStateDuration)
            UpdateStateTime();
        else if (TryToAttack())
            m_fStateTime = 0.0f;
        // Asking for the move animation lets a started spit finish before the baby walks off.
        if (!IsInAttackRange() && m_curAnim == ANIM_MOVE) {
            m_phase = PHASE_WALK;
            HeadForTarget(static_cast<float>(Math::Rand(WALK_MIN, WALK_MAX, 0)));
        }
        if (m_curAnim == ANIM_SPIT && HasEnded())
            SetAnimation(ANIM_MOVE, LOOP_FOREVER, true);
    }
    for (vuz::u32 i = 0; i < m_venoms.size(); ++i) {
        CAttachActor* drop = m_venoms[i];
        // A spent drop leaves play but stays in m_venoms, inactive, for Attack to use again.
        if (drop->m_bRemoved && drop->m_bActive)
            TakeOutOfPlay(drop);
        else if (drop->m_bActive)
            drop->Update();
    }
    CActor::Update();
}

bool CBabySpider::CheckInActivate(float cx, float cy)
{
    for (vuz::u32 i = 0; i < m_venoms.size(); ++i) {
        CAttachActor* drop = m_venoms[i];
        if (drop->m_bActive && drop->CheckInActivate(cx, cy))
            TakeOutOfPlay(drop);
    }
    return false;
}

void CBabySpider::Draw()
{
    for (vuz::u32 i = 0; i < m_venoms.size(); ++i)
        if (m_venoms[i]->m_bActive)
            m_venoms[i]->Draw();
    TurnSpriteAboutItself(*this, m_fAngle);
    CActor::Draw();
    // Turned back after drawing, so the rotation does not stay on the sprite.
    TurnSpriteAboutItself(*this, 0.0f);
}
