#include "states/LevelEditorHooks.h"

namespace LevelEditorHooks {
void (*OnLevelEnter)(GSLevel* level) = nullptr;
void (*OnLevelExit)() = nullptr;
} // namespace LevelEditorHooks
