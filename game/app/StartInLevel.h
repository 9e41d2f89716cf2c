#pragma once

#include <string>

// Starts the run in the level of the level table with this name, in place of
// the first screen; called after start-up. False, with the reason, when it
// cannot.
bool StartInLevel(const std::string& name, std::string& error);

// The run's trace of a level started by name: one line on standard error per
// frame while the level loads and shows its tutorial, with the frame's step,
// frame limit and measured interval, and a last line when play begins.
class LevelLoadTrace
{
public:
    LevelLoadTrace() : m_frame(0), m_done(false) {}
    // After each drawn frame.
    void FrameDrawn();

private:
    int m_frame;
    bool m_done;
};
