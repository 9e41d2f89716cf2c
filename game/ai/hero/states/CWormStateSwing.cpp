#include "ai/hero/states/CWormStateSwing.h"

bool CWormStateSwing::Init()
{
    m_stateId = 5;
    return true;
}
