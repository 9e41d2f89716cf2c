#pragma once

// Deletes the game's managers in their fixed order at exit.
void ReleaseAllSingleton();
