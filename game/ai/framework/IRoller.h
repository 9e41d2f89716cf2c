#pragma once

// The drum of another world whose Roller box the hero rolls on; the hero
// finds it as the owner of the box.
class IRoller
{
public:
    virtual ~IRoller() {}

    // The drum's radius, px.
    virtual float GetRadio() const = 0;
    // How fast the hero on the drum sinks, px/s.
    virtual float GetFallSpeed() const = 0;
};
