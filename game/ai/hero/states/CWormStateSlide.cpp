#include "ai/hero/states/CWormStateSlide.h"

bool CWormStateSlide::Init()
{
    m_stateId = 11;
    return true;
}
