#pragma once

class CActor;

// Who throws fire balls (the cat boss): a ball that runs into the thrower's
// pillar burns out and hurts it.
class IFireBallOwner
{
public:
    virtual ~IFireBallOwner() {}

    // The arena pillar, or null while there is none.
    virtual CActor* GetPillar() = 0;
};
