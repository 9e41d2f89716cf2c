#pragma once

#include "ai/framework/triggers/CTrigger.h"

// A ledge the hero climbs onto: it tells a hero inside that faces the
// centre from the climbing side. The climb state places the hero against
// the rectangle.
class CTriggerClimbUp : public CTrigger
{
public:
    CTriggerClimbUp();

    void Update() override;
    void Save(vuz::io::IXMLWriter* writer) override;
    void Load(vuz::io::IXMLReader* reader) override;

    // True: the hero climbs from the left, facing right; false: from the
    // right, facing left.
    bool m_bClimbDir;
};
