#pragma once

// A ball launcher that a stair switch re-arms.
class ILauncher
{
public:
    virtual ~ILauncher() {}

    // Sets the ready flag of a launcher in its one-shot mode; does nothing
    // in any other mode.
    virtual void ResetSingleLauncher() = 0;
};
