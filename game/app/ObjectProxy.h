#pragma once

#include "core/IReferenceCounted.h"
#include "core/rect.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/CAttributes.h"

// The debug editor's view of one selected thing (an actor, a trigger, a
// physics box or line) as named text properties. A proxy never owns what it
// shows.
class ObjectProxy : public vuz::IReferenceCounted
{
public:
    enum PROXY_TYPE
    {
        PROXY_TRIGGER = 0,
        PROXY_PHY_BOX = 1,
        PROXY_PHY_LINE = 2,
        PROXY_ACTOR = 3,
    };

    ObjectProxy();

    // The property's text: one value, or for a "$" name every choice with
    // "*" before the current one. A name the proxy does not know gives one
    // empty string, never an empty array.
    virtual vuz::core::array<vuz::core::stringw> GetStringProp(vuz::core::stringw name) = 0;
    // Takes `value` as text, or for a choice its position `index`; names the
    // proxy does not know are ignored. Always true.
    virtual bool SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32 index) = 0;
    virtual vuz::core::vector3df GetPosition() = 0;
    virtual void SetPosition(vuz::core::vector3df& position) = 0;
    // The flag's value now. Here the attribute of that name (false for
    // none); proxies read the flags their object holds from the object.
    virtual bool GetBoolProp(vuz::core::stringw name);
    // The world area the object covers (left, top, right, bottom); false for
    // a thing known only by its point.
    virtual bool GetBounds(vuz::core::rect<vuz::f32>& bounds);

    // Set by the creator right after construction.
    vuz::s32 m_type;
    // The properties as they were when the proxy was bound: their names and
    // kinds make the rows. Later edits do not update them; the rows read the
    // values through GetStringProp and GetBoolProp.
    vuz::io::CAttributes m_attributes;

protected:
    static vuz::core::array<vuz::core::stringw> OneString(const vuz::core::stringw& text);
    static vuz::core::array<vuz::core::stringw> OneNumber(int value);
    // Every name of the list, "*" before the one at `current` (none when it
    // is outside the list).
    static vuz::core::array<vuz::core::stringw> Choices(const wchar_t* const* names, int count, int current);
    // The position of `name` in the list; -1 when it is not there.
    static int ChoiceIndex(const wchar_t* const* names, int count, const vuz::core::stringw& name);

    // The shared activation flags of actors and triggers: "Player Count" in
    // bits 0-3, then the difficulties "Easy", "Normal", "Hard", "Original".
    static bool IsFlagName(const vuz::core::stringw& name);
    static bool GetFlagProp(int flags, const vuz::core::stringw& name);
    static vuz::core::array<vuz::core::stringw> GetFlagText(int flags);
    // The flag word after the edit of a flag name.
    static int SetFlagProp(int flags, const vuz::core::stringw& name, const vuz::core::stringw& value);
};
