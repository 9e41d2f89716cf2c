#pragma once

// An actor of another world that blows the hero about (the electric fan);
// the hero finds it as the sender of its wind message.
class IWindSource
{
public:
    virtual ~IWindSource() {}

    // Strength of the stream, px/s^2; below 0.1 the hero uses its own.
    virtual float GetWindStrength() const = 0;
    // Direction of the stream in radians: 0 blows up, pi/2 to the right.
    virtual float GetWindAngle() const = 0;
};
