#include "ai/hero/states/CWormStateTransfer.h"

bool CWormStateTransfer::Init()
{
    m_stateId = 7;
    return true;
}
