/*
 * Checks how the GUI environment turns a type name or a kind number into an element by asking its
 * registered factories. Each test starts from a fresh environment over a recording driver, which
 * already holds the default factory at index 0. Requests by name go through the environment, which
 * turns to a later factory when an earlier one returns null; requests by kind go straight to the
 * default factory. The results are judged by the element's kind, parent, id and rectangle, and by
 * what is left in the element tree after a refusal.
 */
#include "engine/video/RecordingVideoDriver.h"

#include "gui/CDefaultGUIElementFactory.h"
#include "gui/CGUIEnvironment.h"
#include "gui/IGUIElementFactory.h"
#include "gui/IGUITab.h"

#include <gtest/gtest.h>

#include <string>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// A factory that makes a plain element for the name "plain" and nothing else.
class PlainFactory : public IGUIElementFactory
{
public:
    explicit PlainFactory(IGUIEnvironment* env) : Env(env) {}

    IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE, IGUIElement*) override { return nullptr; }
    // The new element starts with the creator's reference, which the drop gives up. From then on
    // the parent's reference keeps it alive, so this relies on being handed a parent, and the
    // caller gets a pointer it does not own.
    IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent) override
    {
        if (!typeName || std::string(typeName) != "plain")
            return nullptr;
        // The id 77 marks the element as this factory's work; the default factory's elements have
        // -1.
        IGUIElement* element = new IGUIElement(EGUI_ELEMENT_PLAIN, Env, parent, 77, Rect(0, 0, 1, 1));
        element->drop();
        return element;
    }
    s32 getCreatableGUIElementTypeCount() const override { return 0; }
    EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32) const override { return EGUI_ELEMENT_PLAIN; }
    const c8* getCreateableGUIElementTypeName(s32) const override { return nullptr; }
    const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE) const override { return nullptr; }

private:
    IGUIEnvironment* Env;
};

// An environment over a recording driver (320 x 480) without a file system.
class GuiFactory : public ::testing::Test
{
protected:
    GuiFactory()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)), hub(env),
          root(env->getRootGUIElement())
    {
    }
    ~GuiFactory() override
    {
        // The environment goes first, while the fixture still holds the driver it was built on.
        env->drop();
        driver->drop();
    }

    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    // The same object as env seen through its interface, without a reference of its own.
    IGUIEnvironment* hub;
    IGUIElement* root;
};

TEST_F(GuiFactory, TheEnvironmentRegistersTheDefaultFactoryFirst)
{
    ASSERT_EQ(1u, hub->getRegisteredGUIElementFactoryCount());
    IGUIElementFactory* factory = hub->getDefaultGUIElementFactory();
    ASSERT_NE(nullptr, factory);
    EXPECT_EQ(factory, hub->getGUIElementFactory(0));
    EXPECT_EQ(nullptr, hub->getGUIElementFactory(1));
    // One reference means that the environment alone owns the factory.
    EXPECT_EQ(1, factory->getReferenceCount());
    EXPECT_EQ(22, factory->getCreatableGUIElementTypeCount());
}

TEST_F(GuiFactory, EveryTypeNameMakesItsKindUnderTheParentWithNeutralSettings)
{
    IGUIElement* parent = hub->addTab(Rect(10, 10, 300, 400));
    for (s32 i = 0; i < EGUI_ELEMENT_COUNT; ++i) {
        const c8* name = GUIElementTypeNames[i];
        IGUIElement* element = hub->addGUIElement(name, parent);
        ASSERT_NE(nullptr, element) << name;
        EXPECT_EQ(i, element->getType()) << name;
        EXPECT_STREQ(name, element->getTypeName());
        // The dialogs sit in a modal screen of their own.
        const bool dialog = i == EGUI_ELEMENT_FILE_OPEN_DIALOG || i == EGUI_ELEMENT_COLOR_SELECT_DIALOG;
        IGUIElement* holder = dialog ? element->getParent() : element;
        EXPECT_EQ(dialog ? EGUI_ELEMENT_MODAL_SCREEN : i, holder->getType()) << name;
        EXPECT_EQ(parent, holder->getParent()) << name;
        EXPECT_EQ(-1, element->getID()) << name;
    }
    // The context menu left when a later element took the focus.
    std::string kinds;
    for (IGUIElement* child : parent->getChildren())
        kinds += std::to_string(child->getType()) + " ";
    // Children appear in the order they were made. Kind 3, the context menu, is missing, and where
    // 6 and 7 would stand there is 13, the modal screen around each dialog. The third 13 is the
    // modal screen made under its own name.
    EXPECT_EQ("0 1 2 4 5 13 13 8 9 10 11 12 13 14 15 16 17 18 19 20 21 ", kinds);
}

TEST_F(GuiFactory, KindsOfAFixedRectangleStartAtTheNeutralOne)
{
    for (EGUI_ELEMENT_TYPE type : {EGUI_ELEMENT_BUTTON, EGUI_ELEMENT_CHECK_BOX, EGUI_ELEMENT_EDIT_BOX,
                                   EGUI_ELEMENT_LIST_BOX, EGUI_ELEMENT_STATIC_TEXT, EGUI_ELEMENT_TAB_CONTROL,
                                   EGUI_ELEMENT_TABLE, EGUI_ELEMENT_WINDOW, EGUI_ELEMENT_SPIN_BOX}) {
        // A null parent stands for the root element, as the parent check below shows.
        IGUIElement* element = hub->getDefaultGUIElementFactory()->addGUIElement(type, nullptr);
        ASSERT_NE(nullptr, element) << type;
        EXPECT_EQ(Rect(0, 0, 100, 100), element->getRelativePosition()) << GUIElementTypeNames[type];
        EXPECT_EQ(root, element->getParent());
    }
    IGUIElement* image = hub->addGUIElement("image");
    EXPECT_EQ(Rect(0, 0, 0, 0), image->getRelativePosition());
    EXPECT_STREQ(L"0.0", hub->addGUIElement("spinBox")->getText());
    // The fader covers the whole 320 x 480 screen instead of the neutral square.
    EXPECT_EQ(Rect(0, 0, 320, 480), hub->addGUIElement("inOutFader")->getRelativePosition());
}

TEST_F(GuiFactory, NamesAndKindsOfNoElementMakeNothing)
{
    IGUIElementFactory* factory = hub->getDefaultGUIElementFactory();
    // Names must match whole and in case, and "plain" is unknown until its factory is registered.
    for (const c8* name : {"Button", "button ", "", "plain", static_cast<const c8*>(nullptr)})
        EXPECT_EQ(nullptr, hub->addGUIElement(name)) << (name ? name : "(null)");
    for (s32 kind : {-1, 22, 23, 1000})
        EXPECT_EQ(nullptr, factory->addGUIElement(static_cast<EGUI_ELEMENT_TYPE>(kind), nullptr)) << kind;
    // A refused request must not leave a half-made element in the tree.
    EXPECT_TRUE(root->getChildren().empty());
}

TEST_F(GuiFactory, IndexesOutOfRangeGiveThePlainKindAndNoName)
{
    IGUIElementFactory* factory = hub->getDefaultGUIElementFactory();
    struct Case
    {
        s32 index;
        EGUI_ELEMENT_TYPE type;
        const c8* name;
    } cases[] = {
        {0, EGUI_ELEMENT_BUTTON, "button"},
        {21, EGUI_ELEMENT_WINDOW, "window"},
        {22, EGUI_ELEMENT_PLAIN, nullptr},
        {23, EGUI_ELEMENT_PLAIN, nullptr},
        {-1, EGUI_ELEMENT_PLAIN, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type, factory->getCreateableGUIElementType(c.index)) << c.index;
        EXPECT_STREQ(c.name, factory->getCreateableGUIElementTypeName(c.index)) << c.index;
        // The same number serves as index and as kind here. EXPECT_STREQ with a null expectation
        // passes only for a null name, not for an empty one.
        EXPECT_STREQ(c.name, factory->getCreateableGUIElementTypeName(static_cast<EGUI_ELEMENT_TYPE>(c.index)));
    }
}

TEST_F(GuiFactory, AMessageBoxNeedsASkin)
{
    env->setSkin(nullptr);
    EXPECT_EQ(nullptr, hub->addGUIElement("messageBox"));
    EXPECT_TRUE(root->getChildren().empty());
}

TEST_F(GuiFactory, LaterFactoriesAreAskedWhenEarlierOnesMakeNothing)
{
    PlainFactory* plain = new PlainFactory(hub);
    hub->registerGUIElementFactory(plain);
    // Registering null is ignored, so the count stays at two: the default factory and this one.
    hub->registerGUIElementFactory(nullptr);
    EXPECT_EQ(2u, hub->getRegisteredGUIElementFactoryCount());
    // One reference is the test's, the other the environment's.
    EXPECT_EQ(2, plain->getReferenceCount());

    IGUIElement* element = hub->addGUIElement("plain");
    ASSERT_NE(nullptr, element);
    EXPECT_EQ(77, element->getID());
    EXPECT_EQ(root, element->getParent());
    EXPECT_EQ(EGUI_ELEMENT_BUTTON, hub->addGUIElement("button")->getType());

    env->drop();
    // The old environment is gone, so its reference on the factory must be too. The new one gives
    // the destructor something to drop; hub and root still point to the old one and must not be
    // used from here on.
    env = new CGUIEnvironment(nullptr, driver, nullptr);
    EXPECT_EQ(1, plain->getReferenceCount());
    plain->drop();
}

} // namespace
