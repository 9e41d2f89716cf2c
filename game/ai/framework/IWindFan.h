#pragma once

// An electric fan whose air stream the hero is in: the fan posts the hero a
// wind message every frame, and the hero reads the stream through the sender.
class IWindFan
{
public:
    virtual ~IWindFan() {}

    // The stream's strength, px/s^2 (below 0.1 the hero uses its own), and
    // its direction in radians: 0 blows up, pi/2 to the right.
    virtual float GetWindStrength() const = 0;
    virtual float GetWindAngle() const = 0;
};
