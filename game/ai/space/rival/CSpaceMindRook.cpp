/*
 * Moves the computer rival along the track and shows it in up to two views. Track objects send it
 * messages, which wait in its own pool until Update reads them after the base update and turns
 * them into changes of speed, acceleration and angle. One rival has a single track position but
 * looks different from each hero, so CalculatePosAndScale stores a screen position and scale per
 * view and Draw picks the pair for the view being drawn.
 */
#include "ai/space/rival/CSpaceMindRook.h"

#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/space/rival/states/CSpaceMindRookStateFlyInit.h"
#include "ai/space/rival/states/CSpaceMindRookStateFlyNormal.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/rocket/states/CWormStateFlyInvincible.h"
#include "ai/space/track/SpaceTrack.h"
#include "ai/space/track/SpaceTuning.h"
#include "common/base/SafeDelete.h"
#include "common/sound/CSoundManager.h"

#include <algorithm>
#include <cmath>

namespace {
// Difficulties below this one index the speed factor table.
const int HARDEST = 3;
} // namespace

CSpaceMindRook::CSpaceMindRook()
    : m_acceleration(0.0f), m_speed(0.0f), m_arriveTime(0), m_bAngleDown(true), m_bPushHeroDown(false),
      m_bShieldBump(false), m_viewPos{}, m_viewScale{}, m_pMsgPool(nullptr), m_target(nullptr)
{
    CSpaceMindRook::Init();
}

CSpaceMindRook::~CSpaceMindRook() { CSpaceMindRook::Release(); }

CSpaceMindRook* CSpaceMindRook::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CSpaceMindRook>(machine, TQ_MESSAGE_TAG_SPACE_MINDROOK, __FILE__, __LINE__,
                                               __PRETTY_FUNCTION__);
}

CSpaceMindRook* CSpaceMindRook::OfCurrentLevel()
{
    IActorLevel* level = IActorLevel::Current();
    // Null without a level, without a rival, or when the rival is of another type, so callers must
    // check.
    return level ? dynamic_cast<CSpaceMindRook*>(level->GetSpaceRival()) : nullptr;
}

bool CSpaceMindRook::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    m_playing = true;
    m_visible = true;
    ResetRace();
    m_type = TQ_MESSAGE_TAG_SPACE_MINDROOK;
    // Init may run again on a live rival, so the old pool goes first. The constructor sets the
    // pointer to null before its own call, which makes the first delete harmless.
    SAFE_DELETE(m_pMsgPool);
    m_pMsgPool = new CMessagePool();
    return true;
}

bool CSpaceMindRook::Release()
{
    SAFE_DELETE(m_pMsgPool);
    return CSpaceObject::Release();
}

void CSpaceMindRook::Reset()
{
    ResetRace();
    m_target = nullptr;
    // Calls CActor's Reset directly, passing over the one in CSpaceObject.
    CActor::Reset();
}

void CSpaceMindRook::ResetRace()
{
    m_trackDistance = 0.0f;
    m_scale = 1.0f;
    m_bCollided = false;
    m_bAngleDown = true;
    m_acceleration = 0.0f;
    m_speed = 0.0f;
    m_arriveTime = 0;
    m_trackAngle = START_ANGLE;
}

void CSpaceMindRook::Activate()
{
    CActor::Activate();
    ChangeState(CSpaceMindRookStateFlyInit::GetSingletonPtr());
}

void CSpaceMindRook::InActivate() { CActor::InActivate(); }

void CSpaceMindRook::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

void CSpaceMindRook::Update()
{
    CActor::Update();
    ReadMessages();
}

void CSpaceMindRook::ReadMessages()
{
    if (!m_pMsgPool)
        return;
    if (m_pMsgPool->GetMsgCount(TQ_MESSAGE_TAG_SPACE_OBJECT) > 0) {
        if (m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_SPACE_OBJECT, ROOK_HIT_ROCK)) {
            // Hitting a rock sets the speed at once; the acceleration then changes it from there.
            m_speed = SPACE_WORM_NORMAL_SPEED;
            m_acceleration = SPACE_MINDROOK_NORMAL_ACCELERATE;
        }
        // An accelerator wins over a rock taken in the same frame.
        if (m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_SPACE_OBJECT, ROOK_TAKE_BALL)) {
            m_speed = SPACE_WORM_INSANE_SPEED;
            // The minus sign makes the boost wear off, given a positive tuning value.
            m_acceleration = -SPACE_WORM_ACCEBALL_DECELERATE;
        }
        if (m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_SPACE_OBJECT, ROOK_AVOID_ROCK)) {
            // Swerve: the drift turns and the angle jumps that way, back
            // inward when already at the limit; the jump stays within the limits.
            float jump = m_bAngleDown ? SWERVE_STEP : -SWERVE_STEP;
            // The flag still holds the old drift here: true means the angle was falling, so the
            // jump goes up. At the high limit that jump would be lost to the clamp, so it is
            // reversed and goes down.
            if ((m_bAngleDown && m_trackAngle >= HIGH_LIMIT) || (!m_bAngleDown && m_trackAngle <= LOW_LIMIT))
                jump = -jump;
            m_bAngleDown = !m_bAngleDown;
            m_trackAngle = Clamped(m_trackAngle + jump);
        } else if (m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_SPACE_OBJECT, ROOK_AVOID_BALL)) {
            // A ball only turns the drift, without a jump. A rock message in the same frame takes
            // precedence, so the drift does not flip twice.
            m_bAngleDown = !m_bAngleDown;
        }
    }
    // Emptied on every read, whatever was found, or the same message would act again next frame.
    m_pMsgPool->CleanMsgPool();
}

// Relies on the low limit not being above the high one.
float CSpaceMindRook::Clamped(float angle) { return std::min(HIGH_LIMIT, std::max(LOW_LIMIT, angle)); }

void CSpaceMindRook::AddDistance(float step)
{
    IActorLevel* level = IActorLevel::Current();
    const int difficulty = level ? level->GetDifficulty() : HARDEST;
    // The hardest difficulty (or an unknown one) races at full distance.
    if (difficulty >= 0 && difficulty < HARDEST)
        step *= SPACE_MINDROOK_SPEED_PERCENT[difficulty];
    // With a factor of 0.9, a step of -100 moves the rival by -90. A difficulty outside the table
    // keeps the full step and is never used as an index.
    m_trackDistance += step;
}

void CSpaceMindRook::FaceHero(const CFlyWorm* hero)
{
    if (!hero)
        return;
    const float heroAngle = hero->m_trackAngle;
    // Equal angles fall into this branch. In both branches a gap of exactly NEAR_ANGLE already
    // counts as far.
    if (m_trackAngle >= heroAngle) {
        SetFace2(true);
        SetAnimation(m_trackAngle >= heroAngle + NEAR_ANGLE ? ANIM_FAR : ANIM_NEAR, -1, true);
    } else {
        SetFace2(false);
        SetAnimation(m_trackAngle <= heroAngle - NEAR_ANGLE ? ANIM_FAR : ANIM_NEAR, -1, true);
    }
}

bool CSpaceMindRook::IsCollideWithHero(int index)
{
    CFlyWorm* hero = GetHero(index);
    if (!hero || !hero->HasAttackBox())
        return false;
    const vuz::core::rect<int> attack = hero->GetAttackBoxInWorld();
    const vuz::core::rect<int> body = GetActorColBoxInWorld();
    // Strict comparisons: boxes that only share an edge do not overlap.
    const bool overlap = attack.LowerRightCorner.Y > body.UpperLeftCorner.Y
                         && attack.UpperLeftCorner.Y < body.LowerRightCorner.Y
                         && attack.LowerRightCorner.X > body.UpperLeftCorner.X
                         && attack.UpperLeftCorner.X < body.LowerRightCorner.X;
    // Overlapping boxes are not enough, because the two may be far apart along the track. The gap
    // is cut to a whole number first, so 10.9 counts as 10.
    if (!overlap || std::abs(static_cast<int>(m_trackDistance - hero->m_trackDistance)) > BUMP_REACH)
        return false;
    // A rival already marked as collided does not report another bump.
    return !m_bCollided;
}

void CSpaceMindRook::ResetCollideState()
{
    CFlyWorm* hero = m_target;
    if (!hero)
        return;
    if (hero->GetCurrentState() == CWormStateFlyInvincible::GetSingletonPtr()) {
        // A shielded hero knocks the rival back to its normal speed. Otherwise the rival takes
        // over the hero's speed up to the cap: with a cap of 900, a hero at 700 gives 700 plus
        // acceleration, and one at 950 gives 900 and none.
        m_bShieldBump = true;
        m_speed = SPACE_MINDROOK_NORMAL_SPEED;
        m_acceleration = SPACE_MINDROOK_NORMAL_ACCELERATE;
    } else {
        m_bShieldBump = false;
        if (SPACE_WORM_MAX_SPEED > hero->m_speed) {
            m_speed = hero->m_speed;
            m_acceleration = SPACE_MINDROOK_NORMAL_ACCELERATE;
        } else {
            m_speed = SPACE_WORM_MAX_SPEED;
            m_acceleration = 0.0f;
        }
    }
    SetAnimation(ANIM_BUMP, 1, true);
    // Pushed apart; a rocket at a limit is pushed back inward.
    if (hero->m_trackAngle >= m_trackAngle)
        m_bPushHeroDown = hero->m_trackAngle >= HIGH_LIMIT;
    else
        m_bPushHeroDown = hero->m_trackAngle > LOW_LIMIT;
    // The rival drifts opposite to the push. A hero above it and short of the high limit is pushed
    // up while the rival goes down; at the limit both directions swap.
    m_bAngleDown = !m_bPushHeroDown;
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound("SFX/BUZZARD2", 0, true);
}

void CSpaceMindRook::CalculatePosAndScale()
{
    IActorLevel* level = IActorLevel::Current();
    // Capped so the per-view arrays are not overrun. Without a level nothing is projected.
    const int heroes = std::min(level ? level->GetMainPlayerCount() : 0, VIEW_COUNT);
    for (int i = 0; i < heroes; ++i) {
        const CFlyWorm* hero = GetHero(i);
        // Grows as the rival pulls ahead: a hero at -3000 and a rival at -4000 give 1000 plus the
        // eye distance.
        const float depth = (hero ? hero->m_trackDistance : 0.0f) + SpaceTrack::EYE_DISTANCE - m_trackDistance;
        if (depth > MAX_VIEW_DEPTH) {
            // Too far ahead for this view: only the scale changes, and the stored position stays
            // from the last projection.
            m_scale = HIDDEN_AHEAD_SCALE;
            m_viewScale[i] = HIDDEN_AHEAD_SCALE;
            continue;
        }
        m_playerIndex = i;
        CSpaceObject::CalculatePosAndScale();
        // The next view's projection overwrites the position and scale, so they are copied out at
        // once.
        m_viewPos[i][0] = m_pos.X;
        m_viewPos[i][1] = m_pos.Y;
        m_viewPos[i][2] = 0.0f;
        m_viewScale[i] = m_scale;
    }
}

void CSpaceMindRook::Draw()
{
    IActorLevel* level = IActorLevel::Current();
    if (!m_bActive || !level)
        return;
    const int view = level->GetCurrentViewIndex();
    if (view < 0 || view >= VIEW_COUNT)
        return;
    const CFlyWorm* hero = GetHero(view);
    if ((hero && hero->m_bWon) || m_viewScale[view] <= 0.0f)
        return;
    // Which way the rival faces depends on the hero of the view being drawn, so with two players
    // it is chosen again at each draw.
    if (level->GetMainPlayerCount() >= 2 && GetCurrentState() == CSpaceMindRookStateFlyNormal::GetSingletonPtr())
        FaceHero(hero);
    // The position still holds the last view projected, so this view's own is put in before
    // drawing.
    SetPosition(m_viewPos[view][0], m_viewPos[view][1], m_pos.Z);
    GetRenderFX()->SetScale(m_viewScale[view], m_viewScale[view]);
    CActor::Draw();
    GetRenderFX()->SetScale(1.0f, 1.0f);
}
