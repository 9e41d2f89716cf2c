#include "GuiTestSupport.h"

#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vuz;
using namespace vuz::gui;
using test::EventLog;
using test::RecordingElement;

namespace {

typedef core::rect<s32> Rect;

// A parent without a parent of its own, whose child a test lays out.
struct Tree
{
    explicit Tree(const Rect& parentRect) : parent(new IGUIElement(EGUI_ELEMENT_PLAIN, nullptr, nullptr, 0, parentRect))
    {
    }
    ~Tree() { parent->drop(); }

    IGUIElement* add(const Rect& r, s32 id = -1)
    {
        IGUIElement* e = new IGUIElement(EGUI_ELEMENT_PLAIN, nullptr, parent, id, r);
        e->drop();
        return e;
    }

    IGUIElement* parent;
};

struct AlignmentCase
{
    const char* name;
    EGUI_ALIGNMENT left, right, top, bottom;
    Rect child;
    Rect grownParent;
    Rect expected;
};

class ElementAlignment : public ::testing::TestWithParam<AlignmentCase>
{
};

TEST_P(ElementAlignment, EdgesFollowTheParentsNewSize)
{
    const AlignmentCase& c = GetParam();
    Tree tree(Rect(0, 0, 200, 100));
    IGUIElement* child = tree.add(c.child);
    child->setAlignment(c.left, c.right, c.top, c.bottom);
    child->setRelativePosition(c.child);

    tree.parent->setRelativePosition(c.grownParent);

    EXPECT_EQ(c.expected, child->getRelativePosition());
}

INSTANTIATE_TEST_SUITE_P(
    Layout, ElementAlignment,
    ::testing::Values(
        AlignmentCase{"LowerRightKeepsItsDistance", EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT,
                      EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, Rect(180, 80, 190, 90), Rect(0, 0, 210, 110),
                      Rect(190, 90, 200, 100)},
        AlignmentCase{"CentreMovesByHalfOfAGrowth", EGUI_ALIGN_CENTER, EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_UPPER_LEFT,
                      EGUI_ALIGN_UPPER_LEFT, Rect(40, 0, 60, 10), Rect(0, 0, 205, 100), Rect(42, 0, 60, 10)},
        AlignmentCase{"CentreMovesByHalfOfAShrinkTowardZero", EGUI_ALIGN_CENTER, EGUI_ALIGN_UPPER_LEFT,
                      EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_UPPER_LEFT, Rect(40, 0, 60, 10), Rect(0, 0, 195, 100),
                      Rect(38, 0, 60, 10)},
        AlignmentCase{"ScaleKeepsItsFraction", EGUI_ALIGN_SCALE, EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_UPPER_LEFT,
                      EGUI_ALIGN_UPPER_LEFT, Rect(40, 0, 150, 10), Rect(0, 0, 400, 100), Rect(80, 0, 150, 10)},
        AlignmentCase{"UpperLeftStays", EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_UPPER_LEFT,
                      EGUI_ALIGN_UPPER_LEFT, Rect(10, 10, 20, 20), Rect(0, 0, 300, 300), Rect(10, 10, 20, 20)}),
    [](const ::testing::TestParamInfo<AlignmentCase>& info) { return std::string(info.param.name); });

TEST(ElementLayout, MovesOfCentredEdgesAddUpFromLayoutToLayout)
{
    Tree tree(Rect(0, 0, 200, 100));
    IGUIElement* child = tree.add(Rect(40, 0, 60, 10));
    child->setAlignment(EGUI_ALIGN_CENTER, EGUI_ALIGN_CENTER, EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_UPPER_LEFT);

    tree.parent->setRelativePosition(Rect(0, 0, 210, 100));
    tree.parent->setRelativePosition(Rect(0, 0, 220, 100));

    EXPECT_EQ(Rect(50, 0, 70, 10), child->getRelativePosition());
}

TEST(ElementLayout, SizeLimitsAndExchangedEdges)
{
    struct Case
    {
        Rect given;
        Rect laidOut;
    } cases[] = {
        {Rect(10, 10, 10, 10), Rect(10, 10, 11, 11)},
        {Rect(50, 40, 20, 10), Rect(20, 10, 50, 40)},
    };
    for (const Case& c : cases) {
        Tree tree(Rect(0, 0, 200, 100));
        IGUIElement* child = tree.add(c.given);
        child->setRelativePosition(c.given);
        EXPECT_EQ(c.laidOut, child->getRelativePosition());
    }

    Tree tree(Rect(0, 0, 200, 100));
    IGUIElement* limited = tree.add(Rect(0, 0, 100, 100));
    limited->setMaxSize(core::dimension2d<s32>(30, 20));
    EXPECT_EQ(Rect(0, 0, 30, 20), limited->getRelativePosition());
    limited->setMinSize(core::dimension2d<s32>(0, -4));
    limited->setMaxSize(core::dimension2d<s32>(0, 0));
    limited->setRelativePosition(Rect(5, 5, 5, 5));
    EXPECT_EQ(Rect(5, 5, 6, 6), limited->getRelativePosition());
}

// Sets a flag that only the attribute list reaches.
void setIgnoreAllClipping(IGUIElement* e)
{
    io::CAttributes* list = new io::CAttributes(nullptr);
    e->serializeAttributes(list, nullptr);
    list->setAttribute("IgnoreAllClipping", true);
    e->deserializeAttributes(list, nullptr);
    list->drop();
}

TEST(ElementLayout, ClippingFollowsTheClipFlags)
{
    Tree tree(Rect(0, 0, 480, 320));
    IGUIElement* window = tree.add(Rect(100, 100, 200, 200));
    auto addTo = [](IGUIElement* parent) {
        IGUIElement* e = new IGUIElement(EGUI_ELEMENT_PLAIN, nullptr, parent, -1, Rect(50, 50, 500, 500));
        e->drop();
        return e;
    };
    IGUIElement* clipped = addTo(window);
    IGUIElement* noClip = addTo(window);
    noClip->setNotClipped(true);
    IGUIElement* unclipped = addTo(window);
    setIgnoreAllClipping(unclipped);

    window->updateAbsolutePosition();

    EXPECT_EQ(Rect(150, 150, 200, 200), clipped->getAbsoluteClippingRect());
    EXPECT_EQ(Rect(150, 150, 480, 320), noClip->getAbsoluteClippingRect());
    EXPECT_EQ(Rect(150, 150, 600, 600), unclipped->getAbsoluteClippingRect());
}

TEST(ElementLayout, NumbersAtTheEndsOfTheRangeSaturateInsteadOfOverflowing)
{
    const s32 low = std::numeric_limits<s32>::min();
    const s32 high = std::numeric_limits<s32>::max();
    Tree tree(Rect(0, 0, 200, 100));
    IGUIElement* child = tree.add(Rect(0, 0, 10, 10));
    child->setAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_CENTER, EGUI_ALIGN_CENTER);

    child->setRelativePosition(Rect(high - 5, low, high, low + 5));
    tree.parent->setRelativePosition(Rect(low, 0, high, 100));

    const Rect& r = child->getAbsolutePosition();
    EXPECT_LE(r.UpperLeftCorner.X, r.LowerRightCorner.X);
    EXPECT_LE(r.UpperLeftCorner.Y, r.LowerRightCorner.Y);
    EXPECT_TRUE(child->getAbsoluteClippingRect().isValid());
}

TEST(ElementLayout, AScaledEdgeInAParentWithoutWidthStaysDefined)
{
    Tree tree(Rect(0, 0, 0, 0));
    IGUIElement* child = tree.add(Rect(10, 10, 20, 20));
    child->setAlignment(EGUI_ALIGN_SCALE, EGUI_ALIGN_SCALE, EGUI_ALIGN_SCALE, EGUI_ALIGN_SCALE);
    child->setRelativePosition(Rect(0, 10, 20, 30));

    tree.parent->setRelativePosition(Rect(0, 0, 100, 100));

    // 0/0 is no fraction: the edge lands at 0; 10/0 saturates.
    EXPECT_EQ(0, child->getRelativePosition().UpperLeftCorner.X);
    EXPECT_EQ(std::numeric_limits<s32>::max(), child->getRelativePosition().LowerRightCorner.X);
}

TEST(ElementHitTest, TheTopmostVisibleElementWinsAndEdgesCount)
{
    Tree tree(Rect(0, 0, 480, 320));
    IGUIElement* under = tree.add(Rect(10, 10, 100, 100));
    IGUIElement* over = tree.add(Rect(50, 50, 150, 150));
    IGUIElement* inner = new IGUIElement(EGUI_ELEMENT_PLAIN, nullptr, under, -1, Rect(0, 0, 20, 20));
    inner->drop();

    EXPECT_EQ(over, tree.parent->getElementFromPoint(core::position2di(60, 60)));
    EXPECT_EQ(inner, tree.parent->getElementFromPoint(core::position2di(30, 30)));
    EXPECT_EQ(under, tree.parent->getElementFromPoint(core::position2di(40, 40)));
    EXPECT_EQ(over, tree.parent->getElementFromPoint(core::position2di(150, 150)));
    EXPECT_EQ(tree.parent, tree.parent->getElementFromPoint(core::position2di(151, 151)));
    EXPECT_EQ(nullptr, tree.parent->getElementFromPoint(core::position2di(481, 10)));

    over->setVisible(false);
    EXPECT_EQ(under, tree.parent->getElementFromPoint(core::position2di(60, 60)));
}

TEST(ElementVisibility, AnInvisibleElementAndItsChildrenAreNotDrawnHitOrPostRendered)
{
    EventLog log;
    Tree tree(Rect(0, 0, 480, 320));
    RecordingElement* hidden = test::addRecording(nullptr, tree.parent, "hidden", Rect(0, 0, 100, 100), &log);
    test::addRecording(nullptr, hidden, "child", Rect(0, 0, 50, 50), &log);
    test::addRecording(nullptr, tree.parent, "shown", Rect(200, 0, 300, 100), &log);
    hidden->setVisible(false);

    tree.parent->draw();
    tree.parent->OnPostRender(0);

    EXPECT_EQ((EventLog{"shown:draw", "shown:post"}), log);
    EXPECT_EQ(tree.parent, tree.parent->getElementFromPoint(core::position2di(10, 10)));
    log.clear();
}

TEST(ElementTree, SearchByIdLooksAtDescendantsOnly)
{
    Tree tree(Rect(0, 0, 480, 320));
    tree.parent->setID(7);
    IGUIElement* a = tree.add(Rect(0, 0, 10, 10), 1);
    IGUIElement* deep = new IGUIElement(EGUI_ELEMENT_PLAIN, nullptr, a, 7, Rect(0, 0, 5, 5));
    deep->drop();
    IGUIElement* b = tree.add(Rect(0, 0, 10, 10), 7);

    EXPECT_EQ(b, tree.parent->getElementFromId(7, false));
    EXPECT_EQ(deep, tree.parent->getElementFromId(7, true));
    EXPECT_EQ(nullptr, deep->getElementFromId(7, true));
    EXPECT_EQ(nullptr, tree.parent->getElementFromId(99, true));
}

TEST(ElementTree, AddingMovesAChildAndKeepsItsReferences)
{
    Tree tree(Rect(0, 0, 480, 320));
    IGUIElement* first = tree.add(Rect(0, 0, 100, 100));
    IGUIElement* second = tree.add(Rect(100, 0, 200, 100));
    IGUIElement* child = new IGUIElement(EGUI_ELEMENT_PLAIN, nullptr, first, -1, Rect(0, 0, 10, 10));
    child->drop();

    second->addChild(child);

    EXPECT_EQ(second, child->getParent());
    EXPECT_TRUE(first->getChildren().empty());
    EXPECT_EQ(1u, second->getChildren().size());
    EXPECT_EQ(1, child->getReferenceCount());
}

TEST(ElementTree, AnElementCannotBecomeItsOwnDescendant)
{
    Tree tree(Rect(0, 0, 480, 320));
    IGUIElement* window = tree.add(Rect(0, 0, 100, 100));
    IGUIElement* button = new IGUIElement(EGUI_ELEMENT_PLAIN, nullptr, window, -1, Rect(0, 0, 10, 10));
    button->drop();

    window->addChild(window);
    button->addChild(window);
    button->addChild(tree.parent);
    window->addChild(nullptr);

    EXPECT_EQ(tree.parent, window->getParent());
    EXPECT_EQ(window, button->getParent());
    EXPECT_EQ(nullptr, tree.parent->getParent());
    EXPECT_TRUE(button->getChildren().empty());
    EXPECT_EQ(1, window->getReferenceCount());
}

TEST(ElementTree, AnElementContainsItselfAndWhatLiesBelowIt)
{
    Tree tree(Rect(0, 0, 480, 320));
    IGUIElement* window = tree.add(Rect(0, 0, 100, 100));
    IGUIElement* sibling = tree.add(Rect(0, 0, 100, 100));
    IGUIElement* button = new IGUIElement(EGUI_ELEMENT_PLAIN, nullptr, window, -1, Rect(0, 0, 10, 10));
    button->drop();

    EXPECT_TRUE(window->contains(window));
    EXPECT_TRUE(window->contains(button));
    EXPECT_TRUE(tree.parent->contains(button));
    EXPECT_FALSE(window->contains(tree.parent));
    EXPECT_FALSE(window->contains(sibling));
    EXPECT_FALSE(button->contains(window));
    EXPECT_FALSE(window->contains(nullptr));
}

TEST(ElementTree, BringToFrontAndRemoveChildIgnoreStrangers)
{
    Tree tree(Rect(0, 0, 480, 320));
    IGUIElement* a = tree.add(Rect(0, 0, 10, 10));
    IGUIElement* b = tree.add(Rect(0, 0, 10, 10));
    IGUIElement* stranger = new IGUIElement(EGUI_ELEMENT_PLAIN, nullptr, nullptr, -1, Rect(0, 0, 10, 10));

    EXPECT_FALSE(tree.parent->bringToFront(stranger));
    tree.parent->removeChild(stranger);
    EXPECT_TRUE(tree.parent->bringToFront(a));

    EXPECT_EQ(b, *tree.parent->getChildren().begin());
    EXPECT_EQ(a, *tree.parent->getChildren().getLast());
    EXPECT_EQ(1, stranger->getReferenceCount());
    stranger->drop();
}

TEST(ElementTypes, TypeNamesFollowTheKindTable)
{
    struct Case
    {
        EGUI_ELEMENT_TYPE type;
        const char* name;
    } cases[] = {
        {EGUI_ELEMENT_BUTTON, "button"},   {EGUI_ELEMENT_MESSAGE_BOX, "messageBox"},
        {EGUI_ELEMENT_TABLE, "table"},     {EGUI_ELEMENT_WINDOW, "window"},
        {EGUI_ELEMENT_COUNT, nullptr},     {EGUI_ELEMENT_PLAIN, nullptr},
    };
    for (const Case& c : cases) {
        IGUIElement* e = new IGUIElement(c.type, nullptr, nullptr, -1, Rect(0, 0, 1, 1));
        if (c.name)
            EXPECT_STREQ(c.name, e->getTypeName());
        else
            EXPECT_EQ(nullptr, e->getTypeName());
        e->drop();
    }
}

TEST(ElementAttributes, SettingsSurviveARoundTrip)
{
    Tree tree(Rect(0, 0, 400, 300));
    IGUIElement* source = tree.add(Rect(10, 20, 110, 80), 42);
    source->setName("panel");
    source->setText(L"Caption");
    source->setMaxSize(core::dimension2d<s32>(300, 200));
    source->setMinSize(core::dimension2d<s32>(5, 6));
    source->setAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_SCALE, EGUI_ALIGN_CENTER, EGUI_ALIGN_UPPER_LEFT);
    source->setTabStop(true);
    source->setTabOrder(3);
    source->setEnabled(false);
    io::CAttributes* list = new io::CAttributes(nullptr);
    source->serializeAttributes(list, nullptr);

    IGUIElement* copy = tree.add(Rect(0, 0, 1, 1));
    copy->deserializeAttributes(list, nullptr);
    io::CAttributes* again = new io::CAttributes(nullptr);
    copy->serializeAttributes(again, nullptr);

    EXPECT_EQ(42, copy->getID());
    EXPECT_STREQ("panel", copy->getName());
    EXPECT_STREQ(L"Caption", copy->getText());
    EXPECT_EQ(source->getRelativePosition(), copy->getRelativePosition());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(copy->isVisible());
    EXPECT_TRUE(copy->isTabStop());
    EXPECT_EQ(3, copy->getTabOrder());
    ASSERT_EQ(list->getAttributeCount(), again->getAttributeCount());
    for (u32 i = 0; i < list->getAttributeCount(); ++i) {
        EXPECT_STREQ(list->getAttributeName(i), again->getAttributeName(i));
        EXPECT_EQ(list->getAttributeAsStringW(s32(i)), again->getAttributeAsStringW(s32(i)))
            << list->getAttributeName(i);
    }
    EXPECT_STREQ("scale", list->getAttributeAsEnumeration("RightAlign"));
    list->drop();
    again->drop();
}

TEST(ElementAttributes, AnEmptyListLeavesTheElementInvisibleWithAZeroRectangle)
{
    Tree tree(Rect(0, 0, 400, 300));
    IGUIElement* e = tree.add(Rect(10, 20, 110, 80), 5);
    e->setName("named");
    io::CAttributes* empty = new io::CAttributes(nullptr);

    e->deserializeAttributes(empty, nullptr);

    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(0, e->getID());
    EXPECT_STREQ("", e->getName());
    EXPECT_EQ(Rect(0, 0, 1, 1), e->getRelativePosition());
    empty->drop();
}

} // namespace
