#pragma once

#include "ai/framework/triggers/CTrigger.h"

// A hook the hero swings on: it answers a whip that reaches it, whether the
// trigger is active or not.
class CTriggerSwing : public CTrigger
{
public:
    CTriggerSwing();

    void Update() override;
    void Save(vuz::io::IXMLWriter* writer) override;
    void Load(vuz::io::IXMLReader* reader) override;

    // 1 marks the hook of an achievement that counts for nothing here.
    int m_param;
};
