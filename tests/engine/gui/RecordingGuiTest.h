#pragma once

// An environment on the recording driver with a recording parent, and checks
// that the framed dialogs share.

#include "GuiTestSupport.h"
#include "engine/gui/FakeFont.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/CGUIEnvironment.h"
#include "gui/IGUIButton.h"
#include "gui/IGUISkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

// Elements go into a recording parent of the given rectangle; the skin's
// window font draws glyphs 8 pixels wide and lines 12 high. Engine time 0.
class RecordingGuiTest : public ::testing::Test
{
protected:
    explicit RecordingGuiTest(const vuz::core::rect<vuz::s32>& parentRect)
        : driver(new RecordingVideoDriver()), env(new vuz::gui::CGUIEnvironment(nullptr, driver, nullptr)), hub(env),
          font(new FakeFont(8, 12))
    {
        vuz::os::Timer::setTime(0);
        env->getSkin()->setFont(font, vuz::gui::EGDF_WINDOW);
        parent = addRecording(env, env, "parent", parentRect, &log);
    }
    ~RecordingGuiTest() override
    {
        env->drop();
        font->drop();
        driver->drop();
    }

    RecordingElement* recordingParent() { return static_cast<RecordingElement*>(parent); }

    EventLog log;
    RecordingVideoDriver* driver;
    vuz::gui::CGUIEnvironment* env;
    // The same environment through its interface, where the add operations' defaults are.
    vuz::gui::IGUIEnvironment* hub;
    FakeFont* font;
    vuz::gui::IGUIElement* parent;
};

// The n-th child of the type, in the element's children order; null when there is none.
template <typename T>
T* childOfType(vuz::gui::IGUIElement* element, vuz::gui::EGUI_ELEMENT_TYPE type, vuz::u32 n = 0)
{
    for (vuz::gui::IGUIElement* child : element->getChildren())
        if (child->getType() == type && n-- == 0)
            return static_cast<T*>(child);
    return nullptr;
}

// Space down and up on the button, as a key press clicks it.
inline void clickByKey(vuz::gui::IGUIButton* button)
{
    button->OnEvent(key(vuz::KEY_SPACE, false, false, true));
    button->OnEvent(key(vuz::KEY_SPACE, false, false, false));
}

// The dialog draws the skin's window frame with its title bar first, then its
// caption in the skin's window font inside the title bar, clear of the close
// button; hidden, it draws nothing at all.
inline void expectWindowFrameAndCaption(vuz::gui::IGUIEnvironment* env, RecordingVideoDriver* driver, FakeFont* font,
                                        vuz::gui::IGUIElement* dialog, const std::wstring& caption)
{
    using namespace vuz::gui;
    IGUISkin* skin = env->getSkin();
    driver->Calls.clear();
    const vuz::core::rect<vuz::s32> titleBar = skin->draw3DWindowBackground(
        dialog, true, skin->getColor(EGDC_ACTIVE_BORDER), dialog->getAbsolutePosition(),
        &dialog->getAbsoluteClippingRect());
    const std::vector<DriverCall> frame = driver->Calls;
    ASSERT_FALSE(frame.empty());
    driver->Calls.clear();
    font->Draws.clear();

    dialog->draw();
    ASSERT_GT(driver->Calls.size(), frame.size());
    for (size_t i = 0; i < frame.size(); ++i) {
        EXPECT_EQ(frame[i].what, driver->Calls[i].what) << i;
        EXPECT_EQ(frame[i].dest, driver->Calls[i].dest) << i;
    }
    ASSERT_FALSE(font->Draws.empty());
    const FontDraw& drawn = font->Draws[0];
    EXPECT_EQ(caption, drawn.text);
    const vuz::s32 b = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
    EXPECT_EQ(vuz::core::rect<vuz::s32>(titleBar.UpperLeftCorner.X + 2, titleBar.UpperLeftCorner.Y,
                                        titleBar.LowerRightCorner.X - b - 5, titleBar.LowerRightCorner.Y),
              drawn.position);
    EXPECT_EQ(skin->getColor(EGDC_ACTIVE_CAPTION), drawn.color);
    EXPECT_FALSE(drawn.hcenter);
    EXPECT_TRUE(drawn.vcenter);
    ASSERT_TRUE(drawn.clipped);
    EXPECT_EQ(dialog->getAbsoluteClippingRect(), drawn.clip);

    dialog->setVisible(false);
    driver->Calls.clear();
    dialog->draw();
    EXPECT_TRUE(driver->Calls.empty());
    dialog->setVisible(true);
}

// A dialog made by open() in the parent (0, 0, 480, 320), pressed at
// (100, 100), follows a move only while the pointer stays inside the parent
// shrunk by one pixel. Each dialog takes the focus at the press and is removed.
template <typename Open>
void expectDragInsideParentShrunkByOne(vuz::gui::IGUIEnvironment* env, Open open,
                                       const vuz::core::rect<vuz::s32>& start)
{
    struct Case
    {
        vuz::s32 x, y;
        bool moves;
    };
    const Case cases[] = {
        {110, 120, true}, {1, 1, true},      {479, 319, true},  {0, 100, false},
        {100, 0, false},  {480, 100, false}, {100, 320, false},
    };
    for (const Case& c : cases) {
        vuz::gui::IGUIElement* dialog = open();
        EXPECT_TRUE(dialog->OnEvent(mouse(vuz::EMIE_LMOUSE_PRESSED_DOWN, 100, 100)));
        EXPECT_EQ(dialog, env->getFocus());
        EXPECT_TRUE(dialog->OnEvent(mouse(vuz::EMIE_MOUSE_MOVED, c.x, c.y)));
        const vuz::core::position2d<vuz::s32> step(c.moves ? c.x - 100 : 0, c.moves ? c.y - 100 : 0);
        EXPECT_EQ(start + step, dialog->getRelativePosition()) << c.x << "," << c.y;
        dialog->remove();
    }
}

} // namespace test
