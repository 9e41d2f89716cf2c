#pragma once

// Adds each world's play-trace lines to the run trace's list, in the order
// the lines of one frame are printed. The level state already builds every
// world's actors, so the list of worlds lives here and not in the app.
void AddWorldTraces();
