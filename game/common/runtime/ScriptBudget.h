#pragma once

// Which budget of processor time the game's scripts share (lua/LuaTinker.h)
// as the game goes: the start-up's from the program's start to its first
// frame, a level's loading's from the level's entry to its first frame of
// play, and otherwise each frame's own. Main thread only.

namespace ScriptBudget {

void StartUp();
// A frame begins: its own budget, unless a level is loading.
void FrameBegins();
void LevelLoads();
// The level's loading is over, or the level was left while it loaded.
void LevelLoaded();

} // namespace ScriptBudget
