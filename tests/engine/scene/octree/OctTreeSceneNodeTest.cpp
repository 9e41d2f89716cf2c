/*
 * Checks an octree scene node by what it hands to a recording manager and a recording driver.
 * Tests build small meshes of known triangles, pass them to addNode, run drawFrame and read back
 * the registrations and driver calls. Builds are observed through the log, where each one leaves a
 * line, and a stepping clock makes the time in that line predictable. Driver calls pile up from
 * frame to frame, so tests that compare lists from several frames clear them in between.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/cameras/FrustumTestCamera.h"
#include "engine/scene/meshes/InMemoryMeshes.h"

#include "RecordingLogger.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/os.h"
#include "io/CAttributes.h"
#include "scene/EDebugSceneTypes.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/octree/COctTreeSceneNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::DriverCall;
using test::RecordingSceneManager;
using test::RecordingVideoDriver;

namespace {

// Every reading of the real time is 3 ms after the one before, from 100.
class OctTreeBuildClock
{
public:
    // Starts again from 100 for each instance and replaces the real time source for the whole
    // process, so only one of these should be alive at a time.
    OctTreeBuildClock()
    {
        next() = 100;
        os::Timer::setRealTimeSource(read);
    }
    // Takes the source away again, so that later tests do not go on reading this clock.
    ~OctTreeBuildClock() { os::Timer::setRealTimeSource(nullptr); }

private:
    // The counter is static because read is a static function with no object to keep it in.
    static u32& next()
    {
        static u32 s_next = 100;
        return s_next;
    }
    // Returns the present value and then steps it: 100, 103, 106. A build that reads the clock
    // once before and once after its work therefore measures exactly 3 ms.
    static u32 read()
    {
        const u32 now = next();
        next() += 3;
        return now;
    }
};

// The whole line is compared as text, so its wording must match the node's message to the letter.
// The 3 comes from OctTreeBuildClock.
std::string octTreeBuildLine(u32 nodes, u32 polys)
{
    return "Needed 3ms to create OctTree SceneNode.(" + std::to_string(nodes) + " nodes, " + std::to_string(polys) +
           " polys)";
}

// count triangles side by side along X, each of three fresh vertices.
template <class T>
IMeshBuffer* octRowBuffer(u32 count, s32 materialType = video::EMT_SOLID)
{
    // Neighbours touch but share no vertices: with a count of 2 the position (1, 0, 0) is stored
    // twice, giving 6 vertices and 6 indices over x from 0 to 2.
    test::Positions positions;
    for (u32 i = 0; i < count; ++i) {
        const f32 x = static_cast<f32>(i);
        positions.push_back(core::vector3df(x, 0, 0));
        positions.push_back(core::vector3df(x + 1, 0, 0));
        positions.push_back(core::vector3df(x, 1, 0));
    }
    IMeshBuffer* buffer = test::makeMeshBuffer<T>(positions, test::listIndices(count));
    buffer->getMaterial().setMaterialType(static_cast<video::E_MATERIAL_TYPE>(materialType));
    return buffer;
}

// A triangle of legs 1 at the origin and one at (10, 10, 10).
IMeshBuffer* octNearFarBuffer()
{
    // The common box reaches from (0, 0, 0) to (11, 11, 10), with its middle at (5.5, 5.5, 5).
    // Each triangle lies wholly on one side of the middle on every axis, so a split puts them into
    // opposite children.
    return test::makeMeshBuffer<video::S3DVertex>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 10, 10}, {11, 10, 10},
                                                  {10, 11, 10}},
                                                 {0, 1, 2, 3, 4, 5});
}

// Holds one recording scene with an active camera. The members are made in the order they are
// declared, which the manager needs because it is given the driver.
class OctTreeSceneNodeTest : public testing::Test
{
protected:
    OctTreeSceneNodeTest()
    {
        Camera->updateAbsolutePosition(false);
        Manager->setActiveCamera(Camera);
        // The manager keeps the active camera, so Camera stays usable in the tests although the
        // fixture has given up its own reference.
        Camera->drop();
    }
    ~OctTreeSceneNodeTest() override
    {
        Manager->drop();
        Driver->drop();
    }

    // A node under the root, held by the root only, built from the mesh,
    // which the node does not keep.
    COctTreeSceneNode* addNode(SMesh* mesh, s32 minimalPolysPerNode = 128)
    {
        // The last argument asks for a node even when the mesh is null, so the result can be used
        // without a check.
        COctTreeSceneNode* node = static_cast<COctTreeSceneNode*>(
            Manager->addOctTreeSceneNode(mesh, nullptr, 7, minimalPolysPerNode, true));
        // The helper consumes the caller's reference. The mesh may be destroyed here, which is
        // fine as the tree has already been built from it.
        if (mesh)
            mesh->drop();
        // Brings the absolute transformation up to date, as the matrix sent to the driver and the
        // culling depend on it.
        node->updateAbsolutePosition(false);
        return node;
    }

    // The cache takes the mesh over.
    void cacheOctMesh(const char* name, SMesh* mesh)
    {
        // Each holder takes its reference before the one before it is let go, so the mesh is never
        // without an owner on its way into the cache.
        SAnimatedMesh* animated = new SAnimatedMesh(mesh);
        mesh->drop();
        Manager->Cache->addMesh(name, animated);
        animated->drop();
    }

    // Looking along +Z from z = -50 over everything near the origin.
    test::FrustumTestCamera* Camera = test::FrustumTestCamera::alongZ(core::vector3df(0, 0, -50), 1, 200, 1, 1);
    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    RecordingSceneManager* Manager = new RecordingSceneManager(Driver);
};

TEST_F(OctTreeSceneNodeTest, WithoutAMeshRegistersForNoPassAndDrawsNothing)
{
    COctTreeSceneNode* node = addNode(nullptr);
    // Debug boxes are switched on so that their absence below shows that a node without a mesh
    // draws not even those.
    node->setDebugDataVisible(EDS_BBOX | EDS_BBOX_BUFFERS);
    EXPECT_EQ(node->getType(), ESNT_OCT_TREE);
    EXPECT_EQ(node->getMaterialCount(), 0u);
    EXPECT_EQ(node->getVertexType(), -1);
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    EXPECT_FALSE(node->createTree(nullptr));

    Manager->drawFrame();
    EXPECT_TRUE(Manager->registrationsOf(node).empty());
    // Called directly, because a node that registers for no pass is not rendered by drawFrame.
    node->render(nullptr);
    EXPECT_TRUE(Driver->callsOf("list").empty());
    EXPECT_TRUE(Driver->callsOf("box").empty());
}

TEST_F(OctTreeSceneNodeTest, TheManagerAddsOneWithoutAMeshOnlyWhenAsked)
{
    ISceneManager* manager = Manager;
    ISceneNode* parent = manager->addEmptySceneNode();
    // An animated mesh that exists but has no mesh inside, which the manager must treat like a
    // null one.
    SAnimatedMesh* frameless = new SAnimatedMesh(nullptr);
    SMesh* mesh = test::makeMesh({octRowBuffer<video::S3DVertex>(2)});
    SAnimatedMesh* animated = new SAnimatedMesh(mesh);
    mesh->drop();

    // The casts choose between the overloads for plain and animated meshes; a bare nullptr would
    // fit both.
    EXPECT_EQ(manager->addOctTreeSceneNode(static_cast<IMesh*>(nullptr), parent, 1, 128, false), nullptr);
    EXPECT_EQ(manager->addOctTreeSceneNode(static_cast<IAnimatedMesh*>(nullptr), parent, 2, 128, false), nullptr);
    EXPECT_EQ(manager->addOctTreeSceneNode(frameless, parent, 3, 128, false), nullptr);
    // A refused request must not leave a half-made node under the parent either.
    EXPECT_TRUE(parent->getChildren().empty());

    // Building this table is what adds the nodes, one for each row and in the order written.
    const struct
    {
        ISceneNode* node;
        s32 id;
        u32 materials;
    } made[] = {
        {manager->addOctTreeSceneNode(static_cast<IMesh*>(nullptr), parent, 4, 128, true), 4, 0},
        {manager->addOctTreeSceneNode(frameless, parent, 5, 128, true), 5, 0},
        {manager->addOctTreeSceneNode(animated, parent, 6, 3, false), 6, 1},
    };
    for (const auto& m : made) {
        SCOPED_TRACE(m.id);
        ASSERT_NE(m.node, nullptr);
        EXPECT_EQ(m.node->getID(), m.id);
        EXPECT_EQ(m.node->getParent(), parent);
        EXPECT_EQ(m.node->getReferenceCount(), 1) << "owned by its parent only";
        EXPECT_EQ(m.node->getMaterialCount(), m.materials);
    }
    EXPECT_EQ(static_cast<COctTreeSceneNode*>(made[2].node)->getMinimalPolysPerNode(), 3);
    frameless->drop();
    animated->drop();
}

TEST_F(OctTreeSceneNodeTest, DrawsEachMaterialInItsOwnPassWithOneListAndDebugBoxesOnlyInTheFirst)
{
    IMeshBuffer* solid = octNearFarBuffer();
    IMeshBuffer* blended = octRowBuffer<video::S3DVertex>(2, RecordingVideoDriver::BLENDING_TYPE);
    // A minimal count of 3 is low enough to split the tree, which gives the debug drawing child
    // boxes to show.
    COctTreeSceneNode* node = addNode(test::makeMesh({solid, blended}), 3);
    node->setDebugDataVisible(EDS_BBOX | EDS_BBOX_BUFFERS);
    ASSERT_EQ(node->getMaterialCount(), 2u);
    EXPECT_EQ(node->getMaterial(1).getMaterialType(), RecordingVideoDriver::BLENDING_TYPE);
    // Index 2 is one past the last material and yields a default material instead of failing.
    EXPECT_EQ(node->getMaterial(2).getMaterialType(), video::SMaterial().getMaterialType()) << "the base's answer";

    Manager->drawFrame();
    const std::vector<test::Registration> registrations = Manager->registrationsOf(node);
    ASSERT_EQ(registrations.size(), 2u);
    EXPECT_EQ(registrations[0].pass, RENDER_PASS_SOLID);
    EXPECT_EQ(registrations[1].pass, RENDER_PASS_TRANSPARENT);
    for (const test::Registration& r : registrations) {
        EXPECT_EQ(r.layer, 0x7FFFFFFF);
        EXPECT_EQ(r.material, nullptr);
        EXPECT_EQ(r.userData, nullptr);
        EXPECT_EQ(r.sortPosition, nullptr);
    }

    // The positions in this list are used below: calls 0 to 7 belong to the solid pass, with the
    // box material at 3 and the boxes at 4 to 7, and calls 8 to 10 to the transparent one.
    std::vector<std::string> order;
    for (const DriverCall& call : Driver->Calls)
        order.push_back(call.what);
    // Root, its child 0 and child 7 in white, then the node's box in red.
    EXPECT_EQ(order, (std::vector<std::string>{"transform", "material", "list", "material", "box", "box", "box",
                                               "box", "transform", "material", "list"}));

    const std::vector<DriverCall> lists = Driver->callsOf("list");
    ASSERT_EQ(lists.size(), 2u);
    const struct
    {
        u32 vertices;
        std::vector<u16> indices;
    } expected[] = {{6, {0, 1, 2, 3, 4, 5}}, {6, {0, 1, 2, 3, 4, 5}}};
    // Both buffers hold two triangles on six vertices of their own, so the two lists look alike
    // and each counts its indices from 0.
    for (u32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lists[i].vertices.size(), expected[i].vertices);
        EXPECT_EQ(lists[i].firstVertex, 0u);
        EXPECT_EQ(lists[i].primitiveCount, expected[i].indices.size() / 3);
        EXPECT_EQ(lists[i].indices, expected[i].indices);
        EXPECT_EQ(lists[i].indexType, video::EIT_16BIT);
        EXPECT_EQ(lists[i].vertexType, video::EVT_STANDARD);
        EXPECT_EQ(lists[i].primitiveType, video::EPT_TRIANGLES);
    }
    EXPECT_EQ(Driver->Calls[1].material.getMaterialType(), video::EMT_SOLID);
    EXPECT_EQ(Driver->Calls[9].material.getMaterialType(), RecordingVideoDriver::BLENDING_TYPE);
    EXPECT_EQ(Driver->Calls[0].matrix, node->getAbsoluteTransformation());

    EXPECT_FALSE(Driver->Calls[3].material.getFlag(video::EMF_LIGHTING));
    const std::vector<DriverCall> boxes = Driver->callsOf("box");
    // The second box is 2 wide although the near triangle ends at x = 1, because the blended row
    // reaches x = 2 and both buffers share one tree.
    const core::aabbox3df whiteBoxes[] = {{0, 0, 0, 11, 11, 10}, {0, 0, 0, 2, 1, 0}, {10, 10, 10, 11, 11, 10}};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i].box, whiteBoxes[i]) << i;
        EXPECT_EQ(boxes[i].color.color, 0xFFFFFFFFu);
    }
    EXPECT_EQ(boxes[3].box, node->getBoundingBox());
    EXPECT_EQ(boxes[3].color.color, 0x000000FFu) << "red, alpha 0";
}

TEST_F(OctTreeSceneNodeTest, WhileInvisibleRegistersNeitherItselfNorItsChildren)
{
    COctTreeSceneNode* node = addNode(test::makeMesh({octNearFarBuffer()}));
    COctTreeSceneNode* child = new COctTreeSceneNode(-1, 128);
    node->addChild(child);
    // The parent now holds the only reference, so the child goes when the parent does.
    child->drop();
    SMesh* mesh = test::makeMesh({octRowBuffer<video::S3DVertex>(1)});
    child->createTree(mesh);
    mesh->drop();

    // The hidden frame comes first, so registrations from a visible frame cannot spoil its count
    // of zero.
    for (bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        node->setVisible(visible);
        Manager->drawFrame();
        EXPECT_EQ(Manager->registrationsOf(node).size(), visible ? 1u : 0u);
        EXPECT_EQ(Manager->registrationsOf(child).size(), visible ? 1u : 0u);
    }
}

// One mesh and what its build must report. The mesh is given as a function, so it is made only
// when its case runs and addNode can consume it.
struct OctTreeBuildCase
{
    const char* name;
    std::function<SMesh*()> mesh;
    s32 vertexType;
    u32 materials;
    u32 nodes;
    u32 polys;
};

TEST_F(OctTreeSceneNodeTest, BuildsFromTheBuffersOfTheFirstBuffersVertexTypeThatHaveVerticesAndIndices)
{
    using video::S3DVertex;
    using video::S3DVertex2TCoords;
    using video::S3DVertexTangents;
    const OctTreeBuildCase cases[] = {
        {"10 triangles at 128",
         [] { return test::makeMesh({octRowBuffer<S3DVertex>(10)}); }, 0, 1, 1, 10},
        {"12, 0 and 30 indices",
         [] {
             // The middle buffer has vertices but no indices and adds nothing: 4 + 10 = 14
             // triangles and two materials.
             return test::makeMesh({octRowBuffer<S3DVertex>(4),
                                    test::makeMeshBuffer<S3DVertex>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}),
                                    octRowBuffer<S3DVertex>(10)});
         },
         0, 2, 1, 14},
        {"a first buffer without vertices",
         [] {
             // The first buffer has no vertices and gives no material, yet it still decides the
             // vertex type. The second one matches it and supplies all 3 triangles.
             return test::makeMesh({test::makeMeshBuffer<S3DVertex2TCoords>({}, {0, 1, 2}),
                                    octRowBuffer<S3DVertex2TCoords>(3)});
         },
         1, 1, 1, 3},
        {"buffers of another type than the first",
         [] {
             // Only the first and last buffers have the type of the first, so 2 + 1 = 3 triangles
             // and two materials remain; the rows of 5 and 4 are passed over.
             return test::makeMesh({octRowBuffer<S3DVertexTangents>(2), octRowBuffer<S3DVertex>(5),
                                    octRowBuffer<S3DVertex2TCoords>(4), octRowBuffer<S3DVertexTangents>(1)});
         },
         2, 2, 1, 3},
        {"component arrays",
         [] { return test::makeMesh({test::ComponentArraysMeshBuffer::floats({{0, 0, 0}}, {0, 0, 0})}); }, 3, 0,
         0, 0},
        {"no buffers", [] { return test::makeMesh({}); }, -1, 0, 0, 0},
    };
    for (const OctTreeBuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        Driver->Calls.clear();
        // The log and the clock must both be in place before addNode, since the build reads the
        // time and writes its line there.
        test::AttachedLogger log;
        OctTreeBuildClock clock;
        COctTreeSceneNode* node = addNode(c.mesh());
        EXPECT_EQ(node->getVertexType(), c.vertexType);
        EXPECT_EQ(node->getMaterialCount(), c.materials);
        // A mesh with nothing to build from still logs its one line, with 0 nodes and 0 polys.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, octTreeBuildLine(c.nodes, c.polys));
        EXPECT_EQ(log.lines()[0].level, ELL_INFORMATION);

        Manager->drawFrame();
        const std::vector<DriverCall> lists = Driver->callsOf("list");
        EXPECT_EQ(lists.size(), c.materials);
        for (const DriverCall& list : lists)
            EXPECT_EQ(list.vertexType, c.vertexType);
        // Otherwise the next round would also draw this node and count its lists.
        node->remove();
    }
}

TEST_F(OctTreeSceneNodeTest, DropsTrianglesWithIndicesPastTheirBuffersVertices)
{
    // With four vertices the highest valid index is 3. The triangles 1 2 7 and 4 0 1 reach past
    // it, 4 being the very first index out of range, and the last 0 1 is not a whole triangle.
    // That leaves 0 1 2 and 3 2 1.
    IMeshBuffer* buffer = test::makeMeshBuffer<video::S3DVertex>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                                                 {0, 1, 2, 1, 2, 7, 3, 2, 1, 4, 0, 1, 0, 1});
    addNode(test::makeMesh({buffer}), 0);
    Manager->drawFrame();
    const std::vector<DriverCall> lists = Driver->callsOf("list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].primitiveCount, 2u);
    EXPECT_EQ(lists[0].indices, (std::vector<u16>{0, 1, 2, 3, 2, 1}));
}

TEST_F(OctTreeSceneNodeTest, CullsInTheNodesOwnSpace)
{
    // Open planes, but outside wherever world x < 105.
    for (core::plane3df& plane : Camera->View.planes)
        plane = core::plane3df(core::vector3df(0, 0, 0), -1.0f);
    // In the node's own space this cuts off x below (105 - position) / scale. At 96 the limit is
    // 9, so only the far triangle at 10 to 11 is drawn. At 103 with scale 0.1 it is 20, so neither
    // is, and at 106 it is -10, so both are.
    Camera->setPlane(test::FrustumTestCamera::Frustum::VF_LEFT_PLANE, core::vector3df(-1, 0, 0), 105.0f);
    const std::vector<u16> both{0, 1, 2, 3, 4, 5};
    const std::vector<u16> far{3, 4, 5};
    const struct
    {
        core::vector3df position;
        f32 scale;
        std::vector<u16> drawn;
    } cases[] = {
        {{0, 0, 0}, 1.0f, {}},
        {{100, 0, 0}, 1.0f, far},
        {{96, 0, 0}, 1.0f, far},
        {{103, 0, 0}, 0.1f, {}},
        {{106, 0, 0}, 0.1f, both},
        // Without an inverse the frustum is moved by the placement itself.
        {{0, 0, 0}, 0.0f, both},
    };
    // Whole tree nodes are kept or left out, so the two triangles must lie in different ones to be
    // culled apart.
    COctTreeSceneNode* node = addNode(test::makeMesh({octNearFarBuffer()}), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.X << " x" << c.scale);
        node->setPosition(c.position);
        node->setScale(core::vector3df(c.scale, c.scale, c.scale));
        // Culling works with the absolute transformation, which has to follow the new position and
        // scale before the frame is drawn.
        node->updateAbsolutePosition(false);
        Driver->Calls.clear();
        Manager->drawFrame();
        const std::vector<DriverCall> lists = Driver->callsOf("list");
        // When all is culled no list reaches the driver, and that counts here as no indices.
        EXPECT_EQ(lists.empty() ? std::vector<u16>() : lists[0].indices, c.drawn);
    }
}

TEST_F(OctTreeSceneNodeTest, ReadsItsMeshBackByNameAndRebuildsOnlyForAnotherMeshOrMinimalCount)
{
    cacheOctMesh("field.mesh", test::makeMesh({octNearFarBuffer()}));
    cacheOctMesh("other.mesh", test::makeMesh({octRowBuffer<video::S3DVertex>(3)}));

    COctTreeSceneNode* node = addNode(nullptr);
    ASSERT_TRUE(node->createTree(Manager->getMesh("field.mesh")->getMesh(0, 255, -1, -1)));
    // createTree was given only a pointer, so the name must have been looked up in the cache.
    EXPECT_EQ(node->getMeshName(), "field.mesh");

    io::CAttributes* attributes = new io::CAttributes(nullptr);
    node->serializeAttributes(attributes, nullptr);
    EXPECT_EQ(attributes->getAttributeAsInt("MinimalPolysPerNode"), 128);
    EXPECT_EQ(attributes->getAttributeAsString("Mesh"), "field.mesh");

    // The steps run in order on one node, so each is judged against the state left by the one
    // before. The first repeats the mesh and count already in use and builds nothing, while the
    // third changes only the count, from 128 to 3, and that alone forces a build.
    const struct
    {
        const char* mesh;
        s32 minimal;
        bool rebuilds;
        u32 materials;
    } steps[] = {
        {"field.mesh", 128, false, 1}, {"", 128, false, 1},          {"field.mesh", 3, true, 1},
        {"", 128, true, 1},            {"missing.mesh", 3, false, 1}, {"other.mesh", 128, true, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "\"" << step.mesh << "\" at " << step.minimal);
        // A fresh log for each step; a rebuild shows as one line in it and a skipped one as none.
        test::AttachedLogger log;
        attributes->setAttribute("Mesh", step.mesh);
        attributes->setAttribute("MinimalPolysPerNode", step.minimal);
        node->deserializeAttributes(attributes, nullptr);
        EXPECT_EQ(log.lines().size(), step.rebuilds ? 1u : 0u);
        // The count is taken over even when nothing is built: after "missing.mesh" it reads 3,
        // while the old tree and its one material stay.
        EXPECT_EQ(node->getMinimalPolysPerNode(), step.minimal);
        EXPECT_EQ(node->getMaterialCount(), step.materials);
    }
    EXPECT_EQ(node->getMeshName(), "other.mesh");
    attributes->drop();
}

TEST_F(OctTreeSceneNodeTest, ACopyDrawsTheSamePolygonsThroughItsOwnTree)
{
    COctTreeSceneNode* node =
        addNode(test::makeMesh({octNearFarBuffer(), octRowBuffer<video::S3DVertex>(2, RecordingVideoDriver::BLENDING_TYPE)}), 3);
    // Set on the node after the build and not on the mesh, so the copy can only have it from the
    // node's own materials.
    node->getMaterial(0).setFlag(video::EMF_WIREFRAME, true);
    Manager->drawFrame();
    // Held as a separate list, since Driver->Calls is cleared before the copy is drawn.
    const std::vector<DriverCall> drawn = Driver->callsOf("list");

    ISceneNode* copy = node->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getType(), ESNT_OCT_TREE);
    EXPECT_EQ(copy->getBoundingBox(), node->getBoundingBox());
    ASSERT_EQ(copy->getMaterialCount(), 2u);
    EXPECT_TRUE(copy->getMaterial(0).getFlag(video::EMF_WIREFRAME));
    // Drawn alone, after the original is gone.
    Manager->getRootSceneNode()->addChild(copy);
    // The root holds the copy now, so the reference from clone() can go.
    copy->drop();
    // Taking the original away first means that a copy still leaning on its tree could not draw
    // the same lists.
    node->remove();
    copy->updateAbsolutePosition(false);
    Driver->Calls.clear();
    Manager->drawFrame();
    const std::vector<DriverCall> copied = Driver->callsOf("list");
    // The sizes have to agree before the loop uses one index for both lists.
    ASSERT_EQ(copied.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(copied[i].vertices.size(), drawn[i].vertices.size()) << i;
        EXPECT_EQ(copied[i].indices, drawn[i].indices) << i;
    }
}

} // namespace
