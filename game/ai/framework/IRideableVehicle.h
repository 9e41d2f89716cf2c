#pragma once

// A vehicle a hero boards by landing on it (the submarine, the big rat).
class IRideableVehicle
{
public:
    virtual ~IRideableVehicle() {}

    // Free to take a rider now.
    virtual bool IsAvaliable() = 0;
};
