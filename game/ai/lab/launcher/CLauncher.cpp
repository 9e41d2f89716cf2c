/*
 * Throws balls from launch points that the level marks with position triggers. Activate turns the
 * triggers into points and their number into a mode. In the rain modes Update runs the clocks, has
 * PickVolley choose a point and a number of balls, and lets ThrowBall send them one interval
 * apart. In single mode the clocks stand still and a ball leaves only after ResetSingleLauncher
 * has armed it. The balls are copies of one template held by m_balls, which must be taken before
 * hit points or a record can be given to it.
 */
#include "ai/lab/launcher/CLauncher.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/lab/LabTuning.h"
#include "ai/lab/launcher/CLauncherBallState.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

unsigned CLauncher::INTERVAL_TIME = 1000;
float CLauncher::BALL_SPEED = 1200.0f;

namespace {

const int TWO_POINTS = 2;

void ReadLauncherTuning()
{
    // The table holds a float, and the cast drops its fraction: 999.7 becomes 999 ms.
    CLauncher::INTERVAL_TIME = static_cast<unsigned>(getConfigValue<float>("SEND_INTERVAL_TIME", LAB_TUNING_TABLE));
    CLauncher::BALL_SPEED = getConfigValue<float>("LAUNCHER_BALL_SPEED", LAB_TUNING_TABLE);
}

} // namespace

CLauncher::CLauncher()
    : m_balls(true), m_points{}, m_pointCount(0), m_lastPoint(-1), m_mode(MODE_SINGLE), m_lifeTime(0),
      m_ballsLeft(0), m_volleyTime(0), m_bHasLaunchPoint(false), m_launchX(0), m_launchY(0),
      m_ballTime(INTERVAL_TIME)
{
    m_classId = CLASS_ID;
    CLauncher::Init();
}

CLauncher::~CLauncher()
{
    CLauncher::Release();
}

bool CLauncher::Init()
{
    m_playing = true;
    m_type = TQ_MESSAGE_TAG_NONE;
    m_autoAimMask = 0;
    m_balls.TakeTemplate(this, -1);
    // Needs the template taken just above, since it writes the balls' hit points into it.
    RefreshLua();
    // The interval as the table gives it: a single launcher's clock never
    // moves, and must stand at it for its balls to leave.
    m_ballTime = INTERVAL_TIME;
    return true;
}

bool CLauncher::Release()
{
    m_balls.Release();
    return true;
}

void CLauncher::RefreshLua()
{
    // Without a script the tuning keeps the defaults given at the top.
    if (!L)
        return;
    // Every ball has the hit points of a blood bit, whatever the difficulty.
    if (CAttachActor* ball = BallTemplate()) {
        ball->m_maxHP = getConfigValue<int>("BIT_BLOOD", "actor_maxhp");
        ball->m_hp = ball->m_maxHP;
    }
    static bool loaded = false;
    ReadClassTuning(loaded, ReadLauncherTuning);
}

bool CLauncher::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    CAttachActor* ball = BallTemplate();
    if (!ball || !ball->Init(record))
        return false;
    // OwnerOf finds the launcher through this pointer, and the ball state takes both its direction
    // and its mode from there.
    ball->m_owner = this;
    ball->m_collideType = CAttachActor::COLLIDE_SLIDE;
    return true;
}

void CLauncher::Reset()
{
    CActor::Reset();
    m_lifeTime = 0;
    m_ballTime = INTERVAL_TIME;
}

void CLauncher::Draw()
{
    m_balls.DrawAll();
}

void CLauncher::Activate()
{
    m_lifeTime = 0;
    CActor::Activate();
    m_visible = false;
    ChangeState(CActorInitState::GetSingletonPtr());

    // A level may band more position triggers than the launcher keeps: the
    // extra ones count, and so give the single mode, but are not stored.
    m_pointCount = 0;
    for (vuz::u32 i = 0; i < m_bandTriggers.size(); ++i) {
        const CTrigger* trigger = m_bandTriggers[i];
        if (!trigger || trigger->m_tag != TQ_MESSAGE_TAG_POSITION)
            continue;
        if (m_pointCount < MAX_POINTS) {
            // The launch point is the middle of the trigger's box: edges at x 100 and 140 give
            // 120.
            m_points[m_pointCount][0] = (trigger->m_rect.UpperLeftCorner.X + trigger->m_rect.LowerRightCorner.X) / 2;
            m_points[m_pointCount][1] = (trigger->m_rect.UpperLeftCorner.Y + trigger->m_rect.LowerRightCorner.Y) / 2;
        }
        ++m_pointCount;
    }

    m_bHasLaunchPoint = false;
    if (m_pointCount == TWO_POINTS) {
        m_mode = MODE_RAIN_TWO;
    } else if (m_pointCount == MAX_POINTS) {
        m_mode = MODE_RAIN_EIGHT;
    } else {
        m_mode = MODE_SINGLE;
    }
    // Only a lone trigger gives a launch point. With none, with three to seven or with more than
    // eight the mode is single too, but ResetSingleLauncher then arms nothing and no ball is
    // thrown.
    if (m_pointCount != 1)
        return;
    m_bHasLaunchPoint = true;
    m_launchX = m_points[0][0];
    m_launchY = m_points[0][1];
    CAttachActor* ball = BallTemplate();
    if (!ball)
        return;
    // The last actor of the chicken's kind; the ball looks for an egg cock
    // itself when it is thrown.
    ball->m_boundActor = nullptr;
    if (IActorLevel* level = IActorLevel::Current()) {
        vuz::core::array<CActor*>& actors = level->GetActorList();
        // The index is tested before it is lowered, so the unsigned counter ends at 0 without
        // wrapping and an empty list skips the loop.
        for (vuz::u32 i = actors.size(); i-- > 0;) {
            if (actors[i] && actors[i]->GetType() == TQ_MESSAGE_TAG_FLY_CHICKEN) {
                ball->m_boundActor = actors[i];
                break;
            }
        }
    }
    ball->m_autoAimMask = 0;
}

bool CLauncher::CheckActivate(float, float)
{
    return false;
}

bool CLauncher::CheckInActivate(float cx, float cy)
{
    // Upkeep comes first so that balls it returns now no longer count in the test below.
    m_balls.Upkeep(cx, cy, AttachCloneList::UPKEEP_RELEASE_OUT_OF_VIEW);
    return CActor::CheckInActivate(cx, cy) && m_balls.Count() == 0;
}

// Sets the count instead of adding to it, so two calls before the next update still give one ball.
void CLauncher::ResetSingleLauncher()
{
    // Without a launch point a ball would start at the world's origin.
    if (m_mode == MODE_SINGLE && m_bHasLaunchPoint)
        m_ballsLeft = 1;
}

CLauncher* CLauncher::OwnerOf(CAttachActor* ball)
{
    return ball ? dynamic_cast<CLauncher*>(ball->m_owner) : nullptr;
}

// Starts a volley; Update calls it once the time of the last one has run out. m_lastPoint begins
// at -1, which matches no index, so the first volley may come from any point drawn.
void CLauncher::PickVolley()
{
    int index;
    if (m_mode == MODE_RAIN_EIGHT) {
        index = Math::Rand(MAX_POINTS - 1);
        // A repeated draw moves on to the next point and wraps at the end: 7 after 7 gives (7 + 1)
        // % 8 = 0.
        if (index == m_lastPoint)
            index = (index + 1) % MAX_POINTS;
    } else {
        index = Math::Rand(TWO_POINTS - 1);
        // As a repeat is flipped, two points strictly take turns, whatever is drawn.
        if (index == m_lastPoint)
            index = 1 - index;
    }
    m_lastPoint = index;
    m_launchX = m_points[index][0];
    m_launchY = m_points[index][1];
    m_ballsLeft = Math::Rand(MIN_VOLLEY, MAX_VOLLEY, 0);
    // Three balls at 1000 ms with a drawn pause of 400 last 3400 ms. The clock set full below lets
    // the first ball go in the same update, so the last leaves about 2000 ms in, well before the
    // next volley overwrites the count.
    m_volleyTime = m_ballsLeft * static_cast<int>(INTERVAL_TIME) + Math::Rand(MAX_VOLLEY_PAUSE);
    m_ballTime = INTERVAL_TIME;
}

void CLauncher::ThrowBall()
{
    const vuz::core::vector2df at(static_cast<float>(m_launchX), static_cast<float>(m_launchY));
    // A failed launch leaves the count and the clock as they are, so the next update tries again.
    if (!m_balls.Launch(at, CLauncherBallState::GetSingletonPtr()))
        return;
    if (m_mode != MODE_SINGLE)
        m_ballTime = 0;
    --m_ballsLeft;
}

void CLauncher::Update()
{
    if (!m_bActive)
        return;
    const unsigned ms = FrameIntervalTime();
    if (m_mode != MODE_SINGLE) {
        // Signed, because the last frame of a volley can take it below zero; the overshoot is
        // dropped when the next volley sets it afresh.
        if (m_volleyTime <= 0)
            PickVolley();
        m_lifeTime += ms;
        // Out of play for good once its balls are gone.
        if (m_lifeTime > RAIN_TIME)
            m_bRemoved = true;
        m_volleyTime -= static_cast<int>(ms);
        m_ballTime += ms;
    }
    if (m_ballTime >= INTERVAL_TIME && m_ballsLeft > 0)
        ThrowBall();
    m_balls.UpdateAll();
}
