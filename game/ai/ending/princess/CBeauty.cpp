/*
 * Holds the princess's part of the ending: the steps and tests for her, the cow and the crown.
 * Init takes the two children from the pool, Activate puts them in play hidden, and LaunchCow and
 * DropCrown later show them and set them moving. Landings are read from the children's m_bOnGround
 * flag. Her cues come from polling the hero figure and the rock, while the figure's Meet state
 * polls CheckCrownOnLand here.
 */
#include "ai/ending/princess/CBeauty.h"

#include "ai/ending/EndingActors.h"
#include "ai/ending/figure/CQelFinal.h"
#include "ai/ending/princess/CBeautyStateWait.h"
#include "ai/ending/scenery/CRock.h"
#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "common/base/GameAssert.h"
#include "common/runtime/LuaScript.h"
#include "core/os.h"

float CBeauty::COW_INIT_OFFSET_X = -60.0f;
float CBeauty::COW_INIT_OFFSET_Y = -700.0f;
float CBeauty::COW_FALL_OFFSET_Y = -500.0f;
float CBeauty::COW_FALL_ACC_Y = 2000.0f;
float CBeauty::COW_MOO_INTERVAL_TIME = 30000.0f;
float CBeauty::CROWN_INIT_OFFSET_Y = -150.0f;
float CBeauty::CROWN_FALL_SPEED_X = -500.0f;
float CBeauty::CROWN_FALL_SPEED_Y = -500.0f;
float CBeauty::CROWN_FALL_ACC_Y = 2000.0f;
float CBeauty::BEAUTY_FALL_DOWN_SPEED_Y = 600.0f;
float CBeauty::BEAUTY_FALL_DOWN_ACC_Y = 200.0f;

namespace {

void ReadBeautyTuning()
{
    CBeauty::COW_INIT_OFFSET_X = getConfigValue<float>("COW_INIT_OFFSET_X", ENDING_TUNING_TABLE);
    CBeauty::COW_INIT_OFFSET_Y = getConfigValue<float>("COW_INIT_OFFSET_Y", ENDING_TUNING_TABLE);
    CBeauty::COW_FALL_OFFSET_Y = getConfigValue<float>("COW_FALL_OFFSET_Y", ENDING_TUNING_TABLE);
    CBeauty::COW_FALL_ACC_Y = getConfigValue<float>("COW_FALL_ACC_Y", ENDING_TUNING_TABLE);
    // The table's key is spelt so.
    CBeauty::COW_MOO_INTERVAL_TIME = getConfigValue<float>("COW_MOO_INTERVAl_TIME", ENDING_TUNING_TABLE);
    CBeauty::CROWN_INIT_OFFSET_Y = getConfigValue<float>("CROWN_INIT_OFFSET_Y", ENDING_TUNING_TABLE);
    CBeauty::CROWN_FALL_SPEED_X = getConfigValue<float>("CROWN_FALL_SPEED_X", ENDING_TUNING_TABLE);
    CBeauty::CROWN_FALL_SPEED_Y = getConfigValue<float>("CROWN_FALL_SPEED_Y", ENDING_TUNING_TABLE);
    CBeauty::CROWN_FALL_ACC_Y = getConfigValue<float>("CROWN_FALL_ACC_Y", ENDING_TUNING_TABLE);
    CBeauty::BEAUTY_FALL_DOWN_SPEED_Y = getConfigValue<float>("BEAUTY_FALL_DOWN_SPEED_Y", ENDING_TUNING_TABLE);
    CBeauty::BEAUTY_FALL_DOWN_ACC_Y = getConfigValue<float>("BEAUTY_FALL_DOWN_ACC_Y", ENDING_TUNING_TABLE);
}

bool g_beautyLoaded = false;

bool EndedAnimation(const CActor* actor, int anim)
{
    return actor && actor->m_curAnim == anim && actor->HasEnded();
}

} // namespace

CBeauty::CBeauty() : m_pCow(nullptr), m_pCrown(nullptr), m_actionIndex(0), m_mooTime(0)
{
    m_type = TQ_MESSAGE_TAG_BEAUTY;
    m_classId = CLASS_ID;
    // Tries to read the tuning now, because Init(record) places the cow and the crown with it.
    CBeauty::Init();
}

CBeauty::~CBeauty()
{
    CBeauty::Release();
}

CBeauty* CBeauty::CastPointer(CStateMachine* machine)
{
    CBeauty* girl = machine && machine->GetType() == TQ_MESSAGE_TAG_BEAUTY
                        ? static_cast<CBeauty*>(static_cast<CActor*>(machine))
                        : nullptr;
    GAME_ASSERT_TEXT_AT(girl, "girl != __null", __LINE__);
    return girl;
}

bool CBeauty::Init()
{
    RefreshLua();
    return true;
}

void CBeauty::RefreshLua()
{
    if (!L)
        return;
    ReadClassTuning(g_beautyLoaded, ReadBeautyTuning);
}

CAttachActor* CBeauty::TakeChild(const char* sprite, float x, float y)
{
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    CAttachActor* child = pool->CreateAttachActor();
    if (!child->TryLoad(sprite, true)) {
        vuz::os::Printer::log("Princess refused: a sprite of hers cannot be loaded:", sprite, vuz::ELL_ERROR);
        // Given back at once, since the caller gets null and could not release it later.
        pool->ReleaseAttachActor(child);
        return nullptr;
    }
    child->m_owner = this;
    child->InitActorColBox();
    child->m_spawnPos = vuz::core::vector2df(x, y);
    child->SetPosition(x, y, 0.0f);
    return child;
}

bool CBeauty::Init(const short* record)
{
    // Comes first because the children are placed from m_spawnPos. With the defaults and a spawn
    // point of (1000, 500), the cow starts at (940, -200) and the crown at (1000, 350).
    const bool loaded = CActor::Init(record);
    // Loaded once: a second load must not take a second pair from the pool.
    if (!m_pCow)
        m_pCow = TakeChild(COW_SPRITE, m_spawnPos.X + COW_INIT_OFFSET_X, m_spawnPos.Y + COW_INIT_OFFSET_Y);
    if (!m_pCrown)
        m_pCrown = TakeChild(CROWN_SPRITE, m_spawnPos.X, m_spawnPos.Y + CROWN_INIT_OFFSET_Y);
    // Without them the scene could not be played.
    return loaded && m_pCow && m_pCrown;
}

bool CBeauty::Release()
{
    CAttachActorManager* pool = CAttachActorManager::Instance();
    // The pool may have gone first at exit; it deleted the actors then.
    for (CAttachActor** child : {&m_pCow, &m_pCrown}) {
        if (pool && *child) {
            // Must precede the release, or physics would keep a child that is back in the pool.
            TakeOutOfPlay(*child);
            pool->ReleaseAttachActor(*child);
        }
        *child = nullptr;
    }
    return true;
}

void CBeauty::Show(CActor* actor, bool shown)
{
    actor->m_visible = shown;
    actor->m_playing = shown;
}

void CBeauty::PutInPlay(CAttachActor* child)
{
    child->Activate();
    Show(child, false);
    // A landing left over from an earlier use must not count as a new one.
    child->m_bOnGround = false;
    child->ChangeState(AttachActorStateInit::GetSingletonPtr());
    if (Physics* physics = Physics::Instance())
        physics->AddActor(child);
}

void CBeauty::TakeOutOfPlay(CAttachActor* child)
{
    // Lets InActivate and Release both call this; the second call does nothing.
    if (!child->m_bActive)
        return;
    child->InActivate();
    if (Physics* physics = Physics::Instance())
        physics->RemoveActor(child);
}

void CBeauty::Draw()
{
    CActor::Draw();
    if (m_pCrown)
        m_pCrown->Draw();
    if (m_pCow)
        m_pCow->Draw();
}

void CBeauty::Update()
{
    CActor::Update();
    if (m_pCow)
        m_pCow->Update();
    if (m_pCrown)
        m_pCrown->Update();
}

void CBeauty::Activate()
{
    CActor::Activate();
    if (m_pCow)
        PutInPlay(m_pCow);
    if (m_pCrown)
        PutInPlay(m_pCrown);
    ChangeState(CBeautyStateWait::GetSingletonPtr());
}

void CBeauty::InActivate()
{
    // The children leave play but stay hers, so a later Activate can use the same pair.
    CActor::InActivate();
    if (m_pCow)
        TakeOutOfPlay(m_pCow);
    if (m_pCrown)
        TakeOutOfPlay(m_pCrown);
}

bool CBeauty::IsQelReady()
{
    // Meet starts nothing after 106, so this stays true until the crown rests and Return begins
    // the turn.
    return EndedAnimation(FirstEndingActor(TQ_MESSAGE_TAG_QEL_FINAL), QEL_ANIM_COURTED);
}

bool CBeauty::IsCrownStolen()
{
    CActor* qel = FirstEndingActor(TQ_MESSAGE_TAG_QEL_FINAL);
    return qel && static_cast<CQelFinal*>(qel)->HasGotCrown();
}

bool CBeauty::IsRockShaking()
{
    CActor* rock = FirstEndingActor(TQ_MESSAGE_TAG_ROCK);
    if (!rock)
        return false;
    // Bound even while the rock is still, as IsRockFalling looks at nothing else and answers false
    // before this has run.
    m_boundActor = rock;
    return static_cast<CRock*>(rock)->IsShaking();
}

bool CBeauty::IsRockFalling()
{
    return m_boundActor && static_cast<CRock*>(m_boundActor)->IsFalling();
}

bool CBeauty::IsCowOnTop()
{
    // Y grows downwards. With the defaults and her y at 1000, the cow starts at 300 and passes at
    // 500, about 0.45 s into its fall.
    return m_pos.Y + COW_FALL_OFFSET_Y <= m_pCow->m_pos.Y;
}

bool CBeauty::IsInWater()
{
    // Measured from the spawn point, not from where the fall began: from y 500 she is in the water
    // beyond 780.
    return m_spawnPos.Y + BEAUTY_FALL_DISTANCE < m_pos.Y;
}

bool CBeauty::HasActionEnded()
{
    // The count is not reset here, unlike the figure's, so the answer can stay true over several
    // calls.
    return m_actionIndex > 2 && HasEnded();
}

void CBeauty::LaunchCow()
{
    m_pCow->SetAnimation(ANIM_COW_FALL, -1, true);
    m_pCow->SetFace2(true);
    Show(m_pCow, true);
    // From here on a landing can set m_bOnGround, which CheckCowOnLand waits for.
    m_pCow->m_bCollide = true;
    m_pCow->m_collideType = CAttachActor::COLLIDE_LAND;
    m_pCow->SetV(0.0f, 0.0f);
    m_pCow->SetA(0.0f, COW_FALL_ACC_Y);
    m_pCow->playSound("SFX/MOO3", true, false, false, 0);
}

bool CBeauty::CheckCowOnLand()
{
    if (!m_pCow->m_bOnGround)
        return false;
    m_pCow->SetV(0.0f, 0.0f);
    m_pCow->SetA(0.0f, 0.0f);
    // Also lets FallDown carry the cow through the ground later. m_bOnGround stays set, so further
    // calls return true again.
    m_pCow->m_bCollide = false;
    return true;
}

void CBeauty::StartShaking()
{
    // Called repeatedly, this would otherwise restart the animation each time.
    if (m_pCow->m_curAnim != ANIM_COW_SHAKE)
        m_pCow->SetAnimation(ANIM_COW_SHAKE, -1, true);
}

void CBeauty::DropCrown()
{
    // Visibility is the mark for already dropped, so a call after HideCrown would launch the crown
    // again.
    if (m_pCrown->m_visible)
        return;
    playSound("SFX/BONK8", true, false, false, 0);
    m_pCrown->SetAnimation(ANIM_CROWN_FLY, -1, true);
    Show(m_pCrown, true);
    m_pCrown->m_bCollide = true;
    m_pCrown->m_collideType = CAttachActor::COLLIDE_BOUNCE_ON;
    // With the defaults it rises 62.5 px in 0.25 s, and is back at its starting height after 0.5
    // s, 250 px further left.
    m_pCrown->SetV(CROWN_FALL_SPEED_X, CROWN_FALL_SPEED_Y);
    m_pCrown->SetA(0.0f, CROWN_FALL_ACC_Y);
}

bool CBeauty::CheckCrownOnLand()
{
    if (!m_pCrown || !m_pCrown->m_bOnGround)
        return false;
    playSound("SFX/CAGE", true, false, false, 0);
    // Cleared so that one landing is handled once; the next has to set it again.
    m_pCrown->m_bOnGround = false;
    // Tested before the halving below. A factor of 0.5 goes to 0.25, 0.125 and 0.0625 over three
    // landings, and the crown rests at the fourth.
    if (m_pCrown->m_bounce < CROWN_REST_BOUNCE) {
        m_pCrown->SetAnimation(ANIM_CROWN_REST, -1, true);
        m_pCrown->m_bCollide = false;
        m_pCrown->SetV(0.0f, 0.0f);
        m_pCrown->SetA(0.0f, 0.0f);
        return true;
    }
    // Replaces the fast sideways flight with a slow drift and leaves the vertical speed as it is.
    m_pCrown->SetV(CROWN_BOUNCE_SPEED_X, m_pCrown->GetV().Y);
    m_pCrown->m_bounce *= 0.5f;
    m_pCrown->m_bCollide = true;
    return false;
}

void CBeauty::HideCrown()
{
    Show(m_pCrown, false);
}

void CBeauty::StopFalling()
{
    // The casts give both pointers one type, which the braced list needs.
    for (CActor* actor : {static_cast<CActor*>(this), static_cast<CActor*>(m_pCow)}) {
        actor->SetV(0.0f, 0.0f);
        actor->SetA(0.0f, 0.0f);
        Show(actor, false);
    }
}

void CBeauty::FallDown()
{
    for (CActor* actor : {static_cast<CActor*>(this), static_cast<CActor*>(m_pCow)}) {
        // With the defaults, a fall from her spawn height covers the 280 px to the water in about
        // 0.44 s.
        actor->SetV(0.0f, BEAUTY_FALL_DOWN_SPEED_Y);
        actor->SetA(0.0f, BEAUTY_FALL_DOWN_ACC_Y);
    }
}
