/*
 * Gives the two debug drawing switches their storage, both starting off.
 */
#include "common/base/DebugSwitches.h"

bool g_bWireMode = false;
bool g_bDrawActorColBox = false;
