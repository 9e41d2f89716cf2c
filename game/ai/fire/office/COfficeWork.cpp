/*
 * Runs a worker together with his thrown bundle and the loose banknotes, all from his own Update.
 * Each frame he tests the heroes against his box and the flying bundle's, passes the bundle's hit
 * to UpdateMoneyGroup, and lets UpdateMoney move the notes. The m_visible flags carry the state: a
 * visible bundle is in flight, and a hidden note is free to be used. LoadRes has to succeed before
 * a bundle flies, because the flight code takes the notes as made. The tuning and the patrol reach
 * are static, so workers share them.
 */
#include "ai/fire/office/COfficeWork.h"

#include "ai/fire/office/COfficeWorkStateInit.h"
#include "ai/framework/ActorSprites.h"
#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IDynamicPickups.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "utility/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int COfficeWork::OFFICEWORK_SPEED_X = 300;
int COfficeWork::OFFICEWORK_MONEY_MOVE_SPEED_X = 1000;
int COfficeWork::OFFICEWORK_GRAVITY_Y = 2000;
int COfficeWork::OFFICEWORK_SHOOT_X = 300;
int COfficeWork::OFFICEWORK_BACK_X = 300;
float COfficeWork::OFFICEWORK_SHOOT_INTERVAL = 3000.0f;
float COfficeWork::OFFICEWORK_FLY_MONEY_INTERVAL = 300.0f;
int COfficeWork::OFFICEWORK_FLY_DISPERSE_DISTANCE = 300;
int COfficeWork::OFFICEWORK_MONEY_DISPERSE_SPEED_X = 80;
int COfficeWork::OFFICEWORK_MONEY_DISPERSE_SPEED_Y = 80;
int COfficeWork::OFFICEWORK_MONEY_RESISTANCE_X = 800;
int COfficeWork::OFFICEWORK_MONEY_RESISTANCE_Y = 500;
// The patrol reach is not in the tuning table; UpdateMoveRange fills it from a worker's record.
int COfficeWork::OFFICEWORK_MOVE_LEFT_X = COfficeWork::DEFAULT_MOVE_RANGE;
int COfficeWork::OFFICEWORK_MOVE_RIGHT_X = COfficeWork::DEFAULT_MOVE_RANGE;

namespace {

const char* const OFFICEWORK_TUNING_TABLE = "officework_params";

int ReadOfficeWorkInt(const char* key)
{
    return getConfigValue<int>(key, OFFICEWORK_TUNING_TABLE);
}

float ReadOfficeWorkFloat(const char* key)
{
    return getConfigValue<float>(key, OFFICEWORK_TUNING_TABLE);
}

void ReadOfficeWorkTuning()
{
    COfficeWork::OFFICEWORK_SPEED_X = ReadOfficeWorkInt("OFFICEWORK_SPEED_X");
    COfficeWork::OFFICEWORK_MONEY_MOVE_SPEED_X = ReadOfficeWorkInt("OFFICEWORK_MONEY_MOVE_SPEED_X");
    COfficeWork::OFFICEWORK_GRAVITY_Y = ReadOfficeWorkInt("OFFICEWORK_GRAVITY_Y");
    COfficeWork::OFFICEWORK_SHOOT_X = ReadOfficeWorkInt("OFFICEWORK_SHOOT_X");
    COfficeWork::OFFICEWORK_BACK_X = ReadOfficeWorkInt("OFFICEWORK_BACK_X");
    COfficeWork::OFFICEWORK_SHOOT_INTERVAL = ReadOfficeWorkFloat("OFFICEWORK_SHOOT_INTERVAL");
    COfficeWork::OFFICEWORK_FLY_MONEY_INTERVAL = ReadOfficeWorkFloat("OFFICEWORK_FLY_MONEY_INTERVAL");
    COfficeWork::OFFICEWORK_FLY_DISPERSE_DISTANCE = ReadOfficeWorkInt("OFFICEWORK_FLY_DISPERSE_DISTANCE");
    COfficeWork::OFFICEWORK_MONEY_DISPERSE_SPEED_X = ReadOfficeWorkInt("OFFICEWORK_MONEY_DISPERSE_SPEED_X");
    COfficeWork::OFFICEWORK_MONEY_DISPERSE_SPEED_Y = ReadOfficeWorkInt("OFFICEWORK_MONEY_DISPERSE_SPEED_Y");
    COfficeWork::OFFICEWORK_MONEY_RESISTANCE_X = ReadOfficeWorkInt("OFFICEWORK_MONEY_RESISTANCE_X");
    COfficeWork::OFFICEWORK_MONEY_RESISTANCE_Y = ReadOfficeWorkInt("OFFICEWORK_MONEY_RESISTANCE_Y");
}

IActorLevel* Level()
{
    return IActorLevel::Current();
}

// Gives 0 without a level, so the loops over heroes simply do not run.
int PlayerCount()
{
    const IActorLevel* level = Level();
    return level ? level->GetMainPlayerCount() : 0;
}

CActor* Player(int i)
{
    const IActorLevel* level = Level();
    return level ? level->GetMainPlayer(i) : nullptr;
}

// Math::Rand() % n as a signed number, whatever the generator's type.
int RandBelow(int n)
{
    // The cast to unsigned comes before the remainder, as a negative random number would otherwise
    // give a negative result. n must be above 0.
    return static_cast<int>(static_cast<unsigned>(Math::Rand()) % static_cast<unsigned>(n));
}

} // namespace

COfficeWork::COfficeWork()
    : m_timer(nullptr), m_homeX(0.0f), m_lastShootTime(0), m_lastDropTime(0), m_attachManager(nullptr),
      m_moneyBundle(nullptr), m_moneyPieces(), m_moneyVelocity(), m_targetHero(0), m_droppedBonus(-1)
{
    m_classId = CLASS_ID;
    m_type = TQ_MESSAGE_TAG_OFFICE_WORK;
    COfficeWork::Init();
}

COfficeWork::~COfficeWork()
{
    // Release may have run already. It clears the bundle pointer and the pickup handle, so a
    // second run does not give them back twice.
    COfficeWork::Release();
}

COfficeWork* COfficeWork::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<COfficeWork>(machine, TQ_MESSAGE_TAG_OFFICE_WORK, __FILE__, __LINE__, __func__);
}

bool COfficeWork::Init()
{
    m_playing = true;
    m_timer = Root::GetSingleton()->m_timer;
    m_attachManager = CAttachActorManager::GetSingleton();
    if (L)
        // HP only tells whether he lives: a table of 0 must not kill him at birth.
        m_maxHP = std::max(1, GetMaxHPFromLua<int>("OFFICEWORK"));
    SetHP(m_maxHP);
    m_droppedBonus = -1;
    RefreshLua();
    UpdateMoveRange();
    return true;
}

void COfficeWork::RefreshLua()
{
    // Without the scripts the compiled-in values stay.
    if (!L)
        return;
    // One flag for the whole class, like the static values it goes with.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadOfficeWorkTuning);
}

void COfficeWork::UpdateMoveRange()
{
    const int left = m_params[RECORD_LEFT_END];
    const int right = m_params[RECORD_RIGHT_END];
    // A record with 0 on the left and 200 on the right gives a reach of 500 to the left and 200 to
    // the right.
    OFFICEWORK_MOVE_LEFT_X = left == 0 ? DEFAULT_MOVE_RANGE : left;
    OFFICEWORK_MOVE_RIGHT_X = right == 0 ? DEFAULT_MOVE_RANGE : right;
}

// The level loads an actor's resources twice: the bundle and the notes are
// made once.
bool COfficeWork::LoadRes()
{
    if (!CActor::LoadRes())
        return false;
    // The bundle and the notes use the worker's own sprite file and differ only in the animation
    // they play.
    const char* file = GetSpriteName(GetClassSpriteID(CLASS_ID));
    if (!m_moneyBundle) {
        m_moneyBundle = m_attachManager->CreateAttachActor();
        if (!m_moneyBundle->TryLoad(file, true))
            return false;
        m_moneyBundle->m_owner = this;
        m_moneyBundle->InitActorColBox();
    }
    for (int i = 0; i < MONEY_PIECE_COUNT; ++i) {
        if (m_moneyPieces[i])
            continue;
        m_moneyPieces[i] = new AnimObject2D();
        if (!m_moneyPieces[i]->TryLoad(file, true))
            return false;
        m_moneyPieces[i]->SetAnimation(ANIM_NOTE, 1, true);
        m_moneyPieces[i]->m_playing = true;
        // Hidden marks the note as free; UpdateMoneyGroup shows it when it is shed or burst.
        m_moneyPieces[i]->m_visible = false;
    }
    // His states play every animation of the sprite.
    return GetNumAnimations() >= ANIM_COUNT;
}

bool COfficeWork::Release()
{
    if (m_moneyBundle) {
        if (m_moneyBundle->m_bActive)
            if (Physics* physics = Physics::Instance())
                physics->RemoveActor(m_moneyBundle);
        // The pool may have gone first at exit; it deleted the bundle then.
        if (CAttachActorManager* pool = CAttachActorManager::Instance())
            pool->ReleaseAttachActor(m_moneyBundle);
        m_moneyBundle = nullptr;
    }
    for (int i = 0; i < MONEY_PIECE_COUNT; ++i)
        SAFE_DELETE(m_moneyPieces[i]);
    // The pickup belongs to the level, so it would stay behind after him if it were not removed
    // here.
    RemoveDroppedBonus();
    return true;
}

// Unlike a worker that only skips its pickup, a restart brings a killed
// worker back as every other enemy.
void COfficeWork::Reset()
{
    CActor::Reset();
    RemoveDroppedBonus();
}

void COfficeWork::RemoveDroppedBonus()
{
    if (m_droppedBonus == -1)
        return;
    // By handle: removing it leaves the other holders' pickups where they are.
    if (IActorLevel* level = Level())
        if (IDynamicPickups* pickups = level->GetDynamicPickups())
            pickups->DeleteDynamicPickup(m_droppedBonus);
    // Forgotten even when there is no level to ask, so a stale handle is never used on a later
    // one.
    m_droppedBonus = -1;
}

void COfficeWork::ActivateAttchedActor(bool on)
{
    if (!m_moneyBundle)
        return;
    Physics* physics = Physics::Instance();
    if (on) {
        m_moneyBundle->Activate();
        if (physics)
            physics->AddActor(m_moneyBundle);
        m_moneyBundle->SetAnimation(ANIM_BUNDLE, 1, true);
        m_moneyBundle->m_playing = true;
        // In play but not in flight: Update moves the bundle and tests it against heroes only
        // while it is visible.
        m_moneyBundle->m_visible = false;
        // It flies through the ground.
        m_moneyBundle->m_bCollide = false;
        m_moneyBundle->m_autoAimMask = 0;
        m_moneyBundle->ChangeState(AttachActorStateInit::GetSingletonPtr());
    } else {
        m_moneyBundle->InActivate();
        if (physics)
            physics->RemoveActor(m_moneyBundle);
    }
}

void COfficeWork::Activate()
{
    ActivateAttchedActor(true);
    CActor::Activate();
    // Wherever he stands on activation becomes the centre of his patrol.
    m_homeX = m_pos.X;
    // Read again because another worker may have written his own reach into the shared values
    // since Init.
    UpdateMoveRange();
    ChangeState(COfficeWorkStateInit::GetSingletonPtr());
}

void COfficeWork::InActivate()
{
    // The bundle goes out of play with him, even in mid-flight, since only his Update moves it.
    ActivateAttchedActor(false);
    CActor::InActivate();
}

bool COfficeWork::CheckInActivate(float, float)
{
    if (IsDead())
        return true;
    for (int i = 0; i < PlayerCount(); ++i) {
        const CActor* hero = Player(i);
        // Both distances must be within reach. A hero 1400 px aside and 900 px above keeps him in
        // play; at 1400 and 1000 he does not.
        if (hero && std::fabs(hero->m_pos.X - m_pos.X) < STAY_REACH_X &&
            std::fabs(hero->m_pos.Y - m_pos.Y) < STAY_REACH_Y)
            return false;
    }
    return true;
}

void COfficeWork::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (pack.tag == TQ_MESSAGE_TAG_WORM)
        playSound("SFX/LAUGH3", false, false, false, 0);
}

void COfficeWork::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    // The current state is asked first, and a contact it reports as handled goes no further.
    CActorState* state = dynamic_cast<CActorState*>(m_currentState);
    if (!other || !point || (state && state->CheckCollision(this, other, point)))
        return;
    // Only level ground holds him: shapes of actors have an owner.
    const ShapeProperties* shape = static_cast<const ShapeProperties*>(other->GetUserData());
    const float s = point->separation;
    if (s == 0.0f || (shape && shape->m_owner))
        return;
    const b2Vec2 n = point->normal;
    // With Y growing downwards, a normal of -0.5 or less belongs to a surface facing mostly up;
    // walls and ceilings are passed over.
    if (n.y <= -0.5f) {
        ResetVY();
        // A negative separation is overlap: with a normal of -1 and a separation of -4 his Y drops
        // by 4, which lifts him out of the floor. A positive one lowers him onto it.
        SetPosition(m_pos.X, m_pos.Y - n.y * s, 0.0f);
    }
}

bool COfficeWork::IsCollisionWithHero(CActor* a, CActor* hero)
{
    return a && hero && a->GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

void COfficeWork::ReCalcTarget()
{
    int best = -1;
    for (int i = 0; i < PlayerCount(); ++i) {
        const CActor* hero = Player(i);
        // The test for best < 0 comes first so that Player is not asked for index -1. The strict
        // comparison keeps the first of equals.
        if (hero && (best < 0 || hero->m_pos.X > Player(best)->m_pos.X))
            best = i;
    }
    // With no hero to be found the former target stays.
    if (best >= 0)
        m_targetHero = best;
}

CActor* COfficeWork::GetTargetHero() const
{
    return Player(m_targetHero);
}

void COfficeWork::SetIfCanShoot(bool can)
{
    // A stored 0 means ready to throw; any other value is the time the wait began.
    m_lastShootTime = can ? 0u : Now();
}

bool COfficeWork::GetIfCanShoot()
{
    if (m_lastShootTime == 0)
        return true;
    // With a wait begun at 10000 and an interval of 3000, 12999 is too early and 13000 is enough.
    // The unsigned difference stays right even when the clock wraps round.
    if (static_cast<float>(Now() - m_lastShootTime) >= OFFICEWORK_SHOOT_INTERVAL) {
        // Asking changes the state: once the wait is over he stays ready until
        // SetIfCanShoot(false) starts another.
        m_lastShootTime = 0;
        return true;
    }
    return false;
}

bool COfficeWork::GetIfCanReturn()
{
    CActor* hero = GetTargetHero();
    if (!hero || hero->GetCurrentState() == CWormStateHurt::GetSingletonPtr())
        return false;
    const CWorm* worm = dynamic_cast<const CWorm*>(hero);
    if (worm && worm->m_invincibleTime > 0.0f)
        return false;
    // Asked last, because it may clear the stored throw time, which should not happen for a target
    // he cannot turn to.
    return GetIfCanShoot();
}

void COfficeWork::DisplayIon()
{
    IActorLevel* level = Level();
    IDynamicPickups* pickups = level ? level->GetDynamicPickups() : nullptr;
    if (!pickups)
        return;
    // The earlier pickup goes first, since only one handle is kept and the old one would be lost.
    RemoveDroppedBonus();
    m_droppedBonus = pickups->AddDynamicPickup(DROP_PICKUP_KIND, static_cast<int>(m_pos.X),
                                               static_cast<int>(m_pos.Y - PICKUP_ABOVE), true);
}

void COfficeWork::Die(bool crash)
{
    // A dead worker hit again drops nothing more.
    if (IsDead())
        return;
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    IActorLevel* level = Level();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
        die->Play(m_pos.X, m_pos.Y, 0.0f, 0);
    DisplayIon();
    m_bRemoved = true;
    if (crash)
        playSound("SFX/CRASH2", true, false, false, 0);
    // This is what the check at the top sees when he is hit again, so the effect and the drop come
    // once.
    SetHP(0);
}

int COfficeWork::DamageTo(CActor* hero) const
{
    return CWeaponInfo::GetDamage(ATTACK_KIND, hero);
}

void COfficeWork::Update()
{
    CActor::Update();
    if (!m_bActive)
        return;
    // Taken once before the loop, so the hit tests and the flight step agree on whether the bundle
    // is in the air.
    const bool flying = m_moneyBundle && m_moneyBundle->m_visible;
    int hitHero = -1;
    for (int i = 0; i < PlayerCount(); ++i) {
        CActor* hero = Player(i);
        if (!hero)
            continue;
        if (IsCollisionWithHero(this, hero)) {
            // Every hero touching him is hurt, in each frame of contact, and each touch picks the
            // target anew.
            hero->AddAttacker(this, DamageTo(hero), ATTACK_KIND);
            ReCalcTarget();
        }
        // The bundle hits one hero at most: the first in player order whose box it overlaps.
        if (flying && hitHero < 0 && IsCollisionWithHero(m_moneyBundle, hero))
            hitHero = i;
    }
    if (flying)
        UpdateMoneyGroup(hitHero);
    // Runs whether or not the bundle flies, as notes go on falling after it has burst or left the
    // level.
    UpdateMoney();
}

void COfficeWork::UpdateMoneyGroup(int hitHero)
{
    CAttachActor* bundle = m_moneyBundle;
    const float bx = bundle->m_pos.X;
    const float by = bundle->m_pos.Y;
    if (hitHero >= 0) {
        // The bundle is named as the attacker here, not the worker, unlike a touch of his own
        // body.
        if (CActor* hero = Player(hitHero))
            hero->AddAttacker(bundle, DamageTo(hero), ATTACK_KIND);
        bundle->m_visible = false;
        bundle->SetV(0.0f, 0.0f);
        // Only the second half of the notes bursts, so those shed on the way keep falling
        // undisturbed. Burst notes still in the air from an earlier hit are taken again.
        for (int i = SHED_PIECE_COUNT; i < MONEY_PIECE_COUNT; ++i) {
            AnimObject2D* note = m_moneyPieces[i];
            note->SetAnimation(ANIM_NOTE + RandBelow(3), -1, true);
            note->m_pos = vuz::core::vector3df(bx, by - BURST_ABOVE, 0.0f);
            // The factor runs from -5 to 4, so at 80 the notes scatter between 400 px/s to the
            // left and 320 px/s to the right.
            m_moneyVelocity[i][0] = static_cast<float>(OFFICEWORK_MONEY_DISPERSE_SPEED_X * (RandBelow(10) - 5));
            m_moneyVelocity[i][1] = -static_cast<float>(OFFICEWORK_MONEY_DISPERSE_SPEED_Y * RandBelow(5));
            note->m_visible = true;
        }
    } else if (std::fabs(m_pos.X - bx) > static_cast<float>(OFFICEWORK_FLY_DISPERSE_DISTANCE) &&
               (m_lastDropTime == 0 || static_cast<float>(Now() - m_lastDropTime) >= OFFICEWORK_FLY_MONEY_INTERVAL)) {
        // Set before a free note is looked for, so when all ten are in the air the next try also
        // waits a full interval.
        m_lastDropTime = Now();
        for (int i = 0; i < SHED_PIECE_COUNT; ++i) {
            AnimObject2D* note = m_moneyPieces[i];
            if (note->m_visible)
                continue;
            note->SetAnimation(ANIM_NOTE + RandBelow(NOTE_KINDS), -1, true);
            note->m_pos = vuz::core::vector3df(bx, by - SHED_ABOVE, 0.0f);
            // No sideways speed, so a shed note rises at up to 320 px/s at the default tuning and
            // then falls straight down.
            m_moneyVelocity[i][0] = 0.0f;
            m_moneyVelocity[i][1] = -static_cast<float>(OFFICEWORK_MONEY_DISPERSE_SPEED_Y * RandBelow(5));
            note->m_visible = true;
            break;
        }
    }
    if (bundle->m_visible && (bx <= 0.0f || bx > LEVEL_END_X))
        bundle->m_visible = false;
    // A bundle hidden just above still gets this one step; from the next frame on Update leaves it
    // out.
    bundle->Update();
}

void COfficeWork::UpdateMoney()
{
    const float dt = FrameInterval();
    const float t = dt / 1000.0f;
    // The worker's own box is used as the size of a note in the test for leaving the view.
    const vuz::core::rect<int> box = GetActorColBox();
    const IActorLevel* level = Level();
    // Without a level the view is taken to be centred on the worker.
    const vuz::core::vector2df camera = level ? level->GetCameraCentre() : vuz::core::vector2df(m_pos.X, m_pos.Y);
    const float rx = static_cast<float>(OFFICEWORK_MONEY_RESISTANCE_X);
    for (int i = 0; i < MONEY_PIECE_COUNT; ++i) {
        AnimObject2D* note = m_moneyPieces[i];
        if (!note)
            continue;
        if (note->m_visible) {
            const float vx0 = m_moneyVelocity[i][0];
            const float vy0 = m_moneyVelocity[i][1];
            float vx = 0.0f;
            if (vx0 < 0.0f)
                vx = std::min(0.0f, vx0 + t * rx);
            else if (vx0 > 0.0f)
                vx = std::max(0.0f, vx0 - t * rx);
            // Always added downwards, so it acts as gravity: at 500 a note rising at 320 px/s
            // turns after 0.64 s, about 102 px up.
            const float vy = vy0 + t * static_cast<float>(OFFICEWORK_MONEY_RESISTANCE_Y);
            m_moneyVelocity[i][0] = vx;
            m_moneyVelocity[i][1] = vy;
            // The mean of the old and new speed gives the exact path under steady acceleration. In
            // a 20 ms frame 320 px/s falls to 304, and the note moves 6.24 px.
            const float nx = note->m_pos.X + t * (vx0 + vx) / 2.0f;
            const float ny = note->m_pos.Y + t * (vy0 + vy) / 2.0f;
            const int dx = static_cast<int>(nx - camera.X);
            const int dy = static_cast<int>(ny - camera.Y);
            // The limits are relative to the camera centre, and the note is dropped only when the
            // whole box is beyond one of them. There is no ground test, so this is what ends its
            // fall.
            if (static_cast<float>(dx + box.LowerRightCorner.X) < ACTOR_DEFAULT_INACTIVATE_BOX_LEFT ||
                static_cast<float>(dx + box.UpperLeftCorner.X) > ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT ||
                static_cast<float>(dy + box.LowerRightCorner.Y) < ACTOR_DEFAULT_INACTIVATE_BOX_TOP ||
                static_cast<float>(dy + box.UpperLeftCorner.Y) > ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM)
                note->m_visible = false;
            else
                note->m_pos = vuz::core::vector3df(nx, ny, 0.0f);
        }
        note->Update(dt);
    }
}

void COfficeWork::Draw()
{
    CActor::Draw();
    if (m_moneyBundle)
        m_moneyBundle->Draw();
    // The notes are plain sprites rather than actors, so he draws them himself, and only those in
    // the air.
    for (int i = 0; i < MONEY_PIECE_COUNT; ++i)
        if (m_moneyPieces[i] && m_moneyPieces[i]->m_visible)
            m_moneyPieces[i]->Draw();
}

std::uint32_t COfficeWork::Now() const
{
    // Without a timer this gives 0, which GetIfCanShoot reads as ready to throw.
    return m_timer ? m_timer->GetCurrentTime() : 0u;
}

float COfficeWork::FrameInterval() const
{
    // A missing timer gives a frame of no length, in which the notes keep their place and speed.
    return m_timer ? static_cast<float>(m_timer->GetIntervalTime()) : 0.0f;
}
