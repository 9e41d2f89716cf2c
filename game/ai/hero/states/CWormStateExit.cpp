#include "ai/hero/states/CWormStateExit.h"

bool CWormStateExit::Init()
{
    return true;
}
