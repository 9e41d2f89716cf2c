#pragma once

#include "ai/framework/triggers/CTrigger.h"

// Starts the flying cow across the background the first time a hero
// enters; a file entry already marked as triggered never fires.
class CTriggerFlyingCow : public CTrigger
{
public:
    CTriggerFlyingCow();

    void Update() override;
    void Save(vuz::io::IXMLWriter* writer) override;
    void Load(vuz::io::IXMLReader* reader) override;

    bool m_bTriggered;
};
