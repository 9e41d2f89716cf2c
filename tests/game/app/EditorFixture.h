#pragma once

// The debug editor on a level being played, with the recording device's GUI
// environment, and a proxy of the test's own that answers from a table.

#include "ObjectProxyFixture.h"

#include "app/IGMEditor.h"
#include "app/ObjectProxy.h"
#include "core/SEvent.h"
#include "engine/gui/FakeFont.h"
#include "gui/EGUIEventKind.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIElement.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "video/IVideoDriver.h"

#include <map>
#include <string>
#include <vector>

namespace test {

inline vuz::SEvent editorKey(vuz::s32 code, bool down)
{
    vuz::SEvent event{};
    event.eventType = vuz::EET_KEY_INPUT_EVENT;
    event.keyCode = code;
    event.pressedDown = down;
    return event;
}

inline vuz::SEvent editorMouse(vuz::s32 kind, vuz::s32 x, vuz::s32 y)
{
    vuz::SEvent event{};
    event.eventType = vuz::EET_MOUSE_INPUT_EVENT;
    event.mouseEvent = kind;
    event.mouseX = x;
    event.mouseY = y;
    return event;
}

inline vuz::SEvent editorGui(vuz::s32 kind, vuz::gui::IGUIElement* caller)
{
    vuz::SEvent event{};
    event.eventType = vuz::EET_GUI_EVENT;
    event.GUIEvent.kind = kind;
    event.GUIEvent.caller = caller;
    return event;
}

// Answers GetStringProp from Texts (one empty string for an unknown name)
// and records every SetStringProp.
class TableProxy : public ObjectProxy
{
public:
    struct Set
    {
        std::wstring name;
        std::wstring value;
        vuz::s32 index;
    };

    vuz::core::array<vuz::core::stringw> GetStringProp(vuz::core::stringw name) override
    {
        vuz::core::array<vuz::core::stringw> list;
        const auto found = Texts.find(name.c_str());
        if (found == Texts.end())
            list.push_back(L"");
        else
            for (const std::wstring& text : found->second)
                list.push_back(text.c_str());
        return list;
    }
    bool SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32 index) override
    {
        Sets.push_back({name.c_str(), value.c_str(), index});
        return true;
    }
    vuz::core::vector3df GetPosition() override { return Position; }
    void SetPosition(vuz::core::vector3df& position) override { Position = position; }

    std::map<std::wstring, std::vector<std::wstring>> Texts;
    std::vector<Set> Sets;
    vuz::core::vector3df Position;
};

// Keeps the actor records it is given instead of loading them.
class RecordingLevel : public GSLevel
{
public:
    bool LoadActor(short* record) override
    {
        Records.emplace_back(record, record + 128);
        return true;
    }
    std::vector<std::vector<short>> Records;
};

class EditorTest : public LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        useTable({L"first", L"second", L"third"});
        playLevel(0);
        delete Level;
        Recording = new RecordingLevel();
        Level = Recording;
        Game::RegisterCurrentLevel(Level);
        Level->m_loadingStep = -1;
        Gui = Device->getGUIEnvironment();
        // The game's landscape screen on the portrait window.
        Driver->setOrthoOrientation(vuz::video::EOO_90);
        Editor = new IGMEditor();
    }

    void TearDown() override
    {
        delete Editor;
        Editor = nullptr;
        LevelPlayTest::TearDown();
    }

    // The root's children in creation order.
    std::vector<vuz::gui::IGUIElement*> topElements() const
    {
        std::vector<vuz::gui::IGUIElement*> elements;
        for (vuz::gui::IGUIElement* element : Gui->getRootGUIElement()->getChildren())
            elements.push_back(element);
        return elements;
    }

    static std::vector<vuz::gui::IGUIElement*> childrenOf(vuz::gui::IGUIElement* parent)
    {
        std::vector<vuz::gui::IGUIElement*> elements;
        for (vuz::gui::IGUIElement* element : parent->getChildren())
            elements.push_back(element);
        return elements;
    }

    // The pointer moved down the open drop-down until the entry is
    // highlighted, and the entry chosen; what the editor answered.
    bool menuCommand(vuz::gui::IGUIContextMenu* menu, vuz::u32 entry)
    {
        menu->setVisible(true);
        Gui->setFocus(Editor->m_menuBar);
        // Drawing lays the entries out with the skin's font.
        if (!Gui->getSkin()->getFont(vuz::gui::EGDF_MENU)) {
            FakeFont* font = new FakeFont();
            Gui->getSkin()->setFont(font, vuz::gui::EGDF_MENU);
            font->drop();
        }
        menu->draw();
        const vuz::core::rect<vuz::s32> area = menu->getAbsolutePosition();
        for (vuz::s32 y = area.UpperLeftCorner.Y; y < area.LowerRightCorner.Y; ++y) {
            Editor->m_menuBar->OnEvent(editorMouse(vuz::EMIE_MOUSE_MOVED, area.UpperLeftCorner.X + 10, y));
            if (menu->getSelectedItem() == static_cast<vuz::s32>(entry))
                break;
        }
        EXPECT_EQ(menu->getSelectedItem(), static_cast<vuz::s32>(entry));
        return Editor->OnEvent(editorGui(vuz::gui::EGUI_EVENT_MENU_ITEM_SELECTED, menu));
    }

    // A new proxy the editor selects, holding its one reference.
    TableProxy* select(int type)
    {
        TableProxy* proxy = new TableProxy();
        proxy->m_type = type;
        if (Editor->m_currentObject)
            Editor->m_currentObject->drop();
        Editor->m_currentObject = proxy;
        return proxy;
    }

    RecordingLevel* Recording = nullptr;
    vuz::gui::IGUIEnvironment* Gui = nullptr;
    IGMEditor* Editor = nullptr;
};

} // namespace test
