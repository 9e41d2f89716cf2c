#pragma once

#include "ai/framework/triggers/CTrigger.h"

// Stores, for every player, where the heroes come back after a death: the
// trigger's id and centre, as long as a living hero stands inside. It acts
// whether it is active or not.
class CTriggerCheckPoint : public CTrigger
{
public:
    CTriggerCheckPoint();

    void Update() override;
    void Save(vuz::io::IXMLWriter* writer) override;
    void Load(vuz::io::IXMLReader* reader) override;

    // Kept with the file; play does not use it.
    int m_index;
};
