#pragma once

// The hero on the bungee rope, as the HUD reads it: its rope's damage stage
// drives the damage gauge. Its lives are the hero base's.
class IBungeeHero
{
public:
    virtual ~IBungeeHero() {}

    // 0 (whole) to 9 (final).
    virtual int GetDamageStage() const = 0;
};
