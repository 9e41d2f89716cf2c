#include "ai/framework/Physics.h"

Physics::Physics() {}

Physics::~Physics() {}
