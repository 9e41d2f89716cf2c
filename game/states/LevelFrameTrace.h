#pragma once

#include <functional>

// Names each step of the level's play frame and of its drawing as it runs,
// for runs that show the frame's order. Without an observer (the game's
// normal case) a step costs one test.
class LevelFrameTrace
{
public:
    using Observer = std::function<void(const char* step)>;

    // An empty observer turns the trace off.
    static void SetObserver(Observer observer);
    static bool IsOn();
    static void Step(const char* step);
};
