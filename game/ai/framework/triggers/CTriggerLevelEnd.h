#pragma once

#include "ai/framework/triggers/CTrigger.h"

// Ends the level towards the next one once every hero still in the game
// stands inside. It reads only the base elements and acts whether it is
// active or not.
class CTriggerLevelEnd : public CTrigger
{
public:
    CTriggerLevelEnd() { m_tag = TQ_MESSAGE_TAG_LEVEL_END; }

    void Update() override;
};
