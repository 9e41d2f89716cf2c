#pragma once

#include "ai/framework/TQMessagePack.h"
#include "ai/framework/TQMessageTag.h"
#include "core/rect.h"
#include "core/vector3d.h"
#include "core/vuzString.h"
#include "io/IXMLReader.h"

class CActor;

namespace vuz {
namespace io {
class IXMLWriter;
}
} // namespace vuz

// An invisible rectangle of the level that makes something happen when the
// heroes reach it. Actors are bound to triggers by id. The level builds the
// kinds from its trigger file and fills them through Load; it updates every
// trigger whose flags pass once per frame, after the actors.
class CTrigger
{
public:
    // The trigger file's Type codes. Each equals the kind's tag but the
    // treasure box's, whose tag is the boss tag.
    enum TRIGGER_FILE_TYPE {
        TRIGGER_TYPE_CLIMB_UP = 0x100,
        TRIGGER_TYPE_CAMERA_LOCK = 0x200,
        TRIGGER_TYPE_ROLL_UP = 0x400,
        TRIGGER_TYPE_SWING = 0x2000,
        TRIGGER_TYPE_LEVEL_END = 0x10000,
        TRIGGER_TYPE_TRANSFER = 0x20000,
        TRIGGER_TYPE_BOSS = 0x40000,
        TRIGGER_TYPE_CHECK_POINT = 0x80000,
        TRIGGER_TYPE_SUPER_JUMP = 0x100000,
        TRIGGER_TYPE_VEHICLE_EXIT = 0x200000,
        TRIGGER_TYPE_POSITION = 0x400000,
        TRIGGER_TYPE_TREASURE_BOX = 0x800000,
        TRIGGER_TYPE_FLYING_COW = 0x1000000,
    };

    explicit CTrigger(const vuz::core::rect<int>& rect = vuz::core::rect<int>(0, 0, 0, 0));
    virtual ~CTrigger() {}

    // The kind the trigger file names by its Type code, with an empty
    // rectangle; null for a code that names no kind.
    static CTrigger* CreateByType(int type);
    // The Type code the trigger file gives this kind.
    virtual int GetFileType() const { return static_cast<int>(m_tag); }

    // Active again; a kind's own state (fired, counting) is left alone.
    virtual void Reset() { m_bActive = true; }
    // The kind's work of one frame.
    virtual void Update() {}
    // The editor's outline with its centre lines, and with the pin the
    // line to the linked actor's spot; nothing without a video driver.
    virtual void Draw(bool withPin);
    // The base elements "Box" and "Flag"; kinds add their own after them.
    virtual void Save(vuz::io::IXMLWriter* writer);
    // Takes the element at the reader's current node when it knows it:
    // "Box" (data: the rectangle, id) and "Flag" (flag).
    virtual void Load(vuz::io::IXMLReader* reader);
    // Distance tests around the centre; nothing in the level asks them.
    virtual bool CheckActivate(float x, float y);
    virtual bool CheckInActivate(float x, float y);
    virtual void RefreshLua() {}
    virtual void SetActive(bool active) { m_bActive = active; }

    // Overlap with a positive area: boxes that only touch do not collide.
    bool IsColWithTrigger(const vuz::core::rect<int>& r) const;
    // The point, truncated, inside the rectangle or on its edges.
    bool IsColWithTrigger(const vuz::core::vector3df& p) const;
    bool IsColWithTrigger(int x, int y) const;

    int GetTriggerSysFlag() const { return m_sysFlag; }
    void SetTriggerSysFlag(int flag) { m_sysFlag = flag; }

    // The centre every kind measures from, halves truncated toward zero.
    int GetCenterX() const;
    int GetCenterY() const;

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
    // Activation flags: the smallest player count and the difficulties.
    int m_sysFlag;
    bool m_bActive;
    bool m_bResettable;

protected:
    // The message the trigger posts: its tag and sub, itself as the sender.
    TQ_MESSAGE_PACK MakeMessage();
    // The actor's collision box moved by its position, each coordinate
    // truncated first.
    static vuz::core::rect<int> BoxAtPosition(CActor* actor);
    // (a + b) / 2 truncated toward zero, without overflow for any
    // rectangle a file may hold.
    static int Half(int a, int b);
    // Is the element at the reader's node the one named?
    static bool IsElement(vuz::io::IXMLReader* reader, const wchar_t* name);
    // For a kind whose own element holds one number: takes it from that
    // element, and hands any other element to the base.
    void LoadOwnValue(vuz::io::IXMLReader* reader, const wchar_t* element, const wchar_t* attribute, int& value);
    // The base's elements, then the kind's own element with its one value.
    void SaveOwnValue(vuz::io::IXMLWriter* writer, const wchar_t* element, const wchar_t* attribute,
                      const wchar_t* value);
};
