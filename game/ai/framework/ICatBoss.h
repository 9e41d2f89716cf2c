#pragma once

// The cat boss: when its attack hurts the hero, the hero's hurt state raises
// its catch flag, which turns its throw into a bite.
class ICatBoss
{
public:
    virtual ~ICatBoss() {}

    virtual void SetCatchFlag(bool caught) = 0;
};
