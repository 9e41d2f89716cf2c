#include "ai/hero/CWorm.h"

bool CWorm::CheckWallCollide(b2Shape*, const b2ContactPoint*, vuz::core::position2df&)
{
    return false;
}

bool CWorm::TestPhysicsSafeForStand(b2Shape*, float, float, float)
{
    return false;
}
