#pragma once

// A plant that snaps at the hero; its world lies above the hero, so the
// hero's hurt state reads the snap's speed through the attacker.
class IPlantAttacker
{
public:
    virtual ~IPlantAttacker() {}

    // The horizontal speed, px/s, the plant's snap knocks the hero back with.
    virtual float GetAttackSpeed() const = 0;
};
