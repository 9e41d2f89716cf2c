#pragma once

#include "common/base/Singleton.h"

// Owns the level's contact world. Created on first use, deleted at program
// exit; the world itself arrives with the level's physics.
class Physics : public Singleton<Physics>
{
public:
    Physics();
    virtual ~Physics();

    // Builds the level's world from its physics map; false when the map
    // cannot be read. So far only the map's presence is checked.
    bool Create(const char* mapFile);
    // Forgets the level's world.
    void Destroy();

    bool HasWorld() const { return m_bCreated; }

private:
    bool m_bCreated;
};
