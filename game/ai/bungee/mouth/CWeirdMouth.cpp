/*
 * Moves the mouth between swimming and biting. Activate picks one of three round states, which
 * call EnterRound on entry and UpdateRound on each update, passing a speed and whether to bite.
 * From then on m_bBiting chooses between following, while m_nFollowTimer runs, and playing out a
 * bite, whose end starts the following again. m_pTarget is shared by all of this and may be null,
 * in which case the mouth stands still.
 */
#include "ai/bungee/mouth/CWeirdMouth.h"

#include "ai/bungee/mouth/CWeirdMouthStateRound1.h"
#include "ai/bungee/mouth/CWeirdMouthStateRound2.h"
#include "ai/bungee/mouth/CWeirdMouthStateRound3.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessageTag.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "utility/Math.h"

#include <cstdlib>

CWeirdMouth::CWeirdMouth()
    : m_bBiting(false), m_nFollowTimer(0), m_bBiteSoundPlayed(false), m_pTarget(nullptr), m_pTimer(nullptr)
{
    m_type = TQ_MESSAGE_TAG_HERCULES;
    m_classId = CLASS_ID;
    CWeirdMouth::Init();
}

CWeirdMouth::~CWeirdMouth()
{
    CWeirdMouth::Release();
}

CWeirdMouth* CWeirdMouth::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CWeirdMouth>(machine, TQ_MESSAGE_TAG_HERCULES, __FILE__, __LINE__,
                                           __PRETTY_FUNCTION__);
}

bool CWeirdMouth::Init()
{
    m_pTimer = Root::GetSingleton()->m_timer;
    m_playing = true;
    return true;
}

void CWeirdMouth::Activate()
{
    CActor::Activate();
    const IActorLevel* level = IActorLevel::Current();
    // The round counter starts at 0, so 1 means the second round. No level, or a count past 2,
    // ends up in the first round's state.
    switch (level ? level->GetRound() : 0) {
    case 1:
        ChangeState(CWeirdMouthStateRound2::GetSingletonPtr());
        break;
    case 2:
        ChangeState(CWeirdMouthStateRound3::GetSingletonPtr());
        break;
    default:
        ChangeState(CWeirdMouthStateRound1::GetSingletonPtr());
        break;
    }
}

void CWeirdMouth::CheckHero()
{
    // If no main player is active the old target stays, as nothing here clears it.
    if (m_pTarget && m_pTarget->m_bActive)
        return;
    const IActorLevel* level = IActorLevel::Current();
    const int count = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < count; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && hero->m_bActive) {
            m_pTarget = hero;
            return;
        }
    }
}

bool CWeirdMouth::IsTwoActorsTouched(CActor* a, CActor* b)
{
    if (!a || !b)
        return false;
    // Boxes that merely share an edge do not touch: a right side at 100 against a left side at 100
    // fails the test.
    const vuz::core::rect<int> p = a->GetActorColBoxInWorld();
    const vuz::core::rect<int> q = b->GetActorColBoxInWorld();
    return p.LowerRightCorner.Y > q.UpperLeftCorner.Y && p.UpperLeftCorner.Y < q.LowerRightCorner.Y &&
           p.LowerRightCorner.X > q.UpperLeftCorner.X && p.UpperLeftCorner.X < q.LowerRightCorner.X;
}

void CWeirdMouth::EnterRound(float speed, bool bites)
{
    const IActorLevel* level = IActorLevel::Current();
    const int heroes = level ? level->GetMainPlayerCount() : 0;
    // With exactly two heroes one is drawn at random; otherwise the first is taken. This has to
    // come before FaceTarget and SwimTowardsTarget, which read the target.
    if (heroes > 0)
        m_pTarget = level->GetMainPlayer(heroes == 2 ? Math::Rand() % 2 : 0);
    if (bites) {
        CheckHero();
        m_bBiteSoundPlayed = false;
        m_nFollowTimer = 0;
    }
    m_bBiting = false;
    FaceTarget();
    SwimTowardsTarget(speed);
    SetAnimation(ANIM_SWIM, -1, true);
}

void CWeirdMouth::UpdateRound(float speed, bool bites)
{
    if (!bites || !m_bBiting) {
        Follow(speed);
        if (!bites)
            return;
        // At 33 ms a frame the count is 693 after 21 frames and 726 after 22, so the first bite
        // starts on the 22nd. StartBite follows Follow so that its zero velocity wins.
        m_nFollowTimer += static_cast<int>(FrameInterval());
        if (m_nFollowTimer > BITE_DELAY)
            StartBite();
        return;
    }
    Bite(speed);
}

unsigned CWeirdMouth::FrameInterval() const
{
    return m_pTimer ? m_pTimer->GetIntervalTime() : 0u;
}

void CWeirdMouth::FaceTarget()
{
    if (m_pTarget)
        SetFace2(m_pos.X >= m_pTarget->m_pos.X);
}

void CWeirdMouth::SwimTowardsTarget(float speed)
{
    if (!m_pTarget) {
        SetV(0.0f, 0.0f);
        return;
    }
    SetV(m_pTarget->m_pos.X > m_pos.X ? speed : -speed, 0.0f);
}

void CWeirdMouth::Follow(float speed)
{
    // Never vertically; close enough sideways, it waits.
    if (!m_pTarget || std::abs(static_cast<int>(m_pos.X - m_pTarget->m_pos.X)) <= STAND_DISTANCE)
        SetV(0.0f, 0.0f);
    else
        SwimTowardsTarget(speed);
}

void CWeirdMouth::StartBite()
{
    m_bBiting = true;
    SetV(0.0f, 0.0f);
    SetAnimation(ANIM_BITE, 1, true);
    FaceTarget();
}

void CWeirdMouth::Bite(float speed)
{
    // The bite is over. From BITE_PAUSE the count needs 60000 ms of following to reach 0 and more
    // than 700 on top before the next bite.
    if (HasEnded()) {
        FaceTarget();
        SetAnimation(ANIM_SWIM, -1, true);
        m_bBiting = false;
        SwimTowardsTarget(speed);
        m_nFollowTimer = BITE_PAUSE;
        return;
    }
    if (m_curAFrame < BITE_FIRST_AFRAME || m_curAFrame > BITE_LAST_AFRAME)
        return;
    // A step can last several updates, so the flag keeps the sound to one playing; the later steps
    // clear it for the next bite.
    if (m_curAFrame == BITE_FIRST_AFRAME) {
        if (!m_bBiteSoundPlayed) {
            playSound(BITE_SOUND, true, false, false, 0);
            m_bBiteSoundPlayed = true;
        }
    } else {
        m_bBiteSoundPlayed = false;
    }
    // Every such frame anew, as long as they touch; only a bungee hero can be
    // bitten in two.
    if (!IsTwoActorsTouched(m_pTarget, this))
        return;
    if (CBungeeWorm* hero = dynamic_cast<CBungeeWorm*>(m_pTarget))
        hero->SetHalfCut();
}
