#include "ai/hero/states/CWormStateClimb.h"

bool CWormStateClimb::Init()
{
    return true;
}
