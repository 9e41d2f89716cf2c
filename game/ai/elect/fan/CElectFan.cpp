/*
 * Blows wind from a fan along an angle kept in radians clockwise from straight up. Init(record)
 * reads angle and range, InitActorColBox makes them a sensor rectangle, and BlowHeroes reads its
 * corners back to find the heroes to tell. CheckCollision shortens m_fRange at a wall and sets
 * m_bBlocked; Update puts m_fOrgRange back once that wall is dead. The streaks are only for show:
 * RunFan spreads them over the range, MoveStreaks carries them along and GetStreakAlpha fades
 * them.
 */
#include "ai/elect/fan/CElectFan.h"

#include "ai/elect/SpriteTurn.h"
#include "ai/elect/fan/CElectFanStateInit.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessagePack.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

#include <cmath>

namespace {

const char* const STREAK_SPRITE = "data/2d/lv_elect/effect_elect_fan.bsprite";

// Whether the box, relative to (cx, cy), touches the fixed rectangle.
bool BoxNear(const vuz::core::rect<int>& box, float cx, float cy, float left, float top, float right, float bottom)
{
    return static_cast<float>(box.UpperLeftCorner.X) - cx <= right &&
           static_cast<float>(box.LowerRightCorner.X) - cx >= left &&
           static_cast<float>(box.UpperLeftCorner.Y) - cy <= bottom &&
           static_cast<float>(box.LowerRightCorner.Y) - cy >= top;
}

vuz::core::rect<int> Moved(vuz::core::rect<int> box, float x, float y)
{
    box += vuz::core::position2d<int>(static_cast<int>(x), static_cast<int>(y));
    return box;
}

} // namespace

CElectFan::CElectFan()
    : m_pBlockWall(nullptr), m_bSmall(false), m_bToggled(false), m_bRunning(false), m_bBlocked(false),
      m_fAngle(0.0f), m_fSpeed(0.0f), m_fRange(0.0f), m_fOrgRange(0.0f), m_windOrigin(0.0f, 0.0f)
{
    m_type = TQ_MESSAGE_TAG_ELECT_FAN;
    m_classId = CLASS_ID;
    for (int i = 0; i < STREAK_COUNT; ++i) {
        m_windTravel[i] = 0.0f;
        m_windOffset[i] = vuz::core::vector2df(0.0f, 0.0f);
    }
    CElectFan::Init();
}

CElectFan::~CElectFan()
{
    CElectFan::Release();
}

bool CElectFan::Init()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    RefreshLua();
    m_autoAimMask = 0;
    m_playing = true;
    return true;
}

bool CElectFan::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    m_spawnFaceRight = (m_params[RECORD_FLAGS] & 1) != 0;
    m_fAngle = static_cast<float>(m_params[RECORD_ANGLE]) * vuz::core::DEGTORAD;
    m_fSpeed = m_params[RECORD_SPEED];
    m_fRange = m_params[RECORD_RANGE];
    m_fOrgRange = m_fRange;
    m_bRunning = m_params[RECORD_RUN] == 1;
    m_bSmall = m_params[RECORD_SMALL] == 1;
    Init();
    return loaded;
}

// The level's loader asks again after Init(record) has read which set the
// fan shows; the streaks are made once.
bool CElectFan::LoadRes()
{
    // The destroyed animation is the last of its set, so the normal look needs at least 3
    // animations in the sprite and the small one, three further on, at least 6.
    if (!CActor::LoadRes() || GetNumAnimations() <= AnimOfSet(ANIM_DESTROYED))
        return false;
    for (auto& streak : m_windParticles) {
        if (streak)
            continue;
        streak.reset(new AnimObject2D());
        if (!streak->TryLoad(STREAK_SPRITE, true) || streak->GetNumAnimations() <= ANIM_STREAK)
            return false;
        streak->m_playing = true;
        streak->m_visible = true;
    }
    return true;
}

bool CElectFan::Release()
{
    for (auto& streak : m_windParticles)
        streak.reset();
    return true;
}

void CElectFan::Reset()
{
    // These three outlive the framework's reset, so a fan blown up before it stays dead and
    // removed afterwards.
    const int hp = m_hp;
    const int flags = m_flags;
    const bool removed = m_bRemoved;
    CActor::Reset();
    m_hp = hp;
    m_flags = flags;
    m_bRemoved = removed;
}

void CElectFan::ResetActorState()
{
    ChangeState(CElectFanStateInit::GetSingletonPtr());
}

void CElectFan::Activate()
{
    CActor::Activate();
    if (m_bRunning)
        RunFan();
    else
        StopFan();
}

void CElectFan::RunFan()
{
    SetAnimation(AnimOfSet(ANIM_RUNNING), LOOP_FOREVER, true);
    m_windOrigin = m_spawnPos;
    for (int i = 0; i < STREAK_COUNT; ++i) {
        if (AnimObject2D* streak = m_windParticles[i].get()) {
            streak->SetAnimation(ANIM_STREAK, LOOP_FOREVER, true);
            streak->m_playing = true;
            streak->SetAnimationTime(static_cast<float>(i) * STREAK_TIME_STEP);
        }
        m_windOffset[i] = vuz::core::vector2df(0.0f, STREAK_START);
        // Spaces the streaks evenly over the present range: with 600 px and 30 streaks they start
        // 20 px apart, streak 3 at 60.
        m_windTravel[i] = static_cast<float>(i) * m_fRange / static_cast<float>(STREAK_COUNT);
    }
    m_bRunning = true;
}

void CElectFan::StopFan()
{
    SetAnimation(AnimOfSet(ANIM_STOPPED), LOOP_FOREVER, true);
    m_bRunning = false;
}

void CElectFan::ActivateByTrigger()
{
    // The latch is set by the first trigger and not cleared again, so later triggers change
    // nothing.
    if (m_bToggled)
        return;
    if (m_bRunning)
        StopFan();
    else
        RunFan();
    m_bToggled = true;
}

bool CElectFan::CheckActivate(float cx, float cy)
{
    if (m_bRunning)
        return true;
    if (m_bActive)
        return false;
    // Inside the box the answer is the armed flag, which a call with the fan outside the box sets.
    // While the flag is clear, the camera has to be away from the fan once before coming near
    // counts.
    if (BoxNear(Moved(GetActorColBox(), m_spawnPos.X, m_spawnPos.Y), cx, cy, ACTOR_DEFAULT_ACTIVATE_BOX_LEFT,
                ACTOR_DEFAULT_ACTIVATE_BOX_TOP, ACTOR_DEFAULT_ACTIVATE_BOX_RIGHT, ACTOR_DEFAULT_ACTIVATE_BOX_BOTTOM))
        return m_bActivateArmed;
    m_bActivateArmed = true;
    return false;
}

bool CElectFan::CheckInActivate(float cx, float cy)
{
    if (m_bRunning)
        return false;
    return !BoxNear(Moved(GetActorColBox(), m_pos.X, m_pos.Y), cx, cy, ACTOR_DEFAULT_INACTIVATE_BOX_LEFT,
                    ACTOR_DEFAULT_INACTIVATE_BOX_TOP, ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT,
                    ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM);
}

CElectFan::WindBase CElectFan::GetWindBase()
{
    const vuz::core::rect<int> box = GetActorColBox();
    const int w = box.LowerRightCorner.X - box.UpperLeftCorner.X;
    const int h = box.LowerRightCorner.Y - box.UpperLeftCorner.Y;
    WindBase base;
    // Takes an eighth of the width off each side, in whole pixels: a box from -40 to 40 is 80
    // wide, so left is -40 + 10 = -30 and right is 40 + 10 - 20 = 30.
    base.left = box.UpperLeftCorner.X + w / 8;
    base.right = box.LowerRightCorner.X + w / 8 - w / 4;
    base.top = box.UpperLeftCorner.Y;
    base.height = h;
    return base;
}

void CElectFan::InitActorColBox()
{
    const WindBase base = GetWindBase();
    // Y grows downwards, so the wind's lower edge is the top of the fan's box and its far edge has
    // a smaller Y. With the box top at -50, a range of 300 puts the far edge at -350; a range
    // below 1 with a height of 100 puts it at -150.
    const int bottom = base.top;
    const int top = m_fRange >= 1.0f ? static_cast<int>(static_cast<float>(base.top) - m_fRange) : base.top - base.height;
    if (!m_shapeDef || m_shapeDef->type != b2compat::e_polygonShape) {
        delete m_shapeDef;
        m_shapeDef = new b2PolygonDef();
    }
    b2PolygonDef* wind = static_cast<b2PolygonDef*>(m_shapeDef);
    wind->friction = 0.2f;
    wind->restitution = 0.0f;
    wind->filter.categoryBits = 1;
    wind->filter.maskBits = 0xFFFF;
    wind->filter.groupIndex = 0;
    wind->vertexCount = 4;
    // BlowHeroes relies on this corner order: 0 is top left and 2 is bottom right.
    wind->vertices[0].Set(static_cast<float>(base.left), static_cast<float>(top));
    wind->vertices[1].Set(static_cast<float>(base.right), static_cast<float>(top));
    wind->vertices[2].Set(static_cast<float>(base.right), static_cast<float>(bottom));
    wind->vertices[3].Set(static_cast<float>(base.left), static_cast<float>(bottom));
    wind->density = 1.0f;
    // A Box2D sensor reports contacts but pushes nothing, so heroes and walls can stand in the
    // wind.
    wind->isSensor = true;
    wind->userData = this;
    // The corners are laid out for a fan blowing straight up; the turn is left to the actor's
    // angle.
    m_angle = m_fAngle;
}

void CElectFan::CreatePhysics(b2World* world)
{
    if (!world)
        return;
    // A standing fan: no bullet body.
    CreateBodyOnce(world, false);
    CActor::CreatePhysics(world);
}

// A wall standing in the wind shortens it to where the wall begins: the
// contact's distance from the fan, less the half width across the wind,
// less the fan's own height.
void CElectFan::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!m_bRunning || !other || !point)
        return;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    CActor* wall = properties ? properties->m_owner : nullptr;
    if (!wall || wall->GetType() != TQ_MESSAGE_TAG_WALL || wall->IsDead())
        return;
    m_pBlockWall = wall;
    // Traced with half = 30 and height = 100: a contact 30 px across and 400 px along gives 900 +
    // 160000 - 900, whose root is 400, so the wind is 300 long.
    const WindBase base = GetWindBase();
    const int half = (base.right - base.left) / 2;
    const float dx = point->position.x - m_pos.X;
    const float dy = point->position.y - m_pos.Y;
    const float across = dx * dx + dy * dy - static_cast<float>(half * half);
    // A contact nearer than the half width lies beside the fan: no length.
    const float length = std::sqrt(across > 0.0f ? across : 0.0f) - static_cast<float>(base.height);
    // A contact can only shorten the wind, so the nearest wall wins. One close to the fan makes
    // the length negative; MoveStreaks and GetStreakAlpha both test for that.
    if (m_fRange > length) {
        m_bBlocked = true;
        m_fRange = length;
    }
}

void CElectFan::Update()
{
    TurnSpriteAboutItself(*this, m_fAngle);
    CheckBlast();
    // A destroyed fan stays in play until its one-shot animation has ended.
    if (IsDead() && HasEnded())
        m_bRemoved = true;
    if (m_bRunning && !m_bRemoved) {
        // The cut lasts as long as the wall lives. RunFan must follow the restored range, because
        // it spaces the streaks by it.
        if (m_pBlockWall && m_bBlocked && m_pBlockWall->IsDead()) {
            m_bBlocked = false;
            m_fRange = m_fOrgRange;
            RunFan();
        }
        if (!m_bBlocked)
            BlowHeroes();
    }
    CActor::Update();
    if (m_bRunning && !m_bRemoved)
        MoveStreaks();
}

void CElectFan::CheckBlast()
{
    if (!HasAttacker() || m_bRemoved)
        return;
    CActor* attacker = GetAttackerInfo(0).attacker;
    if (!attacker || attacker->GetType() != TQ_MESSAGE_TAG_BOMB_CAPACITOR || IsShielded(*attacker))
        return;
    m_hp = 0;
    SetAnimation(AnimOfSet(ANIM_DESTROYED), ONCE, true);
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
        die->Play(m_pos.X, m_pos.Y, 0.0f, 0);
}

bool CElectFan::IsShielded(const CActor& attacker) const
{
    if (!m_pBlockWall)
        return false;
    const float wall = m_pBlockWall->m_pos.X - m_pos.X;
    const float blast = attacker.m_pos.X - m_pos.X;
    // A product of 0 or more puts wall and blast on the same side in x, and the wall must be no
    // farther off. Fan at 100, wall at 200, blast at 350: 100 * 250 is positive and 100 <= 250, so
    // the fan is shielded.
    return wall * blast >= 0.0f && std::abs(static_cast<int>(wall)) <= std::fabs(blast);
}

void CElectFan::BlowHeroes()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level || !m_shapeDef || m_shapeDef->type != b2compat::e_polygonShape)
        return;
    const b2PolygonDef* wind = static_cast<const b2PolygonDef*>(m_shapeDef);
    const float left = m_pos.X + wind->vertices[0].x - WIND_MARGIN;
    const float top = m_pos.Y + wind->vertices[0].y - WIND_MARGIN;
    const float right = m_pos.X + wind->vertices[2].x + WIND_MARGIN;
    const float bottom = m_pos.Y + wind->vertices[2].y + WIND_MARGIN;
    // Works out to minus the fan's angle: each hero's centre is turned back about the fan so that
    // it can be tested against the upright rectangle. At 90 degrees a hero 200 px to the right
    // lands 200 px above the fan.
    const float turn = -180.0f * m_fAngle / vuz::core::PI * vuz::core::DEGTORAD;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    for (int i = 0; i < level->GetMainPlayerAliveCount(); ++i) {
        CActor* hero = level->GetMainPlayerAlive(i);
        if (!hero)
            continue;
        const vuz::core::rect<int> box = hero->GetActorColBoxInWorld();
        const float dx = static_cast<float>((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2) - m_pos.X;
        const float dy = static_cast<float>((box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2) - m_pos.Y;
        const float x = m_pos.X + dx * c - dy * s;
        const float y = m_pos.Y + dx * s + dy * c;
        if (x < left || x > right || y < top || y > bottom)
            continue;
        // Sent on each frame the hero is in the wind. It carries no force; GetWindStrength and
        // GetWindAngle give the strength and direction.
        TQ_MESSAGE_PACK wind;
        wind.tag = TQ_MESSAGE_TAG_ELECT_FAN;
        wind.sub = -1;
        wind.param1 = -1;
        wind.param2 = -1;
        wind.sender = static_cast<CActor*>(this);
        hero->ReceiveMsg(wind);
    }
}

void CElectFan::MoveStreaks()
{
    const float ms = static_cast<float>(FrameIntervalTime());
    const float c = std::cos(m_fAngle);
    const float s = std::sin(m_fAngle);
    for (int i = 0; i < STREAK_COUNT; ++i) {
        m_windTravel[i] += ms * STREAK_SPEED;
        // Wrapping keeps the overshoot: 603 px on a range of 600 becomes 3. Without the test a
        // range of 0 would loop forever.
        if (m_fRange > 0.0f)
            while (m_windTravel[i] > m_fRange)
                m_windTravel[i] -= m_fRange;
        AnimObject2D* streak = m_windParticles[i].get();
        if (!streak)
            continue;
        const vuz::core::vector2df& offset = m_windOffset[i];
        // The offset's Y is -200, so a streak starts 200 px out from the origin. Along the wind
        // means (sin, -cos): at 90 degrees, 100 px of travel puts it 300 px to the right.
        const float d = m_windTravel[i] - offset.Y;
        streak->m_pos = vuz::core::vector3df(m_windOrigin.X + offset.X * c + d * s,
                                             m_windOrigin.Y + offset.X * s - d * c, 0.0f);
        TurnSpriteAboutItself(*streak, m_fAngle);
        streak->Update(ms);
    }
}

// A range of 0 or less has no length to fade over: the streaks stay opaque.
float CElectFan::GetStreakAlpha(int i) const
{
    // Travel of 150 on a range of 600 gives 0.75; at the end of the range it reaches 0.
    return m_fRange > 0.0f ? 1.0f - m_windTravel[i] / m_fRange : 1.0f;
}

void CElectFan::Draw()
{
    CActor::Draw();
    if (!m_bRunning || m_bRemoved)
        return;
    for (int i = 0; i < STREAK_COUNT; ++i) {
        AnimObject2D* streak = m_windParticles[i].get();
        if (!streak)
            continue;
        streak->GetRenderFX()->m_alpha = GetStreakAlpha(i);
        streak->Draw();
    }
}
