/*
 * Checks a scene node that prints a label at the screen place of a 3D point, using a fake font, a
 * recording driver and a recording scene manager in place of real drawing. Nodes are either built
 * directly, to test ownership and missing collaborators, or added through the scene, to test
 * registration and drawing. Registration tests read what the manager recorded, while drawing tests
 * call render themselves and read the text, rectangle and flags the font received. A node's
 * absolute position has to be updated before it is drawn.
 */
#include "engine/gui/FakeFont.h"
#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/RecordingVideoDriver.h"

#include "scene/cameras/ICameraSceneNode.h"
#include "scene/collision/ISceneCollisionManager.h"
#include "scene/nodes/CTextSceneNode.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace vuz;
using namespace vuz::scene;

namespace {

const video::SColor TEXT_INK(0xC0112233);

// Owns one reference each to driver, manager and font. Nodes added through Scene belong to their
// parent, so tests that use addText must not drop what it returns.
class TextNode : public testing::Test
{
protected:
    ~TextNode() override
    {
        Manager->drop();
        Font->drop();
        Driver->drop();
    }

    // Updates the absolute position at once, because the tests call render without a scene pass
    // that would do it.
    CTextSceneNode* addText(const core::vector3df& position, const wchar_t* text = L"label")
    {
        ISceneNode* node = Scene->addTextSceneNode(Font, text, TEXT_INK, nullptr, position, 7);
        node->updateAbsolutePosition(false);
        return static_cast<CTextSceneNode*>(node);
    }
    // Puts the origin 10 units ahead of the camera, in the middle of the screen, and leaves a
    // point at z = -20 behind it.
    void lookAlongZ()
    {
        ICameraSceneNode* camera =
            Scene->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
        camera->updateAbsolutePosition(false);
        camera->OnRegisterSceneNode();
    }
    // Clears the earlier records first, so that an empty result after hiding a node isn't masked
    // by entries of the previous pass.
    void registerAll()
    {
        Manager->Registrations.clear();
        Manager->getRootSceneNode()->OnRegisterSceneNode();
    }

    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    // Must stay declared after Driver: members are initialised in declaration order and this one
    // takes the driver.
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    ISceneManager* Scene = Manager;
    test::FakeFont* Font = new test::FakeFont();
};

TEST_F(TextNode, HoldsItsFontAndKeepsAFixedBoxWhateverItsText)
{
    CTextSceneNode* node = new CTextSceneNode(4, Font, nullptr, core::vector3df(1, 2, 3), nullptr, TEXT_INK);
    // One reference is the fixture's, the other the node's; the node gives its own back when
    // destroyed, which the last check confirms.
    EXPECT_EQ(Font->getReferenceCount(), 2);
    EXPECT_EQ(node->getText(), core::stringw(L""));
    EXPECT_EQ(node->getTextColor(), TEXT_INK);
    EXPECT_EQ(node->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(node->getID(), 4);
    EXPECT_EQ(node->getAutomaticCulling(), EAC_OFF);
    EXPECT_EQ(node->getType(), makeSceneNodeTypeCode('t', 'e', 'x', 't'));

    // A null text must read back as an empty string, and neither long nor empty text may change
    // the box.
    for (const wchar_t* text : {L"a much longer text than before", L"", static_cast<const wchar_t*>(nullptr)}) {
        node->setText(text);
        EXPECT_EQ(node->getText(), core::stringw(text ? text : L""));
        EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    }
    node->setTextColor(video::SColor(0xFF00FF00));
    EXPECT_EQ(node->getTextColor(), video::SColor(0xFF00FF00));
    node->drop();
    EXPECT_EQ(Font->getReferenceCount(), 1);
}

TEST_F(TextNode, RegistersAsTransparentWithoutMaterialThenItsChildren)
{
    CTextSceneNode* node = addText(core::vector3df(0, 0, 0));
    ISceneNode* child = Scene->addTextSceneNode(Font, L"child", TEXT_INK, node);
    registerAll();
    const std::vector<test::Registration> entries = Manager->registrationsOf(node);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].pass, RENDER_PASS_TRANSPARENT);
    EXPECT_EQ(entries[0].material, nullptr);
    EXPECT_EQ(entries[0].userData, nullptr);
    EXPECT_EQ(entries[0].sortPosition, nullptr);
    EXPECT_EQ(entries[0].layer, 0x7FFFFFFF);
    EXPECT_EQ(Manager->registrationsOf(child).size(), 1u);

    // Hiding the parent must also keep the child out, although the child itself is still visible.
    node->setVisible(false);
    registerAll();
    EXPECT_TRUE(Manager->registrationsOf(node).empty());
    EXPECT_TRUE(Manager->registrationsOf(child).empty());
}

// Centred on a one-pixel box at the point: in front of the camera on the
// screen, without a camera or behind it far off.
TEST_F(TextNode, DrawsItsTextCentredWhereTheCollisionManagerPutsItsPlace)
{
    struct Case
    {
        const char* name;
        bool camera;
        core::vector3df position;
        core::position2d<s32> at;
    };
    // The case without a camera has to come first: a camera, once added, stays active for the
    // following cases.
    const Case cases[] = {
        {"no camera", false, {0, 0, 0}, {-1000, -1000}},
        {"in front", true, {0, 0, 0}, {160, 240}},
        {"behind", true, {0, 0, -20}, {-10000, -10000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.camera && !Scene->getActiveCamera())
            lookAlongZ();
        CTextSceneNode* node = addText(c.position);
        ASSERT_EQ(Scene->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(c.position), c.at);
        Font->Draws.clear();
        Driver->Calls.clear();
        node->render(nullptr);
        ASSERT_EQ(Font->Draws.size(), 1u);
        const test::FontDraw& draw = Font->Draws[0];
        EXPECT_EQ(draw.text, L"label");
        // The box is one pixel wide and high, so (160, 240) gives the rectangle 160, 240 to 161,
        // 241, and the centring flags do the rest.
        EXPECT_EQ(draw.position, core::rect<s32>(c.at.X, c.at.Y, c.at.X + 1, c.at.Y + 1));
        EXPECT_EQ(draw.color, TEXT_INK);
        EXPECT_TRUE(draw.hcenter);
        EXPECT_TRUE(draw.vcenter);
        EXPECT_FALSE(draw.clipped);
        EXPECT_TRUE(Driver->Calls.empty()) << "no transformation and no material";
        node->remove();
    }
}

TEST_F(TextNode, DrawsNothingWithoutFontOrCollisionManager)
{
    lookAlongZ();
    // Each of the two nodes lacks just one collaborator, so each missing pointer is tested alone.
    // They live on the stack and must not be dropped.
    CTextSceneNode noFont(1, nullptr, Scene->getSceneCollisionManager(), core::vector3df(0, 0, 0), L"x", TEXT_INK);
    noFont.render(nullptr);
    CTextSceneNode noCollision(1, Font, nullptr, core::vector3df(0, 0, 0), L"x", TEXT_INK);
    noCollision.render(nullptr);
    EXPECT_TRUE(Font->Draws.empty());
}

} // namespace
