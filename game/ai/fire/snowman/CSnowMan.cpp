/*
 * Supplies the snowman's fireballs, contacts, hits and timings, and prepares the gem and trigger
 * that follow his death. Three fireballs are made once and reused; m_fireBallNum says how many
 * take part, and it also steers his standing and hiding times. He activates only when the level
 * holds a reward gem and a transfer trigger, which stay switched off until
 * EnableTriggerAndGem(true) moves them to m_deathPos, so that position must be set before the
 * call.
 */
#include "ai/fire/snowman/CSnowMan.h"

#include "ai/fire/gem/CGemTransfer.h"
#include "ai/fire/snowman/CSnowManStand.h"
#include "ai/fire/snowman/CSnowmanFireballState.h"
#include "ai/framework/CActorState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "core/os.h"
#include "utility/Math.h"

#include <algorithm>
#include <cassert>

// These defaults hold until ReadSnowmanTuning overwrites them; being static, they are shared by
// all snowmen.
int CSnowMan::SNOWMAN_FIRE_TIME = 100;
int CSnowMan::FIRE_INTERVAL_TIME = 100;
float CSnowMan::FIREBALL_VELOCITY_X = 500.0f;
float CSnowMan::FIREBALL_VELOCITY_Y = 0.0f;
float CSnowMan::FIRST_FIREBALL_OFFSET = 0.0f;
float CSnowMan::SECOND_FIREBALL_OFFSET = -30.0f;
float CSnowMan::THIRD_FIREBALL_OFFSET = 20.0f;
int CSnowMan::SNOWMAN_WAIT_TIME_ONE = 1000;
int CSnowMan::SNOWMAN_WAIT_TIME_TWO = 500;
int CSnowMan::SNOWMAN_WAIT_TIME_THREE = 0;
float CSnowMan::SNOWMAN_RANDOM_POS_MIN = 280.0f;
float CSnowMan::SNOWMAN_RANDOM_POS_MAX = 1400.0f;
float CSnowMan::SNOWMAN_RANDOM_POS_Y = 400.0f;

namespace {

const char* const SNOWMAN_TUNING_TABLE = "snowman_params";
const char* const ENDING_MUSIC = "MUSIC/m_ending";
// The weight of the hide-time segment matching the volley size, and of the
// others.
const float HIDE_WEIGHT_MATCH = 0.9f;
const float HIDE_WEIGHT_OTHER = 0.05f;
const int HIDE_RANDOM_RANGE = 3000;
const float HIDE_SEGMENT = 1000.0f;

float ReadSnowmanFloat(const char* key)
{
    return getConfigValue<float>(key, SNOWMAN_TUNING_TABLE);
}

int ReadSnowmanInt(const char* key)
{
    // The fraction is cut off, not rounded: 99.9 becomes 99.
    return static_cast<int>(ReadSnowmanFloat(key));
}

void ReadSnowmanTuning()
{
    CSnowMan::SNOWMAN_FIRE_TIME = ReadSnowmanInt("SNOWMAN_FIRE_TIME");
    CSnowMan::FIRE_INTERVAL_TIME = ReadSnowmanInt("FIRE_INTERVAL_TIME");
    CSnowMan::FIREBALL_VELOCITY_X = ReadSnowmanFloat("FIREBALL_VELOCITY_X");
    CSnowMan::FIREBALL_VELOCITY_Y = ReadSnowmanFloat("FIREBALL_VELOCITY_Y");
    CSnowMan::FIRST_FIREBALL_OFFSET = ReadSnowmanFloat("FIRST_FIREBALL_OFFSET");
    CSnowMan::SECOND_FIREBALL_OFFSET = ReadSnowmanFloat("SECOND_FIREBALL_OFFSET");
    CSnowMan::THIRD_FIREBALL_OFFSET = ReadSnowmanFloat("THIRD_FIREBALL_OFFSET");
    CSnowMan::SNOWMAN_WAIT_TIME_ONE = ReadSnowmanInt("SNOWMAN_WAIT_TIME_ONE");
    CSnowMan::SNOWMAN_WAIT_TIME_TWO = ReadSnowmanInt("SNOWMAN_WAIT_TIME_TWO");
    CSnowMan::SNOWMAN_WAIT_TIME_THREE = ReadSnowmanInt("SNOWMAN_WAIT_TIME_THREE");
    CSnowMan::SNOWMAN_RANDOM_POS_MIN = ReadSnowmanFloat("SNOWMAN_RANDOM_POS_MIN");
    CSnowMan::SNOWMAN_RANDOM_POS_MAX = ReadSnowmanFloat("SNOWMAN_RANDOM_POS_MAX");
    CSnowMan::SNOWMAN_RANDOM_POS_Y = ReadSnowmanFloat("SNOWMAN_RANDOM_POS_Y");
}

} // namespace

// The fireball pointers must be null before Init runs, because it creates the fireballs only when
// the first is null.
CSnowMan::CSnowMan()
    : m_fireBalls{nullptr, nullptr, nullptr}, m_fireBallNum(1), m_time(0), m_hideTime(0), m_trigger(nullptr),
      m_gem(nullptr), m_deathPos(0.0f, 0.0f), m_bHit(false), m_timer(nullptr)
{
    m_type = TQ_MESSAGE_TAG_SNOWMAN;
    m_classId = CLASS_ID;
    CSnowMan::Init();
}

CSnowMan::~CSnowMan()
{
    CSnowMan::Release();
}

CSnowMan* CSnowMan::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CSnowMan>(machine, TQ_MESSAGE_TAG_SNOWMAN, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CSnowMan::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    m_timer = Root::GetSingleton()->m_timer;
    m_fireBallNum = 1;
    // A repeated Init finds the first fireball set and keeps all three instead of taking more from
    // the pool.
    if (!m_fireBalls[0]) {
        m_fireBalls[0] = CAttachActorManager::GetSingleton()->CreateAttachActor();
        m_fireBalls[0]->m_owner = this;
        m_fireBalls[0]->m_autoAimMask = 0;
        for (int i = 1; i < FIREBALL_NUM; ++i)
            m_fireBalls[i] = m_fireBalls[0]->Clone();
    }
    RefreshLua();
    m_playing = true;
    return true;
}

bool CSnowMan::Init(const short* record)
{
    // The fireballs read the record first; a missing one, or one that fails, refuses the whole
    // snowman.
    for (CAttachActor* ball : m_fireBalls)
        if (!ball || !ball->Init(record))
            return false;
    if (!CActor::Init(record))
        return false;
    // A snowman that cannot show a state would wait in it for ever.
    for (CAttachActor* ball : m_fireBalls)
        if (ball->GetNumAnimations() < ANIM_COUNT)
            return false;
    if (GetNumAnimations() < ANIM_COUNT) {
        vuz::os::Printer::log("Snowman refused: its sprite lacks an animation it plays.", vuz::ELL_ERROR);
        return false;
    }
    return true;
}

bool CSnowMan::Release()
{
    // The pool may have gone first at exit; it deleted the fireballs then.
    CAttachActorManager* pool = CAttachActorManager::Instance();
    for (CAttachActor*& ball : m_fireBalls) {
        if (ball && pool) {
            if (ball->m_bActive)
                ball->InActivate();
            pool->ReleaseAttachActor(ball);
        }
        // Cleared whether or not the pool is still there, so a second Release does nothing.
        ball = nullptr;
    }
    return true;
}

void CSnowMan::RefreshLua()
{
    // Without the scripts the compiled-in values stay.
    if (!L)
        return;
    m_maxHP = static_cast<int>(GetMaxHPFromLua<float>("SNOWMAN"));
    // Also refills the hit points of a snowman already hurt.
    SetHP(m_maxHP);
    static bool loaded = false;
    ReadClassTuning(loaded, ReadSnowmanTuning);
}

void CSnowMan::Activate()
{
    CActor::Activate();
    ChangeState(CSnowManStand::GetSingletonPtr());
    // Init left the acceleration at zero; from here he falls until ground contacts hold him.
    SetA(0.0f, GRAVITY);
    EnableTriggerAndGem(false);
}

void CSnowMan::InActivate()
{
    // Goes through all three, not just m_fireBallNum, since one from an earlier, larger volley may
    // still be active.
    for (CAttachActor* ball : m_fireBalls)
        if (ball)
            ball->InActivate();
    CActor::InActivate();
}

bool CSnowMan::CheckActivate(float cx, float cy)
{
    // The search is repeated on each call until both are found, and until then he stays inactive.
    GetGemAndTrigger();
    if (!m_gem || !m_trigger)
        return false;
    return CActor::CheckActivate(cx, cy);
}

void CSnowMan::Update()
{
    // Fireballs at or above m_fireBallNum are neither updated nor drawn, so lowering the number in
    // mid-flight halts the ones left out.
    for (int i = 0; i < m_fireBallNum; ++i)
        m_fireBalls[i]->Update();
    CActor::Update();
}

void CSnowMan::Draw()
{
    for (int i = 0; i < m_fireBallNum; ++i)
        m_fireBalls[i]->Draw();
    CActor::Draw();
}

void CSnowMan::Reset()
{
    CActor::Reset();
    // No fireball is updated or drawn again until SetFireBallNum gives a new count.
    m_fireBallNum = 0;
    for (CAttachActor* ball : m_fireBalls)
        if (ball)
            ball->Reset();
    m_time = 0;
}

void CSnowMan::ResetActorState()
{
    ChangeState(CSnowManStand::GetSingletonPtr());
}

void CSnowMan::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    // The current state sees the contact first and can claim it, which skips the handling below.
    CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
    if (!other || !point || (state && state->CheckCollision(this, other, point)))
        return;
    // Only level ground holds the snowman: shapes of actors have an owner.
    const ShapeProperties* shape = static_cast<const ShapeProperties*>(other->GetUserData());
    const float s = point->separation;
    if ((shape && shape->m_owner) || s == 0.0f || (other->GetFilterData().categoryBits & PHY_BOX_TYPE_GROUND) == 0)
        return;
    const b2Vec2 n = point->normal;
    const bool wall = n.y >= FLOOR_NORMAL_Y;
    // With a separation of -4 and a normal of (0, -1) he is lifted 4 px out of the ground. On a
    // floor x is left alone, so a slope does not push him sideways.
    SetPosition(m_pos.X - (wall ? s * n.x : 0.0f), m_pos.Y - s * n.y, 0.0f);
    // Only a contact that pushes him up stops his fall; with a normal y of 0 or more he is moved
    // out but keeps his velocity.
    if (n.y < 0.0f) {
        if (wall)
            ResetVX();
        ResetVY();
    }
}

void CSnowMan::GetGemAndTrigger()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    if (!m_gem) {
        vuz::core::array<CActor*>& actors = level->GetActorList();
        for (vuz::u32 i = 0; i < actors.size() && !m_gem; ++i) {
            // The class id is compared before the cast, and null entries are passed over. The
            // first reward gem found is kept.
            CGemTransfer* gem = actors[i] && actors[i]->m_classId == CGemTransfer::CLASS_ID
                                    ? dynamic_cast<CGemTransfer*>(actors[i])
                                    : nullptr;
            if (gem && gem->m_gemType == CGemTransfer::TYPE_REWARD)
                m_gem = gem;
        }
    }
    if (!m_trigger) {
        vuz::core::array<CTrigger*>& triggers = level->GetTriggerList();
        for (vuz::u32 i = 0; i < triggers.size() && !m_trigger; ++i)
            if (triggers[i] && triggers[i]->m_tag == TQ_MESSAGE_TAG_TRANSFER)
                m_trigger = triggers[i];
    }
}

unsigned CSnowMan::GetStandTime() const
{
    // Larger volleys use their own wait, by default 500 for two and 0 for three; any other count,
    // including the 0 left by Reset, gets the wait for one.
    if (m_fireBallNum == 2)
        return static_cast<unsigned>(SNOWMAN_WAIT_TIME_TWO);
    if (m_fireBallNum == 3)
        return static_cast<unsigned>(SNOWMAN_WAIT_TIME_THREE);
    return static_cast<unsigned>(SNOWMAN_WAIT_TIME_ONE);
}

void CSnowMan::SetFireBallNum(int n)
{
    // Only the upper bound is tested here. The handler is called directly, so the check does not
    // vanish with NDEBUG.
    if (n > FIREBALL_NUM)
        __assert_fail("nFireBallNum <= FIREBALL_NUM", __FILE__, __LINE__, __PRETTY_FUNCTION__);
    m_fireBallNum = n;
}

bool CSnowMan::IsFirBallActive(int index) const
{
    if (index < 0 || index >= FIREBALL_NUM)
        __assert_fail("nIndex < FIREBALL_NUM", __FILE__, __LINE__, __PRETTY_FUNCTION__);
    return m_fireBalls[index]->m_bActive;
}

void CSnowMan::ActivateFireBall(int index)
{
    if (index < 0 || index >= FIREBALL_NUM)
        __assert_fail("index < FIREBALL_NUM", __FILE__, __LINE__, __PRETTY_FUNCTION__);
    CAttachActor* ball = m_fireBalls[index];
    // No body and no gravity: it flies straight through the level.
    ball->Activate();
    ball->ChangeState(CSnowmanFireballState::GetSingletonPtr());
    // Built on each call, so newly read tuning takes effect at the next fireball. By default the
    // second starts 30 px higher than the first and the third 20 px lower.
    const float offsets[FIREBALL_NUM] = {FIRST_FIREBALL_OFFSET, SECOND_FIREBALL_OFFSET, THIRD_FIREBALL_OFFSET};
    const float side = IsFace2Right() ? -1.0f : 1.0f;
    ball->SetPosition(m_pos.X + side * FIREBALL_START_X, m_pos.Y + offsets[index], 0.0f);
    ball->SetV(side * FIREBALL_VELOCITY_X, FIREBALL_VELOCITY_Y);
    ball->SetFace2(IsFace2Right());
}

void CSnowMan::TryToAttack()
{
    const IActorLevel* level = IActorLevel::Current();
    const int count = level ? level->GetMainPlayerCount() : 0;
    const vuz::core::rect<int> box = GetActorColBoxInWorld();
    for (int i = 0; i < count; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // Each hero touching him is hit, not only the nearest, and again on every call while the
        // touch lasts.
        if (!hero || !hero->GetActorColBoxInWorld().isRectCollided(box))
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        const int damage = player ? player->GetDamageFrom(ACTOR_ATTACK_GENERAL) : 0;
        hero->AddAttacker(this, damage, ACTOR_ATTACK_GENERAL);
    }
}

void CSnowMan::EnableTriggerAndGem(bool enable)
{
    GetGemAndTrigger();
    if (enable) {
        const int px = static_cast<int>(m_deathPos.X);
        const int py = static_cast<int>(m_deathPos.Y);
        if (m_trigger && m_gem) {
            // Centres the trigger on the death point, raised by the gem's height. A rectangle (0,
            // 0)-(100, 60), a death at (500, 400) and a gem 40 high give shifts of 450 and 330, so
            // it becomes (450, 330)-(550, 390). Both shifts are worked out before a corner moves,
            // and its size stays the same.
            const vuz::core::rect<int> gemBox = m_gem->GetActorColBox();
            vuz::core::rect<int>& r = m_trigger->m_rect;
            const int dx = px - (r.UpperLeftCorner.X + r.LowerRightCorner.X) / 2;
            const int dy = py - (gemBox.LowerRightCorner.Y - gemBox.UpperLeftCorner.Y) -
                           (r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2;
            r.UpperLeftCorner.X += dx;
            r.LowerRightCorner.X += dx;
            r.UpperLeftCorner.Y += dy;
            r.LowerRightCorner.Y += dy;
        }
        if (m_trigger)
            m_trigger->SetActive(true);
        // From here on the gem switches its trigger itself.
        if (m_gem) {
            // Set before the gem is activated, so that it already has the place of death as its
            // spawn position.
            m_gem->m_spawnPos = m_deathPos;
            if (IActorLevel* level = IActorLevel::Current())
                level->ActivateActor(m_gem, false);
        }
        if (CSoundManager* sounds = CSoundManager::GetSingleton()) {
            sounds->StopSound(0, -1);
            sounds->PlaySoundAsBG(ENDING_MUSIC, 1);
        }
    } else if (m_trigger) {
        m_trigger->SetActive(false);
    }
    if (m_gem)
        m_gem->m_playing = enable;
}

void CSnowMan::TakeHit()
{
    if (!HasAttacker())
        return;
    const AttackerInfo& info = GetAttackerInfo(0);
    // Any kind of hit costs hit points, but only the whip and the plasma gun raise m_bHit.
    if (info.kind == WORM_ATTACK_WHIP || info.kind == WORM_ATTACK_PLASMA)
        m_bHit = true;
    // Negative damage counts as 0, so a hit cannot heal him.
    DecreaseHP(std::max(0, info.damage));
}

int CSnowMan::VolleySize()
{
    // A max HP below 3 would make the band 0 wide.
    const int band = std::max(1, m_maxHP / 3);
    // The volley grows as he weakens: with a maximum of 9 the band is 3, so 9 to 7 hit points give
    // one fireball, 6 to 4 two and 3 to 1 three. The outer max covers a maximum that 3 does not
    // divide: 10 of 10 would give 0.
    return std::max(1, 3 - (GetHP() - 1) / band);
}

unsigned CSnowMan::DrawHideTime()
{
    const int r = Math::Rand() % HIDE_RANDOM_RANGE;
    // Each third of the random range adds its length times its weight, so most of the spread falls
    // in the third that matches the volley. With two fireballs, a draw of 1500 adds 1000 * 0.05 +
    // 500 * 0.9 = 500 to the base time, while draws up to 1000 add at most 50.
    float w[FIREBALL_NUM] = {HIDE_WEIGHT_OTHER, HIDE_WEIGHT_OTHER, HIDE_WEIGHT_OTHER};
    // A count outside 1 to 3, such as the 0 after Reset, leaves all weights small, so at most
    // about 150 is added.
    if (m_fireBallNum >= 1 && m_fireBallNum <= FIREBALL_NUM)
        w[m_fireBallNum - 1] = HIDE_WEIGHT_MATCH;
    const float fr = static_cast<float>(r);
    float t = static_cast<float>(HIDE_BASE_TIME);
    if (r <= 1000)
        t += fr * w[0];
    else if (r <= 2000)
        t += HIDE_SEGMENT * w[0] + (fr - HIDE_SEGMENT) * w[1];
    else
        t += HIDE_SEGMENT * w[0] + HIDE_SEGMENT * w[1] + (fr - 2.0f * HIDE_SEGMENT) * w[2];
    return static_cast<unsigned>(t);
}

unsigned CSnowMan::FrameInterval()
{
    return FrameIntervalTime();
}
