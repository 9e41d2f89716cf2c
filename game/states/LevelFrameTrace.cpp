/*
 * Keeps one observer for the whole program and passes each step's name to it.
 */
#include "states/LevelFrameTrace.h"

#include <utility>

namespace {
LevelFrameTrace::Observer& CurrentObserver()
{
    // Built on first use, so static initializers elsewhere may already set it.
    static LevelFrameTrace::Observer observer;
    return observer;
}
} // namespace

void LevelFrameTrace::SetObserver(Observer observer) { CurrentObserver() = std::move(observer); }

bool LevelFrameTrace::IsOn() { return static_cast<bool>(CurrentObserver()); }

void LevelFrameTrace::Step(const char* step)
{
    if (const Observer& observer = CurrentObserver())
        observer(step);
}
