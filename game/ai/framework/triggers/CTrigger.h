#pragma once

#include "ai/framework/TQMessageTag.h"
#include "core/rect.h"
#include "io/IXMLReader.h"

// An invisible rectangle of the level that makes something happen when the
// heroes reach it. Actors are bound to triggers by id. The level builds the
// kinds from its trigger file and fills them through Load.
class CTrigger
{
public:
    // The trigger file's Type code of the kinds built so far.
    enum TRIGGER_FILE_TYPE {
        TRIGGER_TYPE_LEVEL_END = 0x10000,
    };

    CTrigger()
        : m_bSelected(false), m_id(0), m_tag(TQ_MESSAGE_TAG_NONE), m_sub(-1), m_rect(0, 0, 0, 0),
          m_pinRect(0, 0, 0, 0), m_sysFlag(0), m_bActive(true), m_bResettable(true)
    {
    }
    virtual ~CTrigger() {}

    // The kind the trigger file names by its Type code, with an empty
    // rectangle; null for a code that names no kind.
    static CTrigger* CreateByType(int type);

    virtual void Reset() { m_bActive = true; }
    // The kind's work of one frame.
    virtual void Update() {}
    // Takes the element at the reader's current node when it knows it:
    // "Box" (data: the rectangle, id) and "Flag" (flag).
    virtual void Load(vuz::io::IXMLReader* reader);
    virtual void SetActive(bool active) { m_bActive = active; }

    // The editor's pin marking where a linked actor stands.
    void debug_SetLinkerPinPos(int x, int y);
    void debug_ResetLinkerPinPos();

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

// The rectangle text of the trigger file, "left,top,right,bottom" in
// decimal; a field that cannot be read, and all after it, stay 0.
vuz::core::rect<int> stringToRect(const wchar_t* text);
