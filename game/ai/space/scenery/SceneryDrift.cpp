/*
 * Turns a hero's speed into the background's movement and answers which views the scenery has.
 * Callers take a view's step from SceneryDriftStep and pass it to ApplySceneryDrift. Without a
 * current level there are no views and no race.
 */
#include "ai/space/scenery/SceneryDrift.h"

#include "ai/framework/IActorLevel.h"
#include "ai/space/objects/CSpaceObject.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/track/SpaceTuning.h"

#include <algorithm>

namespace {
// Two screen heights of 1720 per 700000 track units.
const double DRIFT_PER_UNIT = 2.0 * 1720.0 / 700000.0;
// cos and sin of 30 degrees.
const double DRIFT_X = 0.8660254;
const double DRIFT_Y = 0.5;
const float DEPTH_FACTOR = -100.0f;
const int VIEW_COUNT = 2;
} // namespace

double SceneryDriftStep(int hero, unsigned frameMs)
{
    const CFlyWorm* rocket = CSpaceObject::GetHero(hero);
    if (!rocket)
        return 0.0;
    // Forward speed is negative, hence the minus: -7000 units/s over 100 ms is 700 units, a step
    // of 3.44, which moves x by 2.98 and y by 1.72.
    return -(static_cast<double>(rocket->m_speed) * frameMs / 1000.0) * DRIFT_PER_UNIT;
}

void ApplySceneryDrift(float& x, float& y, double u)
{
    x = static_cast<float>(x + u * DRIFT_X);
    y = static_cast<float>(y + u * DRIFT_Y);
}

float SceneryDepth() { return DEPTH_FACTOR * SPACE_CAMERA_MAX_DISTANCE; }

int SceneryViewCount()
{
    IActorLevel* level = IActorLevel::Current();
    return level ? std::min(std::max(level->GetMainPlayerCount(), 0), VIEW_COUNT) : 0;
}

int SceneryCurrentView()
{
    IActorLevel* level = IActorLevel::Current();
    const int view = level ? level->GetCurrentViewIndex() : -1;
    return view >= 0 && view < VIEW_COUNT ? view : -1;
}

bool IsSceneryInRace()
{
    IActorLevel* level = IActorLevel::Current();
    return level && level->GetLevelType() == LEVEL_TYPE_SPACE_RACE;
}
