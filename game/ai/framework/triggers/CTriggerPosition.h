#pragma once

#include "ai/framework/triggers/CTrigger.h"

// A marker the level editor places; it does nothing in play.
class CTriggerPosition : public CTrigger
{
public:
    CTriggerPosition() { m_tag = TQ_MESSAGE_TAG_POSITION; }

    void Update() override {}
};
