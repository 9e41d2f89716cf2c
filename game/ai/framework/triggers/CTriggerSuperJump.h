#pragma once

#include "ai/framework/triggers/CTrigger.h"

// Where a hero is thrown up high; an armour standing in it is told too.
class CTriggerSuperJump : public CTrigger
{
public:
    CTriggerSuperJump();

    void Update() override;
    void Save(vuz::io::IXMLWriter* writer) override;
    void Load(vuz::io::IXMLReader* reader) override;

    // Launch speed, px/s: only a negative one (upward) replaces the hero's own.
    int m_speed;
};
