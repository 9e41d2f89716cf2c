/*
 * Takes the snowman out of sight and brings it back elsewhere. While the hiding animation plays,
 * nothing is counted; once it has ended, Update moves the snowman, makes it invisible and times
 * the wait. Exit restores visibility and aiming for the standing state that follows.
 */
#include "ai/fire/snowman/CSnowManHide.h"

#include "ai/fire/snowman/CSnowMan.h"
#include "ai/fire/snowman/CSnowManStand.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

bool CSnowManHide::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToStand);
    return true;
}

void CSnowManHide::Enter(CStateMachine* machine)
{
    CSnowMan* snowman = CSnowMan::CastPointer(machine);
    snowman->m_time = 0;
    snowman->SetAnimation(CSnowMan::ANIM_HIDE, 1, true);
    snowman->m_autoAimMask = 0;
    snowman->m_hideTime = snowman->DrawHideTime();
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound("SFX/BUBBLES2", 0, true);
}

void CSnowManHide::Exit(CStateMachine* machine)
{
    CSnowMan* snowman = CSnowMan::CastPointer(machine);
    snowman->m_visible = true;
    // Left set, this would send the standing state straight back into hiding.
    snowman->m_bHit = false;
    snowman->m_autoAimMask = -1;
}

void CSnowManHide::Update(CStateMachine* machine)
{
    CSnowMan* snowman = CSnowMan::CastPointer(machine);
    if (snowman->HasEnded()) {
        // Where it comes up again does not depend on the camera.
        if (snowman->m_visible) {
            // m_visible is still true only on the first frame after the animation, so one place is
            // drawn per hiding. The casts drop fractions: a bound of 120.9 counts as 120.
            const int x = Math::Rand(static_cast<int>(CSnowMan::SNOWMAN_RANDOM_POS_MIN),
                                     static_cast<int>(CSnowMan::SNOWMAN_RANDOM_POS_MAX), 0);
            snowman->SetPosition(static_cast<float>(x), CSnowMan::SNOWMAN_RANDOM_POS_Y, 0.0f);
        }
        snowman->m_visible = false;
        snowman->m_time += CSnowMan::FrameInterval();
    }
    CActorState::Update(machine);
}

CState* CSnowManHide::ChangeFunctionToStand(CStateMachine* machine)
{
    CSnowMan* snowman = static_cast<CSnowMan*>(machine);
    // m_time stays 0 until the animation has ended, and 0 is never greater than an unsigned hide
    // time, so the wait cannot end early.
    return snowman->m_time > snowman->m_hideTime ? CSnowManStand::GetSingletonPtr() : nullptr;
}
