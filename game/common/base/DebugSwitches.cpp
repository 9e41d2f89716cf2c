#include "common/base/DebugSwitches.h"

bool g_bWireMode = false;
