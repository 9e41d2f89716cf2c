/*
 * Gives a flying boss its body, weapons and refill pickup, while its states decide when to use
 * them. The chicken itself updates and draws its missiles and its single bomb. The parameterless
 * Init takes the bomb and the missile template, Init with a record loads them, and Release gives
 * them back. The refill belongs to the level and is reached through m_gunBonusIndex, which
 * Activate sets up and ActivateGunBonus relies on.
 */
#include "ai/lab/chicken/CFlyChicken.h"

#include "ai/framework/CActorState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IDynamicPickups.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/mechanisms/MechanismBody.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/chicken/CFlyChickenInitState.h"
#include "ai/lab/egg/CChickenBombInitState.h"
#include "ai/lab/egg/CEggWeaponMissileState.h"
#include "ai/lab/egg/EggWeaponSupport.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"

#include <cmath>

const char* const CFlyChicken::BOMB_SPRITE = "data/2d/lv03/bomb_cat.bsprite";

// RefreshLua reads only the hit points and leaves these speeds alone.
float CFlyChicken::CHICKEN_PURSUE_V_X = 200.0f;
float CFlyChicken::CHICKEN_PURSUE_V_DOWN = 50.0f;
float CFlyChicken::CHICKEN_PURSUE_V_UP = -50.0f;
float CFlyChicken::CHICKEN_PURSUE_V_Y_FAST = 150.0f;

namespace {

IDynamicPickups* LevelPickups()
{
    IActorLevel* level = IActorLevel::Current();
    return level ? level->GetDynamicPickups() : nullptr;
}

} // namespace

CFlyChicken::CFlyChicken() : m_missiles(false), m_bomb(nullptr), m_clock(0), m_gunBonusIndex(-1)
{
    m_classId = CLASS_ID;
    CFlyChicken::Init();
}

CFlyChicken::~CFlyChicken()
{
    CFlyChicken::Release();
}

CFlyChicken* CFlyChicken::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CFlyChicken>(machine, TQ_MESSAGE_TAG_FLY_CHICKEN, __FILE__, __LINE__,
                                            __PRETTY_FUNCTION__);
}

bool CFlyChicken::Init()
{
    m_type = TQ_MESSAGE_TAG_FLY_CHICKEN;
    m_visible = true;
    m_missiles.TakeTemplate(this, -1);
    // Init can run again without taking a second bomb from the pool. This needs m_bomb to be null
    // before the constructor calls Init.
    if (!m_bomb)
        m_bomb = CAttachActorManager::GetSingleton()->CreateAttachActor();
    RefreshLua();
    return true;
}

bool CFlyChicken::Release()
{
    m_missiles.Release();
    // The pool may have gone first at exit; it deleted the bomb then.
    if (CAttachActorManager* pool = CAttachActorManager::Instance())
        pool->ReleaseAttachActor(m_bomb);
    // Cleared so that Draw, Update and ShootWeapon skip the bomb, and a later Init creates a new
    // one.
    m_bomb = nullptr;
    return true;
}

bool CFlyChicken::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    CAttachActor* missile = m_missiles.GetTemplate();
    if (!missile || !missile->Init(record))
        return false;
    if (!m_bomb || !m_bomb->TryLoad(BOMB_SPRITE, true))
        return false;
    m_bomb->m_owner = this;
    return true;
}

void CFlyChicken::RefreshLua()
{
    // Without the game's script (a level built outside the game) the
    // framework's hit points stay.
    if (!L)
        return;
    m_maxHP = GetMaxHPFromLua<int>("FLYCHICKEN");
    // Each refresh restores full hit points.
    m_hp = m_maxHP;
}

void CFlyChicken::Reset()
{
    CActor::Reset();
    // Takes back the PlayForeground(false) that the hurt state calls when the hit points fall to
    // the bomb limit.
    if (IActorLevel* level = IActorLevel::Current())
        level->PlayForeground(true);
}

void CFlyChicken::Draw()
{
    // Drawn before the body, so the chicken covers its own shots where they overlap.
    m_missiles.DrawAll();
    if (m_bomb && m_bomb->m_bActive)
        m_bomb->Draw();
    CActor::Draw();
}

void CFlyChicken::Update()
{
    // Runs before the state machine, so a missile or bomb fired in this frame gets its first
    // update in the next one.
    m_missiles.UpdateAll();
    if (m_bomb && m_bomb->m_bActive)
        m_bomb->Update();
    CActor::Update();
}

void CFlyChicken::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
    if (state && state->CheckCollision(this, other, point))
        return;
    // Only the level's hurt boxes push it out.
    if (!other || !point || point->separation == 0.0f || (other->GetFilterData().categoryBits & HURT_BOX_CATEGORY) == 0)
        return;
    const ShapeProperties* box = static_cast<const ShapeProperties*>(other->GetUserData());
    // A box with an owner belongs to an actor; only boxes without one push the chicken.
    if (box && box->m_owner)
        return;
    const float s = point->separation;
    const b2Vec2 n = point->normal;
    // On floor-like ground the sideways part is dropped. With normal (-0.6, -0.8) and separation
    // -5, dx is 0 and dy is 4, so the chicken rises by 4 and does not slide.
    const float dx = n.y >= -0.5f ? s * n.x : 0.0f;
    const float dy = s * n.y;
    const int mask = box && box->m_direction ? box->m_direction : 64;
    const vuz::core::vector2df dir = ShapeProperties::GetAdjustedDir(vuz::core::vector2df(n.x, n.y), mask);
    // The squared length is compared, so an adjusted direction of about 0.32 or shorter moves
    // nothing.
    if (dir.X * dir.X + dir.Y * dir.Y <= 0.1f)
        return;
    // The push uses the contact normal. The adjusted direction only decides whether there is a
    // push and where the effect goes.
    SetPosition(m_pos.X - dx, m_pos.Y - dy, 0.0f);
    if (std::fabs(m_v.X) > 100.0f) {
        const vuz::core::rect<int> body = GetActorColBoxInWorld();
        const int middle = (body.UpperLeftCorner.Y + body.LowerRightCorner.Y) / 2;
        // Placed 100 px against the push for a direction of length 1, at half the height of the
        // body. At x 500 with direction (1, 0) it appears at x 400.
        PlayLevelEffect(CEffect::TQ_EFFECT_DIE, m_pos.X - 100.0f * dir.X, static_cast<float>(middle));
    }
}

void CFlyChicken::Activate()
{
    CActor::Activate();
    // Done before the pickups are looked up, so the chicken starts even in a level that has none.
    ChangeState(CFlyChickenInitState::GetSingletonPtr());
    IDynamicPickups* pickups = LevelPickups();
    if (!pickups)
        return;
    const int x = static_cast<int>(m_pos.X);
    const int y = static_cast<int>(m_pos.Y);
    int oldX = 0;
    int oldY = 0;
    bool shown = false;
    // A record that is still there is hidden again rather than doubled; a
    // restart emptied the list, and then a new one is made.
    if (m_gunBonusIndex == -1 || !pickups->ReadDynamicPickup(m_gunBonusIndex, oldX, oldY, shown)) {
        // Hidden until the hurt state calls ActivateGunBonus.
        m_gunBonusIndex = pickups->AddDynamicPickup(GUN_REFILL, x, y, false);
    } else {
        pickups->SetDynamicPickupPosition(m_gunBonusIndex, x, y);
        pickups->SetDynamicPickupAvailable(m_gunBonusIndex, false);
    }
}

void CFlyChicken::InActivate()
{
    m_missiles.InActivateAll();
    CActor::InActivate();
}

bool CFlyChicken::CheckInActivate(float cx, float cy)
{
    m_missiles.Upkeep(cx, cy, AttachCloneList::UPKEEP_INACTIVATE_OUT_OF_VIEW);
    return m_bRemoved;
}

void CFlyChicken::CreatePhysics(b2World* world)
{
    const vuz::core::rect<int> box = GetActorColBox();
    // The body is narrower than the frame's box: a quarter is cut from the right and a sixth from
    // the top. A box from (-40, -60) to (40, 60) gives w = 20 and h = 20, so the body runs from
    // (-40, -40) to (20, 60).
    const int w = (box.LowerRightCorner.X - box.UpperLeftCorner.X) / 4;
    const int h = (box.LowerRightCorner.Y - box.UpperLeftCorner.Y) / 6;
    const float left = static_cast<float>(box.UpperLeftCorner.X);
    const float right = static_cast<float>(box.LowerRightCorner.X - w);
    const float top = static_cast<float>(box.UpperLeftCorner.Y + h);
    const float bottom = static_cast<float>(box.LowerRightCorner.Y);
    const b2Vec2 corners[] = {b2Vec2(left, top), b2Vec2(right, top), b2Vec2(right, bottom), b2Vec2(left, bottom)};
    MechanismBody::Create(*this, world, corners, 4, HURT_BOX_CATEGORY, HURT_BOX_DAMAGE);
    m_shapeProperties.m_direction = HURT_BOX_DIRECTIONS;
}

void CFlyChicken::ShootWeapon(CHICKEN_WEAPON_TYPE type)
{
    const vuz::core::vector2df here(m_pos.X, m_pos.Y);
    if (type == CHICKEN_MISSILE) {
        // No body: a missile never lands, it bursts on a hero or a hit.
        m_missiles.Launch(here, CEggWeaponMissileState::GetSingletonPtr());
        return;
    }
    // While the last bomb is in play the shot is dropped, not queued; the caller's shot timer
    // starts again regardless.
    if (!m_bomb || m_bomb->m_bActive)
        return;
    m_bomb->m_spawnPos = here;
    m_bomb->Activate();
    m_bomb->ChangeState(CChickenBombInitState::GetSingletonPtr());
}

void CFlyChicken::TryToAttack()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rect<int> body = GetActorColBoxInWorld();
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero || !body.isRectCollided(hero->GetActorColBoxInWorld()))
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // A hero is still registered as attacked when it is no IMainPlayer, but with damage 0.
        hero->AddAttacker(this, player ? player->GetDamageFrom(ACTOR_ATTACK_GENERAL) : 0, ACTOR_ATTACK_GENERAL);
    }
}

void CFlyChicken::ActivateGunBonus(float x, float y)
{
    IDynamicPickups* pickups = LevelPickups();
    // The index stays -1 until Activate has run in a level with pickups.
    if (!pickups || m_gunBonusIndex == -1)
        return;
    // Moved before it is shown, so it does not appear at its old place.
    pickups->SetDynamicPickupPosition(m_gunBonusIndex, static_cast<int>(x), static_cast<int>(y));
    pickups->SetDynamicPickupAvailable(m_gunBonusIndex, true);
}

bool CFlyChicken::IsGunBonusActive() const
{
    const IDynamicPickups* pickups = LevelPickups();
    int x = 0;
    int y = 0;
    bool available = false;
    // A handle the level no longer knows counts as not active, just like a refill that has been
    // taken.
    return pickups && m_gunBonusIndex != -1 && pickups->ReadDynamicPickup(m_gunBonusIndex, x, y, available) &&
           available;
}

bool CFlyChicken::AnimEnded(int anim) const
{
    // HasEnded alone would also hold for another animation that has finished.
    return m_curAnim == anim && HasEnded();
}

bool CFlyChicken::IsLow() const
{
    // The limit itself counts as low: with 500 hit points at most, 200 is low and 201 is not.
    return static_cast<float>(m_hp) <= BOMB_SHARE * static_cast<float>(m_maxHP);
}

unsigned CFlyChicken::FrameMs()
{
    return FrameIntervalTime();
}
