/*
 * Runs the boss fight's actor: its hit points, its thrown hooks, the contact damage and its place
 * on screen. A hook flies straight from LaunchHook until it reaches its turning height or a hero
 * sends it back, then follows an arc under gravity. Six parallel arrays hold the hooks, so
 * whatever adds or removes one must touch all six at the same index. Update trims old hooks, moves
 * the rest, hurts the heroes, runs the base update and last pulls the boss back into the camera.
 * The state classes decide when it aims, throws, is stunned or flees.
 */
#include "ai/space/boss/CMindrook.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWormBase.h"
#include "ai/hero/states/CWormStateWhip.h"
#include "ai/space/boss/CMindrookFlee.h"
#include "ai/space/boss/CMindrookInit.h"
#include "ai/space/boss/CMindrookStun.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "core/quaternion.h"
#include "utility/Math.h"

#include <cmath>
#include <cwchar>

const char* const CMindrook::SPRITE = "data/2d/lv02/mindrook.bsprite";
const char* const CMindrook::SPARK_SPRITE = "data/2d/lv_common/effect_bullet.bsprite";

namespace {

// A shot deflects a hook lying within this much of the shot's diagonal, px.
const float SHOT_SLACK = 10.0f;
// Below this |dir.x| a hook counts as falling straight down.
const float NEAR_VERTICAL = 0.1f;
// A hook turns once it is this close above its turning height, px.
const float TURN_MARGIN = 0.1f;
const float RAD_TO_DEG = 57.29577951f;
// The kind AddAttacker gets from the boss, whichever the damage.
const int CONTACT_KIND = 2;

const struct
{
    const wchar_t* name;
    int hp;
} RACE_HP[] = {
    {L"space_1", 2}, {L"space_2", 3}, {L"space_3", 4}, {L"space_4", 5},
    {L"space_5", 6}, {L"space_6", 7}, {L"space_7", 8},
};

vuz::core::vector2df Unit(vuz::core::vector2df v)
{
    // A zero vector comes back unchanged, which avoids dividing by zero.
    const float length = std::sqrt(v.X * v.X + v.Y * v.Y);
    return length > 0.0f ? vuz::core::vector2df(v.X / length, v.Y / length) : v;
}

float Distance(float ax, float ay, float bx, float by)
{
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// Degrees the hook picture turns for a heading (c, e); 0 for no heading.
float HookAngle(float c, float e)
{
    // With the factor 2, the quotients below are the cosine of the angle between the heading and a
    // 45 degree diagonal. The picture therefore needs no turn when flying diagonally down: (-1, 1)
    // and (1, 1) both give 0, while straight down, (0, 1), gives -45.
    const float norm = std::sqrt(2.0f * (c * c + e * e));
    if (!(norm > 0.0f))
        return 0.0f;
    if (c <= 0.0f) {
        // Rounding can push the quotient just above 1, where acos would return NaN; fmin prevents
        // that.
        const float a = std::acos(std::fmin(1.0f, std::fabs(c - e) / norm)) * RAD_TO_DEG;
        return c + e > 0.0f ? -a : a;
    }
    const float a = std::acos(std::fmin(1.0f, std::fabs(c + e) / norm)) * RAD_TO_DEG;
    return c - e > 0.0f ? -a : a;
}

bool Inside(const vuz::core::rect<int>& box, int x, int y)
{
    // The edges count as inside, unlike in the body test of IsCollideWithHero.
    return x >= box.UpperLeftCorner.X && x <= box.LowerRightCorner.X && y >= box.UpperLeftCorner.Y &&
           y <= box.LowerRightCorner.Y;
}

} // namespace

CMindrook::CMindrook()
    : m_stunTime(0), m_aimTime(0), m_stunDuration(0), m_wanderTime(0), m_bReadyToShoot(false), m_waypointIndex(0),
      m_fleeTime(0), m_fleeScale(0.0f), m_bFleeing(false), m_bHeroOnRight(false), m_turnY(0.0f), m_pTimer(nullptr),
      m_raceHP(0), m_whipHits(0), m_bHookHit(false), m_pTarget(nullptr), m_trimTime(0)
{
    m_classId = CLASS_ID;
    m_type = TQ_MESSAGE_TAG_MINDROOK;
    // A virtual call made during construction cannot reach a derived class; the qualified name
    // makes that plain.
    CMindrook::Init();
}

CMindrook::~CMindrook()
{
    CMindrook::Release();
}

CMindrook* CMindrook::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CMindrook>(machine, TQ_MESSAGE_TAG_MINDROOK, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

int CMindrook::HPAfterLevel(const wchar_t* levelName)
{
    if (!levelName)
        return 1;
    // The whole name must match: "space_3" gives 4, and an unlisted name falls through to 1, so
    // the boss starts with at least one hit point.
    for (const auto& race : RACE_HP)
        if (std::wcscmp(race.name, levelName) == 0)
            return race.hp;
    return 1;
}

bool CMindrook::Init()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    IActorLevel* level = IActorLevel::Current();
    // The level answers null for an index outside its table.
    m_raceHP = HPAfterLevel(level ? level->GetLevelNameByIndex(level->GetPreLevelId()) : nullptr);
    m_whipHits = 0;
    m_maxHP = m_raceHP;
    SetHP(m_raceHP);
    m_trimTime = 0;
    m_pTimer = Root::GetSingleton() ? Root::GetSingleton()->m_timer : nullptr;
    m_bHookHit = false;
    m_playing = true;
    return true;
}

bool CMindrook::LoadRes()
{
    if (!CActor::LoadRes())
        return false;
    // The level goes on without a boss whose spark cannot be had.
    if (!m_spark.TryLoad(SPARK_SPRITE, true))
        return false;
    m_spark.m_playing = false;
    m_spark.m_visible = false;
    // Hooks load the class sprite one by one later: make sure they can.
    AnimObject2D hook;
    // LaunchHook does not check the result of its own Load, so a failure has to show here. The
    // probe is destroyed on return.
    return hook.TryLoad(SPRITE, true);
}

void CMindrook::Activate()
{
    CActor::Activate();
    ChangeState(CMindrookInit::GetSingletonPtr());
}

void CMindrook::ResetActorState()
{
    ChangeState(CMindrookInit::GetSingletonPtr());
}

bool CMindrook::CheckInActivate(float, float)
{
    return m_bRemoved;
}

bool CMindrook::Release()
{
    for (unsigned i = 0; i < m_hooks.size(); ++i)
        delete m_hooks[i];
    // Emptied together: the arrays stay parallel.
    m_hooks.clear();
    m_hookDir.clear();
    m_hookTime.clear();
    m_hookTurnY.clear();
    m_hookOrigin.clear();
    m_hookFalling.clear();
    return true;
}

unsigned CMindrook::FrameMs() const
{
    return m_pTimer ? m_pTimer->GetIntervalTime() : 0;
}

void CMindrook::PickTarget()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level) {
        m_pTarget = nullptr;
        return;
    }
    const int index = level->GetMainPlayerCount() == 2 ? Math::Rand() % 2 : 0;
    m_pTarget = level->GetMainPlayer(index);
}

bool CMindrook::IsHitBy(int weaponKind)
{
    // Only the first recorded attack is looked at, and HasAttacker must come first so that index 0
    // exists.
    return HasAttacker() && GetAttackerInfo(0).kind == weaponKind;
}

void CMindrook::LaunchHook()
{
    if (!m_pTarget)
        return;
    const float bx = m_pos.X;
    const float by = m_pos.Y;
    // Y grows downwards, so adding HOOK_AIM_BELOW aims below the target. A target 300 px to the
    // left and 380 px down gives (-300, 400), which becomes (-0.6, 0.8).
    const vuz::core::vector2df dir =
        Unit(vuz::core::vector2df(m_pTarget->m_pos.X - bx, m_pTarget->m_pos.Y - by + HOOK_AIM_BELOW));
    AnimObject2D* hook = new AnimObject2D();
    // The boss owns this sprite through m_hooks; it is deleted by the trim or by Release.
    hook->Load(SPRITE, true);
    hook->SetAnimation(ANIM_HOOK, -1, true);
    hook->m_playing = true;
    hook->m_pos = vuz::core::vector3df(bx, by, 0.0f);
    hook->m_drawFlags = dir.X > 0.0f ? 1 : 0;
    m_hookTime.push_back(0);
    m_hookTurnY.push_back(m_turnY);
    m_hooks.push_back(hook);
    m_hookOrigin.push_back(vuz::core::vector2df(bx, by));
    m_hookDir.push_back(dir);
    m_hookFalling.push_back(0);
}

void CMindrook::ReleaseHooksFarAway(unsigned dt)
{
    // The frame that passes the limit only adds its time, and the next call trims. At 16 ms a
    // frame, call 313 reaches 5008 and call 314 trims.
    if (m_trimTime <= TRIM_TIME) {
        m_trimTime += dt;
        return;
    }
    m_trimTime = 0;
    if (m_hooks.size() <= HOOKS_KEPT)
        return;
    // New hooks are pushed at the back, so the oldest are at the front: of eight hooks, the first
    // three go. The sprites must be deleted before their pointers are erased.
    const unsigned dropped = m_hooks.size() - HOOKS_KEPT;
    for (unsigned i = 0; i < dropped; ++i)
        delete m_hooks[i];
    m_hooks.erase(0, dropped);
    m_hookDir.erase(0, dropped);
    m_hookTime.erase(0, dropped);
    m_hookTurnY.erase(0, dropped);
    m_hookOrigin.erase(0, dropped);
    m_hookFalling.erase(0, dropped);
}

bool CMindrook::IsCollideWithHero(CActor* hero)
{
    if (!hero)
        return false;
    const vuz::core::rect<int> boss = GetActorColBoxInWorld();
    const vuz::core::rect<int> box = hero->GetActorColBoxInWorld();
    // The comparisons are strict, so boxes that merely share an edge do not touch. The body is
    // tested first, and a hero touching both body and hook leaves m_bHookHit unset here.
    if (box.LowerRightCorner.Y > boss.UpperLeftCorner.Y && box.UpperLeftCorner.Y < boss.LowerRightCorner.Y &&
        box.LowerRightCorner.X > boss.UpperLeftCorner.X && box.UpperLeftCorner.X < boss.LowerRightCorner.X)
        return true;
    for (unsigned i = 0; i < m_hooks.size(); ++i) {
        // Measured between positions, not boxes, and in either flight phase. A gap of (30, 40) is
        // exactly 50 px and does not count.
        if (Distance(hero->m_pos.X, hero->m_pos.Y, m_hooks[i]->m_pos.X, m_hooks[i]->m_pos.Y) < HOOK_REACH) {
            m_bHookHit = true;
            return true;
        }
    }
    return false;
}

void CMindrook::DeflectHook(unsigned i, CActor* hero)
{
    AnimObject2D* hook = m_hooks[i];
    vuz::core::vector2df& dir = m_hookDir[i];
    const float hx = hook->m_pos.X;
    const float hy = hook->m_pos.Y;
    CWormBase* worm = dynamic_cast<CWormBase*>(hero);
    // While the shoot key is held only the shot is tested; each path in this block returns before
    // the whip.
    if (CWormBase::IsKeyHeld(GAME_KEY_SHOOT)) {
        if (!worm)
            return;
        const CWeaponInfo::QuadCorner& p1 = worm->m_weaponInfo.m_shotQuad[0];
        const CWeaponInfo::QuadCorner& p2 = worm->m_weaponInfo.m_shotQuad[3];
        const float x1 = static_cast<float>(p1.x), y1 = static_cast<float>(p1.y);
        const float x2 = static_cast<float>(p2.x), y2 = static_cast<float>(p2.y);
        // The hook must lie in an ellipse whose foci are two corners of the shot. With a diagonal
        // of 100 px the limit is 110: a hook 20 px beside the middle sums to about 107.7 and is
        // sent back, one 25 px beside it sums to about 111.8 and is missed.
        if (!(Distance(x1, y1, x2, y2) + SHOT_SLACK > Distance(hx, hy, x1, y1) + Distance(hx, hy, x2, y2)))
            return;
        // Turned round only if it is heading towards the hero's side; a hook already flying away
        // keeps its direction.
        if ((hero->m_pos.X < hx && dir.X < 0.0f) || (hero->m_pos.X > hx && dir.X > 0.0f))
            dir.X = -dir.X;
        // Flipping a tiny X would leave the hook falling almost straight, so it gets a 45 degree
        // heading away from the hero instead.
        if (std::fabs(dir.X) < NEAR_VERTICAL)
            dir = Unit(hero->m_pos.X < hx ? vuz::core::vector2df(1.0f, 1.0f) : vuz::core::vector2df(-1.0f, 1.0f));
        if (CSoundManager* sounds = CSoundManager::GetSingleton())
            sounds->PlaySound("SFX/PYOONG", 0, true);
        m_spark.m_pos = vuz::core::vector3df(hx, hy, 0.0f);
        m_spark.SetAnimation(0, 1, true);
        m_spark.m_playing = true;
        m_spark.m_visible = true;
        // Setting the turning height to the hook's own height makes MoveHook start the arc in this
        // same pass, and that ends the phase in which it can be deflected.
        m_hookTurnY[i] = hy;
        return;
    }
    if (hero->GetCurrentState() == CWormStateWhip::GetSingletonPtr() &&
        Inside(hero->GetAttackBoxInWorld(), static_cast<int>(hx), static_cast<int>(hy))) {
        dir.X = -dir.X;
        m_hookTurnY[i] = hy;
    }
}

void CMindrook::MoveHook(unsigned i, unsigned dt)
{
    AnimObject2D* hook = m_hooks[i];
    hook->Update(static_cast<float>(dt));
    if (m_hookFalling[i] == 0 && m_hookTurnY[i] - hook->m_pos.Y < TURN_MARGIN) {
        // Down at its turning height, or sent back: it bounces into its arc.
        m_hookFalling[i] = 1;
        m_hookOrigin[i] = vuz::core::vector2df(hook->m_pos.X, hook->m_pos.Y);
        // Origin and time restart together, because the position below is computed afresh from
        // them each frame; resetting only one would make the hook jump.
        m_hookTime[i] = 0;
        m_hookDir[i].Y = -m_hookDir[i].Y;
    }
    m_hookTime[i] += dt;
    const float t = static_cast<float>(m_hookTime[i]);
    const bool arc = m_hookFalling[i] != 0;
    const float speed = arc ? HOOK_ARC_SPEED : HOOK_STRAIGHT_SPEED;
    const float gravity = arc ? HOOK_ARC_GRAVITY : 0.0f;
    const vuz::core::vector2df& o = m_hookOrigin[i];
    const vuz::core::vector2df& dir = m_hookDir[i];
    // An arc heading (0.6, -0.8) has moved 36 px sideways after 100 ms, and -48 + 20 = -28 px in
    // height. It peaks at 120 ms and is back at its starting height at 240 ms.
    hook->m_pos = vuz::core::vector3df(o.X + t * speed * dir.X, o.Y + dir.Y * speed * t + gravity * t * t, 0.0f);
}

void CMindrook::UpdateHooks(unsigned dt)
{
    IActorLevel* level = IActorLevel::Current();
    const int heroes = level ? level->GetMainPlayerCount() : 0;
    for (unsigned i = 0; i < m_hooks.size(); ++i) {
        // Only hooks in the straight phase can be deflected, so a returned hook stays returned.
        for (int j = 0; j < heroes && m_hookFalling[i] == 0; ++j)
            if (CActor* hero = level->GetMainPlayer(j))
                DeflectHook(i, hero);
        MoveHook(i, dt);
    }
}

void CMindrook::HurtHeroes()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    for (int j = 0; j < level->GetMainPlayerCount(); ++j) {
        CActor* hero = level->GetMainPlayer(j);
        if (!hero || !IsCollideWithHero(hero))
            continue;
        const CState* state = GetCurrentState();
        // Stunned or fleeing it hurts nobody; the hook mark stays as found.
        if (state == CMindrookStun::GetSingletonPtr() || state == CMindrookFlee::GetSingletonPtr())
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // The mark left by IsCollideWithHero chooses between hook and body damage. A hero that is
        // no IMainPlayer is still reported as attacked, with damage 0.
        const int damage = player ? player->GetDamageFrom(m_bHookHit ? ACTOR_ATTACK_HOOK : ACTOR_ATTACK_MINDROOK) : 0;
        hero->AddAttacker(this, damage, CONTACT_KIND);
        // Cleared per hero, so that a hook hit on the first is not charged to the second for
        // touching the body.
        m_bHookHit = false;
    }
}

void CMindrook::KeepOnScreen()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rectf camera = level->GetCameraRect();
    const vuz::core::rect<int> box = GetActorColBoxInWorld();
    float x = m_pos.X;
    float y = m_pos.Y;
    const float left = static_cast<float>(box.UpperLeftCorner.X);
    const float right = static_cast<float>(box.LowerRightCorner.X);
    const float top = static_cast<float>(box.UpperLeftCorner.Y);
    const float bottom = static_cast<float>(box.LowerRightCorner.Y);
    if (left < camera.UpperLeftCorner.X) {
        // Shifts the position by exactly the overshoot: a box edge at 90 with the camera edge at
        // 100 moves the boss 10 px right. A new random waypoint is drawn because the old one may
        // lie beyond that edge.
        x += camera.UpperLeftCorner.X - left;
        m_waypointIndex = Math::Rand() % WAYPOINT_COUNT;
    } else if (right > camera.LowerRightCorner.X) {
        x += camera.LowerRightCorner.X - right;
        m_waypointIndex = Math::Rand() % WAYPOINT_COUNT;
    }
    if (top < camera.UpperLeftCorner.Y) {
        y += camera.UpperLeftCorner.Y - top;
        m_waypointIndex = Math::Rand() % WAYPOINT_COUNT;
    } else if (bottom > camera.LowerRightCorner.Y) {
        y += camera.LowerRightCorner.Y - bottom;
        m_waypointIndex = Math::Rand() % WAYPOINT_COUNT;
    }
    SetPosition(x, y, 0.0f);
}

void CMindrook::Update()
{
    // Without a timer this is 0, and the hooks stay where they are.
    const unsigned dt = FrameMs();
    m_spark.Update(static_cast<float>(dt));
    ReleaseHooksFarAway(dt);
    if (m_spark.m_playing && m_spark.HasEnded()) {
        m_spark.m_playing = false;
        m_spark.m_visible = false;
    }
    UpdateHooks(dt);
    // Comes after the hooks have moved, so contact is tested at this frame's positions.
    HurtHeroes();
    CActor::Update();
    // Last, so that it corrects the position left by the base update.
    KeepOnScreen();
}

void CMindrook::Draw()
{
    for (unsigned i = 0; i < m_hooks.size(); ++i) {
        AnimObject2D* hook = m_hooks[i];
        const vuz::core::vector2df& dir = m_hookDir[i];
        // The arc's bounce flips dir.y; the picture keeps its heading.
        const float e = m_hookFalling[i] ? -dir.Y : dir.Y;
        // A quaternion takes half the angle, in radians: -45 degrees gives a half of about -0.393,
        // so z is -0.383 and w is 0.924.
        const float half = HookAngle(dir.X, e) / RAD_TO_DEG / 2.0f;
        RenderFX* fx = hook->GetRenderFX();
        // The pivot follows the hook each frame; a stale one would swing the picture around an old
        // place.
        fx->m_pivotX = hook->m_pos.X;
        fx->m_pivotY = hook->m_pos.Y;
        fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, std::sin(half), std::cos(half)));
        hook->Draw();
    }
    m_spark.Draw();
    CActor::Draw();
}
