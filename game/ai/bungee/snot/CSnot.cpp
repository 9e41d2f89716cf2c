/*
 * Runs the heroes' opponent on its rope: wall hits that cost HP, touches with the heroes, the
 * start of a spin and the drops sprayed on a bump. Activate loads the round's tuning and enters
 * one of three states. Update refreshes the target, ages the spin window and the drops, handles
 * walls before touches and then hands over to CActor::Update. A touch goes through TouchHero,
 * which throws the hero and, unless a spin is already on, ends in StartSpin or ThrowBack. Positive
 * y is down and actor speeds are in px/s.
 */
#include "ai/bungee/snot/CSnot.h"

#include "ai/bungee/snot/CSnotStateBungee.h"
#include "ai/bungee/snot/CSnotStateBungee2.h"
#include "ai/bungee/snot/CSnotStateBungee3.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

#include <cmath>
#include <cstdlib>

// Both directions are of unit length, at 45 and 30 degrees to the horizontal, so a speed
// multiplied by them keeps its size. The signs are applied where they are used.
const vuz::core::vector2df CSnot::BUNGEE_WORM_BOUNCE_DIR(0.7071f, 0.7071f);
const vuz::core::vector2df CSnot::BUNGEE_SNOT_FALL_A_BUMP_DIR(0.866f, 0.5f);

namespace {

const char* const DROP_SPRITE = "data/2d/lv_bungee/suspension_monster.bsprite";
const char* const HERO_CRIES[4] = {"SFX/AAOW", "SFX/OUCH1", "SFX/OW1", "SFX/OW5"};

// The round counter's tuning: touches for a spin (one / two players), chase
// speeds and the bump speed. Rounds past the third take the first's values
// and keep the chase speeds.
struct RoundTuning
{
    int touches;
    int touchesTwoPlayers;
    float chaseX;
    float chaseY;
    float bump;
};
const RoundTuning ROUNDS[3] = {
    {5, 10, 400.0f, 3200.0f, 1000.0f},
    {5, 10, 500.0f, 3400.0f, 700.0f},
    {4, 8, 500.0f, 3450.0f, 600.0f},
};

const float WALL_THROW_SPEED = 1000.0f;
const float WALL_THROW_BRAKE = 3000.0f;
const float SNAP_FALL_ACCEL = 3000.0f;
const float FLING_SPEED = 1300.0f;
const float FLING_BRAKE = 2600.0f;
const int FLING_BOUNCE_TIME = -500;
const float RAM_SPEED = 800.0f;
const int RAM_BOUNCE_TIME = 150;
const float PUSH_SPEED = 1000.0f;
const float PUSH_SPEED_DIAGONAL = 1500.0f;
const float PAIR_SPEED = 800.0f;
const float BUMP_SIDE_SPEED = 600.0f;
const float DROP_SPEED_AT_REST = 0.8f;
const float DROP_SPEED = 3.0f;
const float DROP_GRAVITY = 0.002f;
const int TOUCH_DROP_DELAY = 300;

float Sign(float x)
{
    // Zero counts as negative, so a throw keeps its full sideways speed even when both actors
    // share an x.
    return x > 0.0f ? 1.0f : -1.0f;
}

bool IsAtRest(int phase)
{
    return phase == BUNGEE_PHASE_TOP || phase == BUNGEE_PHASE_BOTTOM;
}

vuz::core::vector2df Normalised(vuz::core::vector2df v)
{
    const float length = std::sqrt(v.X * v.X + v.Y * v.Y);
    // A zero vector has no direction and is returned as it is; dividing by its length would give
    // NaN.
    if (length == 0.0f)
        return v;
    return vuz::core::vector2df(v.X / length, v.Y / length);
}

void PlayShared(const char* name)
{
    CSoundManager::GetSingleton()->PlaySound(name, 0, true);
}

// A rammer's rebound along its own throw-back direction.
void Rebound(CBungeeWorm& hero)
{
    const float s = Sign(hero.m_vBounceDir.X);
    hero.m_bDashing = false;
    hero.m_a.X = -s * RAM_SPEED;
    hero.m_v.X = s * RAM_SPEED;
    hero.SetAnimation(CBungeeWorm::ANIM_RAM_REBOUND, 1, true);
    hero.m_nBounceTimer = RAM_BOUNCE_TIME;
    hero.m_fPushSpeed = 0.0f;
}

// Flung hard along its own throw-back direction.
void Fling(CBungeeWorm& hero)
{
    const float s = Sign(hero.m_vBounceDir.X);
    hero.m_nBounceTimer = FLING_BOUNCE_TIME;
    // The brake opposes the throw: 1300 px/s losing 2600 px/s each second comes to rest after 0.5
    // s and 325 px if nothing else acts.
    hero.m_a.X = -s * FLING_BRAKE;
    hero.m_v.X = s * FLING_SPEED;
    hero.SetAnimation(CBungeeWorm::ANIM_HIT_WALL, 1, true);
    hero.m_fPushSpeed = 0.0f;
}

void PlayPushed(CBungeeWorm& hero)
{
    // Chooses by the vertical speed, so the velocity has to be set before this is called.
    if (hero.m_nPhase != BUNGEE_PHASE_BOTTOM)
        hero.SetAnimation(hero.m_v.Y < 0.0f ? CBungeeWorm::ANIM_PUSHED_UP : CBungeeWorm::ANIM_PUSHED, 1, true);
}

} // namespace

CSnot::CSnot()
    : m_nPhase(BUNGEE_PHASE_FALL), m_bSpinning(false), m_bBumped(false), m_bChasing(false), m_nBumpTimer(0),
      m_nHopTimer(0), m_nDropTimer(0), m_nDropCount(0), m_fDropSpeed(DROP_SPEED), m_fHopSpeed(500.0f),
      m_nHopsPerSpin(HOPS_PER_SPIN), m_nHopCount(0), m_nSpinWindow(-1), m_nNextHop(0), m_nFinishTimer(0),
      m_pTarget(nullptr), m_bPairArmed(true), m_pTimer(nullptr), m_nSpinTouches(0),
      m_nSpinTouchesNeeded(ROUNDS[0].touches), m_bSpinWindowOn(false), m_fChaseSpeedX(ROUNDS[0].chaseX),
      m_fChaseSpeedY(ROUNDS[0].chaseY), m_fBumpSpeed(ROUNDS[0].bump), m_nPendingHits(0), m_nRopeDamage(0),
      m_nMaxRopeDamage(MAX_ROPE_DAMAGE), m_bLevelWon(false)
{
    for (int i = 0; i < DROP_COUNT; ++i)
        m_dropDelay[i] = 0;
    for (bool& armed : m_touchArmed)
        armed = true;
    m_type = TQ_MESSAGE_TAG_SNOT;
    m_classId = CLASS_ID;
    CSnot::Init();
}

CSnot::~CSnot()
{
    CSnot::Release();
}

CSnot* CSnot::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CSnot>(machine, TQ_MESSAGE_TAG_SNOT, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CSnot::Init()
{
    RefreshLua();
    ResetToInitPos();
    m_pTimer = Root::GetSingleton()->m_timer;
    m_playing = true;
    return true;
}

bool CSnot::Release()
{
    m_pTarget = nullptr;
    return true;
}

void CSnot::RefreshLua()
{
    // Without the scripts the compiled-in HP stays until they run.
    if (!L)
        return;
    // Reading the maximum also refills HP to it.
    m_maxHP = GetMaxHPFromLua<int>("SNOT");
    SetHP(m_maxHP);
}

bool CSnot::LoadRes()
{
    if (!CActor::LoadRes())
        return false;
    for (AnimObject2D& drop : m_drops) {
        if (!drop.TryLoad(DROP_SPRITE, true))
            return false;
        drop.m_playing = true;
    }
    return true;
}

// Clears the counters and flags of a fight and returns to the start position. HP and m_nPhase are
// not touched here.
void CSnot::ResetToInitPos()
{
    m_nPendingHits = 0;
    m_nRopeDamage = 0;
    m_bBumped = false;
    m_bChasing = false;
    m_bSpinning = false;
    m_bSpinWindowOn = false;
    m_bPairArmed = true;
    for (bool& armed : m_touchArmed)
        armed = true;
    m_nDropCount = 0;
    m_nSpinWindow = -1;
    m_nSpinTouches = 0;
    m_nHopCount = 0;
    m_nHopTimer = 0;
    m_nDropTimer = 0;
    m_nNextHop = 0;
    m_fHopSpeed = 500.0f;
    m_bLevelWon = false;
    SetPosition(HOME_X, START_Y, 0.0f);
}

void CSnot::Reset()
{
    CActor::Reset();
    ResetToInitPos();
    Activate();
}

void CSnot::Activate()
{
    CActor::Activate();
    const IActorLevel* level = IActorLevel::Current();
    const int round = level ? level->GetRound() : 0;
    const bool two = PlayersServed() == 2;
    m_nHopsPerSpin = HOPS_PER_SPIN;
    m_nMaxRopeDamage = MAX_ROPE_DAMAGE;
    // Rounds count from 0: in the third, round 2, one player needs 4 touches for a spin and two
    // need 8. The values are stored before the state change below, so the new state finds them in
    // place.
    if (round >= 0 && round < 3) {
        const RoundTuning& t = ROUNDS[round];
        m_nSpinTouchesNeeded = two ? t.touchesTwoPlayers : t.touches;
        m_fChaseSpeedX = t.chaseX;
        m_fChaseSpeedY = t.chaseY;
        m_fBumpSpeed = t.bump;
    } else {
        m_nSpinTouchesNeeded = ROUNDS[0].touches;
        m_fBumpSpeed = ROUNDS[0].bump;
    }
    if (round == 1)
        ChangeState(CSnotStateBungee2::GetSingletonPtr());
    else if (round == 2)
        ChangeState(CSnotStateBungee3::GetSingletonPtr());
    else
        ChangeState(CSnotStateBungee::GetSingletonPtr());
}

void CSnot::Draw()
{
    for (int i = 0; i < m_nDropCount; ++i)
        m_drops[i].Draw();
    CActor::Draw();
}

unsigned CSnot::FrameTime() const
{
    return m_pTimer ? m_pTimer->GetIntervalTime() : FrameIntervalTime();
}

int CSnot::PlayersServed()
{
    const IActorLevel* level = IActorLevel::Current();
    // Gives 1 even without a level and 2 for any larger number of players, which bounds the index
    // into m_touchArmed in Update.
    return level && level->GetMainPlayerCount() >= 2 ? 2 : 1;
}

CBungeeWorm* CSnot::GetTargetHero() const
{
    return dynamic_cast<CBungeeWorm*>(m_pTarget);
}

// Counts the touch as well as answering, so it must run once per touch. Touches outside the strip
// between SPIN_LEFT_X and SPIN_RIGHT_X neither count nor end a series. With 5 touches needed, the
// first opens the series, the second to fourth return false and the fifth returns true.
bool CSnot::IsReadyToSpin()
{
    if (m_pos.X <= SPIN_LEFT_X || m_pos.X >= SPIN_RIGHT_X)
        return false;
    if (!m_bSpinWindowOn) {
        m_bSpinWindowOn = true;
        m_nSpinWindow = 0;
        m_nSpinTouches = 1;
        return false;
    }
    bool ready = false;
    if (m_nSpinWindow < SPIN_WINDOW) {
        // The window measures the gap since the last counted touch, not the length of the series,
        // so each touch in time restarts it. A touch that comes too late closes the series and is
        // not itself counted.
        m_nSpinWindow = 0;
        if (++m_nSpinTouches < m_nSpinTouchesNeeded)
            return false;
        ready = true;
    }
    // A spin, or a pause too long: the series is over either way.
    m_bSpinWindowOn = false;
    m_nSpinWindow = -1;
    m_nSpinTouches = 0;
    return ready;
}

// Applies a hit rather than only testing for one: HP falls by ENEMY_MULTIPLE and the rope damage
// rises up to its cap. False means HP was already used up, which keeps IsHitWall from snapping the
// rope again.
bool CSnot::IsRopeDamaged()
{
    if (GetHP() <= 0)
        return false;
    m_nPendingHits = 0;
    if (m_nRopeDamage < m_nMaxRopeDamage)
        ++m_nRopeDamage;
    SetHP(static_cast<int>(static_cast<float>(GetHP()) - ENEMY_MULTIPLE));
    return true;
}

// On a wall hit, points m_vBounceDir back into the level and takes the hit's HP; the hit that uses
// up the last of it also snaps the rope. A spinning opponent is exempt.
bool CSnot::IsHitWall()
{
    if (m_bSpinning)
        return false;
    if (m_pos.X <= WALL_LEFT_X)
        m_vBounceDir = vuz::core::vector2df(1.0f, 0.0f);
    else if (m_pos.X >= WALL_RIGHT_X)
        m_vBounceDir = vuz::core::vector2df(-1.0f, 0.0f);
    else
        return false;
    if (!CSnot::IsOutPhase(m_nPhase))
        playSound("SFX/FAT1", true, false, false, 0);
    ++m_nPendingHits;
    if (IsRopeDamaged() && GetHP() <= 0) {
        IActorLevel* level = IActorLevel::Current();
        for (int i = 0; level && i < level->GetMainPlayerCount(); ++i) {
            CActor* player = level->GetMainPlayer(i);
            if (!player)
                continue;
            TQ_MESSAGE_PACK pack;
            pack.tag = TQ_MESSAGE_TAG_SNOT;
            pack.sub = SUB_ROPE_SNAPPED;
            pack.sender = this;
            player->ReceiveMsg(pack);
        }
        m_nPhase = BUNGEE_PHASE_SNAPPED;
        m_bChasing = false;
        const float s = Sign(m_vBounceDir.X);
        m_v.X = s * WALL_THROW_SPEED;
        // The sideways part brakes the throw and the downward part makes the opponent fall. Update
        // sets the sideways part again after this but leaves the fall alone.
        SetA(-s * SNAP_FALL_ACCEL, SNAP_FALL_ACCEL);
        SetAnimation(ANIM_SNAPPED, 1, true);
    }
    return true;
}

// Takes the full chase speed sideways towards tx. Vertically it changes speed only when already
// moving towards ty: to the chase speed in the free phases, otherwise to 300 px/s more than the
// target, so behind a hero falling at 900 it falls at 1200. A speed leading away from ty is kept,
// and zero becomes the target's speed.
void CSnot::StartChasing(float tx, float ty)
{
    m_bChasing = true;
    m_v.X = m_pos.X > tx ? -m_fChaseSpeedX : m_fChaseSpeedX;
    const CActor* hero = m_pTarget;
    const float heroVy = hero ? hero->m_v.Y : 0.0f;
    const bool free = m_nPhase == BUNGEE_PHASE_COAST || m_nPhase == BUNGEE_PHASE_CLIMB ||
                      m_nPhase == BUNGEE_PHASE_RISE || m_nPhase == BUNGEE_PHASE_SLACK;
    const float vy = m_v.Y;
    if (vy > 0.0f && m_pos.Y < ty)
        m_v.Y = free ? m_fChaseSpeedY : heroVy + 300.0f;
    else if (vy < 0.0f && m_pos.Y > ty)
        m_v.Y = free ? -m_fChaseSpeedY : heroVy - 300.0f;
    else if (vy == 0.0f)
        m_v.Y = heroVy;
}

// Keeps the opponent within its vertical limits and near its target. At a limit it is sent back
// with the phase, speed and acceleration of a fall or a climb; the animation restarts only if the
// phase was not already one of that direction. Between the limits, when more than 2500 px above or
// below the target, it rushes towards it at 3200 px/s with no sideways speed.
void CSnot::Restrict()
{
    if (CSnot::IsOutPhase(m_nPhase))
        return;
    if (m_pos.Y <= LIMIT_TOP_Y) {
        if (m_nPhase != BUNGEE_PHASE_FALL && m_nPhase != BUNGEE_PHASE_COAST && m_nPhase != BUNGEE_PHASE_STRETCH)
            SetAnimation(ANIM_FALL, -1, true);
        SetV(0.0f, 500.0f);
        SetA(0.0f, 2400.0f);
        m_nPhase = BUNGEE_PHASE_FALL;
    } else if (m_pos.Y >= LIMIT_BOTTOM_Y) {
        if (m_nPhase != BUNGEE_PHASE_CLIMB && m_nPhase != BUNGEE_PHASE_RISE && m_nPhase != BUNGEE_PHASE_SLACK)
            SetAnimation(ANIM_CLIMB, -1, true);
        SetV(0.0f, -1500.0f);
        SetA(0.0f, -2400.0f);
        m_nPhase = BUNGEE_PHASE_CLIMB;
    } else if (m_pTarget && std::fabs(m_pos.Y - m_pTarget->m_pos.Y) > 2500.0f) {
        SetV(0.0f, m_pTarget->m_pos.Y > m_pos.Y ? 3200.0f : -3200.0f);
    }
}

// A removed target gives way to the first main player still there; if there is none, the pointer
// stays as it was.
void CSnot::CheckHero()
{
    if (m_pTarget && !m_pTarget->m_bRemoved)
        return;
    const IActorLevel* level = IActorLevel::Current();
    for (int i = 0; level && i < level->GetMainPlayerCount(); ++i) {
        CActor* player = level->GetMainPlayer(i);
        if (player && !player->m_bRemoved) {
            m_pTarget = player;
            return;
        }
    }
}

bool CSnot::IsTwoActorsTouched(CActor* a, CActor* b)
{
    if (!a || !b)
        return false;
    const vuz::core::rect<int> ra = a->GetActorColBoxInWorld();
    const vuz::core::rect<int> rb = b->GetActorColBoxInWorld();
    if (ra.isRectCollided(rb))
        return true;
    const float t = static_cast<float>(FrameTime()) / 1000.0f;
    const int width = ra.LowerRightCorner.X - ra.UpperLeftCorner.X;
    // Only the first actor's motion and width count here, so the order of arguments matters. With
    // a box 120 px wide the look back needs more than 20 px of sideways travel: at 33 ms, 1000
    // px/s gives 33 and qualifies, 600 px/s gives 19 and does not.
    if (std::abs(static_cast<int>(t * a->m_v.X)) <= width / 6)
        return false;
    // Where a fast actor was a frame ago: it cannot pass through.
    const int dx = static_cast<int>(-(t * a->m_v.X + t * t * a->m_a.X / 2.0f));
    const int dy = static_cast<int>(-(t * a->m_v.Y + t * t * a->m_a.Y / 2.0f));
    const vuz::core::rect<int> back(ra.UpperLeftCorner.X + dx, ra.UpperLeftCorner.Y + dy,
                                    ra.LowerRightCorner.X + dx, ra.LowerRightCorner.Y + dy);
    return back.isRectCollided(rb);
}

void CSnot::SetDropSpeedForPhase()
{
    // One speed serves all drops, so a new spray also changes those already flying.
    m_fDropSpeed = IsAtRest(m_nPhase) ? DROP_SPEED_AT_REST : DROP_SPEED;
}

int CSnot::RandomDropAnim()
{
    return Math::Rand() % 2 ? ANIM_DROP_B : ANIM_DROP_A;
}

// The delay is the time in ms the drop keeps to dir before UpdateDrops turns it downwards. The
// caller has to raise m_nDropCount past index, or the drop is neither moved nor drawn.
void CSnot::SprayDrop(int index, int anim, const vuz::core::vector2df& dir, int delay, const vuz::core::vector2df& pos)
{
    AnimObject2D& drop = m_drops[index];
    drop.SetAnimation(anim, -1, true);
    drop.m_pos = vuz::core::vector3df(pos.X, pos.Y, 0.0f);
    drop.m_visible = true;
    m_dropDir[index] = Normalised(dir);
    m_dropDelay[index] = delay;
}

// A drop sprayed sideways keeps its direction until its delay runs out, then falls straight down.
// At 33 ms and speed 3.0 that is 99 px a frame, plus 0.002 * 33 * 33 or about 2 px, an extra that
// depends on the frame time and does not build up.
void CSnot::UpdateDrops(unsigned dt)
{
    const float ms = static_cast<float>(dt);
    for (int i = 0; i < m_nDropCount; ++i) {
        if (m_dropDelay[i] > 0)
            m_dropDelay[i] -= static_cast<int>(dt);
        else if (m_dropDir[i].X != 0.0f)
            m_dropDir[i] = vuz::core::vector2df(0.0f, 1.0f);
        m_drops[i].Update(ms);
        m_drops[i].m_pos.X += ms * m_fDropSpeed * m_dropDir[i].X;
        m_drops[i].m_pos.Y += ms * m_fDropSpeed * m_dropDir[i].Y + DROP_GRAVITY * ms * ms;
    }
}

void CSnot::Update()
{
    const unsigned dt = FrameTime();
    // The speeds before this frame's hits. A wall or the first hero's touch changes m_v, while
    // TouchHero is still given the motion that led to the contact.
    const float vx0 = m_v.X;
    const float vy0 = m_v.Y;
    CheckHero();
    if (m_bSpinWindowOn)
        m_nSpinWindow += static_cast<int>(dt);
    UpdateDrops(dt);

    if (IsHitWall()) {
        m_bBumped = true;
        m_nBumpTimer = 100;
        if (m_nPhase != BUNGEE_PHASE_DONE) {
            // The vertical speed is kept and only the sideways one reversed. A rope snapped by
            // this very hit keeps the animation IsHitWall chose.
            const float s = Sign(m_vBounceDir.X);
            SetV(s * WALL_THROW_SPEED, vy0);
            m_a.X = -s * WALL_THROW_BRAKE;
            if (m_nPhase != BUNGEE_PHASE_SNAPPED)
                SetAnimation(ANIM_WALL, -1, true);
        }
    }

    IActorLevel* level = IActorLevel::Current();
    const int served = PlayersServed();
    for (int j = 0; level && j < served; ++j) {
        CBungeeWorm* hero = dynamic_cast<CBungeeWorm*>(level->GetMainPlayer(j));
        if (!hero)
            continue;
        // One contact counts once: the flag is cleared when the touch is handled and set again
        // only after the two have parted.
        if (!IsTwoActorsTouched(hero, this)) {
            m_touchArmed[j] = true;
            continue;
        }
        if (m_touchArmed[j] && !CSnot::IsOutPhase(m_nPhase) && !CSnot::IsOutPhase(hero->m_nPhase)) {
            m_touchArmed[j] = false;
            TouchHero(*hero, vx0, vy0);
        }
    }
    if (level && served == 2) {
        CBungeeWorm* p0 = dynamic_cast<CBungeeWorm*>(level->GetMainPlayer(0));
        CBungeeWorm* p1 = dynamic_cast<CBungeeWorm*>(level->GetMainPlayer(1));
        if (p0 && p1) {
            if (!IsTwoActorsTouched(p0, p1))
                m_bPairArmed = true;
            else if (m_bPairArmed && !CSnot::IsOutPhase(p0->m_nPhase) && !CSnot::IsOutPhase(p1->m_nPhase))
                TouchHeroes(*p0, *p1);
        }
    }
    CActor::Update();
}

// Settles a touch for both sides, with bounce directions that point away from each other. A
// spinning opponent flings the hero and carries on unchanged. Otherwise the hero is moved first,
// because StartSpin and ThrowBack may take over its new vertical speed.
void CSnot::TouchHero(CBungeeWorm& hero, float vx0, float vy0)
{
    m_vBounceDir = vuz::core::vector2df(m_pos.X - hero.m_pos.X, m_pos.Y - hero.m_pos.Y);
    hero.m_vBounceDir = vuz::core::vector2df(-m_vBounceDir.X, -m_vBounceDir.Y);
    PlayShared("SFX/SPLOCH");
    if (m_bSpinning) {
        hero.m_bDashing = false;
        hero.m_bBouncing = true;
        hero.m_bControl = false;
        Fling(hero);
        PlayShared(HERO_CRIES[Math::Rand() % 4]);
        return;
    }
    hero.m_bControl = false;
    hero.m_bBouncing = true;
    if (hero.m_bDashing) {
        Rebound(hero);
    } else {
        const float s = Sign(hero.m_vBounceDir.X);
        hero.m_nBounceTimer = 0;
        vuz::core::vector2df dir(s, 0.0f);
        float speed = PUSH_SPEED;
        // A rising hero is knocked further up and a coasting one further down, at 45 degrees: 1500
        // px/s gives about 1061 sideways and as much added to its vertical speed. In other phases
        // the push is purely sideways.
        if (hero.m_nPhase == BUNGEE_PHASE_RISE) {
            dir = vuz::core::vector2df(s * BUNGEE_WORM_BOUNCE_DIR.X, -BUNGEE_WORM_BOUNCE_DIR.Y);
            speed = PUSH_SPEED_DIAGONAL;
        } else if (hero.m_nPhase == BUNGEE_PHASE_COAST) {
            dir = vuz::core::vector2df(s * BUNGEE_WORM_BOUNCE_DIR.X, BUNGEE_WORM_BOUNCE_DIR.Y);
            speed = PUSH_SPEED_DIAGONAL;
        }
        hero.m_vBounceDir = dir;
        hero.SetV(speed * dir.X, speed * dir.Y + hero.m_v.Y);
        hero.m_fPushSpeed = speed;
        // With two players the heroes keep to the rope's stroke.
        if (PlayersServed() == 2) {
            // Takes back the vertical part that SetV just added, so the hero keeps the vertical
            // speed it had.
            hero.m_v.Y -= speed * dir.Y;
            hero.m_fPushSpeed = 0.0f;
        }
        PlayPushed(hero);
    }
    if (IsReadyToSpin() && !CSnot::IsOutPhase(m_nPhase))
        StartSpin(hero, vy0);
    else
        ThrowBack(hero, vx0, vy0);
}

void CSnot::StartSpin(CBungeeWorm& hero, float vy0)
{
    m_bSpinning = true;
    m_bBumped = false;
    m_nHopTimer = 0;
    // Picks the first hop's length in ms and turns the hop round if it would leave the strip: 400
    // ms at 500 px/s covers 200 px. If it stays inside, m_fHopSpeed changes sign instead, ready
    // for a hop the other way.
    m_nNextHop = 300 + Math::Rand() % 300;
    m_nHopCount = 0;
    SetV(Math::Rand() % 3 == 0 ? 0.0f : m_fHopSpeed, vy0);
    const float end = m_pos.X + static_cast<float>(m_nNextHop) * m_v.X / 1000.0f;
    if (end <= SPIN_LEFT_X || end >= SPIN_RIGHT_X)
        m_v.X = -m_v.X;
    else
        m_fHopSpeed = -m_fHopSpeed;
    m_a.X = 0.0f;
    SetAnimation(ANIM_SPIN, -1, true);
    if (m_bChasing) {
        m_bChasing = false;
        m_v.Y = hero.m_v.Y;
    }
    playSound("SFX/DIZZY", true, false, false, 0);
}

void CSnot::SprayOnTouch()
{
    // Adds 5 to 12 drops after those in use. If they would not fit, the count restarts at 0 and
    // the first slots are used again.
    int end = m_nDropCount + 5 + Math::Rand() % 8;
    if (end > DROP_COUNT - 1) {
        m_nDropCount = 0;
        end = 5 + Math::Rand() % 8;
    }
    const vuz::core::vector2df here(m_pos.X, m_pos.Y);
    for (int i = m_nDropCount; i < end; ++i) {
        const int anim = RandomDropAnim();
        const int r1 = Math::Rand();
        const int r2 = Math::Rand();
        // X runs from -10 to 9 and Y from -5 to 14, so more drops head down than up; SprayDrop
        // scales the direction to unit length.
        const vuz::core::vector2df dir(static_cast<float>(r1 % 20 - 10), static_cast<float>(r2 % 20 - 5));
        SprayDrop(i, anim, dir, Math::Rand() % TOUCH_DROP_DELAY, here);
    }
    SetDropSpeedForPhase();
    m_nDropCount = end;
}

// Throws the opponent away from the hero, against its stroke. With a bump speed of 1000, a rising
// opponent gets 866 px/s sideways and 500 added downwards, a coasting one 866 sideways and 500
// added upwards. In other phases it goes sideways at 600 with the hero's vertical speed, except at
// rest, where it keeps its earlier sideways speed and has no vertical one.
void CSnot::ThrowBack(CBungeeWorm& hero, float vx0, float vy0)
{
    SprayOnTouch();
    m_bBumped = true;
    const float s = Sign(m_vBounceDir.X);
    if (m_nPhase == BUNGEE_PHASE_RISE) {
        m_vBounceDir = vuz::core::vector2df(s * BUNGEE_SNOT_FALL_A_BUMP_DIR.X, BUNGEE_SNOT_FALL_A_BUMP_DIR.Y);
        SetV(s * BUNGEE_SNOT_FALL_A_BUMP_DIR.X * m_fBumpSpeed, vy0 + BUNGEE_SNOT_FALL_A_BUMP_DIR.Y * m_fBumpSpeed);
    } else if (m_nPhase == BUNGEE_PHASE_COAST) {
        m_vBounceDir = vuz::core::vector2df(s * BUNGEE_SNOT_FALL_A_BUMP_DIR.X, -BUNGEE_SNOT_FALL_A_BUMP_DIR.Y);
        SetV(s * BUNGEE_SNOT_FALL_A_BUMP_DIR.X * m_fBumpSpeed, vy0 - BUNGEE_SNOT_FALL_A_BUMP_DIR.Y * m_fBumpSpeed);
    } else {
        m_vBounceDir = vuz::core::vector2df(s, 0.0f);
        SetV(BUMP_SIDE_SPEED * s, hero.m_v.Y);
        if (IsAtRest(m_nPhase))
            SetV(vx0, 0.0f);
    }
    if (!m_bSpinning)
        SetAnimation(vy0 > 0.0f ? ANIM_BUMPED_DOWN : ANIM_BUMPED, -1, true);
    m_nBumpTimer = 0;
    // Has to follow the throw: ending a chase replaces the vertical speed set above with the
    // hero's.
    if (m_bChasing) {
        m_bChasing = false;
        m_v.Y = hero.m_v.Y;
    }
}

// Parts two heroes along the line between them. If either is dashing, a dashing hero rebounds and
// one that is not is flung. Otherwise a hero at rest only loses its vertical speed, and one in
// another phase is pushed sideways at up to 800 px/s, less the steeper the line is. The pair is
// disarmed until Update finds them apart.
void CSnot::TouchHeroes(CBungeeWorm& first, CBungeeWorm& second)
{
    const vuz::core::vector2df n =
        Normalised(vuz::core::vector2df(first.m_pos.X - second.m_pos.X, first.m_pos.Y - second.m_pos.Y));
    first.m_vBounceDir = n;
    second.m_vBounceDir = vuz::core::vector2df(-n.X, -n.Y);
    m_bPairArmed = false;
    CBungeeWorm* both[2] = {&first, &second};
    for (CBungeeWorm* hero : both) {
        hero->m_bControl = false;
        hero->m_bBouncing = true;
    }
    if (first.m_bDashing || second.m_bDashing) {
        const bool firstRams = first.m_bDashing;
        const bool secondRams = second.m_bDashing;
        for (CBungeeWorm* hero : both) {
            if (hero == &first ? firstRams : secondRams)
                Rebound(*hero);
            else
                Fling(*hero);
        }
        return;
    }
    first.m_fPushSpeed = 0.0f;
    for (CBungeeWorm* hero : both) {
        hero->m_nBounceTimer = 0;
        if (IsAtRest(hero->m_nPhase))
            hero->m_v.Y = 0.0f;
        else
            hero->m_v.X = PAIR_SPEED * hero->m_vBounceDir.X;
        PlayPushed(*hero);
    }
}
