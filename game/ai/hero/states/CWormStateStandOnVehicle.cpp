#include "ai/hero/states/CWormStateStandOnVehicle.h"

bool CWormStateStandOnVehicle::Init()
{
    m_stateId = 10;
    return true;
}
