/*
 * Registers the play-trace lines of nine worlds, one call per world; moving a call changes where
 * that world's lines stand in the output of a frame.
 */
#include "states/WorldTraces.h"

#include "ai/bungee/BungeeTrace.h"
#include "ai/elect/ElectTrace.h"
#include "ai/ending/EndingTrace.h"
#include "ai/intestine/IntestineTrace.h"
#include "ai/junkyard/JunkyardTrace.h"
#include "ai/lab/LabTrace.h"
#include "ai/planet/PlanetTrace.h"
#include "ai/space/SpaceTrace.h"
#include "ai/thorn/ThornTrace.h"

void AddWorldTraces()
{
    AddJunkyardTrace();
    AddLabTrace();
    AddBungeeTrace();
    AddIntestineTrace();
    AddPlanetTrace();
    AddThornTrace();
    AddElectTrace();
    AddEndingTrace();
    AddSpaceTrace();
}
