// A maintainer's input with the editor behind the game's receiver: presses
// on the editor's windows and keys typed into its rows are the GUI's, not
// the level's or the game's, while it is shown; hidden, its windows take
// nothing and the game has everything.

#include "EditorFixture.h"

#include "app/ExampleEventReceiver.h"
#include "common/runtime/GameGlobals.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIWindow.h"

#include <gtest/gtest.h>

namespace {


class EditorInput : public test::EditorTest
{
protected:
    void SetUp() override
    {
        test::EditorTest::SetUp();
        Editor->Init(Device, Level);
        g_editor = Editor;
        Receiver.PassDeclinedToEditor(true);
        // The GUI's events go to the game's receiver too, as the device sets it.
        Gui->setUserEventReceiver(&Receiver);
        gSingleStepEnabled = false;
        gStepForward = false;
    }

    void TearDown() override
    {
        g_editor = nullptr;
        Gui->setUserEventReceiver(nullptr);
        gSingleStepEnabled = false;
        gStepForward = true;
        test::EditorTest::TearDown();
    }

    // As the device hands an event on: the game's receiver first, then the
    // GUI when the receiver declined it.
    void post(const vuz::SEvent& event)
    {
        if (!Receiver.OnEvent(event))
            Gui->postEventFromUser(event);
    }

    void type(vuz::s32 code, wchar_t character)
    {
        vuz::SEvent down = test::key(code, false, false, true);
        down.character = character;
        post(down);
        post(test::key(code, false, false, false));
    }

    // A press and release of the left button there; whether the game's
    // mouse saw the press.
    bool gameSawPress(vuz::s32 x, vuz::s32 y)
    {
        post(test::mouse(vuz::EMIE_LMOUSE_PRESSED_DOWN, x, y));
        nextFrame();
        const bool pressed = mouse().WasButtonPressed(Mouse::TOUCH_BUTTON);
        post(test::mouse(vuz::EMIE_LMOUSE_LEFT_UP, x, y));
        nextFrame();
        EXPECT_FALSE(mouse().IsButtonDown(Mouse::TOUCH_BUTTON)) << "every release reaches the game";
        return pressed;
    }

    ExampleEventReceiver Receiver;
};

TEST_F(EditorInput, APressOnAWindowIsTheWindowsAndOneOnTheLevelTheGames)
{
    Editor->SetShown(true);
    const vuz::core::rect<vuz::s32> box =
        Editor->m_toolWindow->getElementFromId(2)->getAbsolutePosition();
    const vuz::core::position2d<vuz::s32> onBox = box.getCenter();
    Editor->m_actionMode = IGMEditor::ACTION_ADD;
    Editor->m_toolMode = IGMEditor::TOOL_TRIGGER;

    EXPECT_FALSE(gameSawPress(onBox.X, onBox.Y));
    EXPECT_EQ(Editor->m_toolMode, IGMEditor::TOOL_BOX) << "the button took it";
    EXPECT_FALSE(Editor->m_newWindow->isVisible()) << "no level click under the window";

    EXPECT_TRUE(gameSawPress(200, 250));

    // Hidden, its windows are no more: the game has every press.
    Editor->SetShown(false);
    EXPECT_FALSE(Editor->m_toolWindow->isVisible());
    EXPECT_TRUE(gameSawPress(onBox.X, onBox.Y));
    EXPECT_EQ(Gui->getFocus(), nullptr);
}

TEST_F(EditorInput, KeysTypedIntoARowAreTheRowsAndF2StillHidesTheEditor)
{
    Editor->SetShown(true);
    test::TableProxy* proxy = select(ObjectProxy::PROXY_ACTOR);
    proxy->Texts[L"Player Count"] = {L""};
    Editor->CreateSelectedObjectProperties();
    vuz::gui::IGUIElement* row = Editor->m_properties[0].m_control;
    ASSERT_NE(row, nullptr);
    Gui->setFocus(row);

    // '1' would freeze the game in single steps; '2' would step it.
    type(0x31, L'1');
    type(0x32, L'2');
    EXPECT_STREQ(row->getText(), L"12");
    EXPECT_FALSE(gSingleStepEnabled);
    EXPECT_FALSE(gStepForward);

    type(0x71, 0);
    EXPECT_FALSE(Editor->IsShown());
    EXPECT_EQ(Gui->getFocus(), nullptr) << "a hidden row keeps no focus";

    // Nothing of the editor's has the focus: the keys are the game's.
    type(0x31, L'1');
    EXPECT_TRUE(gSingleStepEnabled);
    EXPECT_STREQ(row->getText(), L"12");
}

// A button pressed on a window keeps the focus, but is typed into by no
// one: the development keys still reach the game, and stop only while an
// edit row has the focus.
TEST_F(EditorInput, DevelopmentKeysWorkWhileAButtonHasTheFocus)
{
    Editor->SetShown(true);
    vuz::gui::IGUIElement* box = Editor->m_toolWindow->getElementFromId(2);
    const vuz::core::position2d<vuz::s32> onBox = box->getAbsolutePosition().getCenter();
    EXPECT_FALSE(gameSawPress(onBox.X, onBox.Y));
    ASSERT_EQ(Gui->getFocus(), box) << "the pressed button has the focus";

    type(0x31, L'1');
    EXPECT_TRUE(gSingleStepEnabled) << "1 turned single steps on";
    type(0x32, L'2');
    EXPECT_TRUE(gStepForward) << "2 stepped";
    EXPECT_EQ(Gui->getFocus(), box);

    // An edit row with the focus takes them.
    gSingleStepEnabled = false;
    gStepForward = false;
    test::TableProxy* proxy = select(ObjectProxy::PROXY_ACTOR);
    proxy->Texts[L"Player Count"] = {L""};
    Editor->CreateSelectedObjectProperties();
    vuz::gui::IGUIElement* row = Editor->m_properties[0].m_control;
    Gui->setFocus(row);
    type(0x31, L'1');
    type(0x32, L'2');
    EXPECT_FALSE(gSingleStepEnabled);
    EXPECT_FALSE(gStepForward);
    EXPECT_STREQ(row->getText(), L"12");
}

// Without the maintainer's option the editor hears nothing.
TEST_F(EditorInput, WithoutTheOptionTheEditorHearsNothing)
{
    Receiver.PassDeclinedToEditor(false);
    post(test::key(0x71, false, false, false));
    EXPECT_FALSE(Editor->IsShown());
}

} // namespace
