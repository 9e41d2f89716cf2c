/*
 * Builds the cow and turns a refrigerator's blow into m_bLaunched, the flag its waiting state
 * polls to start the launch.
 */
#include "ai/junkyard/fridge/CSupercow.h"

#include "ai/junkyard/fridge/CSupercowStateInit.h"
#include "common/sound/CSoundManager.h"

CSupercow::CSupercow() : m_bLaunched(false)
{
    m_type = TQ_MESSAGE_TAG_SUPERCOW;
    m_classId = CLASS_ID;
    CSupercow::Init();
}

CSupercow::~CSupercow()
{
    CSupercow::Release();
}

CSupercow* CSupercow::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CSupercow>(machine, TQ_MESSAGE_TAG_SUPERCOW, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

void CSupercow::PlayCowSound(const char* name)
{
    CSoundManager::GetSingleton()->PlaySound(name, 0, true);
}

bool CSupercow::Init()
{
    m_type = TQ_MESSAGE_TAG_SUPERCOW;
    // Init also undoes an earlier launch, together with the change of state below.
    m_bLaunched = false;
    // Never a target of the heroes' aim.
    m_autoAimMask = 0;
    ChangeState(CSupercowStateInit::GetSingletonPtr());
    return true;
}

void CSupercow::AddAttacker(CActor* attacker, int, int)
{
    // Damage and kind are ignored, and a blow from another type of actor leaves the flag alone.
    if (attacker && attacker->GetType() == TQ_MESSAGE_TAG_REFRIGERATOR)
        m_bLaunched = true;
}

void CSupercow::Activate()
{
    CActor::Activate();
    SetFace2(true);
}
