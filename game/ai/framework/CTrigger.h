#pragma once

#include "ai/framework/TQMessageTag.h"
#include "core/rect.h"

// An invisible rectangle of the level that makes something happen when the
// heroes reach it. Actors are bound to triggers by id. The kinds, the trigger
// file and the updates arrive with the triggers.
class CTrigger
{
public:
    CTrigger()
        : m_bSelected(false), m_id(0), m_tag(TQ_MESSAGE_TAG_NONE), m_sub(-1), m_rect(0, 0, 0, 0),
          m_pinRect(0, 0, 0, 0), m_sysFlag(0), m_bActive(true), m_bResettable(true)
    {
    }
    virtual ~CTrigger() {}

    bool m_bSelected;
    // Actors name triggers by it.
    int m_id;
    // The kind, and the tag of every message the trigger posts.
    TQ_MESSAGE_TAG m_tag;
    int m_sub;
    vuz::core::rect<int> m_rect;
    vuz::core::rect<int> m_pinRect;
    int m_sysFlag;
    bool m_bActive;
    bool m_bResettable;
};
