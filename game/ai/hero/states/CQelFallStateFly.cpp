#include "ai/hero/states/CQelFallStateFly.h"

bool CQelFallStateFly::Init()
{
    return true;
}
