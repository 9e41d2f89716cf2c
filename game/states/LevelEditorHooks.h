#pragma once

class CActor;
class GSLevel;

// The debug editor lives above the states: the application sets these, and
// every level entry and exit calls them when set.
namespace LevelEditorHooks {
extern void (*OnLevelEnter)(GSLevel* level);
extern void (*OnLevelExit)();
// Whether the editor is shown on this level, and the actor it has selected
// (null for none); unset, nothing is edited.
extern bool (*IsEditing)(const GSLevel* level);
extern const CActor* (*SelectedActor)();
// Whether a press in the suspended level grabs the actor or spawn point under
// the pointer: only while the editor's actor tool is chosen, since the other
// tools' presses place or pick their own objects. Unset, nothing is grabbed.
extern bool (*PointerMovesActors)(const GSLevel* level);
} // namespace LevelEditorHooks
