#pragma once

// An environment whose skin has a fake font in the menu slot, "A" 14 pixels
// high, and a recording parent that takes the menu-item events and keeps
// each one's caller and chosen command.

#include "GuiTestSupport.h"
#include "engine/gui/FakeFont.h"
#include "engine/video/RecordingVideoDriver.h"

#include "gui/IGUIContextMenu.h"

#include <gtest/gtest.h>

#include <vector>

namespace test {

class MenuFixture : public ::testing::Test
{
protected:
    struct Choice
    {
        vuz::gui::IGUIContextMenu* caller;
        vuz::s32 commandId;
    };

    MenuFixture(vuz::s32 glyphWidth, const vuz::core::rect<vuz::s32>& parentRect)
        : driver(new RecordingVideoDriver()), env(new vuz::gui::CGUIEnvironment(nullptr, driver, nullptr)),
          hub(env), font(new FakeFont(glyphWidth, 14))
    {
        env->getSkin()->setFont(font, vuz::gui::EGDF_MENU);
        parent = addRecording(hub, env->getRootGUIElement(), "parent", parentRect, &log);
        parent->takenKinds = {vuz::gui::EGUI_EVENT_MENU_ITEM_SELECTED};
        parent->onEvent = [this](const vuz::SEvent& e) {
            if (e.eventType != vuz::EET_GUI_EVENT || e.GUIEvent.kind != vuz::gui::EGUI_EVENT_MENU_ITEM_SELECTED)
                return;
            vuz::gui::IGUIContextMenu* caller = static_cast<vuz::gui::IGUIContextMenu*>(e.GUIEvent.caller);
            const vuz::s32 selected = caller->getSelectedItem();
            chosen.push_back(Choice{caller, caller->getItemCommandId(static_cast<vuz::u32>(selected))});
        };
    }
    ~MenuFixture() override
    {
        env->drop();
        font->drop();
        driver->drop();
    }

    bool post(vuz::s32 kind, vuz::s32 x, vuz::s32 y) { return env->postEventFromUser(mouse(kind, x, y)); }

    RecordingVideoDriver* driver;
    vuz::gui::CGUIEnvironment* env;
    // The environment as widgets and the editor use it.
    vuz::gui::IGUIEnvironment* hub;
    FakeFont* font;
    EventLog log;
    RecordingElement* parent;
    std::vector<Choice> chosen;
};

} // namespace test
