#pragma once

// The race's background drifts right and down at 30 degrees, at a rate
// proportional to a hero rocket's speed; each hero's view keeps its own
// positions. Also the shared depth far behind every racing thing.

// This frame's step u of hero i's view (positive while it flies forward);
// 0 without that rocket.
double SceneryDriftStep(int hero, unsigned frameMs);
// Moves (x, y) by a step u.
void ApplySceneryDrift(float& x, float& y, double u);
// Drawing depth of the scenery.
float SceneryDepth();
// The number of hero views the scenery moves in (at most two).
int SceneryViewCount();
// The view the level draws now; -1 outside the views kept.
int SceneryCurrentView();
// Updates and draws happen only in a race level.
bool IsSceneryInRace();
