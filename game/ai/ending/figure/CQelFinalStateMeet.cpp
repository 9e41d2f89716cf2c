/*
 * Plays the courtship as a chain of animations, where the end of one starts the next, while a
 * separate check watches the princess's crown. The beats are counted in m_actionIndex, which
 * CQelFinal::HasActionEnded reads and resets. The last animation, 106, is left standing finished,
 * and that is what the princess polls before she begins her part.
 */
#include "ai/ending/figure/CQelFinalStateMeet.h"

#include "ai/ending/figure/CQelFinal.h"
#include "ai/ending/figure/CQelFinalStateReturn.h"
#include "ai/ending/princess/CBeauty.h"
#include "common/sound/CSoundManager.h"

namespace {

bool Ended(CQelFinal* qel, int anim)
{
    return qel->m_curAnim == anim && qel->HasEnded();
}

void Giggle()
{
    CSoundManager::GetSingleton()->PlaySound("SFX/GIGGLE", 0, true);
}

} // namespace

bool CQelFinalStateMeet::Init()
{
    m_checkFuncs.push_back(ChangeToNextState);
    return true;
}

bool CQelFinalStateMeet::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQelFinalStateMeet::Enter(CStateMachine* machine)
{
    CQelFinal* qel = CQelFinal::CastPointer(machine);
    qel->SetAnimation(CQelFinal::ANIM_GIGGLE, 1, true);
    qel->SetV(0.0f, 0.0f);
    qel->SetA(0.0f, 0.0f);
    // Must be below five here, or the end of 103 would be taken for the end of the fifth beat.
    qel->m_actionIndex = 0;
    Giggle();
}

void CQelFinalStateMeet::Update(CStateMachine* machine)
{
    CQelFinal* qel = CQelFinal::CastPointer(machine);
    // Has to come first: when the fifth beat ends the heart branch matches as well and would play
    // a sixth. The count is 1 after 104, then 2, 3 (with a giggle), 4 and 5.
    if (qel->HasActionEnded()) {
        qel->SetAnimation(CQelFinal::ANIM_SHINE, 1, true);
        qel->playSound("SFX/SHINE", true, false, false, 0);
    } else if (Ended(qel, CQelFinal::ANIM_GIGGLE)) {
        qel->SetAnimation(CQelFinal::ANIM_LASSIE, 1, true);
        qel->playSound("SFX/LASSIE", true, false, false, 0);
    } else if (Ended(qel, CQelFinal::ANIM_LASSIE)) {
        qel->SetAnimation(CQelFinal::ANIM_HEART, 1, true);
        qel->m_actionIndex = 1;
        qel->playSound("SFX/HEART2", true, false, false, 0);
    } else if (Ended(qel, CQelFinal::ANIM_HEART)) {
        qel->SetAnimation(CQelFinal::ANIM_HEART, 1, true);
        ++qel->m_actionIndex;
        qel->playSound("SFX/HEART2", true, false, false, 0);
        if (qel->m_actionIndex == CQelFinal::GIGGLE_BEAT)
            Giggle();
    }
    CActorState::Update(machine);
}

CState* CQelFinalStateMeet::ChangeToNextState(CStateMachine* machine)
{
    CQelFinal* qel = CQelFinal::CastPointer(machine);
    // The call also runs every bounce of her crown.
    CBeauty* beauty = static_cast<CBeauty*>(qel->m_boundActor);
    // The bound actor was set by IsBeautyNear on the way here. Until the crown has been dropped
    // and lands, the answer stays null.
    return beauty && beauty->CheckCrownOnLand() ? CQelFinalStateReturn::GetSingletonPtr() : nullptr;
}
