/*
 * Carries the rat out of its cage in four phases: appearing, running, falling and running on.
 * CRatComeOut resets the shared phase and clock and then calls ComeOut on each update. The fall
 * ends through m_bOnGround, which CheckCollision sets, while the other phases end by time.
 */
#include "ai/underwater/rat/CRatFromCage.h"

#include "ai/framework/FloorContact.h"
#include "ai/underwater/rat/CRatComeOut.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

#include <assert.h>

CRatFromCage::CRatFromCage()
    : m_bCheckGround(false), m_bComeOutDone(false), m_elapsed(0), m_bOnGround(false), m_pTimer(nullptr),
      m_comeOutPhase(PHASE_APPEAR)
{
    // The muscle cat's and the water monster's tag.
    m_type = TQ_MESSAGE_TAG_HERCULES;
    CRatFromCage::Init();
}

CRatFromCage::~CRatFromCage()
{
    CRatFromCage::Release();
}

CRatFromCage* CRatFromCage::CastPointer(CStateMachine* machine)
{
    // Others bear the same tag: the class itself must match too.
    CActor* actor =
        CActor::CastPointer<CActor>(machine, TQ_MESSAGE_TAG_HERCULES, __FILE__, __LINE__, __PRETTY_FUNCTION__);
    CRatFromCage* rat = dynamic_cast<CRatFromCage*>(actor);
    // Called directly and not through assert, so the check stays in builds with NDEBUG. It does
    // not return, so callers get no null.
    if (!rat)
        __assert_fail("false", __FILE__, __LINE__, __PRETTY_FUNCTION__);
    return rat;
}

bool CRatFromCage::Init()
{
    // Borrowed from Root; Release leaves it alone.
    m_pTimer = Root::GetSingleton()->m_timer;
    m_bCheckGround = true;
    m_playing = true;
    return true;
}

bool CRatFromCage::Release()
{
    return true;
}

void CRatFromCage::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    // Y grows downwards, so a normal with negative Y counts as floor. A ground contact with
    // another normal sets the flag back to false.
    if (IsGroundContact(*this, other, point) && m_bCheckGround)
        m_bOnGround = point->normal.y < 0.0f;
}

void CRatFromCage::Activate()
{
    CActor::Activate();
    ChangeState(CRatComeOut::GetSingletonPtr());
}

void CRatFromCage::ResetActorState()
{
    // A reset plays the whole exit again, since entering the state restarts its phase and clock.
    ChangeState(CRatComeOut::GetSingletonPtr());
}

void CRatFromCage::ComeOut()
{
    // Without a timer the clock stands still and the timed phases do not end.
    m_elapsed += m_pTimer ? m_pTimer->GetIntervalTime() : 0;
    switch (m_comeOutPhase) {
    case PHASE_APPEAR:
        if (m_elapsed > APPEAR_TIME) {
            m_comeOutPhase = PHASE_RUN_OUT;
            SetV(RUN_SPEED_X, 0.0f);
            SetAnimation(ANIM_RUN, -1, true);
            m_elapsed = 0;
        }
        break;
    case PHASE_RUN_OUT:
        // The clock is not reset here, as the fall ends on contact and not by time; landing resets
        // it for the last run.
        if (m_elapsed > RUN_TIME) {
            m_comeOutPhase = PHASE_FALL;
            SetV(RUN_SPEED_X, 0.0f);
            SetA(0.0f, GRAVITY);
        }
        break;
    case PHASE_FALL:
        if (m_bOnGround) {
            // The landing is used up and the ground check turned off, so later contacts no longer
            // change the flag. Gravity goes too, leaving a level run.
            m_bOnGround = false;
            m_bCheckGround = false;
            m_comeOutPhase = PHASE_RUN_ON;
            SetV(RUN_SPEED_X, 0.0f);
            SetA(0.0f, 0.0f);
            m_elapsed = 0;
        }
        break;
    case PHASE_RUN_ON:
        // The speed is kept; the flag makes CRatComeOut hand over to the waiting state.
        if (m_elapsed > RUN_TIME)
            m_bComeOutDone = true;
        break;
    default:
        break;
    }
}
