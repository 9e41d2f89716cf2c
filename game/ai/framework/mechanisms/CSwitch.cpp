/*
 * Keeps a one-way flag and shows the matching picture. A trigger only sets m_bSwitched; the next
 * Update changes the animation, and from then on auto-aim is refused. Within this class only Init
 * clears the flag again.
 */
#include "ai/framework/mechanisms/CSwitch.h"

#include "ai/framework/mechanisms/CSwitchInit.h"
#include "common/text/LangMgr.h"

namespace {
const int SWITCH_CLASS_ID = 66;
// Main player 0 only.
const int SWITCH_AUTO_AIM_MASK = 1;
} // namespace

CSwitch::CSwitch() : m_bSwitched(false)
{
    m_type = TQ_MESSAGE_TAG_NONE;
    m_classId = SWITCH_CLASS_ID;
    m_autoAimMask = SWITCH_AUTO_AIM_MASK;
    // Named with its class because a virtual call in a constructor would not reach a further
    // derived override anyway.
    CSwitch::Init();
}

bool CSwitch::Init()
{
    CActor::Init();
    m_bSwitched = false;
    m_visible = true;
    return true;
}

void CSwitch::Activate()
{
    CActor::Activate();
    ChangeState(CSwitchInit::GetSingletonPtr());
    ShowSwitchAnimation();
}

void CSwitch::ActivateByTrigger()
{
    m_bSwitched = true;
}

void CSwitch::Update()
{
    CActor::Update();
    ShowSwitchAnimation();
}

bool CSwitch::IsAutoAimingTarget(int player)
{
    if (m_bSwitched)
        return false;
    return CActor::IsAutoAimingTarget(player);
}

void CSwitch::ShowSwitchAnimation()
{
    SetAnimation(LangMgr::AdjustAnimByLanguage(m_bSwitched ? ANIM_ON : ANIM_OFF), -1, false);
}
