/*
 * Covers the time from surfacing to the next volley in two steps told apart by m_curAnim: the
 * pop-up animation, then standing. Update takes hits in both steps but runs the clock only in the
 * second. The change function registered in Init turns death, a hit or the elapsed time into the
 * next state.
 */
#include "ai/fire/snowman/CSnowManStand.h"

#include "ai/fire/snowman/CSnowMan.h"
#include "ai/fire/snowman/CSnowManDie.h"
#include "ai/fire/snowman/CSnowManFire.h"
#include "ai/fire/snowman/CSnowManHide.h"
#include "ai/framework/IActorLevel.h"

bool CSnowManStand::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToHide);
    return true;
}

void CSnowManStand::Enter(CStateMachine* machine)
{
    CSnowMan* snowman = CSnowMan::CastPointer(machine);
    snowman->SetAnimation(CSnowMan::ANIM_POP_UP, 1, true);
    const IActorLevel* level = IActorLevel::Current();
    // A level without main players leaves the facing as it was.
    if (CActor* hero = level && level->GetMainPlayerCount() > 0 ? level->GetMainPlayer(0) : nullptr)
        snowman->SetFace2(snowman->m_pos.X > hero->m_pos.X);
    snowman->playSound("SFX/BUBBLES1", true, false, false, 0);
    snowman->m_time = 0;
}

void CSnowManStand::Exit(CStateMachine*) {}

void CSnowManStand::Update(CStateMachine* machine)
{
    CSnowMan* snowman = CSnowMan::CastPointer(machine);
    snowman->TakeHit();
    if (snowman->m_curAnim == CSnowMan::ANIM_STAND)
        snowman->m_time += CSnowMan::FrameInterval();
    // The end of the pop-up starts the standing animation and sets the clock to 0, so surfacing
    // takes nothing off the standing time.
    if (snowman->HasEnded()) {
        snowman->SetAnimation(CSnowMan::ANIM_STAND, -1, true);
        snowman->m_time = 0;
    }
    snowman->TryToAttack();
    CActorState::Update(machine);
}

CState* CSnowManStand::ChangeFunctionToHide(CStateMachine* machine)
{
    CSnowMan* snowman = static_cast<CSnowMan*>(machine);
    // The order of the tests ranks the outcomes: death before hiding, hiding before throwing.
    if (snowman->IsDead())
        return CSnowManDie::GetSingletonPtr();
    if (snowman->m_bHit)
        return CSnowManHide::GetSingletonPtr();
    // The animation test matters for a stand time of 0, which m_time would already meet during the
    // pop-up.
    if (snowman->m_time >= snowman->GetStandTime() && snowman->m_curAnim == CSnowMan::ANIM_STAND)
        return CSnowManFire::GetSingletonPtr();
    return nullptr;
}
