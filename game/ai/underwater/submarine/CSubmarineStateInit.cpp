/*
 * Registers the one transition out of Init, which leads to Wait.
 */
#include "ai/underwater/submarine/CSubmarineStateInit.h"

#include "ai/underwater/submarine/CSubmarineStaticFunc.h"

bool CSubmarineStateInit::Init()
{
    m_checkFuncs.push_back(CSubmarineStaticFunc::InitToWait);
    return true;
}
