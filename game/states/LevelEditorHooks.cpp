/*
 * Gives each editor hook its one definition; null at start means that no editor is attached.
 */
#include "states/LevelEditorHooks.h"

namespace LevelEditorHooks {
void (*OnLevelEnter)(GSLevel* level) = nullptr;
void (*OnLevelExit)() = nullptr;
bool (*IsEditing)(const GSLevel* level) = nullptr;
const CActor* (*SelectedActor)() = nullptr;
bool (*PointerMovesActors)(const GSLevel* level) = nullptr;
} // namespace LevelEditorHooks
