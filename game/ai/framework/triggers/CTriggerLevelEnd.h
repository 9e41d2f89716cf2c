#pragma once

#include "ai/framework/triggers/CTrigger.h"

// Ends the level when a hero reaches it. It reads only the base elements.
class CTriggerLevelEnd : public CTrigger
{
public:
    CTriggerLevelEnd() { m_tag = TQ_MESSAGE_TAG_LEVEL_END; }
};
