#pragma once

#include "ai/framework/CActor.h"

// A small short-lived actor that another throws, shoots or drops, handed out
// by the attached-actor pool. So far it knows its owner; its ground reaction
// and hit tests arrive with the pool.
class CAttachActor : public CActor
{
public:
    CAttachActor(CActor* owner, float bounce);

    // The actor that threw it; null for a free pooled actor.
    CActor* m_owner;
    float m_bounce;
};
