/*
 * Shows the falling blob and, at each check, lets it attack before testing whether
 * CheckCollision() has set m_bLanded. Landing leads to Dead.
 */
#include "ai/thorn/exudant/CExudantStateFall.h"

#include "ai/thorn/exudant/CExudant.h"
#include "ai/thorn/exudant/CExudantStateDead.h"
#include "ai/thorn/wound/CVulnus.h"
#include "common/sound/CSoundManager.h"

bool CExudantStateFall::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CExudantStateFall::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CExudantStateFall::Enter(CStateMachine* machine)
{
    CExudant* blob = CExudant::CastPointer(machine);
    // The kind doubles as the animation number: KIND_VENOM and ANIM_VENOM are both 0, KIND_EGG and
    // ANIM_EGG both 1.
    blob->SetAnimation(blob->m_kind, -1, true);
    blob->m_visible = true;
    blob->m_playing = true;
}

CState* CExudantStateFall::ChangeFun_NextState(CStateMachine* machine)
{
    CExudant* blob = CExudant::CastPointer(machine);
    // Also on the frame it lands.
    blob->Attack();
    if (!blob->m_bLanded)
        return nullptr;
    // A blob without a wound skips this, and the sound is tied to the hatching, not to the
    // landing.
    if (blob->m_vulnus && blob->m_vulnus->CanHatch()) {
        blob->m_vulnus->Hatch();
        if (CSoundManager* sounds = CSoundManager::GetSingleton())
            sounds->PlaySound("SFX/RUBRSNP2", 0, false);
    }
    return CExudantStateDead::GetSingletonPtr();
}
