#pragma once

class GSLevel;

// The debug editor lives above the states: the application sets these, and
// every level entry and exit calls them when set.
namespace LevelEditorHooks {
extern void (*OnLevelEnter)(GSLevel* level);
extern void (*OnLevelExit)();
} // namespace LevelEditorHooks
