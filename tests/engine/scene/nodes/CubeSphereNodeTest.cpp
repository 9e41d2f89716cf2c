/*
 * Checks the cube and sphere scene nodes through the shape of their meshes, their attributes,
 * registration, drawing and cloning. The fixture creates nodes through the scene manager's
 * interface and records what they register and what they send to the driver. Attributes travel
 * through one shared list: a node writes its values there, a case changes them, and the node reads
 * them back and rebuilds its mesh where needed. A rebuild may replace the mesh or its buffers, so
 * the cases fetch them again after each change.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"

#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include "io/CAttributes.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/IMesh.h"
#include "scene/nodes/CCubeSceneNode.h"
#include "scene/nodes/CSphereSceneNode.h"

#include <gtest/gtest.h>

#include <functional>

#include <limits>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::RecordingSceneManager;
using test::RecordingVideoDriver;

namespace {

typedef CMeshBuffer<video::S3DVertex> NodeShapeBuffer;

// The reference points into the node's present mesh, so it should be taken again after anything
// that rebuilds the shape. The cast rests on both nodes using S3DVertex buffers.
const NodeShapeBuffer& firstBufferOf(IMeshSceneNode* node)
{
    return *static_cast<const NodeShapeBuffer*>(node->getMesh()->getMeshBuffer(0));
}

class CubeAndSphereNodes : public testing::Test
{
protected:
    ~CubeAndSphereNodes() override
    {
        List->drop();
        Manager->drop();
        Driver->drop();
    }

    CCubeSceneNode* addCube(f32 size)
    {
        // The id 7 and the position (1, 2, 3) are what later cases expect to find in clones and
        // world boxes. The parent is null, so the node hangs from the root and is owned by it.
        IMeshSceneNode* node = scene()->addCubeSceneNode(size, nullptr, 7, core::vector3df(1, 2, 3));
        // No frame has run yet, so the position is carried into the absolute transformation by
        // hand.
        node->updateAbsolutePosition(false);
        return static_cast<CCubeSceneNode*>(node);
    }

    CSphereSceneNode* addSphere(f32 radius, s32 polyCount)
    {
        // The id 9 and the position (4, 5, 6) differ from the cube's and come back in the
        // expectations for clones and the world box.
        IMeshSceneNode* node = scene()->addSphereSceneNode(radius, polyCount, nullptr, 9, core::vector3df(4, 5, 6));
        node->updateAbsolutePosition(false);
        return static_cast<CSphereSceneNode*>(node);
    }

    // The interface, whose creators have their defaults.
    ISceneManager* scene() const { return Manager; }

    std::vector<std::string> names() const
    {
        // The names keep the order of the list, so comparing them also checks the order in which a
        // node writes its attributes.
        std::vector<std::string> out;
        for (u32 i = 0; i < List->getAttributeCount(); ++i)
            out.push_back(List->getAttributeName(static_cast<s32>(i)));
        return out;
    }

    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    RecordingSceneManager* Manager = new RecordingSceneManager(Driver);
    io::CAttributes* List = new io::CAttributes(nullptr);
};

// The keys a node writes before its own, in this order. The cases append the keys of the shape and
// compare the whole list.
const std::vector<std::string> NODE_BASE_KEYS = {"Name",    "Id",       "Position",         "Rotation",     "Scale",
                                                 "Visible", "AutomaticCulling", "DebugDataVisible", "IsDebugObject"};

// Cube --------------------------------------------------------------------------

TEST_F(CubeAndSphereNodes, ACubeOfSizeTenReachesFiveEachWay)
{
    CCubeSceneNode* cube = addCube(10.0f);
    // The letters run from the lowest byte up: 0x63 is "c", 0x75 "u", 0x62 "b" and 0x65 "e".
    EXPECT_EQ(cube->getType(), 0x65627563u) << "\"cube\"";
    ASSERT_NE(cube->getMesh(), nullptr);
    ASSERT_EQ(cube->getMesh()->getMeshBufferCount(), 1u);
    const NodeShapeBuffer& buffer = firstBufferOf(cube);
    // Twelve triangles need 36 indices. A cube has only eight corners, so some of the 12 vertices
    // share a position and can differ in their texture coordinates.
    ASSERT_EQ(buffer.Vertices.size(), 12u);
    ASSERT_EQ(buffer.Indices.size(), 36u);
    EXPECT_EQ(cube->getBoundingBox(), core::aabbox3df(-5, -5, -5, 5, 5, 5));
    for (u32 i = 0; i < 12; ++i) {
        const video::S3DVertex& v = buffer.Vertices[i];
        for (f32 c : {v.Pos.X, v.Pos.Y, v.Pos.Z})
            EXPECT_EQ(std::fabs(c), 5.0f) << i;
        // Corner directions of components +-1, pointing out of the cube.
        for (u32 axis = 0; axis < 3; ++axis) {
            const f32 p = axis == 0 ? v.Pos.X : axis == 1 ? v.Pos.Y : v.Pos.Z;
            const f32 n = axis == 0 ? v.Normal.X : axis == 1 ? v.Normal.Y : v.Normal.Z;
            EXPECT_EQ(n, p > 0 ? 1.0f : -1.0f) << i;
        }
        EXPECT_EQ(v.Color.color, 0xFFFFFFFFu);
    }
    EXPECT_EQ(buffer.Vertices[2].TCoords, core::vector2df(1, 0));
    EXPECT_EQ(buffer.Vertices[8].TCoords, core::vector2df(0, 1));
    // Copied into a vector so that one comparison covers the whole list and the triangle loop
    // below can use it too.
    const std::vector<u16> indices(buffer.Indices.const_pointer(), buffer.Indices.const_pointer() + 36);
    EXPECT_EQ(indices, (std::vector<u16>{0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5, 4, 6, 7, 4, 5, 6,
                                         7, 3, 0, 7, 6, 3, 9, 5, 2, 9, 8, 5, 0, 11, 10, 0, 10, 7}));
    // Every face turns its front, (B - A) x (C - A), away from the centre.
    for (u32 t = 0; t < 12; ++t) {
        // The cube is centred on the origin of its mesh, so a + b + c points from the centre
        // towards the middle of the triangle. A positive dot product with the face's normal means
        // that the face looks outwards.
        const core::vector3df& a = buffer.Vertices[indices[3 * t]].Pos;
        const core::vector3df& b = buffer.Vertices[indices[3 * t + 1]].Pos;
        const core::vector3df& c = buffer.Vertices[indices[3 * t + 2]].Pos;
        EXPECT_GT((b - a).crossProduct(c - a).dotProduct(a + b + c), 0.0f) << t;
    }

    EXPECT_EQ(cube->getMaterialCount(), 1u);
    // The index is ignored: whatever number is asked for, the cube answers with the material of
    // its only buffer.
    EXPECT_EQ(&cube->getMaterial(5), &cube->getMaterial(0));
    EXPECT_EQ(&cube->getMaterial(0), &buffer.Material);
    // Neither call has an effect: the cube keeps the mesh it built and its materials stay
    // writable.
    cube->setMesh(nullptr);
    cube->setReadOnlyMaterials(true);
    EXPECT_FALSE(cube->isReadOnlyMaterials());
    EXPECT_EQ(cube->getMesh()->getMeshBufferCount(), 1u);
}

TEST_F(CubeAndSphereNodes, CubeSizeIsWrittenAndReadBack)
{
    CCubeSceneNode* cube = addCube(10.0f);
    cube->serializeAttributes(List, nullptr);
    std::vector<std::string> expected = NODE_BASE_KEYS;
    expected.push_back("Size");
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(List->getAttributeType("Size"), io::EAT_FLOAT);
    EXPECT_EQ(List->getAttributeAsFloat("Size"), 10.0f);

    // The order of the rows matters, since a non-finite size leaves the one before it in place:
    // NaN and infinity show 0.0001 because -3 was raised to that just before. The last row leaves
    // the size at 2, which the world box check below builds on: the centre at x = 1 plus a half
    // size of 1 gives 2.
    struct Case
    {
        f32 written;
        f32 size;
    } const cases[] = {
        {4.0f, 4.0f},
        {0.0f, 0.0001f},
        {-3.0f, 0.0001f},
        {std::numeric_limits<f32>::quiet_NaN(), 0.0001f},
        {std::numeric_limits<f32>::infinity(), 0.0001f},
        {2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // The list still holds the other values the cube wrote, so reading it back changes the
        // size and leaves the position alone.
        List->setAttribute("Size", c.written);
        cube->deserializeAttributes(List, nullptr);
        EXPECT_EQ(cube->getSize(), c.size) << "non-finite sizes keep the last one";
        EXPECT_FLOAT_EQ(cube->getBoundingBox().MaxEdge.X, c.size * 0.5f);
        EXPECT_FLOAT_EQ(firstBufferOf(cube).Vertices[5].Pos.Z, c.size * 0.5f);
    }
    // The world box follows the new size.
    EXPECT_FLOAT_EQ(cube->getTransformedBoundingBox().MaxEdge.X, 2.0f);

    // Now the list has no "Size" at all, which is different from a bad value but ends the same
    // way, with the size kept.
    List->clear();
    List->addInt("Id", 3, false);
    cube->deserializeAttributes(List, nullptr);
    EXPECT_EQ(cube->getSize(), 2.0f) << "without the key the size stays";
    EXPECT_EQ(cube->getID(), 3);
}

TEST_F(CubeAndSphereNodes, CubeRegistersInTheAutomaticPassAndDrawsItsBuffer)
{
    CCubeSceneNode* cube = addCube(2.0f);
    test::ProbeNode* child = new test::ProbeNode(cube);
    // The cube holds its own reference to the child, so the one from new can be given back at
    // once.
    child->drop();
    test::EventLog log;
    child->logTo(&log, "child");
    Manager->drawFrame();
    EXPECT_EQ(log, test::EventLog({"child:register"})) << "the children register too";
    // The log is a local that goes away before the manager does, so the child that writes to it is
    // taken out of the tree first.
    child->remove();

    const std::vector<test::Registration> registrations = Manager->registrationsOf(cube);
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].pass, RENDER_PASS_AUTOMATIC);
    EXPECT_EQ(registrations[0].material, &cube->getMaterial(0));
    EXPECT_EQ(registrations[0].userData, nullptr);
    EXPECT_EQ(registrations[0].layer, 0x7FFFFFFF);

    EXPECT_EQ(Driver->sequence(), "material transform buffer");
    EXPECT_EQ(Driver->callsOf("transform")[0].state, video::ETS_WORLD);
    EXPECT_EQ(Driver->callsOf("transform")[0].matrix, cube->getAbsoluteTransformation());
    EXPECT_EQ(Driver->callsOf("buffer")[0].buffer, cube->getMesh()->getMeshBuffer(0));

    // Without this the calls of the first frame would still be in the record and hide whether the
    // second one drew anything.
    Driver->Calls.clear();
    cube->setVisible(false);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->Registrations.empty());
    EXPECT_TRUE(Driver->Calls.empty());
}

TEST_F(CubeAndSphereNodes, ACubeCloneHasItsOwnBufferAndTheMaterial)
{
    CCubeSceneNode* cube = addCube(6.0f);
    cube->setRotation(core::quaternion(core::vector3df(0, 1, 0)));
    cube->setName("box");
    // The test holds the first reference and the cube's material takes the second. The clone's
    // material adds a third, which goes away again with copy->drop().
    test::TestTexture* texture = new test::TestTexture("crate");
    cube->setMaterialTexture(0, texture);
    cube->setMaterialFlag(video::EMF_LIGHTING, false);

    CCubeSceneNode* copy = static_cast<CCubeSceneNode*>(cube->clone());
    // The clone has no parent and a single reference, so it is the caller's to drop.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getSize(), 6.0f);
    EXPECT_EQ(copy->getID(), 7);
    EXPECT_STREQ(copy->getName(), "box");
    EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(copy->getRotation(), cube->getRotation());
    EXPECT_NE(copy->getMesh(), cube->getMesh());
    // The materials are compared by value; each belongs to its own cube's buffer.
    EXPECT_EQ(copy->getMaterial(0), cube->getMaterial(0));
    EXPECT_EQ(texture->getReferenceCount(), 3) << "each cube's material holds the texture";
    copy->drop();
    EXPECT_EQ(texture->getReferenceCount(), 2);
    texture->drop();
}

// Sphere --------------------------------------------------------------------------

TEST_F(CubeAndSphereNodes, ASphereTakesItsMeshFromTheGeometryCreator)
{
    CSphereSceneNode* sphere = addSphere(5.0f, 16);
    EXPECT_EQ(sphere->getType(), 0x72687073u) << "\"sphr\"";
    ASSERT_NE(sphere->getMesh(), nullptr);
    // The count is n * (n + 1) + 2 for a poly count of n, here 16 * 17 + 2 = 274.
    EXPECT_EQ(firstBufferOf(sphere).Vertices.size(), 16u * 17u + 2u);
    EXPECT_EQ(sphere->getBoundingBox(), core::aabbox3df(-5, -5, -5, 5, 5, 5));
    EXPECT_EQ(sphere->getMaterialCount(), 1u);
    EXPECT_EQ(&sphere->getMaterial(0), &firstBufferOf(sphere).Material);
    EXPECT_NE(&sphere->getMaterial(1), &sphere->getMaterial(0)) << "other indices get the base's default";
    EXPECT_FALSE(sphere->isReadOnlyMaterials());

    // A negative count given to the manager counts as 0, raised to 2 in the mesh.
    CSphereSceneNode* least = addSphere(1.0f, -4);
    // The node stores 0 as it was given. Only the mesh raises it to 2, which makes 2 * 3 + 2 = 8
    // vertices.
    EXPECT_EQ(least->getPolyCountX(), 0u);
    EXPECT_EQ(firstBufferOf(least).Vertices.size(), 8u);
}

TEST_F(CubeAndSphereNodes, SphereAttributesRebuildTheMeshOnlyWhenTheyChange)
{
    CSphereSceneNode* sphere = addSphere(5.0f, 16);
    sphere->serializeAttributes(List, nullptr);
    std::vector<std::string> expected = NODE_BASE_KEYS;
    for (const char* key : {"Radius", "PolyCountX", "PolyCountY"})
        expected.push_back(key);
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(List->getAttributeType("Radius"), io::EAT_FLOAT);
    EXPECT_EQ(List->getAttributeType("PolyCountY"), io::EAT_INT);

    // "PolyCount" stands for both when both read 0.
    List->setAttribute("PolyCountX", 0);
    List->setAttribute("PolyCountY", 0);
    List->addInt("PolyCount", 12, false);
    // Both separate counts are 0 in the list, so the 12 from "PolyCount" is taken for each and the
    // mesh has 12 * 13 + 2 = 158 vertices.
    sphere->deserializeAttributes(List, nullptr);
    EXPECT_EQ(sphere->getPolyCountX(), 12u);
    EXPECT_EQ(sphere->getPolyCountY(), 12u);
    EXPECT_EQ(firstBufferOf(sphere).Vertices.size(), 12u * 13u + 2u);

    // A radius within a millionth keeps the mesh.
    IMesh* kept = sphere->getMesh();
    List->clear();
    // This is a different float from 5 but less than a millionth away, and the counts are the ones
    // already in use, so nothing is rebuilt.
    List->addFloat("Radius", 5.0000005f, false);
    List->addInt("PolyCountX", 12, false);
    List->addInt("PolyCountY", 12, false);
    sphere->deserializeAttributes(List, nullptr);
    EXPECT_EQ(sphere->getMesh(), kept);

    List->setAttribute("Radius", 2.0f);
    sphere->deserializeAttributes(List, nullptr);
    // The old mesh is only compared by address here, as the node may have let go of it.
    EXPECT_NE(sphere->getMesh(), kept);
    EXPECT_EQ(sphere->getBoundingBox().MaxEdge, core::vector3df(2, 2, 2));
    // The centre lies at x = 4 and the new radius is 2, so the box ends at 6.
    EXPECT_FLOAT_EQ(sphere->getTransformedBoundingBox().MaxEdge.X, 6.0f) << "the world box follows";
}

TEST_F(CubeAndSphereNodes, SphereAttributesOutOfRangeAreRefusedOrBounded)
{
    CSphereSceneNode* sphere = addSphere(5.0f, 16);
    // The rows build on each other: NaN keeps the 0.0001 that a radius of 0 was raised to, and
    // minus infinity keeps the 3 of the row before. A count of -1 is stored unsigned and becomes
    // 0xFFFFFFFF.
    struct Case
    {
        f32 radius;
        s32 countX, countY;
        f32 keptRadius;
        u32 storedX, storedY;
    } const cases[] = {
        {0.0f, 8, 8, 0.0001f, 8, 8},
        {std::numeric_limits<f32>::quiet_NaN(), 8, 8, 0.0001f, 8, 8},
        {3.0f, -1, -1, 3.0f, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {-std::numeric_limits<f32>::infinity(), 65536, 65536, 3.0f, 65536, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        List->clear();
        List->addFloat("Radius", c.radius, false);
        List->addInt("PolyCountX", c.countX, false);
        List->addInt("PolyCountY", c.countY, false);
        sphere->deserializeAttributes(List, nullptr);
        EXPECT_EQ(sphere->getRadius(), c.keptRadius);
        EXPECT_EQ(sphere->getPolyCountX(), c.storedX);
        EXPECT_EQ(sphere->getPolyCountY(), c.storedY);
        // The stored counts are clamped only inside the mesh.
        const NodeShapeBuffer& buffer = firstBufferOf(sphere);
        // Counts as large as 0xFFFFFFFF must still end in a mesh that fits the buffer's limit,
        // with every index naming an existing vertex.
        EXPECT_LE(buffer.Vertices.size(), NodeShapeBuffer::MAX_VERTICES);
        for (u32 i = 0; i < buffer.Indices.size(); ++i)
            ASSERT_LT(buffer.Indices[i], buffer.Vertices.size());
    }
}

TEST_F(CubeAndSphereNodes, ASphereDrawsOnlyWithTheUserDataItRegistered)
{
    CSphereSceneNode* sphere = addSphere(5.0f, 8);
    Manager->drawFrame();
    const std::vector<test::Registration> registrations = Manager->registrationsOf(sphere);
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].pass, RENDER_PASS_AUTOMATIC);
    EXPECT_EQ(registrations[0].material, &sphere->getMaterial(0));
    // The value itself does not matter, only that it is not null, because render() uses it to
    // decide whether to draw.
    EXPECT_NE(registrations[0].userData, nullptr);
    EXPECT_EQ(registrations[0].layer, 0x7FFFFFFF);
    // The sphere sets its transform before the material, the other way round from the cube. That
    // is why a null user data below still leaves a lone transform in the record.
    EXPECT_EQ(Driver->sequence(), "transform material buffer");
    EXPECT_EQ(Driver->callsOf("transform")[0].matrix, sphere->getAbsoluteTransformation());
    EXPECT_EQ(Driver->callsOf("buffer")[0].buffer, sphere->getMesh()->getMeshBuffer(0));

    Driver->Calls.clear();
    sphere->render(nullptr);
    EXPECT_EQ(Driver->sequence(), "transform") << "null user data draws nothing";

    // Out of a manager's tree there is no driver to draw with.
    CSphereSceneNode* loose = new CSphereSceneNode(1.0f, 4, 4, nullptr, nullptr, -1, core::vector3df(0, 0, 0),
                                                   core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
    Driver->Calls.clear();
    // With no scene manager both calls have to return early. The user data passed to render() is
    // not null, so it is not what stops the drawing.
    loose->OnRegisterSceneNode();
    loose->render(reinterpret_cast<void*>(1));
    EXPECT_TRUE(Driver->Calls.empty());
    // Without a parent the reference from new is the only one, so this ends the node.
    loose->drop();
}

TEST_F(CubeAndSphereNodes, ASphereCloneIsTheCallersWithTheMaterial)
{
    CSphereSceneNode* sphere = addSphere(3.0f, 10);
    sphere->setScale(core::vector3df(2, 2, 2));
    sphere->setMaterialFlag(video::EMF_WIREFRAME, true);
    // The plain clone too: a copied tree keeps its spheres.
    const std::vector<std::function<ISceneNode*()>> ways = {
        [&] { return static_cast<ISceneNode*>(sphere)->clone(); },
        [&] { return sphere->clone(nullptr, nullptr); },
        [&] { return sphere->clone(Manager->getRootSceneNode(), nullptr); },
    };
    for (const auto& way : ways) {
        ISceneNode* copy = way();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getReferenceCount(), 1);
        // Holds for the third way too: the root given as the new parent does not take the copy in,
        // so each copy is dropped by hand below.
        EXPECT_EQ(copy->getParent(), nullptr);
        CSphereSceneNode* copied = static_cast<CSphereSceneNode*>(copy);
        EXPECT_EQ(copied->getRadius(), 3.0f);
        EXPECT_EQ(copied->getPolyCountX(), 10u);
        EXPECT_EQ(copied->getID(), 9);
        EXPECT_EQ(copied->getPosition(), core::vector3df(4, 5, 6));
        EXPECT_EQ(copied->getScale(), core::vector3df(2, 2, 2));
        EXPECT_NE(copied->getMesh(), sphere->getMesh());
        EXPECT_TRUE(copied->getMaterial(0).getFlag(video::EMF_WIREFRAME));
        copy->drop();
    }
}

TEST_F(CubeAndSphereNodes, TheDefaultFactoryMakesRealNodes)
{
    // Made by type name alone, so size, radius and poly counts are the defaults. The root owns
    // both nodes, and nothing has to be dropped here.
    ISceneNode* cube = scene()->addSceneNode("cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getType(), ESNT_CUBE);
    EXPECT_EQ(static_cast<CCubeSceneNode*>(cube)->getSize(), 10.0f);
    EXPECT_EQ(cube->getBoundingBox(), core::aabbox3df(-5, -5, -5, 5, 5, 5));

    ISceneNode* sphere = scene()->addSceneNode("sphere");
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->getType(), ESNT_SPHERE);
    EXPECT_EQ(static_cast<CSphereSceneNode*>(sphere)->getRadius(), 5.0f);
    EXPECT_EQ(static_cast<CSphereSceneNode*>(sphere)->getPolyCountY(), 16u);
    EXPECT_EQ(sphere->getParent(), Manager->getRootSceneNode());
}

} // namespace
