/*
 * Shows a button as open or closed, as its record says, and flips it once when triggered, keeping
 * m_bOpen and the animation in step.
 */
#include "ai/elect/fan/CElectSwitch.h"

#include "ai/elect/fan/CElectSwitchInit.h"
#include "ai/framework/AnimationLoops.h"

namespace {
// Main player 0 only.
const int SWITCH_AUTO_AIM_MASK = 1;
} // namespace

CElectSwitch::CElectSwitch() : m_bOpen(false), m_bToggled(false)
{
    m_type = TQ_MESSAGE_TAG_NONE;
    m_classId = CLASS_ID;
    CElectSwitch::Init();
}

bool CElectSwitch::Init()
{
    m_playing = true;
    m_autoAimMask = SWITCH_AUTO_AIM_MASK;
    ShowState();
    return true;
}

bool CElectSwitch::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    // A clear bit means facing right, the reverse of the fan's flag.
    m_spawnFaceRight = (m_params[RECORD_FLAGS] & 1) == 0;
    m_bOpen = m_params[RECORD_OPEN] == 1;
    Init();
    return loaded;
}

bool CElectSwitch::LoadRes()
{
    return CActor::LoadRes() && GetNumAnimations() >= ANIM_COUNT;
}

void CElectSwitch::Activate()
{
    CActor::Activate();
    ShowState();
    ChangeState(CElectSwitchInit::GetSingletonPtr());
}

void CElectSwitch::ActivateByTrigger()
{
    if (m_bToggled)
        return;
    m_bOpen = !m_bOpen;
    m_bToggled = true;
    // m_curAnim is still the old look, so closed goes from 0 to 1 and open from 2 to 3.
    SetAnimation(m_curAnim + 1, ONCE, true);
}

void CElectSwitch::ShowState()
{
    SetAnimation(m_bOpen ? ANIM_OPEN : ANIM_CLOSED, LOOP_FOREVER, true);
}
