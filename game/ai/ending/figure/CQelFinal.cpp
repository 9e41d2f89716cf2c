/*
 * Gives the ending's hero figure its sprite, its class-wide tuning and the tests its states poll.
 * Activate enters Run, and from there the states move the figure and use these tests to decide
 * when to go on. Some tests also act: IsBeautyNear stores the princess for Meet, HasActionEnded
 * restarts the beat count and IsGone stops the figure. The princess and the rock are looked up by
 * type tag and read directly.
 */
#include "ai/ending/figure/CQelFinal.h"

#include "ai/ending/EndingActors.h"
#include "ai/ending/figure/CQelFinalStateRun.h"
#include "ai/ending/scenery/CRock.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "common/base/GameAssert.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/runtime/LuaScript.h"
#include "core/vuzMath.h"

#include <cmath>

const int CQelFinal::QEL_FINAL_WAIT_TIME = 2000;
const float CQelFinal::QEL_FINAL_DISAPPEAR_OFFSET_X = -800.0f;
float CQelFinal::QEL_FINAL_RUN_SPEED_X = 600.0f;
float CQelFinal::QEL_FINAL_WALK_SPEED_X = -300.0f;
float CQelFinal::QEL_FINAL_BEAUTY_DISTANCE = 400.0f;
float CQelFinal::QEL_FINAL_STAND_OFFSET_X = 75.0f;

namespace {

void ReadQelFinalTuning()
{
    CQelFinal::QEL_FINAL_RUN_SPEED_X = getConfigValue<float>("QEL_FINAL_RUN_SPEED_X", ENDING_TUNING_TABLE);
    CQelFinal::QEL_FINAL_WALK_SPEED_X = getConfigValue<float>("QEL_FINAL_WALK_SPEED_X", ENDING_TUNING_TABLE);
    CQelFinal::QEL_FINAL_BEAUTY_DISTANCE = getConfigValue<float>("QEL_FINAL_BEAUTY_DISTANCE", ENDING_TUNING_TABLE);
    CQelFinal::QEL_FINAL_STAND_OFFSET_X = getConfigValue<float>("QEL_FINAL_STAND_OFFSET_X", ENDING_TUNING_TABLE);
}

// Shared by all figures, like the statics it guards.
bool g_qelFinalLoaded = false;

} // namespace

CQelFinal::CQelFinal() : m_stateTime(0), m_bStealPending(false), m_actionIndex(0)
{
    m_type = TQ_MESSAGE_TAG_QEL_FINAL;
    m_classId = CLASS_ID;
    CQelFinal::Init();
}

CQelFinal::~CQelFinal()
{
    CQelFinal::Release();
}

CQelFinal* CQelFinal::CastPointer(CStateMachine* machine)
{
    // The type tag set in the constructor is what justifies the casts. A null machine gives null
    // and trips the assertion too.
    CQelFinal* qel = machine && machine->GetType() == TQ_MESSAGE_TAG_QEL_FINAL
                         ? static_cast<CQelFinal*>(static_cast<CActor*>(machine))
                         : nullptr;
    GAME_ASSERT_TEXT_AT(qel, "qel != __null", __LINE__);
    return qel;
}

bool CQelFinal::Init()
{
    RefreshLua();
    return true;
}

bool CQelFinal::Release()
{
    return true;
}

void CQelFinal::RefreshLua()
{
    // Without a Lua state the defaults above stay in force and the loaded flag is not touched.
    if (!L)
        return;
    ReadClassTuning(g_qelFinalLoaded, ReadQelFinalTuning);
}

bool CQelFinal::Init(const short* record)
{
    ReadParams(record);
    return true;
}

bool CQelFinal::LoadRes()
{
    if (!TryLoad(QEL_SPRITE, false))
        return false;
    const IActorLevel* level = IActorLevel::Current();
    const vuz::core::array<vuz::core::stringc>* names = level ? level->GetQelTexturesNames() : nullptr;
    ASpriteManager* sprites = ASpriteManager::GetSingleton();
    return names ? sprites->LoadSpriteImage(m_pSprite, *names) : sprites->LoadSpriteImage(m_pSprite, "*");
}

void CQelFinal::Activate()
{
    CActor::Activate();
    ChangeState(CQelFinalStateRun::GetSingletonPtr());
}

bool CQelFinal::CheckInActivate(float, float)
{
    // The figure walks out of view on purpose and must go on updating there, since Return still
    // waits for the rock.
    return false;
}

void CQelFinal::Show(bool shown)
{
    m_visible = shown;
    m_playing = shown;
}

bool CQelFinal::IsBeautyNear()
{
    CActor* beauty = FirstEndingActor(TQ_MESSAGE_TAG_BEAUTY);
    // The limit itself is not near: with 400, a gap of 399 passes and 400 does not.
    if (!beauty || std::fabs(beauty->m_pos.X - m_pos.X) >= QEL_FINAL_BEAUTY_DISTANCE)
        return false;
    m_boundActor = beauty;
    return true;
}

bool CQelFinal::HasGotCrown() const
{
    return m_curAnim == ANIM_TAKE_CROWN && HasEnded();
}

bool CQelFinal::HasActionEnded()
{
    if (m_actionIndex < HEART_BEATS || !HasEnded())
        return false;
    // Back at 0, the end of animation 106 cannot count as another finished courtship.
    m_actionIndex = 0;
    return true;
}

bool CQelFinal::IsRockInWater()
{
    CActor* rock = FirstEndingActor(TQ_MESSAGE_TAG_ROCK);
    return rock && static_cast<CRock*>(rock)->IsInWater();
}

bool CQelFinal::IsGone()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level || m_v.X >= 0.0f)
        return false;
    // The camera's x loses its fraction first: 1000.7 becomes 1000, so the edge is 200 and the
    // figure is gone at 199.9 but not at 200.
    const float cameraX = static_cast<float>(vuz::core::truncateSaturated<int>(level->GetCameraCentre().X));
    if (cameraX + QEL_FINAL_DISAPPEAR_OFFSET_X <= m_pos.X)
        return false;
    // Zero speed makes the test above fail from the next call on, so the caller acts once.
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    return true;
}
