#pragma once

// What the space race's HUD reads of a racer (a hero rocket or the rival),
// so that it can draw the race without knowing the racers' classes.
class ISpaceRacer
{
public:
    virtual ~ISpaceRacer() {}
    // Track distance: falls from 0 as the racer flies.
    virtual float GetRaceDistance() const = 0;
    // Has crossed the finish.
    virtual bool HasArrivedAtFinish() const = 0;
    // Track speed, negative while flying; the race's background scrolls by it.
    virtual float GetRaceSpeed() const { return 0.0f; }
};
