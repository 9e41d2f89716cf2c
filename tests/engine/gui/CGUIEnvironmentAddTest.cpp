/*
 * Checks the elements that the environment's add calls make: their kind, parent, reference count,
 * rectangle, text and texture. A fixture builds a real environment over a recording driver with no
 * file system, and the tests call it through its interface and read the result back from the
 * element or the root. The elements belong to their parents, so the tests drop only what they
 * created with new. One test stands outside the fixture because it needs an environment with no
 * driver at all.
 */
#include "DrivenClock.h"
#include "GuiTestSupport.h"
#include "engine/video/RecordingVideoDriver.h"

#include "gui/CGUIImage.h"
#include "gui/IGUIInOutFader.h"
#include "gui/IGUIMeshViewer.h"
#include "gui/IGUIToolBar.h"
#include "engine/video/TestTexture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

class GuiAdd : public ::testing::Test
{
protected:
    GuiAdd()
        : clock(0), driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)),
          hub(env)
    {
    }
    // The environment goes first, so that the driver is still alive while the elements are torn
    // down.
    ~GuiAdd() override
    {
        env->drop();
        driver->drop();
    }

    test::DrivenClock clock;
    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    // The same object as env, seen through the interface, so omitted arguments take the
    // interface's defaults. It holds no reference of its own and is not dropped.
    IGUIEnvironment* hub;
};

TEST_F(GuiAdd, EachAddMakesABorrowedElementOfItsKindUnderTheRoot)
{
    struct Case
    {
        const char* typeName;
        EGUI_ELEMENT_TYPE type;
        std::function<IGUIElement*(IGUIEnvironment*)> add;
    } cases[] = {
        {"messageBox", EGUI_ELEMENT_MESSAGE_BOX, [](IGUIEnvironment* g) { return g->addMessageBox(L"c", L"t", 0); }},
        {"colorSelectDialog", EGUI_ELEMENT_COLOR_SELECT_DIALOG,
         [](IGUIEnvironment* g) { return g->addColorSelectDialog(L"Colour"); }},
        {"image", EGUI_ELEMENT_IMAGE, [](IGUIEnvironment* g) { return g->addImage(Rect(0, 0, 5, 5)); }},
        {"meshViewer", EGUI_ELEMENT_MESH_VIEWER,
         [](IGUIEnvironment* g) { return g->addMeshViewer(Rect(0, 0, 5, 5)); }},
        {"inOutFader", EGUI_ELEMENT_IN_OUT_FADER, [](IGUIEnvironment* g) { return g->addInOutFader(); }},
        {"table", EGUI_ELEMENT_TABLE, [](IGUIEnvironment* g) { return g->addTable(Rect(0, 0, 5, 5)); }},
        {"toolBar", EGUI_ELEMENT_TOOL_BAR, [](IGUIEnvironment* g) { return g->addToolBar(); }},
        {"spinBox", EGUI_ELEMENT_SPIN_BOX,
         [](IGUIEnvironment* g) { return g->addSpinBox(L"3", Rect(0, 0, 5, 5)); }},
    };
    for (const Case& c : cases) {
        IGUIElement* e = c.add(hub);
        ASSERT_NE(nullptr, e) << c.typeName;
        EXPECT_EQ(c.type, e->getType());
        EXPECT_STREQ(c.typeName, e->getTypeName());
        EXPECT_EQ(env->getRootGUIElement(), e->getParent());
        // One reference, the parent's: the caller gets a borrowed pointer and must not drop it.
        EXPECT_EQ(1, e->getReferenceCount()) << c.typeName;
    }
    // One child for each row of the table; a new row raises this number.
    EXPECT_EQ(8u, env->getRootGUIElement()->getChildren().size());
}

TEST_F(GuiAdd, AddsTakeTheirRectanglesAndTexts)
{
    IGUIElement* window = test::addRecording(env, env, "window", Rect(10, 10, 610, 310), nullptr);

    IGUIElement* box = hub->addMessageBox(L"Question", L"Sure?", 0, window, 4);
    // Centred in the window, which is 600 by 300 while the box is 500 by 200: the margins are (600
    // - 500) / 2 = 50 and (300 - 200) / 2 = 50.
    EXPECT_EQ(Rect(50, 50, 550, 250), box->getRelativePosition());
    EXPECT_STREQ(L"Question", box->getText());
    EXPECT_EQ(4, box->getID());

    // As wide as the root and as high as the skin's menu bar.
    EXPECT_EQ(Rect(0, 0, 320, 30), hub->addToolBar()->getRelativePosition());
    EXPECT_EQ(Rect(0, 0, 320, 480), hub->addInOutFader()->getRelativePosition());
    const Rect given(1, 2, 3, 4);
    EXPECT_EQ(given, hub->addInOutFader(&given)->getRelativePosition());
    EXPECT_STREQ(L"7", hub->addSpinBox(L"7", Rect(0, 0, 5, 5))->getText());
    EXPECT_STREQ(L"Pick", hub->addColorSelectDialog(L"Pick")->getText());
    EXPECT_STREQ(L"view", hub->addMeshViewer(Rect(0, 0, 5, 5), nullptr, -1, L"view")->getText());
}

TEST_F(GuiAdd, AnImageWithoutATextureIsEmptyAndUsesAlphaWhenAsked)
{
    CGUIImage* image =
        static_cast<CGUIImage*>(hub->addImage(nullptr, core::position2di(7, 8), true, nullptr, -1, L"pic"));

    // With no texture to measure, the rectangle has no size: both corners are the position.
    EXPECT_EQ(Rect(7, 8, 7, 8), image->getRelativePosition());
    EXPECT_TRUE(image->isAlphaChannelUsed());
    EXPECT_EQ(nullptr, image->getImage());
    EXPECT_STREQ(L"pic", image->getText());
    EXPECT_FALSE(static_cast<CGUIImage*>(hub->addImage(Rect(0, 0, 4, 4)))->isAlphaChannelUsed());
}

TEST_F(GuiAdd, AnImageTakesItsTexturesSizeAndHoldsItWhileItLives)
{
    test::TestTexture* texture = new test::TestTexture("picture", core::dimension2d<s32>(16, 8));
    const s32 held = texture->getReferenceCount();

    CGUIImage* image = static_cast<CGUIImage*>(hub->addImage(texture, core::position2di(2, 3), false));

    // The position plus the texture's size: 2 + 16 = 18 and 3 + 8 = 11.
    EXPECT_EQ(Rect(2, 3, 18, 11), image->getRelativePosition());
    EXPECT_EQ(texture, image->getImage());
    EXPECT_EQ(held + 1, texture->getReferenceCount());
    image->setImage(texture);
    EXPECT_EQ(held + 1, texture->getReferenceCount());
    // The parent's reference was the last one, so this destroys the image, which gives its texture
    // back; the pointer is dead from here on.
    image->remove();
    EXPECT_EQ(held, texture->getReferenceCount());
    texture->drop();
}

TEST_F(GuiAdd, WithoutASkinNoMessageBoxIsMade)
{
    env->setSkin(nullptr);

    EXPECT_EQ(nullptr, hub->addMessageBox(L"c", L"t", 0));
    EXPECT_TRUE(env->getRootGUIElement()->getChildren().empty());
}

TEST(GuiAddWithoutDriver, AFaderCoversNothingWithoutAScreen)
{
    CGUIEnvironment* env = new CGUIEnvironment(nullptr, nullptr, nullptr);
    IGUIEnvironment* hub = env;

    EXPECT_EQ(Rect(0, 0, 0, 0), env->getAbsolutePosition());
    EXPECT_EQ(Rect(0, 0, 0, 0), hub->addInOutFader()->getRelativePosition());
    // Nothing is compared here: the call only has to come back without a driver.
    env->drawAll();
    env->drop();
}

} // namespace
