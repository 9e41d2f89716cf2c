/*
 * Times the wait before a shot: Enter draws one of three modes and a count, Update works the mode
 * down until m_bReadyToShoot is set, and ChangeFunctionToShoot turns that flag into the move to
 * shooting. The other two modes lead into holding, the one mode that sets the flag. m_aimCount
 * means seconds while holding or crouching, but a number of poses in MODE_POSES.
 */
#include "ai/fire/cat/CSkarnixAiming.h"

#include "ai/fire/cat/CSkarnix.h"
#include "ai/fire/cat/CSkarnixEscape.h"
#include "ai/fire/cat/CSkarnixShooting.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

namespace {

// Aiming modes: 0 holds a pose for the aiming time, 1 crouches for the
// aiming time before holding, 2 plays a number of high and low poses.
const int MODE_HOLD = 0;
const int MODE_CROUCH = 1;
const int MODE_POSES = 2;

void PlayPose(CSkarnix* cat)
{
    cat->SetAnimation((Math::Rand() & 1) ? CSkarnix::ANIM_AIM_LOW : CSkarnix::ANIM_AIM_HIGH, 1, true);
}

bool AimTimeUp(const CSkarnix* cat)
{
    // m_aimTime is in ms, so a count of 7 is up once it passes 7000.
    return cat->m_aimTime > static_cast<std::uint32_t>(cat->m_aimCount) * 1000u;
}

} // namespace

bool CSkarnixAiming::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToShoot);
    return true;
}

bool CSkarnixAiming::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSkarnixAiming::Enter(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    cat->m_bReadyToShoot = false;
    cat->m_aimTime = 0;
    cat->m_aimMode = Math::Rand() % 3;
    cat->m_aimCount = Math::Rand(CSkarnix::AIM_SECONDS_MIN, CSkarnix::AIM_SECONDS_MAX, 0);
    cat->SetFace2(true);
    switch (cat->m_aimMode) {
    case MODE_CROUCH:
        // Crouching only right after waking.
        cat->SetAnimation(cat->GetPreviousState() ? CSkarnix::ANIM_AIM : CSkarnix::ANIM_SNEAK, 1, true);
        break;
    case MODE_POSES:
        PlayPose(cat);
        break;
    default:
        cat->SetAnimation(CSkarnix::ANIM_AIM, 1, true);
        break;
    }
}

void CSkarnixAiming::Update(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    cat->m_aimTime += FrameIntervalTime();
    switch (cat->m_aimMode) {
    case MODE_CROUCH:
        if (AimTimeUp(cat)) {
            cat->m_aimMode = MODE_HOLD;
            cat->SetAnimation(CSkarnix::ANIM_AIM, 1, true);
            cat->m_aimCount = 1;
            cat->m_aimTime = 0;
        }
        break;
    case MODE_POSES:
        if (!cat->HasEnded())
            break;
        // Enter has started the first pose, so a count of 5 gives five: four more from here, then
        // the end of the fifth brings it to 0.
        if (--cat->m_aimCount > 0) {
            PlayPose(cat);
            break;
        }
        cat->SetFace2(true);
        cat->m_aimMode = Math::Rand() % 2;
        cat->SetAnimation(cat->m_aimMode == MODE_CROUCH ? CSkarnix::ANIM_SNEAK : CSkarnix::ANIM_AIM, 1, true);
        cat->m_aimCount = 1;
        // The clock ran on during the poses; without a restart the one second could be over at
        // once.
        cat->m_aimTime = 0;
        break;
    default:
        // The pose must be played out too, so the shot can come later than the count says.
        if (AimTimeUp(cat) && cat->HasEnded())
            cat->m_bReadyToShoot = true;
        break;
    }
    CActorState::Update(machine);
}

CState* CSkarnixAiming::ChangeFunctionToShoot(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    // Tested before the ready flag, so the pillar's death can end the aiming at any point.
    if (cat->IsPillarDead())
        return CSkarnixEscape::GetSingletonPtr();
    if (!cat->m_bReadyToShoot)
        return nullptr;
    cat->m_bReadyToShoot = false;
    return CSkarnixShooting::GetSingletonPtr();
}
