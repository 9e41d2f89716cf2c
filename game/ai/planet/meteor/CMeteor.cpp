/*
 * Runs a timed shower with a set of stones that are created once and used again for later throws.
 * Activate resets the clocks and parks the stones unseen; Update then counts the time, lets
 * ThrowStone start at most one stone a frame and passes the stones through UpdateStone. Two
 * parallel arrays hold a slot's state: m_stoneActive while it is in use, m_stoneHit once its stone
 * can do no more harm. When the time is up and no stone is left to update, the hit points go to 0,
 * which CheckInActivate reports.
 */
#include "ai/planet/meteor/CMeteor.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/meteor/CMeteorStateInit.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

#include <algorithm>
#include <cmath>

// These values stand until ReadMeteorTuning writes over them, so they cannot be const. They are
// shared by all showers, and the times are in ms.
float METEOR_STONE_TIME = 9000.0f;
float METEOR_STONE_INTERVAL = 500.0f;
float METEOR_STONE_INTERVAL_DAMPING = 50.0f;
float METEOR_STONE_MIN_INTERVAL = 50.0f;
float METEOR_STONE_SIN_PARAM_LITTLE = 4000.0f;
float METEOR_MIDDLE_STONE_START = 1000.0f;
float METEOR_STONE_SIN_PARAM_MIDDLE = 5000.0f;
float METEOR_BIG_STONE_START = 3000.0f;
float METEOR_STONE_SIN_PARAM_BIG = 5000.0f;
float METEOR_MIDDLE_STONE_SECOND_START = 6000.0f;
float METEOR_STONE_SIN_SCONED_MIDDLE = 2000.0f;
float METEOR_LITTLE_STONE_SECOND_START = 7000.0f;
float METEOR_STONE_SIN_SCONED_LITTLE = 2000.0f;
float METEOR_STONE_SPEED = 1500.0f;

namespace {

const char* const METEOR_TUNING_TABLE = "meteor_params";
const char* const STONE_SPRITE = "data/2d/lv_planet/meteor.bsprite";
const int METEOR_MAX_HP = 1;
const double HALF_SQRT2 = 0.7071067966408575;
const float DIAGONAL = 0.70710677f;
const float SPREAD_ANGLE = 45.0f;
const double PI = 3.141592653589793;
const float STONE_BOUNCE = 0.2f;
// Every fifth landing of a middle or big stone bonks.
const int BONK_EVERY = 5;

void ReadMeteorTuning()
{
    const FloatTuningKey keys[] = {
        {"METEOR_STONE_TIME", &METEOR_STONE_TIME},
        {"METEOR_STONE_INTERVAL", &METEOR_STONE_INTERVAL},
        {"METEOR_STONE_INTERVAL_DAMPING", &METEOR_STONE_INTERVAL_DAMPING},
        {"METEOR_STONE_MIN_INTERVAL", &METEOR_STONE_MIN_INTERVAL},
        {"METEOR_STONE_SIN_PARAM_LITTLE", &METEOR_STONE_SIN_PARAM_LITTLE},
        {"METEOR_MIDDLE_STONE_START", &METEOR_MIDDLE_STONE_START},
        {"METEOR_STONE_SIN_PARAM_MIDDLE", &METEOR_STONE_SIN_PARAM_MIDDLE},
        {"METEOR_BIG_STONE_START", &METEOR_BIG_STONE_START},
        {"METEOR_STONE_SIN_PARAM_BIG", &METEOR_STONE_SIN_PARAM_BIG},
        {"METEOR_MIDDLE_STONE_SECOND_START", &METEOR_MIDDLE_STONE_SECOND_START},
        {"METEOR_STONE_SIN_SCONED_MIDDLE", &METEOR_STONE_SIN_SCONED_MIDDLE},
        {"METEOR_LITTLE_STONE_SECOND_START", &METEOR_LITTLE_STONE_SECOND_START},
        {"METEOR_STONE_SIN_SCONED_LITTLE", &METEOR_STONE_SIN_SCONED_LITTLE},
        {"METEOR_STONE_SPEED", &METEOR_STONE_SPEED},
    };
    for (const FloatTuningKey& key : keys)
        *key.value = getConfigValue<float>(key.name, METEOR_TUNING_TABLE);
}

// A wave's weight u ms into it of length l: a half sine up to 100, 0 outside.
int Wave(float u, float l)
{
    if (u < 0.0f || u > l)
        return 0;
    return static_cast<int>(std::sin(u / l * PI) * 100.0);
}

// Needed beside Wave because a weight of 0 does not tell the edge of a wave from the time outside
// it.
bool InWave(float u, float l)
{
    return u >= 0.0f && u <= l;
}

} // namespace

CMeteor::CMeteor()
    : m_pAttachManager(nullptr), m_stones{}, m_stoneActive{}, m_stoneHit{}, m_showerTime(0.0f), m_interval(0.0f),
      m_nextStoneTime(0.0f), m_spreadLength(0.0f), m_spreadAngle(0.0f), m_elapsed(0.0f), m_spawnX(0.0f),
      m_spawnY(0.0f)
{
    m_type = TQ_MESSAGE_TAG_METEOR;
    m_classId = CLASS_ID;
    CMeteor::Init();
}

CMeteor::~CMeteor()
{
    CMeteor::Release();
}

bool CMeteor::Init()
{
    m_maxHP = METEOR_MAX_HP;
    m_playing = true;
    m_pAttachManager = CAttachActorManager::GetSingleton();
    // At 45 degrees the sine takes the same factor once more, so the full spread reaches a third
    // of the camera width sideways and as far down.
    m_spreadLength = static_cast<float>((2 * CAMERA_WIDTH / 3) * HALF_SQRT2);
    m_spreadAngle = SPREAD_ANGLE;
    RefreshLua();
    return true;
}

bool CMeteor::LoadRes()
{
    if (!TryLoad(GetSpriteName(GetClassSpriteID(m_classId)), true))
        return false;
    for (CAttachActor*& stone : m_stones) {
        // A slot keeps its stone if the resources are loaded again, so none is created twice.
        if (!stone) {
            stone = m_pAttachManager->CreateAttachActor();
            stone->m_owner = this;
        }
        if (!stone->TryLoad(STONE_SPRITE, true))
            return false;
        stone->InitActorColBox();
        stone->m_autoAimMask = 0;
    }
    return true;
}

bool CMeteor::Release()
{
    // The pool may have gone first at exit; it deleted the stones then.
    CAttachActorManager* pool = CAttachActorManager::Instance();
    for (CAttachActor*& stone : m_stones) {
        if (stone && pool) {
            // An active stone is taken out of the physics before the pool gets it back, so the
            // physics does not go on handling a stone that is no longer the shower's.
            if (stone->m_bActive) {
                if (Physics* physics = Physics::Instance())
                    physics->RemoveActor(stone);
                stone->InActivate();
            }
            pool->ReleaseAttachActor(stone);
        }
        // Cleared through the reference, so a second Release, such as the destructor's, finds
        // nothing to give back.
        stone = nullptr;
    }
    return true;
}

void CMeteor::RefreshLua()
{
    if (!L)
        return;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadMeteorTuning);
}

void CMeteor::Draw()
{
    for (CAttachActor* stone : m_stones)
        if (stone)
            stone->Draw();
}

void CMeteor::Activate()
{
    // The length and first interval are copied here, so new tuning of them waits for the next
    // activation. The waves and the stone speed are read from the globals at each throw.
    m_showerTime = METEOR_STONE_TIME;
    m_interval = METEOR_STONE_INTERVAL;
    m_nextStoneTime = METEOR_STONE_INTERVAL;
    m_elapsed = 0.0f;
    std::fill(std::begin(m_stoneActive), std::end(m_stoneActive), false);
    std::fill(std::begin(m_stoneHit), std::end(m_stoneHit), false);
    ActivateAttchedActor(true);
    CActor::Activate();
    SetHP(METEOR_MAX_HP);
    ChangeState(CMeteorStateInit::GetSingletonPtr());
}

void CMeteor::InActivate()
{
    CActor::InActivate();
    ActivateAttchedActor(false);
}

bool CMeteor::CheckActivate(float, float)
{
    // Its position never starts the shower; it runs only when something calls Activate.
    return false;
}

bool CMeteor::CheckInActivate(float, float)
{
    return IsDead();
}

bool CMeteor::IsTwoActorsTouched(CActor* a, CActor* b)
{
    return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

void CMeteor::LoadAttackActorState(CAttachActor* stone)
{
    // Both parts are 0.7071 of the speed, about 1061 of 1500, so the stone flies down and left at
    // the full speed. Without acceleration its path is straight.
    stone->SetV(-DIAGONAL * METEOR_STONE_SPEED, DIAGONAL * METEOR_STONE_SPEED);
    stone->SetA(0.0f, 0.0f);
    stone->m_visible = true;
    stone->m_bCollide = true;
    // Little stones are not worth a shot.
    stone->m_autoAimMask = stone->m_curAnim == ANIM_LITTLE ? 0 : -1;
}

void CMeteor::ReleaseAttackActorState(CAttachActor* stone)
{
    stone->SetV(0.0f, 0.0f);
    stone->SetA(0.0f, 0.0f);
    stone->m_visible = false;
    stone->m_bCollide = false;
    // Hits and ground contact are wiped along with the speed. Otherwise the next stone thrown from
    // this slot could break or count as landed at once.
    stone->CleanAttackerInfo();
    stone->m_autoAimMask = 0;
    stone->m_bOnGround = false;
}

void CMeteor::ActivateAttchedActor(bool on)
{
    Physics* physics = Physics::Instance();
    for (CAttachActor* stone : m_stones) {
        if (!stone)
            continue;
        if (!on) {
            stone->InActivate();
            if (physics)
                physics->RemoveActor(stone);
            continue;
        }
        stone->Activate();
        if (physics)
            physics->AddActor(stone);
        // This also replaces an ANIM_BREAK left from the last run, which UpdateStone would act on
        // before it looks at the slot's flags.
        stone->SetAnimation(ANIM_LITTLE, 1, true);
        stone->m_bounce = STONE_BOUNCE;
        stone->m_playing = true;
        // The stones are in the physics from now on but stay unseen until ThrowStone picks them.
        stone->m_visible = false;
        stone->m_collideType = CAttachActor::COLLIDE_BOUNCE_ON;
        stone->m_bCollide = true;
        stone->SetFace2(true);
        stone->ChangeState(AttachActorStateInit::GetSingletonPtr());
    }
}

// Weighs the three sizes at t ms into the shower. With the starting values, t 2000 gives little
// 100, middle 58 and big 0; t 6500 gives little 0, middle 70 and big 80.
void CMeteor::StoneWeights(float t, int& little, int& middle, int& big) const
{
    little = Wave(t, METEOR_STONE_SIN_PARAM_LITTLE);
    middle = Wave(t - METEOR_MIDDLE_STONE_START, METEOR_STONE_SIN_PARAM_MIDDLE);
    big = Wave(t - METEOR_BIG_STONE_START, METEOR_STONE_SIN_PARAM_BIG);
    // The second wave replaces the first where they overlap; the two are not added.
    if (InWave(t - METEOR_MIDDLE_STONE_SECOND_START, METEOR_STONE_SIN_SCONED_MIDDLE))
        middle = Wave(t - METEOR_MIDDLE_STONE_SECOND_START, METEOR_STONE_SIN_SCONED_MIDDLE);
    if (InWave(t - METEOR_LITTLE_STONE_SECOND_START, METEOR_STONE_SIN_SCONED_LITTLE))
        little = Wave(t - METEOR_LITTLE_STONE_SECOND_START, METEOR_STONE_SIN_SCONED_LITTLE);
}

void CMeteor::Update()
{
    const float dt = static_cast<float>(FrameIntervalTime());
    m_showerTime -= dt;
    m_nextStoneTime -= dt;
    m_elapsed += dt;
    // The clocks run before the throw, so ThrowStone weighs the sizes by the time including this
    // frame. Once the shower time is over no stone is added, but those in the air go on.
    if (m_showerTime > 0.0f && m_nextStoneTime <= 0.0f)
        ThrowStone();

    CActor::Update();

    int landings = 0;
    bool anyUpdated = false;
    for (int i = 0; i < METEOR_MAX_STONE; ++i)
        if (m_stones[i] && UpdateStone(i, landings))
            anyUpdated = true;
    // Stones still flying or breaking keep the shower alive past its time, so they are not cut off
    // in view.
    if (!anyUpdated && m_showerTime < 0.0f)
        SetHP(0);
}

void CMeteor::ThrowStone()
{
    // From 500 the interval falls by 50 a throw to 450, 400 and so on, and stays at 50 from the
    // ninth throw. It shrinks even if no stone comes of this call.
    m_interval = std::max(m_interval - METEOR_STONE_INTERVAL_DAMPING, METEOR_STONE_MIN_INTERVAL);
    m_nextStoneTime = m_interval;

    const IActorLevel* level = IActorLevel::Current();
    const float camX = level ? level->GetCameraCentre().X : 0.0f;
    const int w = CAMERA_WIDTH;
    const int h = CAMERA_HEIGHT;
    // The terms come to half the camera height right of the camera's centre, the upper left end of
    // the line on which stones start.
    const float x0 = camX - static_cast<float>(w / 2) + static_cast<float>(h) + static_cast<float>(w - h) * 0.5f;
    const float y0 = METEOR_HEIGHT_RECTIFICATION_Y - static_cast<float>(w - h) * 0.5f;
    // One of METEOR_RAND_COUNT + 1 evenly spaced points, both ends included. The line runs down to
    // the right, square to the stones' flight down to the left, so they come in on parallel paths.
    const int k = Math::Rand() % (METEOR_RAND_COUNT + 1);
    const float step = m_spreadLength / static_cast<float>(METEOR_RAND_COUNT);
    const double a = m_spreadAngle * PI / 180.0;
    m_spawnX = x0 + static_cast<float>(step * k * std::sin(a));
    m_spawnY = y0 + static_cast<float>(step * k * std::cos(a));

    int little = 0;
    int middle = 0;
    int big = 0;
    StoneWeights(m_elapsed, little, middle, big);
    const int sum = little + middle + big;
    // Between waves all weights can be 0; leaving here also keeps the remainder below from
    // dividing by 0.
    if (sum == 0)
        return;
    // With weights 100, 58 and 0, r lies in 0 to 157: below 100 makes a little stone, the rest a
    // middle one, and a big one cannot come.
    const int r = Math::Rand() % sum;
    int slot = 0;
    while (slot < METEOR_MAX_STONE && (m_stoneActive[slot] || !m_stones[slot]))
        ++slot;
    // All in the air: this one is skipped.
    if (slot == METEOR_MAX_STONE)
        return;
    CAttachActor* stone = m_stones[slot];
    if (r < little) {
        stone->SetAnimation(ANIM_LITTLE, LOOP_FOREVER, true);
        stone->m_collideType = CAttachActor::COLLIDE_BOUNCE_ON;
    } else if (r < little + middle) {
        stone->SetAnimation(ANIM_MIDDLE, LOOP_FOREVER, true);
        stone->m_collideType = CAttachActor::COLLIDE_BOUNCE_ON;
    } else {
        stone->SetAnimation(ANIM_BIG, LOOP_FOREVER, true);
        stone->m_collideType = CAttachActor::COLLIDE_LAND;
    }
    stone->SetPosition(m_spawnX, m_spawnY, 0.0f);
    LoadAttackActorState(stone);
    // The flags are set last, once the stone has its place, speed and size; from then on
    // UpdateStone handles it.
    m_stoneHit[slot] = false;
    m_stoneActive[slot] = true;
}

// Returns true if the stone was updated this frame, which keeps the shower alive. The landings are
// counted across the stones of one frame and start again at 0 in the next.
bool CMeteor::UpdateStone(int i, int& landings)
{
    CAttachActor* stone = m_stones[i];
    // Tested before the slot's flag because a freed stone keeps ANIM_BREAK as its animation. It is
    // simply freed again each frame until a throw gives it another.
    if (stone->m_curAnim == ANIM_BREAK) {
        if (stone->HasEnded()) {
            FreeSlot(i);
            return false;
        }
    } else if (!m_stoneActive[i]) {
        return false;
    } else if (stone->m_bOnGround) {
        if (stone->m_curAnim == ANIM_MIDDLE || stone->m_curAnim == ANIM_BIG) {
            ++landings;
            // The pool's stones have no sound list: the shower sounds for them.
            if (landings % BONK_EVERY == 1)
                playSound("SFX/BONK8", true, false, false, 0);
        }
        if (stone->m_curAnim == ANIM_BIG) {
            // The slot stays in use while the break plays, so no new stone can take it before the
            // animation has ended.
            stone->SetAnimation(ANIM_BREAK, 1, true);
            stone->SetV(0.0f, 0.0f);
            stone->SetA(0.0f, 0.0f);
            stone->m_bCollide = false;
        }
        stone->m_autoAimMask = 0;
        // Once it has landed, a stone neither hurts heroes nor breaks from a shot, even if it
        // bounces up again.
        m_stoneHit[i] = true;
    } else if (!m_stoneHit[i]) {
        // The whip (kind 0) does not break a stone.
        if (stone->HasAttacker() && stone->GetAttackerInfo(0).kind != WORM_ATTACK_WHIP) {
            playSound("SFX/CRASH2", true, false, false, 0);
            FreeSlot(i);
            return false;
        }
        HitHeroes(i);
    }

    const IActorLevel* level = IActorLevel::Current();
    // Below the lower edge of the view, the centre plus half the height, the slot is freed for
    // another throw. Without a level nothing is freed here.
    if (m_stoneActive[i] && level
        && stone->m_pos.Y > level->GetCameraCentre().Y + static_cast<float>(level->GetCameraHeight() / 2)) {
        FreeSlot(i);
        return false;
    }
    stone->Update();
    return true;
}

void CMeteor::HitHeroes(int i)
{
    CAttachActor* stone = m_stones[i];
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    for (int p = 0; p < level->GetMainPlayerCount(); ++p) {
        CActor* hero = level->GetMainPlayer(p);
        if (!IsTwoActorsTouched(stone, hero))
            continue;
        // A little stone keeps -1: it bounces off the hero but deals no attack.
        int kind = -1;
        if (stone->m_curAnim == ANIM_MIDDLE)
            kind = ACTOR_ATTACK_ROCK_MEDIUM;
        else if (stone->m_curAnim == ANIM_BIG)
            kind = ACTOR_ATTACK_ROCK_BIG;
        if (kind >= 0) {
            IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
            // The shower, not the stone, is named as the attacker.
            hero->AddAttacker(this, player ? player->GetDamageFrom(kind) : 0, kind);
        }
        stone->m_v.X = -stone->m_v.X;
        // Spent after the first touch, or an overlap lasting several frames would hurt the hero in
        // each of them.
        m_stoneHit[i] = true;
    }
}

// A released stone also rests unseen, so that nothing aims at it.
void CMeteor::FreeSlot(int i)
{
    ReleaseAttackActorState(m_stones[i]);
    m_stoneHit[i] = false;
    m_stoneActive[i] = false;
}
