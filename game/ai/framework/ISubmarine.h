#pragma once

// A submarine whose oxygen countdown the HUD shows while it moves.
class ISubmarine
{
public:
    virtual ~ISubmarine() {}

    // Oxygen left, ms; below 0 once it has run out.
    virtual float GetOxygenTimeLeft() const = 0;
};
