#pragma once

// Events made in code, an element that records what reaches it, and a driver
// whose screen orientation a test sets.

#include "gui/CGUIEnvironment.h"
#include "gui/IGUIElement.h"
#include "video/CNullDriver.h"

#include <cwctype>
#include <functional>
#include <string>
#include <vector>

namespace test {

inline vuz::SEvent mouse(vuz::s32 kind, vuz::s32 x, vuz::s32 y)
{
    vuz::SEvent e = {};
    e.eventType = vuz::EET_MOUSE_INPUT_EVENT;
    e.mouseX = x;
    e.mouseY = y;
    e.mouseEvent = kind;
    return e;
}

inline vuz::SEvent key(vuz::s32 code, bool shift = false, bool control = false, bool down = true)
{
    vuz::SEvent e = {};
    e.eventType = vuz::EET_KEY_INPUT_EVENT;
    e.keyCode = code;
    e.pressedDown = down;
    e.shift = shift;
    e.control = control;
    return e;
}

// A typed character, with the key code its letter or digit has.
inline vuz::SEvent typed(wchar_t c)
{
    vuz::SEvent e = key(static_cast<vuz::s32>(std::towupper(static_cast<wint_t>(c))));
    e.character = c;
    return e;
}

inline vuz::SEvent gui(vuz::s32 kind, vuz::gui::IGUIElement* caller, vuz::gui::IGUIElement* element = nullptr)
{
    vuz::SEvent e = {};
    e.eventType = vuz::EET_GUI_EVENT;
    e.GUIEvent.caller = caller;
    e.GUIEvent.element = element;
    e.GUIEvent.kind = kind;
    return e;
}

typedef std::vector<std::string> EventLog;

// Writes "name:what" for every event, draw and post-render that reaches it.
// GUI events of the kinds in takenKinds and input while answer is set are
// taken; the rest climb to the parent as in every element.
class RecordingElement : public vuz::gui::IGUIElement
{
public:
    RecordingElement(vuz::gui::IGUIEnvironment* environment, vuz::gui::IGUIElement* parent, const std::string& name,
                     const vuz::core::rect<vuz::s32>& rectangle, EventLog* log, vuz::s32 id = -1)
        : IGUIElement(vuz::gui::EGUI_ELEMENT_PLAIN, environment, parent, id, rectangle), Label(name), Log(log)
    {
    }
    ~RecordingElement() override { record("destroyed"); }

    bool OnEvent(const vuz::SEvent& event) override
    {
        record(describe(event));
        if (onEvent)
            onEvent(event);
        if (event.eventType == vuz::EET_GUI_EVENT) {
            for (vuz::s32 kind : takenKinds)
                if (kind == event.GUIEvent.kind)
                    return true;
            return IGUIElement::OnEvent(event);
        }
        return answer;
    }
    void draw() override
    {
        if (!isVisible())
            return;
        record("draw");
        IGUIElement::draw();
    }
    void OnPostRender(vuz::u32 time) override
    {
        if (!isVisible())
            return;
        record("post");
        IGUIElement::OnPostRender(time);
    }

    bool answer = false;
    std::vector<vuz::s32> takenKinds;
    std::function<void(const vuz::SEvent&)> onEvent;

private:
    static std::string describe(const vuz::SEvent& event)
    {
        static const char* const kinds[] = {"focusLost", "focused", "hovered", "left"};
        switch (event.eventType) {
        case vuz::EET_GUI_EVENT:
            if (event.GUIEvent.kind >= 0 && event.GUIEvent.kind < 4)
                return kinds[event.GUIEvent.kind];
            return "gui" + std::to_string(event.GUIEvent.kind);
        case vuz::EET_MOUSE_INPUT_EVENT:
            return "mouse" + std::to_string(event.mouseEvent);
        case vuz::EET_KEY_INPUT_EVENT:
            return "key" + std::to_string(event.keyCode);
        default:
            return "other";
        }
    }
    void record(const std::string& what)
    {
        if (Log)
            Log->push_back(Label + ":" + what);
    }

    std::string Label;
    EventLog* Log;
};

// A new recording element whose reference the tree holds, as add* leaves it.
inline RecordingElement* addRecording(vuz::gui::IGUIEnvironment* environment, vuz::gui::IGUIElement* parent,
                                      const std::string& name, const vuz::core::rect<vuz::s32>& rectangle,
                                      EventLog* log, vuz::s32 id = -1)
{
    RecordingElement* e = new RecordingElement(environment, parent, name, rectangle, log, id);
    e->drop();
    return e;
}

} // namespace test
