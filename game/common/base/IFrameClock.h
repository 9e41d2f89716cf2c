#pragma once

// The game's frame clock as the layers below the runtime see it, so that they
// can be timed by the application timer without depending on it.
class IFrameClock
{
public:
    virtual ~IFrameClock() {}

    // The last frame's step in milliseconds.
    virtual unsigned GetIntervalTime() const = 0;
};
