#include "ai/hero/states/CWormStateHang.h"

bool CWormStateHang::Init()
{
    m_stateId = 12;
    return true;
}
