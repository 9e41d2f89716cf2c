/*
 * Checks a rectangle that turns towards the active camera, by reading its four corner vertices and
 * the calls a recording driver receives. The drawing tests place a camera, add a node below the
 * root and call render directly, without going through a whole frame. Render works in two steps:
 * with a camera it recomputes the corners in world space, and with non-null user data it also
 * submits them. Positions are read from the absolute transformation, which has to be updated after
 * every move. The remaining tests cover registration, sizes, colours, attributes, copies and the
 * ways a node is made.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/CAttributes.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/nodes/CBillboardSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vuz;
using namespace vuz::scene;

namespace {

// The two shades differ, so a mix-up of the upper and lower edge shows in the corner colours.
const video::SColor TOP(0xFF102030);
const video::SColor BOTTOM(0xFF405060);

class BillboardNode : public testing::Test
{
protected:
    ~BillboardNode() override
    {
        // The manager releases the nodes and cameras first, while the driver it was made with
        // still exists.
        Manager->drop();
        Driver->drop();
    }

    // Adds a billboard with ID 4 at the origin. After the drop the root's child list owns it, so
    // the pointer is good until the manager goes.
    CBillboardSceneNode* addBillboard(const core::dimension2d<f32>& size)
    {
        CBillboardSceneNode* node = new CBillboardSceneNode(4, core::vector3df(0, 0, 0), size, TOP, BOTTOM);
        Manager->getRootSceneNode()->addChild(node);
        node->drop();
        node->updateAbsolutePosition(false);
        return node;
    }

    // The camera added here becomes the one that billboards face; no test sets it active by hand.
    // Its absolute position is updated at once because render needs it and no frame is run in
    // between.
    void look(const core::vector3df& from, const core::vector3df& at, const core::vector3df& up)
    {
        ICameraSceneNode* camera = Scene->addCameraSceneNode(nullptr, from, at);
        camera->setUpVector(up);
        camera->updateAbsolutePosition(false);
    }

    // The corners come in the order lower and upper on one side, then upper and lower on the
    // other. The tolerance absorbs rounding from normalised axes and rotations.
    static void expectCorners(const CBillboardSceneNode* node, const core::vector3df (&expected)[4])
    {
        for (u32 i = 0; i < 4; ++i) {
            const core::vector3df& p = node->getCorners()[i].Pos;
            EXPECT_NEAR(p.X, expected[i].X, 1e-5f) << "corner " << i;
            EXPECT_NEAR(p.Y, expected[i].Y, 1e-5f) << "corner " << i;
            EXPECT_NEAR(p.Z, expected[i].Z, 1e-5f) << "corner " << i;
        }
    }

    // Declared before the manager, whose initialiser uses it.
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    // The manager's own interface, which the recording one partly hides.
    ISceneManager* Scene = Manager;
};

TEST_F(BillboardNode, FacesACameraOnTheAxisWithItsCornersShadesAndTextureCorners)
{
    look(core::vector3df(0, 0, -10), core::vector3df(0, 0, 0), core::vector3df(0, 1, 0));
    CBillboardSceneNode* node = addBillboard(core::dimension2d<f32>(2, 4));
    // The 1 is just a non-null marker that asks render to draw; it is the same value the node
    // registers with.
    node->render(reinterpret_cast<void*>(1));

    // Half of 2 x 4 is 1 and 2. Seen from -z with y up, +x is on the right, so corners 0 and 1
    // form the right edge.
    expectCorners(node, {{1, -2, 0}, {1, 2, 0}, {-1, 2, 0}, {-1, -2, 0}});
    const video::SColor shades[4] = {BOTTOM, TOP, TOP, BOTTOM};
    // The second texture coordinate grows downwards: the upper corners 1 and 2 have 0, the lower
    // ones 1.
    const core::vector2df texture[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (u32 i = 0; i < 4; ++i) {
        // The view runs along +z, so a normal towards the camera is -z.
        EXPECT_EQ(node->getCorners()[i].Normal, core::vector3df(0, 0, -1));
        EXPECT_EQ(node->getCorners()[i].Color, shades[i]);
        EXPECT_EQ(node->getCorners()[i].TCoords, texture[i]);
    }

    const std::vector<test::DriverCall> lists = Driver->callsOf("list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].primitiveCount, 2u);
    EXPECT_EQ(lists[0].vertexType, video::EVT_STANDARD);
    EXPECT_EQ(lists[0].indices, (std::vector<u16>{0, 2, 1, 0, 3, 2})) << "clockwise from the camera";
    EXPECT_EQ(lists[0].vertices.size(), 4u);
    const std::vector<test::DriverCall> transforms = Driver->callsOf("transform");
    ASSERT_FALSE(transforms.empty());
    // The corners already contain the node's place, so any other world matrix would move them a
    // second time.
    EXPECT_TRUE(transforms.back().matrix.isIdentity()) << "corners are in world space";
}

// Looking straight down the up vector the cross product vanishes: the
// sideways axis comes from the up vector with x and y swapped.
TEST_F(BillboardNode, LookingAlongTheUpVectorTakesTheSwappedUpAsSideways)
{
    look(core::vector3df(0, 10, 0), core::vector3df(0, 0, 0), core::vector3df(0, 1, 0));
    CBillboardSceneNode* node = addBillboard(core::dimension2d<f32>(2, 4));
    // Null user data is enough here, since the corners are recomputed even when nothing is
    // submitted.
    node->render(nullptr);
    // h = (1, 0, 0), v = h x (0, -1, 0) = (0, 0, -1), times the half sizes.
    expectCorners(node, {{1, 0, -2}, {1, 0, 2}, {-1, 0, 2}, {-1, 0, -2}});
}

// The node's own rotation is applied on top of facing the camera. Corner 0 lies at (1, -2), turns
// to (2, 1) and moves by the position's 5 to (7, 1).
TEST_F(BillboardNode, TurnsItsCornersByItsOwnRotationAndFollowsItsPlace)
{
    look(core::vector3df(0, 0, -10), core::vector3df(0, 0, 0), core::vector3df(0, 1, 0));
    CBillboardSceneNode* node = addBillboard(core::dimension2d<f32>(2, 4));
    node->setPosition(core::vector3df(5, 0, 0));
    node->setRotation(core::quaternion(0.0f, 0.0f, core::PI / 2.0f));
    // Needed before render, which would otherwise still place the corners around the origin.
    node->updateAbsolutePosition(false);
    node->render(nullptr);
    // A quarter turn about z: (x, y) becomes (-y, x).
    expectCorners(node, {{7, 1, 0}, {3, 1, 0}, {3, -1, 0}, {7, -1, 0}});
}

// The three conditions differ in effect: a missing camera leaves the corners alone, while missing
// user data only suppresses the draw.
TEST_F(BillboardNode, DrawsNothingWithoutUserDataACameraOrADriver)
{
    CBillboardSceneNode* node = addBillboard(core::dimension2d<f32>(2, 4));
    node->render(reinterpret_cast<void*>(1));
    EXPECT_EQ(node->getCorners()[0].Pos, core::vector3df(0, 0, 0)) << "no camera: untouched";

    look(core::vector3df(0, 0, -10), core::vector3df(0, 0, 0), core::vector3df(0, 1, 0));
    node->render(nullptr);
    EXPECT_NE(node->getCorners()[0].Pos, core::vector3df(0, 0, 0)) << "moved";
    EXPECT_TRUE(Driver->callsOf("list").empty());

    // Has no parent and so no manager to reach a driver through. It may live on the stack because
    // nothing else takes a reference to it.
    CBillboardSceneNode loose(1, core::vector3df(0, 0, 0), core::dimension2d<f32>(2, 4), TOP, BOTTOM);
    loose.render(reinterpret_cast<void*>(1));
    EXPECT_TRUE(Driver->callsOf("list").empty());
}

TEST_F(BillboardNode, RegistersForTheAutomaticPassWithItsMaterialAndUserDataOne)
{
    CBillboardSceneNode* node = addBillboard(core::dimension2d<f32>(2, 4));
    // Run from the root so that the node is reached as a child, as in a real frame.
    Manager->getRootSceneNode()->OnRegisterSceneNode();
    const std::vector<test::Registration> entries = Manager->registrationsOf(node);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].pass, RENDER_PASS_AUTOMATIC);
    EXPECT_EQ(entries[0].material, &node->getMaterial(0));
    // This value comes back to render as its user data and is what makes it draw.
    EXPECT_EQ(entries[0].userData, reinterpret_cast<void*>(1));
    EXPECT_EQ(entries[0].layer, 0x7FFFFFFF);
    EXPECT_EQ(&node->getMaterial(7), &node->getMaterial(0)) << "one material for every index";
    EXPECT_EQ(node->getMaterialCount(), 1u);

    node->setVisible(false);
    // Drops the entry from the first round, which would otherwise still be found for the now
    // hidden node.
    Manager->Registrations.clear();
    Manager->getRootSceneNode()->OnRegisterSceneNode();
    EXPECT_TRUE(Manager->registrationsOf(node).empty());
}

// The box is taken from the size as passed; zero sides are stored as 1.
TEST_F(BillboardNode, SizesStoreOneForZeroSidesAndBoxASixthOfThePassedSum)
{
    // One size passed in, with the sides expected back and the distance from the centre to each
    // face of the box.
    struct Case
    {
        f32 width, height;
        f32 storedWidth, storedHeight, extent;
    };
    // The extent is (width + height) / 6 of the passed values: 0 x 3 is stored as 1 x 3 but gives
    // 3 / 6 = 0.5, not 4 / 6.
    const Case cases[] = {
        {0, 0, 1, 1, 0},
        {2, 4, 2, 4, 1},
        {0, 3, 1, 3, 0.5f},
        {6, 0, 6, 1, 1},
    };
    CBillboardSceneNode* node = addBillboard(core::dimension2d<f32>(2, 4));
    for (const Case& c : cases) {
        node->setSize(core::dimension2d<f32>(c.width, c.height));
        EXPECT_EQ(node->getSize(), core::dimension2d<f32>(c.storedWidth, c.storedHeight)) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(node->getBoundingBox().MaxEdge.X, c.extent);
        EXPECT_FLOAT_EQ(node->getBoundingBox().MinEdge.Z, -c.extent);
    }
}

TEST_F(BillboardNode, ColoursGoToTheCornersTheirSideNames)
{
    CBillboardSceneNode* node = addBillboard(core::dimension2d<f32>(2, 4));
    video::SColor top, bottom;
    node->getColor(top, bottom);
    EXPECT_EQ(top, TOP);
    EXPECT_EQ(bottom, BOTTOM);
    // The form with one colour paints both edges.
    node->setColor(video::SColor(0xFF00FF00));
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(node->getCorners()[i].Color, video::SColor(0xFF00FF00));
}

TEST_F(BillboardNode, AttributesRoundTripAndEachShadeReachesBothCornersOfItsEdge)
{
    CBillboardSceneNode* node = addBillboard(core::dimension2d<f32>(3, 5));
    io::CAttributes* list = new io::CAttributes(Driver);
    node->serializeAttributes(list, nullptr);
    EXPECT_FLOAT_EQ(list->getAttributeAsFloat("Width"), 3.0f);
    EXPECT_FLOAT_EQ(list->getAttributeAsFloat("Height"), 5.0f);
    EXPECT_EQ(list->getAttributeAsColor("Shade_Top"), TOP);
    EXPECT_EQ(list->getAttributeAsColor("Shade_Down"), BOTTOM);
    EXPECT_STREQ(list->getAttributeName(0), "Name") << "the base keys come first";

    // A white billboard, as a scene file's reader makes one, takes both shades whole.
    ISceneNode* made = Scene->addSceneNode("billBoard");
    // Reading both shades must replace the colours of all four corners, whatever the new node
    // started with.
    made->deserializeAttributes(list, nullptr);
    const video::S3DVertex* corners = static_cast<CBillboardSceneNode*>(made)->getCorners();
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(corners[i].Color, node->getCorners()[i].Color) << "corner " << i;

    const video::SColor red(0xFFFF0000);
    list->setAttribute("Shade_Top", red);
    list->setAttribute("Width", 0.0f);
    list->setAttribute("Height", 0.0f);
    node->deserializeAttributes(list, nullptr);
    // Corners 1 and 2 form the upper edge. The lower shade is still in the list unchanged, so
    // corner 3 keeps it.
    EXPECT_EQ(node->getCorners()[1].Color, red);
    EXPECT_EQ(node->getCorners()[2].Color, red);
    EXPECT_EQ(node->getCorners()[3].Color, BOTTOM);
    EXPECT_EQ(node->getSize(), core::dimension2d<f32>(1, 1));
    // Zero sides become 1 before the box is made, so it is (1 + 1) / 6. Passing zeros to setSize
    // gives a box of 0 instead.
    EXPECT_FLOAT_EQ(node->getBoundingBox().MaxEdge.Y, 1.0f / 3.0f) << "the corrected size counts";
    list->drop();
}

// NaN or infinity in a size would spread into every corner and the box. Both are ignored, so the
// size stays 3 x 5 and the box (3 + 5) / 6.
TEST_F(BillboardNode, NonFiniteSizesFromAttributesAreRefused)
{
    CBillboardSceneNode* node = addBillboard(core::dimension2d<f32>(3, 5));
    io::CAttributes* list = new io::CAttributes(Driver);
    list->addFloat("Width", std::numeric_limits<f32>::quiet_NaN(), false);
    list->addFloat("Height", std::numeric_limits<f32>::infinity(), false);
    node->deserializeAttributes(list, nullptr);
    EXPECT_EQ(node->getSize(), core::dimension2d<f32>(3, 5));
    EXPECT_FLOAT_EQ(node->getBoundingBox().MaxEdge.X, 8.0f / 6.0f);
    list->drop();
}

TEST_F(BillboardNode, ClonesCarryPlaceSizeMaterialAndShades)
{
    CBillboardSceneNode* node = addBillboard(core::dimension2d<f32>(3, 5));
    node->setPosition(core::vector3df(1, 2, 3));
    // Changed from what a new billboard has, so a copy that made a fresh material would be
    // noticed.
    node->getMaterial(0).setFlag(video::EMF_LIGHTING, false);
    ISceneNode* copy = node->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getType(), ESNT_BILLBOARD);
    EXPECT_EQ(copy->getID(), 4);
    EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
    CBillboardSceneNode* billboard = static_cast<CBillboardSceneNode*>(copy);
    EXPECT_EQ(billboard->getSize(), core::dimension2d<f32>(3, 5));
    EXPECT_FALSE(billboard->getMaterial(0).getFlag(video::EMF_LIGHTING));
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(billboard->getCorners()[i].Color, node->getCorners()[i].Color) << "corner " << i;
    // The copy has no parent, so its single reference is the test's to give back.
    copy->drop();
}

TEST_F(BillboardNode, TheFactoryAndTheManagerHandOutTheSceneNodePart)
{
    ISceneNode* made = Scene->addSceneNode("billBoard");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getType(), ESNT_BILLBOARD);
    // IBillboard is not reached through ISceneNode but beside it, so getting from one to the other
    // takes a dynamic_cast.
    IBillboard* billboard = dynamic_cast<IBillboard*>(made);
    ASSERT_NE(billboard, nullptr);
    EXPECT_EQ(billboard->getSize(), core::dimension2d<f32>(10, 10));
    // The two bases lie at different addresses in one object. Passing either through a void
    // pointer and reading it back as the other would give a wrong pointer.
    EXPECT_NE(static_cast<void*>(billboard), static_cast<void*>(made)) << "the billboard base comes first";

    ISceneNode* added = Scene->addBillboardSceneNode(nullptr, core::dimension2d<f32>(2, 4));
    ASSERT_NE(added, nullptr);
    // A null parent means the root.
    EXPECT_EQ(added->getParent(), Manager->getRootSceneNode());
    // The caller gets a borrowed pointer and must not drop it.
    EXPECT_EQ(added->getReferenceCount(), 1) << "owned by its parent";
}

} // namespace
