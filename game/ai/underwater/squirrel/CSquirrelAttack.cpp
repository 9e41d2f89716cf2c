/*
 * Runs one hold from the first slam to the throw. Enter raises the attacking flag and lands the
 * first slam; Update lands the next one each time the animation ends, turning the squirrel in
 * between and counting m_attackCount down to 0. ChangeState2Wait waits for that 0, or leaves early
 * when the hero is dead or gone.
 */
#include "ai/underwater/squirrel/CSquirrelAttack.h"

#include "ai/underwater/squirrel/CSquirrel.h"
#include "ai/underwater/squirrel/CSquirrelWait.h"
#include "common/sound/CSoundManager.h"

namespace {

void PlaySquirrelSound(const char* name)
{
    CSoundManager::GetSingleton()->PlaySound(name, 0, true);
}

// A slam on the right and the last slam thud; one on the left crashes.
void Slam(CSquirrel* squirrel, int pose, int anim)
{
    squirrel->SendHeroHurt(pose);
    PlaySquirrelSound(squirrel->IsFace2Right() ? "SFX/BONK8" : "SFX/CRASH1");
    squirrel->SetAnimation(anim, 1, true);
}

} // namespace

bool CSquirrelAttack::Init()
{
    m_checkFuncs.push_back(ChangeState2Wait);
    return true;
}

void CSquirrelAttack::Enter(CStateMachine* machine)
{
    CSquirrel* squirrel = CSquirrel::CastPointer(machine);
    squirrel->m_bAttacking = true;
    // The facing is set before Slam, which picks its sound by it.
    squirrel->SetFace2(true);
    squirrel->m_attackCount = CSquirrel::SLAM_COUNT;
    Slam(squirrel, CSquirrel::POSE_SLAM, CSquirrel::ANIM_SLAM);
}

void CSquirrelAttack::Update(CStateMachine* machine)
{
    CSquirrel* squirrel = CSquirrel::CastPointer(machine);
    if (squirrel->HasEnded()) {
        // The count starts at 4 with one slam already landed. Ended animations then give 4 to 3
        // (left), 3 to 2 (right) and 2 to 1 (left); at 1 the last slam plays to the right, and its
        // end sets 0. That makes four of POSE_SLAM and one of POSE_LAST_SLAM.
        if (squirrel->m_attackCount > 1) {
            squirrel->SetFace2(!squirrel->IsFace2Right());
            Slam(squirrel, CSquirrel::POSE_SLAM, CSquirrel::ANIM_SLAM);
            --squirrel->m_attackCount;
        } else if (squirrel->m_attackCount == 1 && squirrel->m_curAnim == CSquirrel::ANIM_SLAM) {
            squirrel->SetFace2(true);
            Slam(squirrel, CSquirrel::POSE_LAST_SLAM, CSquirrel::ANIM_LAST_SLAM);
        } else if (squirrel->m_attackCount == 1 && squirrel->m_curAnim == CSquirrel::ANIM_LAST_SLAM) {
            squirrel->m_attackCount = 0;
        }
    }
    CActorState::Update(machine);
}

CState* CSquirrelAttack::ChangeState2Wait(CStateMachine* machine)
{
    CSquirrel* squirrel = CSquirrel::CastPointer(machine);
    CActor* hero = squirrel->m_boundActor;
    // A dead hero is not thrown; nor is a hero who is gone.
    if (!hero || hero->IsDead()) {
        squirrel->ForgetHero();
        return CSquirrelWait::GetSingletonPtr();
    }
    // The hero was checked first, so his death ends the hold at any count.
    if (squirrel->m_attackCount != 0)
        return nullptr;
    squirrel->ReleaseHero();
    PlaySquirrelSound("SFX/CACKLE2");
    return CSquirrelWait::GetSingletonPtr();
}
