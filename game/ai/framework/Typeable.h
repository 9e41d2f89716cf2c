#pragma once

#include "ai/framework/TQMessageTag.h"

// Something that has a kind in the tag vocabulary: every actor and trigger.
// A virtual base, so that an actor carries one tag for all its parts.
class Typeable
{
public:
    Typeable() : m_type(TQ_MESSAGE_TAG_NONE) {}
    virtual ~Typeable() {}

    virtual TQ_MESSAGE_TAG GetType() const { return m_type; }

    // Set by each class's constructor.
    TQ_MESSAGE_TAG m_type;
};
