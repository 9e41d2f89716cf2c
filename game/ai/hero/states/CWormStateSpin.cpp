#include "ai/hero/states/CWormStateSpin.h"

bool CWormStateSpin::Init()
{
    m_stateId = 14;
    return true;
}
