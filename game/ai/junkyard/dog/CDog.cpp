/*
 * Gives the dog its senses and its effects on the heroes: whom to chase, when a hop or a bite is
 * possible, what damage it deals and what bonus it gives back when attacked. Activate notes the
 * home position, picks a first target and starts CDogInit. The hop and bite tests also rewrite
 * m_target, which GetTargetX reads, so calling them is never a mere query. LoadRes makes a set of
 * hidden pieces; LaunchPieces shows them, UpdatePieces moves them and reports when none flies any
 * more, and until they are hidden the dog stays active.
 */
#include "ai/junkyard/dog/CDog.h"

#include "ai/framework/CActorState.h"
#include "ai/framework/CDogHPBonusEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateHang.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/junkyard/dog/CDogInit.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

#include <algorithm>
#include <cmath>

int DOG_RUN_SPEED_X = 500;
int DOG_RUN_SPEED_Y = 0;
int DOG_RUN_ACCELERATE_X = 200;
int DOG_RUN_ACCELERATE_Y = 0;
int DOG_DISTANCE_START_TO_HOP = 50;
int DOG_DISTANCE_START_TO_BITE_X = 20;
int DOG_DISTANCE_START_TO_BITE_Y = 20;
int DOG_DISTANCE_START_TO_RUN_X = 500;
// Also bounds the vertical distance in IfChangeToHop, so raising it lets the dog hop at heroes
// further above or below.
int DOG_DISTANCE_START_TO_RUN_Y = 500;

namespace {

const char* const DOG_SPRITE = "data/2d/lv_scrapvale/dog.bsprite";
// A hero in this animation is not bitten while it hangs.
const int HERO_ANIM_NO_BITE = 55;
// Nearer in x than this, px, a hero can become the target.
const int TARGET_SEARCH_RANGE = 500;
// The pieces fall at this rate, px/s^2, and vanish at this world y.
const float PIECE_GRAVITY = 1000.0f;
const float PIECE_FLOOR_Y = 2500.0f;

void ReadDogTuning()
{
    DOG_RUN_SPEED_X = getConfigValue<int>("DOG_RUN_SPEED_X", "dog_params");
    DOG_RUN_SPEED_Y = getConfigValue<int>("DOG_RUN_SPEED_Y", "dog_params");
    DOG_RUN_ACCELERATE_X = getConfigValue<int>("DOG_RUN_ACCELERATE_X", "dog_params");
    DOG_RUN_ACCELERATE_Y = getConfigValue<int>("DOG_RUN_ACCELERATE_Y", "dog_params");
    DOG_DISTANCE_START_TO_HOP = getConfigValue<int>("DOG_DISTANCE_START_TO_HOP", "dog_params");
    DOG_DISTANCE_START_TO_BITE_X = getConfigValue<int>("DOG_DISTANCE_START_TO_BITE_X", "dog_params");
    DOG_DISTANCE_START_TO_BITE_Y = getConfigValue<int>("DOG_DISTANCE_START_TO_BITE_Y", "dog_params");
    DOG_DISTANCE_START_TO_RUN_X = getConfigValue<int>("DOG_DISTANCE_START_TO_RUN_X", "dog_params");
    DOG_DISTANCE_START_TO_RUN_Y = getConfigValue<int>("DOG_DISTANCE_START_TO_RUN_Y", "dog_params");
}

bool IsHeroInState(CActor* hero, CState* state)
{
    return hero->GetCurrentState() == state;
}

bool IsHeroInvincible(CActor* hero)
{
    const CWorm* worm = dynamic_cast<const CWorm*>(hero);
    return worm && worm->m_invincibleTime > 0.0f;
}

} // namespace

CDog::CDog()
    : m_piecesA(), m_piecesB(), m_lastBiteTime(0), m_waitStartTime(0), m_timer(nullptr), m_piecesAVel(),
      m_piecesBVel(), m_homeX(0.0f), m_leftEnd(0), m_rightEnd(0), m_hpBonusLeft(0), m_target(0)
{
    m_type = TQ_MESSAGE_TAG_DOG;
    m_classId = CLASS_ID;
    CDog::Init();
}

CDog::~CDog()
{
    CDog::Release();
}

CDog* CDog::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CDog>(machine, TQ_MESSAGE_TAG_DOG, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CDog::Init()
{
    m_timer = Root::GetSingleton()->m_timer;
    m_playing = true;
    m_hpBonusLeft = HP_BONUS_COUNT;
    RefreshLua();
    m_leftEnd = m_params[RECORD_LEFT_END];
    m_rightEnd = m_params[RECORD_RIGHT_END];
    return true;
}

bool CDog::Release()
{
    for (int i = 0; i < PIECES_A + PIECES_B; ++i)
        SAFE_DELETE(Piece(i));
    return true;
}

void CDog::RefreshLua()
{
    // Without the scripts the compiled-in values stay until they run.
    if (!L)
        return;
    m_maxHP = GetMaxHPFromLua<int>("DOG");
    SetHP(m_maxHP);
    static bool loaded = false;
    ReadClassTuning(loaded, ReadDogTuning);
}

bool CDog::LoadRes()
{
    if (!CActor::LoadRes())
        return false;
    // The loader asks twice (Init(record) loads too): the pieces are made once.
    for (int i = 0; i < PIECES_A + PIECES_B; ++i) {
        // A reference to the stored pointer, so a new object lands in the array and the second
        // load finds it there.
        AnimObject2D*& piece = Piece(i);
        if (!piece)
            piece = new AnimObject2D();
        const int anim = PieceAnim(i);
        if (!piece->TryLoad(DOG_SPRITE, true) || piece->GetNumAnimations() <= anim)
            return false;
        piece->SetAnimation(anim, 1, true);
        piece->m_playing = true;
        piece->m_visible = false;
    }
    return true;
}

void CDog::Activate()
{
    CActor::Activate();
    m_homeX = m_pos.X;
    m_leftEnd = m_params[RECORD_LEFT_END];
    m_rightEnd = m_params[RECORD_RIGHT_END];
    // The hero farthest right; of equals the first.
    m_target = 0;
    const CActor* farthest = nullptr;
    for (int i = 0; i < GetHeroCount(); ++i) {
        const CActor* hero = GetHero(i);
        if (hero && (!farthest || hero->m_pos.X > farthest->m_pos.X)) {
            farthest = hero;
            m_target = i;
        }
    }
    // Comes last, so the state starts with the home, the ends and the target already set.
    ChangeState(CDogInit::GetSingletonPtr());
}

void CDog::Update()
{
    CActor::Update();
    if (!m_bActive)
        return;
    const float ms = FrameInterval();
    for (int i = 0; i < PIECES_A + PIECES_B; ++i)
        if (Piece(i))
            Piece(i)->Update(ms);
}

void CDog::Draw()
{
    CActor::Draw();
    for (int i = 0; i < PIECES_A + PIECES_B; ++i)
        if (Piece(i))
            Piece(i)->Draw();
}

// The current state may claim the contact by returning true. Otherwise only shapes without an
// owner push the dog, so other actors do not, and a separation of 0 needs no correction.
void CDog::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return;
    CActorState* state = dynamic_cast<CActorState*>(m_currentState);
    if (state && state->CheckCollision(this, other, point))
        return;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    const float s = point->separation;
    if ((properties && properties->m_owner) || s == 0.0f)
        return;
    const float nx = point->normal.x;
    const float ny = point->normal.y;
    // Only a normal pointing clearly up (y below -0.5) is ground. A separation of -4 with normal
    // (0, -1) lifts the dog 4 px and keeps its x speed, or it could not run over the floor.
    // Anything else is a wall or ceiling: -4 with normal (1, 0) moves it 4 px right and stops both
    // speeds.
    if (ny >= -0.5f) {
        ResetVX();
        ResetVY();
        SetPosition(m_pos.X - s * nx, m_pos.Y - s * ny, 0.0f);
    } else {
        ResetVY();
        SetPosition(m_pos.X, m_pos.Y - s * ny, 0.0f);
    }
}

// A visible piece vetoes deactivation even when the dog itself is out of view, because Update
// stops animating the pieces of an inactive dog.
bool CDog::CheckInActivate(float cx, float cy)
{
    for (int i = 0; i < PIECES_A + PIECES_B; ++i)
        if (Piece(i) && Piece(i)->m_visible)
            return false;
    return CActor::CheckInActivate(cx, cy);
}

void CDog::Reset()
{
    CActor::Reset();
    for (int i = 0; i < PIECES_A + PIECES_B; ++i) {
        AnimObject2D* piece = Piece(i);
        if (!piece)
            continue;
        piece->SetAnimation(PieceAnim(i), 1, true);
        piece->m_playing = true;
        piece->m_visible = false;
    }
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    CEffect* sparkles = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DOG_HP_BONUS) : nullptr;
    if (sparkles)
        sparkles->ClearAll();
}

CActor* CDog::GetHero(int i)
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetMainPlayer(i) : nullptr;
}

int CDog::GetHeroCount()
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetMainPlayerCount() : 0;
}

// A missing hero yields 0, the same as one standing exactly at the dog's x, so callers have to
// check GetHero first, as the hop and bite tests do.
float CDog::CalcDisWithHeroX(int i)
{
    CActor* hero = GetHero(i);
    return hero ? std::fabs(m_pos.X - hero->m_pos.X) : 0.0f;
}

float CDog::CalcDisWithHeroY(int i)
{
    CActor* hero = GetHero(i);
    return hero ? std::fabs(m_pos.Y - hero->m_pos.Y) : 0.0f;
}

bool CDog::IfTouchHero(int i)
{
    CActor* hero = GetHero(i);
    if (!hero)
        return false;
    const vuz::core::rect<int> dog = GetActorColBoxInWorld();
    const vuz::core::rect<int> other = hero->GetActorColBoxInWorld();
    // Strict on all sides: boxes that merely share an edge, one ending at x 100 and the other
    // starting there, do not touch.
    return dog.UpperLeftCorner.X < other.LowerRightCorner.X && dog.LowerRightCorner.X > other.UpperLeftCorner.X &&
           dog.UpperLeftCorner.Y < other.LowerRightCorner.Y && dog.LowerRightCorner.Y > other.UpperLeftCorner.Y;
}

// The ends are distances from m_homeX. An end of 0 is not tested, so a dog with both at 0 is never
// out of its region.
bool CDog::IfOutOfRegion()
{
    if (!IsFace2Right() && m_rightEnd != 0)
        return m_pos.X > m_homeX + m_rightEnd;
    if (m_leftEnd != 0)
        return m_pos.X < m_homeX - m_leftEnd;
    return false;
}

bool CDog::IfChangeToHop()
{
    bool inRange = false;
    int best = TARGET_SEARCH_RANGE;
    for (int i = 0; i < GetHeroCount(); ++i) {
        if (!GetHero(i))
            continue;
        const float dx = CalcDisWithHeroX(i);
        if (dx > static_cast<float>(DOG_DISTANCE_START_TO_HOP) ||
            CalcDisWithHeroY(i) > static_cast<float>(DOG_DISTANCE_START_TO_RUN_Y))
            continue;
        inRange = true;
        // The best distance is kept in whole pixels: after a hero at 30.7 it is 30, so one at 30.4
        // does not take over. A hero at 500 px or more, possible only with a larger hop distance,
        // makes the result true but leaves the target as it was.
        if (dx < static_cast<float>(best)) {
            best = static_cast<int>(dx);
            m_target = i;
        }
    }
    return inRange;
}

// Only a hanging hero that the dog touches can be bitten, and not while invincible. The nearest in
// whole pixels becomes the target, the first among equals; without a candidate the old target
// stays.
bool CDog::CanBiteHero()
{
    bool canBite = false;
    int best = TARGET_SEARCH_RANGE;
    for (int i = 0; i < GetHeroCount(); ++i) {
        CActor* hero = GetHero(i);
        if (!hero || IsHeroInState(hero, CWormStateHurt::GetSingletonPtr()) || IsHeroInvincible(hero) ||
            !IsHeroInState(hero, CWormStateHang::GetSingletonPtr()) || hero->m_curAnim == HERO_ANIM_NO_BITE)
            continue;
        if (!IfTouchHero(i))
            continue;
        canBite = true;
        const int dx = static_cast<int>(CalcDisWithHeroX(i));
        if (dx < best) {
            m_target = i;
            best = dx;
        }
    }
    return canBite;
}

// At least 2000 ms have to pass between bites: after one at 5000, a test at 6999 fails and one at
// 7000 goes on to look for a hero. m_lastBiteTime is only read here, so whoever bites has to set
// it.
bool CDog::IfChangeToBite()
{
    if (Now() - m_lastBiteTime < 2000u)
        return false;
    return CanBiteHero();
}

// The counterpart of CanBiteHero: a hanging hero is left to the bite, so the two tests never
// accept the same hero. Leaving out hurt and invincible heroes keeps a lasting touch from hitting
// on every frame.
bool CDog::IfHopHurtHero(int i)
{
    CActor* hero = GetHero(i);
    if (!hero || IsHeroInState(hero, CWormStateHurt::GetSingletonPtr()) || IsHeroInvincible(hero) ||
        IsHeroInState(hero, CWormStateHang::GetSingletonPtr()))
        return false;
    return IfTouchHero(i);
}

void CDog::DealAttack(int i, int kind)
{
    CActor* hero = GetHero(i);
    if (!hero)
        return;
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    const int damage = player ? player->GetDamageFrom(kind) : CWeaponInfo::GetDamage(kind, hero);
    hero->AddAttacker(this, damage, kind);
}

void CDog::HurtTouchedHeroes()
{
    for (int i = 0; i < GetHeroCount(); ++i)
        if (IfHopHurtHero(i))
            DealAttack(i, ACTOR_ATTACK_DOGHOP);
}

bool CDog::GetTargetX(float& x) const
{
    const CActor* hero = GetHero(m_target);
    if (!hero)
        return false;
    x = hero->m_pos.X;
    return true;
}

unsigned CDog::Now() const
{
    return m_timer ? m_timer->GetCurrentTime() : 0u;
}

float CDog::FrameInterval() const
{
    return m_timer ? static_cast<float>(m_timer->GetIntervalTime()) : 0.0f;
}

// The bonus grows as the dog weakens. From half its HP up a wounded attacker gets one; from a
// quarter to a half it gets one only if two or more are left, which saves the last for later.
// Below a quarter it gets one per four missing points, rounded up, within what is left: 13 of 20
// HP gives (20 + 3 - 13) / 4 = 2, full health gives 0.
void CDog::GiveHPBonus(CActor* attacker)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    CDogHPBonusEffect* sparkles =
        effects ? dynamic_cast<CDogHPBonusEffect*>(effects->GetEffect(CEffect::TQ_EFFECT_DOG_HP_BONUS)) : nullptr;
    if (m_hpBonusLeft <= 0 || !sparkles || !attacker)
        return;
    const float hp = static_cast<float>(GetHP());
    const float maxHP = static_cast<float>(GetMaxHP());
    const int heroHP = attacker->GetHP();
    const int heroMaxHP = attacker->GetMaxHP();
    int count = 0;
    if (hp >= maxHP * 2.0f * 0.25f)
        count = heroHP < heroMaxHP ? 1 : 0;
    else if (hp >= maxHP * 0.25f)
        count = m_hpBonusLeft >= 2 && heroHP < heroMaxHP ? 1 : 0;
    else
        count = std::min((heroMaxHP + 3 - heroHP) / 4, m_hpBonusLeft);
    for (int i = 0; i < count; ++i) {
        sparkles->Play(m_pos.X, m_pos.Y, m_pos.Z, attacker);
        --m_hpBonusLeft;
    }
}

void CDog::LaunchPieces()
{
    for (int i = 0; i < PIECES_A + PIECES_B; ++i) {
        const int a = Math::Rand();
        const int b = Math::Rand();
        // Sideways speeds run from -500 to 400 px/s and upward ones from 0 to 900, in steps of
        // 100. A draw of 37 means 200 to the right for x, or 700 upwards for y.
        PieceVel(i) = vuz::core::vector2df(static_cast<float>((a % 10 - 5) * 100), static_cast<float>(b % 10 * -100));
        AnimObject2D* piece = Piece(i);
        if (!piece)
            continue;
        piece->SetAnimation(PieceAnim(i), -1, true);
        piece->m_pos = vuz::core::vector3df(m_pos.X, m_pos.Y, 0.0f);
        piece->m_visible = true;
    }
}

// Moves each piece by the mean of its old and new speed, which is exact under constant gravity
// whatever the frame time. At -500 px/s, 100 ms make it -400 and move the piece 45 px up. The
// result is true while at least one piece is above the floor.
bool CDog::UpdatePieces(float ms)
{
    const float dt = ms / 1000.0f;
    bool flying = false;
    for (int i = 0; i < PIECES_A + PIECES_B; ++i) {
        vuz::core::vector2df& v = PieceVel(i);
        const vuz::core::vector2df old = v;
        v.Y += PIECE_GRAVITY * dt;
        AnimObject2D* piece = Piece(i);
        if (!piece)
            continue;
        const float y = piece->m_pos.Y + dt * (old.Y + v.Y) / 2.0f;
        if (y >= PIECE_FLOOR_Y) {
            piece->m_visible = false;
            continue;
        }
        piece->m_pos = vuz::core::vector3df(piece->m_pos.X + dt * (old.X + v.X) / 2.0f, y, 0.0f);
        flying = true;
    }
    return flying;
}

void CDog::PlayDogSound(const char* name)
{
    CSoundManager::GetSingleton()->PlaySound(name, 0, true);
}

// Joins the two arrays under one index, the A pieces first and then the B pieces, as PieceVel and
// PieceAnim do. The index is not checked, so loops have to stay below PIECES_A + PIECES_B. The
// reference lets LoadRes and Release change the stored pointer itself.
AnimObject2D*& CDog::Piece(int i)
{
    return i < PIECES_A ? m_piecesA[i] : m_piecesB[i - PIECES_A];
}

vuz::core::vector2df& CDog::PieceVel(int i)
{
    return i < PIECES_A ? m_piecesAVel[i] : m_piecesBVel[i - PIECES_A];
}

int CDog::PieceAnim(int i)
{
    return i < PIECES_A ? ANIM_PIECE_A : ANIM_PIECE_B;
}
