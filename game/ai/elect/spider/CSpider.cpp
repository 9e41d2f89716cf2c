/*
 * Swings a spider about its spawn point and drops venom from a fixed set of drops it owns.
 * CheckAttack opens a volley by setting the count and the attacking flag, Attack spends it one
 * drop at a time, and an accepted hit in CheckBeAttack breaks it off. A drop counts as free while
 * it is dead, so the same objects serve volley after volley. Their updates, drawing, activation
 * and physics bodies are all driven from here.
 */
#include "ai/elect/spider/CSpider.h"

#include "ai/elect/HeroContact.h"
#include "ai/elect/SpriteTurn.h"
#include "ai/elect/spider/CSpiderStateInit.h"
#include "ai/elect/spider/CVenom.h"
#include "ai/elect/spider/GroundLanding.h"
#include "ai/framework/ChildRecord.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

#include <algorithm>
#include <cmath>

float SPIDER_HURT_TIME = 0.0f;
float SPIDER_FALL_G = 0.0f;
int SPIDER_VENOM_NUM = 0;

namespace {

const char* const SPIDER_TUNING_TABLE = "spider_params";
const char* const SPIDER_MAX_HP_KEY = "SPIDER";
const float PI_F = 3.1415927f;
const vuz::u32 THREAD_COLOUR = 0xFFFFFFFF;

void ReadSpiderTuning()
{
    SPIDER_HURT_TIME = getConfigValue<float>("SPIDER_HURT_TIME", SPIDER_TUNING_TABLE);
    SPIDER_FALL_G = getConfigValue<float>("SPIDER_FALL_G", SPIDER_TUNING_TABLE);
    SPIDER_VENOM_NUM = getConfigValue<int>("SPIDER_VENOM_NUM", SPIDER_TUNING_TABLE);
}

float SignOf(float v)
{
    // Zero counts as positive, so a spider at rest at the bottom of its thread is started towards
    // greater x.
    return v >= 0.0f ? 1.0f : -1.0f;
}

vuz::core::position2d<int> Point(float x, float y)
{
    return vuz::core::position2d<int>(static_cast<int>(x), static_cast<int>(y));
}

} // namespace

CSpider::CSpider()
    : m_pTimer(nullptr), m_bLanded(false), m_bAttacking(false), m_bVenomDropped(false), m_hurtTime(0),
      m_nVenomLeft(0), m_nVenomPerAttack(0), m_fAngle(0.0f), m_fGossamerMin(0.0f), m_fGossamerMax(0.0f),
      m_fGossamerAngle(0.0f), m_fVelocity(0.0f), m_fSwingAccel(0.0f), m_fFallVelocity(0.0f)
{
    m_type = TQ_MESSAGE_TAG_SPIDER;
    m_classId = CLASS_ID;
}

CSpider::~CSpider()
{
    CSpider::Release();
}

CSpider* CSpider::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CSpider>(machine, TQ_MESSAGE_TAG_SPIDER, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CSpider::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    RefreshLua();
    m_pTimer = Root::GetSingleton() ? Root::GetSingleton()->m_timer : nullptr;
    m_playing = true;
    return true;
}

bool CSpider::Init(const short* record)
{
    // The result is kept rather than acted on at once, so the fields, timer and hit points are set
    // even when this fails.
    const bool loaded = CActor::Init(record);
    m_spawnFaceRight = (m_params[RECORD_FLAGS] & 1) != 0;
    m_fGossamerMin = static_cast<float>(m_params[RECORD_GOSSAMER_MIN]);
    m_fGossamerMax = static_cast<float>(m_params[RECORD_GOSSAMER_MAX]);
    m_fGossamerAngle = static_cast<float>(m_params[RECORD_GOSSAMER_ANGLE]);
    m_fFallVelocity = static_cast<float>(m_params[RECORD_FALL_VELOCITY]);
    m_fVelocity = static_cast<float>(m_params[RECORD_VELOCITY]);
    // A record of 0 or less still gives one venom a volley.
    m_nVenomPerAttack = std::max<int>(1, m_params[RECORD_ATTACK_NUM]);
    // Without a thread or an amplitude there is no pendulum to pull it.
    m_fSwingAccel = CanSwing() ? m_fVelocity * m_fVelocity * 90.0f / (m_fGossamerMax * PI_F * m_fGossamerAngle) : 0.0f;
    Init();
    if (!loaded)
        return false;
    // A repeated call keeps the drops already built instead of adding another set.
    if (m_venoms.size() > 0)
        return true;
    const ChildRecord venomRecord(CVenom::CLASS_ID, m_spawnPos.X, m_spawnPos.Y, m_pos.Z, m_spawnFaceRight);
    for (int i = 0; i <= m_nVenomPerAttack; ++i) {
        CVenom* venom = new CVenom();
        if (!venom->Init(venomRecord)) {
            // Only the drop that failed is deleted here; those already in the array stay there
            // until Release.
            delete venom;
            return false;
        }
        // Starts out of play; Attack takes the mark off when it lets the drop go.
        venom->m_bRemoved = true;
        m_venoms.push_back(venom);
    }
    return true;
}

bool CSpider::LoadRes()
{
    // The attack animation has the highest number, so a sprite that holds it holds the others too.
    return CActor::LoadRes() && GetNumAnimations() > ANIM_ATTACK;
}

bool CSpider::Release()
{
    Physics* physics = Physics::Instance();
    for (vuz::u32 i = 0; i < m_venoms.size(); ++i) {
        // A drop in play leaves no body behind in the world.
        if (m_venoms[i]->m_bActive && physics)
            physics->RemoveActor(m_venoms[i]);
        SAFE_DELETE(m_venoms[i]);
    }
    // Without this a second call, the destructor's for one, would reach through pointers to drops
    // already deleted.
    m_venoms.clear();
    return true;
}

void CSpider::RefreshLua()
{
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, SPIDER_MAX_HP_KEY, loaded, ReadSpiderTuning);
}

void CSpider::ResetActorState()
{
    if (!IsDead())
        ChangeState(CSpiderStateInit::GetSingletonPtr());
}

void CSpider::Activate()
{
    CActor::Activate();
    m_drawFlags = m_bFaceRight ? 1 : 0;
    ChangeState(CSpiderStateInit::GetSingletonPtr());
}

void CSpider::Update()
{
    m_hurtTime += m_pTimer ? m_pTimer->GetIntervalTime() : 0;
    for (vuz::u32 i = 0; i < m_venoms.size(); ++i)
        m_venoms[i]->Update();
    CActor::Update();
}

void CSpider::Draw()
{
    if (m_bActive && GetHP() > 0 && Root::GetSingleton() && Root::GetSingleton()->m_graphics) {
        Graphics* graphics = Root::GetSingleton()->m_graphics;
        // Three lines side by side, at x - 1, x and x + 1, make the thread 3 px wide.
        for (int side = -1; side <= 1; ++side)
            graphics->DrawLine(Point(m_spawnPos.X + side, m_spawnPos.Y), Point(m_pos.X + side, m_pos.Y),
                               vuz::video::SColor(THREAD_COLOUR));
    }
    for (vuz::u32 i = 0; i < m_venoms.size(); ++i)
        m_venoms[i]->Draw();
    CActor::Draw();
}

void CSpider::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    bool landed = false;
    // The flag changes only when LandOnGround returns true; after other contacts it keeps its last
    // value.
    if (LandOnGround(*this, other, point, landed))
        m_bLanded = landed;
}

bool CSpider::CheckActivate(float cx, float cy)
{
    Physics* physics = Physics::Instance();
    for (vuz::u32 i = 0; i < m_venoms.size(); ++i) {
        CVenom* venom = m_venoms[i];
        // A drop already active is passed over, so its body is not added to the world twice.
        if (!venom->CheckActivate(cx, cy) || venom->m_bActive)
            continue;
        venom->InitActorColBox();
        venom->Activate();
        if (physics)
            physics->AddActor(venom);
    }
    return CActor::CheckActivate(cx, cy);
}

bool CSpider::CheckInActivate(float cx, float cy)
{
    Physics* physics = Physics::Instance();
    for (vuz::u32 i = 0; i < m_venoms.size(); ++i) {
        CVenom* venom = m_venoms[i];
        // Only an active drop has a body to take out, so the others are passed over.
        if (!venom->CheckInActivate(cx, cy) || !venom->m_bActive)
            continue;
        venom->InActivate();
        if (physics)
            physics->RemoveActor(venom);
    }
    return CActor::CheckInActivate(cx, cy);
}

bool CSpider::CanSwing() const
{
    return m_fGossamerMax > 0.0f && m_fGossamerAngle > 0.0f;
}

int CSpider::ShownFrame() const
{
    if (!m_pSprite || m_curAnim < 0)
        return -1;
    return m_pSprite->GetFrameFromAFrame(m_curAnim, m_curAFrame);
}

void CSpider::ComputeTrack()
{
    if (!CanSwing()) {
        // Hangs still where its thread ends.
        SetV(0.0f, 0.0f);
        SetA(0.0f, 0.0f);
        m_fAngle = 0.0f;
        TurnSpriteAboutItself(*this, m_fAngle);
        return;
    }
    const float L = m_fGossamerMax;
    float dx = m_pos.X - m_spawnPos.X;
    float dy = m_pos.Y - m_spawnPos.Y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Past the thread's length the offset is scaled back onto the circle: with L 100, an offset of
    // (90, 120) is 150 long and becomes (60, 80). A shorter offset is left alone.
    if (d > L) {
        dx *= L / d;
        dy *= L / d;
        SetPosition(m_spawnPos.X + dx, m_spawnPos.Y + dy, 0.0f);
    }
    const float V = m_fVelocity;
    // Within 0.05 px of the lowest point the speed is set afresh from the record, so stepping
    // errors do not add up from swing to swing. Straight down, dy is L and dx is 0, which gives V
    // along x and nothing along y.
    if (static_cast<double>(dy) + 0.05 > static_cast<double>(L) && m_v.X != V)
        SetV(SignOf(m_v.X) * dy * V / L, SignOf(m_v.Y) * dx * V / L);
    // The pull is V squared over twice the arc from the bottom to the amplitude. V 100, length 200
    // and 45 degrees give an arc of about 157 px and a pull of about 31.8. It works against the x
    // offset and vanishes when the spider hangs straight down.
    const float G = m_fSwingAccel;
    SetA(-G * dx / L, G * (1.0f - dy / L));
    // Clamped because rounding can carry dx / L just past 1, where asin has no result.
    m_fAngle = -std::asin(std::max(-1.0f, std::min(1.0f, dx / L)));
    TurnSpriteAboutItself(*this, m_fAngle);
}

void CSpider::CheckAttack()
{
    HurtFirstTouchedHero(*this, ACTOR_ATTACK_SPIDER);
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    const float sx = m_pos.X - m_spawnPos.X;
    const float sy = m_pos.Y - m_spawnPos.Y;
    // Level with its spawn point the thread's line crosses no hero below.
    if (sy == 0.0f)
        return;
    for (int i = 0; i < players; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero)
            continue;
        const float hx = hero->m_pos.X;
        const float hy = hero->m_pos.Y;
        // The product is positive only when the x offset and x velocity share a sign, so no volley
        // starts straight below the spawn point or on the way back in.
        if (hy < m_pos.Y || sx * m_v.X <= 0.0f)
            continue;
        // Carries the thread's line on to the hero's height. Spawn (0, 0), spider (30, 100) and a
        // hero at y 200 give 60; as the offset is cut to whole pixels, a hero between x 50 and 70
        // is in the window.
        const float lx = m_spawnPos.X + (hy - m_spawnPos.Y) * sx / sy;
        const int off = static_cast<int>(lx - hx);
        if (off < -AIM_WINDOW || off > AIM_WINDOW)
            continue;
        m_nVenomLeft = m_nVenomPerAttack;
        m_bAttacking = true;
        // The loop count matches the volley, so each pass over the drop frame can release one
        // venom.
        SetAnimation(ANIM_ATTACK, m_nVenomPerAttack, true);
        return;
    }
}

void CSpider::Attack()
{
    // The drop frame can last several updates; the dropped flag holds it to one venom and has to
    // be cleared before the next can leave.
    if (m_curAnim != ANIM_ATTACK || ShownFrame() != DROP_FRAME || m_bVenomDropped)
        return;
    CVenom* venom = nullptr;
    for (vuz::u32 i = 0; i < m_venoms.size() && !venom; ++i)
        if (m_venoms[i]->IsDead())
            venom = m_venoms[i];
    // With no free drop nothing is counted or marked, so the next call on this frame tries again.
    if (venom) {
        --m_nVenomLeft;
        const int frame = ShownFrame();
        // The reach from the spider's position to the sprite's lower edge, less the drop's own
        // offset, then turned by the tilt. With no tilt and a reach of 40 the drop starts 40 px
        // straight below.
        const double r = GetFrameHeight(frame) + GetFrameOffsetY(frame) - venom->GetFrameOffsetY(0);
        const double x = m_pos.X + r * std::sin(-static_cast<double>(m_fAngle));
        const double y = m_pos.Y + r * std::cos(-static_cast<double>(m_fAngle));
        venom->m_spawnPos = vuz::core::vector2df(static_cast<float>(x), static_cast<float>(y));
        venom->SetPosition(venom->m_spawnPos.X, venom->m_spawnPos.Y, 0.0f);
        // The tilt is negative when the spider is out towards greater x, so the drop starts
        // outward: V 100 and a tilt of -0.5 give about 48.
        venom->m_fStartVX = m_fVelocity * std::sin(-m_fAngle);
        venom->m_fStartVY = 0.0f;
        venom->m_bRemoved = false;
        venom->m_fAngle = m_fAngle;
        venom->SetAnimation(CVenom::ANIM_FORM, 1, true);
        m_bVenomDropped = true;
    }
    if (m_nVenomLeft <= 0)
        m_bAttacking = false;
}

bool CSpider::CheckBeAttack()
{
    if (!HasAttacker())
        return false;
    const AttackerInfo& info = GetAttackerInfo(0);
    const bool blast = info.attacker && info.attacker->GetType() == TQ_MESSAGE_TAG_BOMB_CAPACITOR;
    // The time must be exceeded, not just reached; a capacitor bomb's hit skips this test.
    if (!blast && static_cast<float>(m_hurtTime) <= SPIDER_HURT_TIME)
        return false;
    // Only an accepted hit restarts the clock, so refused hits do not prolong the hurt time.
    m_hurtTime = 0;
    SetHP(GetHP() - info.damage);
    // Ends the volley whatever is left of it; Attack also does nothing once the hurt animation has
    // replaced its own.
    m_bAttacking = false;
    SetAnimation(ANIM_HURT, 1, true);
    return true;
}
