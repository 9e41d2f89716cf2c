#include "ai/hero/states/CWormStateBlownShoot.h"

bool CWormStateBlownShoot::Init()
{
    m_stateId = 17;
    return true;
}
