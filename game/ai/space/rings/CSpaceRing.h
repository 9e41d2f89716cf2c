#pragma once

#include "ai/space/objects/CSpaceObject.h"

// A ring along the track ahead of its hero, placed and recycled by the
// object manager like the pooled objects; a final ring marks the run to
// the finish. So far only what the manager hands it.
class CSpaceRing : public CSpaceObject
{
public:
    bool m_bFinalRing = false;
};
