#include "ai/hero/states/CWormStateBlownWhip.h"

bool CWormStateBlownWhip::Init()
{
    m_stateId = 4;
    return true;
}
