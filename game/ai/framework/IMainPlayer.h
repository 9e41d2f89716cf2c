#pragma once

// A hero that plays for one of the level's main players.
class IMainPlayer
{
public:
    virtual ~IMainPlayer() {}

    // The hero's index among the level's main players.
    virtual int GetPlayerIndex() const = 0;
};
