#pragma once

#include "ai/framework/triggers/CTrigger.h"

// Where a fan rolls a hero in the air up: the hero is carried to the
// centre and launched upward.
class CTriggerRollUp : public CTrigger
{
public:
    CTriggerRollUp();

    void Update() override;
    void Save(vuz::io::IXMLWriter* writer) override;
    void Load(vuz::io::IXMLReader* reader) override;

    // Launch speed, px/s: only a negative one (upward) replaces the hero's own.
    int m_speed;
};
