#pragma once

#include "ai/framework/triggers/CTrigger.h"

// Where a fan rolls the jumping hero up and launches it. Least: what the
// hero reads of it.
class CTriggerRollUp : public CTrigger
{
public:
    CTriggerRollUp() : m_speed(0) { m_tag = TQ_MESSAGE_TAG_ROLL_UP; }

    // Launch speed, px/s: only a negative one (upward) replaces the hero's own.
    int m_speed;
};
