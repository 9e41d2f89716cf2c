#include "ai/hero/states/CWormStateDead.h"

bool CWormStateDead::Init()
{
    return true;
}
