#include "ai/hero/states/CWormStateWhip.h"

bool CWormStateWhip::Init()
{
    m_stateId = 8;
    return true;
}
