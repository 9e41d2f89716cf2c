/*
 * Registers a single check, which hands over to the waiting state unconditionally.
 */
#include "ai/junkyard/wheel/CWheelStateInit.h"

#include "ai/junkyard/wheel/CWheelStaticFunc.h"

bool CWheelStateInit::Init()
{
    m_checkFuncs.push_back(CWheelStaticFunc::InitToWait);
    return true;
}
