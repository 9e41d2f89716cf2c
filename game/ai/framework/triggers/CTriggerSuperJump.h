#pragma once

#include "ai/framework/triggers/CTrigger.h"

// Where the hero is thrown up high. Least: what the hero reads of it.
class CTriggerSuperJump : public CTrigger
{
public:
    CTriggerSuperJump() : m_speed(0) { m_tag = TQ_MESSAGE_TAG_SUPER_JUMP; }

    // Launch speed, px/s: only a negative one (upward) replaces the hero's own.
    int m_speed;
};
