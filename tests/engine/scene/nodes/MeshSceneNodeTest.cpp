/*
 * Checks the mesh scene node: which materials it copies from its mesh, which render passes it
 * registers for, what it draws in each, and what survives serializing and cloning. A recording
 * manager and driver log registrations and driver calls, and drawFrame runs a frame whose log the
 * tests then read; a second fixture draws real pixels and reads one back. The node keeps its own
 * copy of each buffer's material unless it is switched to read-only, when the mesh's materials
 * count instead. Driver calls pile up over frames until a test clears them, whereas registrations
 * are those of the latest frame. Tests own the meshes they make and must drop them, while nodes
 * belong to the tree.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"

#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/QuadMeshBuffer.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/CAttributes.h"
#include "scene/EDebugSceneTypes.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"
#include "scene/nodes/CMeshSceneNode.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::DriverCall;
using test::QuadMeshBuffer;
using test::RecordingSceneManager;
using test::RecordingVideoDriver;

namespace {

// The layer expected in every registration of a mesh node, even when the node has been given a
// rendering layer of its own.
const s32 OWN_LAYER = 0x7FFFFFFF;
// A material type that puts a buffer in the transparent pass under the recording driver.
const s32 BLENDING = RecordingVideoDriver::BLENDING_TYPE;

// A mesh whose buffer list may have gaps, as a mesh read from a damaged file might.
class GappyMesh : public IMesh
{
public:
    // Gives back the one reference add took for each buffer; a buffer added twice is held and
    // dropped twice.
    ~GappyMesh() override
    {
        for (IMeshBuffer* buffer : Buffers)
            if (buffer)
                buffer->drop();
    }
    // Null leaves a gap; the mesh takes its own reference.
    void add(IMeshBuffer* buffer)
    {
        if (buffer)
            buffer->grab();
        Buffers.push_back(buffer);
    }
    u32 getMeshBufferCount() const override { return static_cast<u32>(Buffers.size()); }
    // A gap and an index past the end both give null, so a caller must loop by getMeshBufferCount
    // and not stop at the first null.
    IMeshBuffer* getMeshBuffer(u32 nr) const override { return nr < Buffers.size() ? Buffers[nr] : nullptr; }
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

    std::vector<IMeshBuffer*> Buffers;
    core::aabbox3df Box{-2.0f, -3.0f, -4.0f, 2.0f, 3.0f, 4.0f};
};

// A quad buffer whose material is of the given type.
QuadMeshBuffer* typedQuad(s32 type)
{
    // The buffer comes back with the caller's one reference. The type is a plain number so that a
    // test can also ask for one without a renderer, such as 500.
    QuadMeshBuffer* buffer = new QuadMeshBuffer();
    buffer->getMaterial().setMaterialType(static_cast<video::E_MATERIAL_TYPE>(type));
    return buffer;
}

// A mesh of buffers of the given material types; the caller owns it.
SMesh* meshOfTypes(std::initializer_list<s32> types)
{
    SMesh* mesh = new SMesh();
    for (s32 type : types) {
        QuadMeshBuffer* buffer = typedQuad(type);
        mesh->addMeshBuffer(buffer);
        // The mesh holds the buffer after addMeshBuffer, so the creating reference is given up and
        // the buffer goes when the mesh does.
        buffer->drop();
    }
    // Differs from the box of -1 to 1 that a node without a mesh has, so a test can see which of
    // the two the node reports.
    mesh->setBoundingBox(core::aabbox3df(-1.5f, -0.5f, 0.0f, 1.5f, 0.5f, 0.25f));
    return mesh;
}

class MeshSceneNode : public testing::Test
{
protected:
    void TearDown() override
    {
        Manager->drop();
        Driver->drop();
    }

    // A node under the root, held by the root only.
    CMeshSceneNode* addNode(IMesh* mesh, const core::vector3df& position = core::vector3df(0.0f, 0.0f, 0.0f))
    {
        CMeshSceneNode* node = new CMeshSceneNode(mesh, 3, position, core::quaternion(), core::vector3df(1, 1, 1));
        Manager->getRootSceneNode()->addChild(node);
        node->drop();
        // Tests draw frames without an animation step, so the node's position is worked into its
        // absolute transformation here.
        node->updateAbsolutePosition(false);
        return node;
    }

    // The buffers drawn, in order.
    std::vector<const IMeshBuffer*> drawnBuffers() const
    {
        // The pointers are borrowed and compared by identity, which tells apart buffers of equal
        // content.
        std::vector<const IMeshBuffer*> drawn;
        for (const DriverCall& call : Driver->callsOf("buffer"))
            drawn.push_back(call.buffer);
        return drawn;
    }

    // Declared before Manager because members are initialised in this order and Manager is built
    // from it.
    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    RecordingSceneManager* Manager = new RecordingSceneManager(Driver);
};

TEST_F(MeshSceneNode, WithoutAMeshHasNoMaterialsAndDrawsNothing)
{
    CMeshSceneNode* node = addNode(nullptr);
    // Read from the lowest byte up, the number spells the four letters of the message.
    EXPECT_EQ(node->getType(), 0x6873656Du) << "\"mesh\"";
    EXPECT_EQ(node->getMaterialCount(), 0u);
    EXPECT_EQ(node->getMesh(), nullptr);
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f));

    test::ProbeNode* child = new test::ProbeNode(node);
    child->drop();
    test::EventLog log;
    // The child is handed the address of a local log, which ends with this test, before TearDown.
    // Removing the child further down takes it out of the tree while the log still exists.
    child->logTo(&log, "child");
    Manager->drawFrame();
    EXPECT_TRUE(Manager->Registrations.empty());
    EXPECT_EQ(log, test::EventLog({"child:register"})) << "the children still register";
    child->remove();
    node->render(nullptr);
    EXPECT_TRUE(Driver->Calls.empty());

    // Starting from no mesh, setMesh must build the material copies, one per buffer, and take over
    // the mesh's box.
    SMesh* mesh = meshOfTypes({video::EMT_SOLID, BLENDING});
    node->setMesh(mesh);
    ASSERT_EQ(node->getMaterialCount(), 2u);
    EXPECT_EQ(node->getMaterial(1).getMaterialType(), BLENDING);
    EXPECT_EQ(node->getBoundingBox(), mesh->getBoundingBox());
    mesh->drop();
}

TEST_F(MeshSceneNode, HoldsItsMeshAndRecopiesOnlyWhenGivenOne)
{
    SMesh* mesh = meshOfTypes({video::EMT_SOLID});
    CMeshSceneNode* node = addNode(mesh);
    // One reference is the test's and one the node's.
    EXPECT_EQ(mesh->getReferenceCount(), 2);

    // The edit serves as a marker: it survives as long as the materials are not copied from the
    // mesh again.
    node->getMaterial(0).setMaterialType(video::EMT_TRANS_ADD);
    node->setMesh(nullptr);
    EXPECT_EQ(node->getMesh(), mesh);
    EXPECT_EQ(node->getMaterial(0).getMaterialType(), video::EMT_TRANS_ADD) << "a null mesh changes nothing";

    // Setting the mesh already held is not a shortcut that does nothing: the reference count stays
    // at 2, but the materials are copied afresh.
    node->setMesh(mesh);
    EXPECT_EQ(mesh->getReferenceCount(), 2) << "the same mesh stays held once";
    EXPECT_EQ(node->getMaterial(0).getMaterialType(), video::EMT_SOLID) << "edits are discarded";

    SMesh* other = meshOfTypes({BLENDING, BLENDING, BLENDING});
    node->setMesh(other);
    EXPECT_EQ(mesh->getReferenceCount(), 1);
    EXPECT_EQ(other->getReferenceCount(), 2);
    EXPECT_EQ(node->getMaterialCount(), 3u);
    // The root was the only holder, so removing the node destroys it and with it the node's
    // reference to the mesh.
    node->remove();
    EXPECT_EQ(other->getReferenceCount(), 1) << "the node released its mesh";
    mesh->drop();
    other->drop();
}

TEST_F(MeshSceneNode, AGapInTheMeshTakesThePreviousBuffersMaterial)
{
    // The buffers are a gap, a blending one and a gap, so both a gap with nothing before it and
    // one after a real buffer are covered.
    GappyMesh* mesh = new GappyMesh();
    mesh->add(nullptr);
    QuadMeshBuffer* buffer = typedQuad(BLENDING);
    mesh->add(buffer);
    buffer->drop();
    mesh->add(nullptr);

    CMeshSceneNode* node = addNode(mesh);
    ASSERT_EQ(node->getMaterialCount(), 3u);
    EXPECT_EQ(node->getMaterial(0).getMaterialType(), video::EMT_SOLID) << "nothing before: a default material";
    EXPECT_EQ(node->getMaterial(1).getMaterialType(), BLENDING);
    // The material count equals the buffer count, gaps included, so that material i goes with
    // buffer i. Here slot 2 repeats slot 1.
    EXPECT_EQ(node->getMaterial(2).getMaterialType(), BLENDING);

    Manager->drawFrame();
    EXPECT_EQ(drawnBuffers(), std::vector<const IMeshBuffer*>({buffer})) << "gaps are skipped";

    // Read-only: a gap counts as solid, and its material is a default one.
    node->setReadOnlyMaterials(true);
    Manager->drawFrame();
    // The frame before this one registered the node as well, so a total of 2 means the list starts
    // again with each frame. The first gap counts as solid and the real buffer as blending, giving
    // one registration for each pass.
    ASSERT_EQ(Manager->Registrations.size(), 2u);
    EXPECT_EQ(Manager->Registrations[0].pass, RENDER_PASS_SOLID);
    EXPECT_EQ(Manager->Registrations[1].pass, RENDER_PASS_TRANSPARENT);
    EXPECT_EQ(node->getMaterial(0).getMaterialType(), video::EMT_SOLID);
    EXPECT_EQ(node->getMaterial(1).getMaterialType(), BLENDING);

    // Debug drawings skip the gaps too.
    node->setDebugDataVisible(EDS_BBOX_BUFFERS | EDS_NORMALS | EDS_MESH_WIRE_OVERLAY | EDS_HALF_TRANSPARENCY);
    Manager->drawFrame();
    // The calls were not cleared, but the earlier frames drew no boxes, so this one belongs to the
    // single real buffer.
    EXPECT_EQ(Driver->callsOf("box").size(), 1u);
    mesh->drop();
}

TEST_F(MeshSceneNode, RegistersForThePassesOfItsMaterials)
{
    struct Case
    {
        // The lists are written inside the table's own braces, which keeps the arrays behind them
        // alive as long as the table.
        std::initializer_list<s32> types;
        std::vector<E_SCENE_NODE_RENDER_PASS> passes;
    };
    // A pass is registered once however many buffers need it, and solid comes before transparent
    // whatever the buffer order: three buffers of blending, solid, blending give two
    // registrations. A mesh without buffers gives none.
    const Case cases[] = {
        {{video::EMT_SOLID}, {RENDER_PASS_SOLID}},
        {{BLENDING, BLENDING}, {RENDER_PASS_TRANSPARENT}},
        {{BLENDING, video::EMT_SOLID, BLENDING}, {RENDER_PASS_SOLID, RENDER_PASS_TRANSPARENT}},
        // No renderer for the type: solid.
        {{500}, {RENDER_PASS_SOLID}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SMesh* mesh = meshOfTypes(c.types);
        CMeshSceneNode* node = addNode(mesh);
        // The registrations must still carry OWN_LAYER and not this 9.
        node->setRenderingLayer(9);
        Manager->drawFrame();
        std::vector<E_SCENE_NODE_RENDER_PASS> passes;
        for (const test::Registration& r : Manager->registrationsOf(node)) {
            passes.push_back(r.pass);
            EXPECT_EQ(r.material, nullptr);
            EXPECT_EQ(r.userData, nullptr);
            EXPECT_EQ(r.sortPosition, nullptr);
            EXPECT_EQ(r.layer, OWN_LAYER);
        }
        EXPECT_EQ(passes, c.passes) << c.types.size() << " buffers";
        // The node leaves the tree before the next case, so each frame draws the node of its own
        // case only.
        node->remove();
        mesh->drop();
    }
}

TEST_F(MeshSceneNode, EachPassDrawsItsOwnBuffersAndTheBoxOnlyOnce)
{
    SMesh* mesh = meshOfTypes({video::EMT_SOLID, BLENDING});
    CMeshSceneNode* node = addNode(mesh, core::vector3df(5.0f, 6.0f, 7.0f));
    node->setDebugDataVisible(EDS_BBOX);

    Manager->drawFrame();
    const std::vector<DriverCall> drawn = Driver->callsOf("buffer");
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].buffer, mesh->getMeshBuffer(0)) << "solid pass first";
    EXPECT_EQ(drawn[1].buffer, mesh->getMeshBuffer(1));
    const std::vector<DriverCall> boxes = Driver->callsOf("box");
    ASSERT_EQ(boxes.size(), 1u) << "debug data on the first call of a frame only";
    EXPECT_EQ(boxes[0].box, mesh->getBoundingBox());
    EXPECT_EQ(boxes[0].color.color, 0xFFFFFFFFu);
    for (const DriverCall& call : Driver->callsOf("transform")) {
        EXPECT_EQ(call.state, video::ETS_WORLD);
        EXPECT_EQ(call.matrix.getTranslation(), core::vector3df(5.0f, 6.0f, 7.0f));
    }
    // Two render calls, each setting the world transform twice: before its buffers and again
    // before the debug step. The box follows only the first of those debug transforms; in the
    // second call nothing comes after it.
    EXPECT_EQ(Driver->sequence(),
              "transform material buffer transform material box transform material buffer transform");

    // Without this the count below would include the first frame's box and come to 2.
    Driver->Calls.clear();
    Manager->drawFrame();
    EXPECT_EQ(Driver->callsOf("box").size(), 1u) << "and once in the next frame";
    mesh->drop();
}

TEST_F(MeshSceneNode, DrawsItsOwnCopiesUnlessReadOnly)
{
    SMesh* mesh = meshOfTypes({video::EMT_SOLID});
    // Both nodes share the mesh, so only per-node copies can make their materials differ.
    CMeshSceneNode* a = addNode(mesh);
    addNode(mesh);
    a->getMaterial(0).setFlag(video::EMF_WIREFRAME, true);

    Manager->drawFrame();
    std::vector<DriverCall> materials = Driver->callsOf("material");
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_TRUE(materials[0].material.getFlag(video::EMF_WIREFRAME)) << "a's copy shows at the next frame";
    EXPECT_FALSE(materials[1].material.getFlag(video::EMF_WIREFRAME)) << "b shares the mesh, not the copy";
    EXPECT_FALSE(mesh->getMeshBuffer(0)->getMaterial().getFlag(video::EMF_WIREFRAME));

    a->setReadOnlyMaterials(true);
    EXPECT_TRUE(a->isReadOnlyMaterials());
    EXPECT_EQ(a->getMaterialCount(), 1u);
    // In read-only mode getMaterial returns a scratch copy filled from the mesh at each call, so
    // this flag is lost as soon as the next call refills it.
    a->getMaterial(0).setFlag(video::EMF_POINTCLOUD, true);
    EXPECT_FALSE(a->getMaterial(0).getFlag(video::EMF_POINTCLOUD)) << "the scratch copy is renewed at each call";
    Driver->Calls.clear();
    Manager->drawFrame();
    materials = Driver->callsOf("material");
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_FALSE(materials[0].material.getFlag(video::EMF_WIREFRAME)) << "read-only draws the mesh's material";
    EXPECT_FALSE(materials[0].material.getFlag(video::EMF_POINTCLOUD));

    a->setReadOnlyMaterials(false);
    // Cleared so that index 0 is again the first material of this frame, which is a's.
    Driver->Calls.clear();
    Manager->drawFrame();
    EXPECT_TRUE(Driver->callsOf("material")[0].material.getFlag(video::EMF_WIREFRAME))
        << "switching the mode leaves the copies as they were";
    mesh->drop();
}

TEST_F(MeshSceneNode, AnInvisibleNodeOrParentRegistersNothing)
{
    SMesh* mesh = meshOfTypes({video::EMT_SOLID});
    // The mesh node sits one level below the probe, so hiding the parent tests that a hidden
    // node's subtree is not registered.
    test::ProbeNode* parent = new test::ProbeNode(Manager->getRootSceneNode(), Manager);
    parent->drop();
    CMeshSceneNode* node =
        new CMeshSceneNode(mesh, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
    parent->addChild(node);
    node->drop();

    node->setVisible(false);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->Registrations.empty());
    node->setVisible(true);
    parent->setVisible(false);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->Registrations.empty());
    // Covers both hidden frames, since the calls were not cleared between them.
    EXPECT_TRUE(Driver->Calls.empty());
    parent->setVisible(true);
    Manager->drawFrame();
    EXPECT_EQ(Manager->Registrations.size(), 1u);
    mesh->drop();
}

TEST_F(MeshSceneNode, HalfTransparencyDrawsEveryBufferAdditivelyInsteadOfTheUsualDrawing)
{
    SMesh* mesh = meshOfTypes({video::EMT_SOLID, BLENDING});
    CMeshSceneNode* node = addNode(mesh);
    // Marks the node's copy, not the mesh's material, so the flag in the recorded additive
    // material shows which of them it was copied from.
    node->getMaterial(0).setFlag(video::EMF_WIREFRAME, true);
    node->setDebugDataVisible(EDS_HALF_TRANSPARENCY);

    Manager->drawFrame();
    // First call (solid pass): both buffers, as trans_add copies of the node's
    // materials; second call (transparent pass): the usual drawing.
    const std::vector<DriverCall> materials = Driver->callsOf("material");
    const std::vector<DriverCall> buffers = Driver->callsOf("buffer");
    // Two buffers in the first call and one in the second make three. The solid buffer is not
    // drawn in the usual way, because the additive drawing took the place of that call's normal
    // work.
    ASSERT_EQ(buffers.size(), 3u);
    EXPECT_EQ(buffers[0].buffer, mesh->getMeshBuffer(0));
    EXPECT_EQ(buffers[1].buffer, mesh->getMeshBuffer(1));
    EXPECT_EQ(buffers[2].buffer, mesh->getMeshBuffer(1));
    ASSERT_GE(materials.size(), 2u);
    EXPECT_EQ(materials[0].material.getMaterialType(), video::EMT_TRANS_ADD);
    EXPECT_TRUE(materials[0].material.getFlag(video::EMF_WIREFRAME));
    EXPECT_EQ(materials[1].material.getMaterialType(), video::EMT_TRANS_ADD);
    EXPECT_EQ(node->getMaterial(0).getMaterialType(), video::EMT_SOLID) << "only copies were changed";
    mesh->drop();
}

TEST_F(MeshSceneNode, DebugDataComesInItsOrderWithAnUnlitMaterial)
{
    SMesh* mesh = meshOfTypes({video::EMT_SOLID, video::EMT_SOLID});
    // Gives the second buffer a box of its own, so the order of the per-buffer boxes can be
    // checked.
    static_cast<QuadMeshBuffer*>(mesh->getMeshBuffer(1))->BoundingBox = core::aabbox3df(0, 0, 0, 2, 2, 2);
    CMeshSceneNode* node = addNode(mesh);
    node->setDebugDataVisible(EDS_BBOX | EDS_BBOX_BUFFERS | EDS_MESH_WIRE_OVERLAY);

    Manager->drawFrame();
    // Both buffers are solid, so there is one render call: each buffer with its material, then one
    // unlit material for the box of the mesh and those of the two buffers, then one wireframe
    // material shared by both buffers.
    EXPECT_EQ(Driver->sequence(), "transform material buffer material buffer transform material box box box "
                                  "material buffer buffer");
    const std::vector<DriverCall> materials = Driver->callsOf("material");
    // The first two are the buffers' own materials, so the debug ones start at index 2.
    ASSERT_EQ(materials.size(), 4u);
    EXPECT_FALSE(materials[2].material.getFlag(video::EMF_LIGHTING));
    EXPECT_FALSE(materials[2].material.getFlag(video::EMF_WIREFRAME));
    EXPECT_FALSE(materials[3].material.getFlag(video::EMF_LIGHTING));
    EXPECT_TRUE(materials[3].material.getFlag(video::EMF_WIREFRAME)) << "the overlay";
    const std::vector<DriverCall> boxes = Driver->callsOf("box");
    EXPECT_EQ(boxes[1].box, mesh->getMeshBuffer(0)->getBoundingBox());
    EXPECT_EQ(boxes[2].box, core::aabbox3df(0, 0, 0, 2, 2, 2));
    EXPECT_EQ(boxes[1].color.color, 0xFF8080BEu);
    mesh->drop();
}

// A one-buffer mesh whose single vertex has the given position and normal.
SMesh* oneVertexMesh(const core::vector3df& position, const core::vector3df& normal)
{
    // There are vertices but no indices: normals are drawn per vertex, so one vertex means one
    // arrow. The mesh is returned with the caller's one reference.
    CMeshBuffer<video::S3DVertex>* buffer = new CMeshBuffer<video::S3DVertex>();
    buffer->Vertices.push_back(video::S3DVertex(position, normal, video::SColor(0xFFFFFFFF), core::vector2df()));
    SMesh* mesh = new SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    return mesh;
}

TEST_F(MeshSceneNode, NormalArrowsStandOnTheirVerticesInTheWorld)
{
    // The arrow the manager keeps under "__debugnormal": two buffers.
    SMesh* arrow = meshOfTypes({video::EMT_SOLID, video::EMT_SOLID});
    SAnimatedMesh* animated = new SAnimatedMesh(arrow);
    // After the two drops the cache holds the animated mesh, and that holds the arrow. The arrow
    // pointer used in the loop below is valid only because of this.
    Manager->Cache->addMesh("__debugnormal", animated);
    animated->drop();
    arrow->drop();

    // With the node at (10, 0, 0) the arrow's foot has to land on (11, 2, 3). A node away from the
    // origin shows whether its transformation is applied to the vertex.
    const core::vector3df vertex(1.0f, 2.0f, 3.0f);
    const core::vector3df normal(1.0f, 0.0f, 0.0f);
    SMesh* mesh = oneVertexMesh(vertex, normal);
    const core::vector3df nodePosition(10.0f, 0.0f, 0.0f);
    CMeshSceneNode* node = addNode(mesh, nodePosition);
    node->setDebugDataVisible(EDS_NORMALS);

    // The node asks addArrowMesh first and, when that gives nothing, fetches the mesh by name with
    // getMesh. Both ways must draw the same.
    for (bool fromAdd : {true, false}) {
        SCOPED_TRACE(fromAdd ? "from addArrowMesh" : "from getMesh");
        Manager->AddArrowMeshAnswers = fromAdd;
        Driver->Calls.clear();
        Manager->drawFrame();

        EXPECT_EQ(Manager->ArrowRequest.name, "__debugnormal");
        EXPECT_EQ(Manager->ArrowRequest.colour0, 0xFF00ECECu);
        EXPECT_EQ(Manager->ArrowRequest.colour1, 0xFF009999u);
        EXPECT_EQ(Manager->ArrowRequest.cylinderTesselation, 4u);
        EXPECT_EQ(Manager->ArrowRequest.coneTesselation, 8u);
        EXPECT_FLOAT_EQ(Manager->ArrowRequest.height, 1.0f);
        EXPECT_FLOAT_EQ(Manager->ArrowRequest.cylinderHeight, 0.6f);
        EXPECT_FLOAT_EQ(Manager->ArrowRequest.width0, 0.05f);
        EXPECT_FLOAT_EQ(Manager->ArrowRequest.width1, 0.3f);

        const std::vector<DriverCall> transforms = Driver->callsOf("transform");
        // Node, node, the arrow at the one vertex, node again.
        ASSERT_EQ(transforms.size(), 4u);
        // Index 2 is the arrow's transform, after the one for the mesh and the one that opens the
        // debug step.
        const core::matrix4& placed = transforms[2].matrix;
        core::vector3df foot(0.0f, 0.0f, 0.0f);
        placed.transformVect(foot);
        EXPECT_EQ(foot, vertex + nodePosition) << "the arrow's foot is on the vertex, where the node put it";
        // The arrow is modelled along +y. rotateVect leaves out the translation, so only the turn
        // from +y to the normal +x is checked.
        core::vector3df up(0.0f, 1.0f, 0.0f);
        placed.rotateVect(up);
        EXPECT_EQ(up, normal) << "the arrow points along the normal";
        // The node's transform is set back after the arrows, or whatever is drawn next would use
        // the last arrow's placement.
        EXPECT_EQ(transforms[3].matrix.getTranslation(), nodePosition);

        std::vector<const IMeshBuffer*> drawn;
        for (const DriverCall& call : Driver->callsOf("buffer"))
            drawn.push_back(call.buffer);
        // The first is the mesh's own buffer, followed by the arrow's two.
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_EQ(drawn[1], arrow->getMeshBuffer(0));
        EXPECT_EQ(drawn[2], arrow->getMeshBuffer(1));
    }
    mesh->drop();
}

TEST_F(MeshSceneNode, WithoutAnArrowMeshNoNormalsAreDrawn)
{
    SMesh* mesh = oneVertexMesh(core::vector3df(), core::vector3df(0.0f, 1.0f, 0.0f));
    CMeshSceneNode* node = addNode(mesh);
    node->setDebugDataVisible(EDS_NORMALS);
    Manager->drawFrame();
    // Nothing is cached under this name, so the request made through getMesh comes back empty and
    // the arrows are left out.
    EXPECT_EQ(Manager->MeshRequests, std::vector<std::string>({"__debugnormal"}));
    EXPECT_EQ(Driver->callsOf("buffer").size(), 1u) << "only the mesh itself";
    mesh->drop();
}

TEST_F(MeshSceneNode, AttributesNameTheCachedMesh)
{
    SMesh* cached = meshOfTypes({video::EMT_SOLID});
    SAnimatedMesh* animated = new SAnimatedMesh(cached);
    // The node should end up holding the plain mesh inside the animated one, which is why cached,
    // and not animated, is compared below.
    Manager->Cache->addMesh("cards/card.mesh", animated);
    animated->drop();
    SMesh* loose = meshOfTypes({BLENDING});

    CMeshSceneNode* node = addNode(loose);
    node->setReadOnlyMaterials(true);
    io::CAttributes* attributes = new io::CAttributes(nullptr);
    node->serializeAttributes(attributes, nullptr);
    EXPECT_STREQ(attributes->getAttributeAsString("Mesh").c_str(), "") << "not in the cache";
    EXPECT_TRUE(attributes->getAttributeAsBool("ReadOnlyMaterials"));
    EXPECT_TRUE(attributes->existsAttribute("Position")) << "the base keys come first";
    // The mesh key follows directly on the last key written by the base class.
    EXPECT_EQ(attributes->findAttribute("Mesh"), attributes->findAttribute("IsDebugObject") + 1);

    // A different name loads that mesh; an empty one keeps the mesh held.
    attributes->setAttribute("Mesh", "cards/card.mesh");
    attributes->setAttribute("ReadOnlyMaterials", false);
    node->deserializeAttributes(attributes, nullptr);
    EXPECT_EQ(node->getMesh(), cached);
    EXPECT_FALSE(node->isReadOnlyMaterials());
    EXPECT_EQ(Manager->MeshRequests, std::vector<std::string>({"cards/card.mesh"}));

    // Another marker: loading the mesh again would copy its materials and wipe the flag.
    node->getMaterial(0).setFlag(video::EMF_WIREFRAME, true);
    node->deserializeAttributes(attributes, nullptr);
    EXPECT_EQ(Manager->MeshRequests.size(), 1u) << "the name of the mesh held is not loaded again";
    EXPECT_TRUE(node->getMaterial(0).getFlag(video::EMF_WIREFRAME));

    // An empty name is what the node writes for a mesh outside the cache, so reading it back must
    // not take that mesh away.
    attributes->setAttribute("Mesh", "");
    node->deserializeAttributes(attributes, nullptr);
    attributes->setAttribute("Mesh", "not/there.mesh");
    node->deserializeAttributes(attributes, nullptr);
    EXPECT_EQ(node->getMesh(), cached) << "empty and unknown names keep the mesh";

    io::CAttributes* again = new io::CAttributes(nullptr);
    node->serializeAttributes(again, nullptr);
    EXPECT_STREQ(again->getAttributeAsString("Mesh").c_str(), "cards/card.mesh");
    again->drop();
    attributes->drop();
    loose->drop();
    cached->drop();
}

// A scene file's mesh that cannot be had is written back as the file named
// it, by the node and its copies, until the node is given a mesh.
TEST_F(MeshSceneNode, AMeshThatCannotBeHadIsNamedUntilOneIsSet)
{
    SMesh* cached = meshOfTypes({video::EMT_SOLID});
    SAnimatedMesh* animated = new SAnimatedMesh(cached);
    Manager->Cache->addMesh("Cards/Card.Mesh", animated);
    animated->drop();

    CMeshSceneNode* node = addNode(nullptr);
    io::CAttributes* attributes = new io::CAttributes(nullptr);
    // The mixed case shows that the name is kept letter for letter, neither lowered nor
    // normalised.
    attributes->addString("Mesh", "Cards/Gone.MESH", false);
    node->deserializeAttributes(attributes, nullptr);
    // The list goes before the node is written out, so the name must have been kept by the node
    // itself.
    attributes->drop();
    EXPECT_EQ(node->getMesh(), nullptr);

    ISceneNode* copy = node->clone();
    for (const ISceneNode* written : {static_cast<const ISceneNode*>(node), static_cast<const ISceneNode*>(copy)}) {
        io::CAttributes* out = new io::CAttributes(nullptr);
        written->serializeAttributes(out, nullptr);
        EXPECT_STREQ(out->getAttributeAsString("Mesh").c_str(), "Cards/Gone.MESH");
        out->drop();
    }
    copy->drop();

    // Setting a mesh ends the use of the kept name; from here on the name comes from the cache.
    node->setMesh(cached);
    io::CAttributes* out = new io::CAttributes(nullptr);
    node->serializeAttributes(out, nullptr);
    EXPECT_STREQ(out->getAttributeAsString("Mesh").c_str(), "Cards/Card.Mesh") << "the cache's name as given";
    out->drop();
    cached->drop();
}

TEST_F(MeshSceneNode, ACopyCarriesTheRetexturedMaterialsAndNoParent)
{
    SMesh* mesh = meshOfTypes({video::EMT_SOLID, BLENDING});
    CMeshSceneNode* node = addNode(mesh, core::vector3df(1.0f, 2.0f, 3.0f));
    node->getMaterial(0).setFlag(video::EMF_WIREFRAME, true);
    node->setReadOnlyMaterials(true);
    node->setName("card");

    ISceneNode* copy = node->clone();
    ASSERT_NE(copy, nullptr);
    CMeshSceneNode* card = dynamic_cast<CMeshSceneNode*>(copy);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(card->getMesh(), mesh);
    EXPECT_EQ(copy->getID(), 3);
    EXPECT_STREQ(copy->getName(), "card");
    EXPECT_EQ(copy->getPosition(), core::vector3df(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(card->isReadOnlyMaterials());
    // In read-only mode getMaterial would show the mesh's material, which has no wireframe flag,
    // so the mode is switched off to look at the copied materials.
    card->setReadOnlyMaterials(false);
    ASSERT_EQ(card->getMaterialCount(), 2u);
    EXPECT_TRUE(card->getMaterial(0).getFlag(video::EMF_WIREFRAME)) << "the node's copy, not the mesh's";
    EXPECT_EQ(card->getMaterial(1).getMaterialType(), BLENDING);
    copy->drop();
    // The copy has given back its reference, leaving the test's and the node's.
    EXPECT_EQ(mesh->getReferenceCount(), 2);
    mesh->drop();
}

// A water-surface-like node: the second constructor joins the parent at once.
class JoiningMeshNode : public CMeshSceneNode
{
public:
    JoiningMeshNode(IMesh* mesh, ISceneNode* parent, ISceneManager* manager)
        : CMeshSceneNode(mesh, parent, manager, 4, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1))
    {
    }
};

TEST_F(MeshSceneNode, DerivedNodesJoinTheirParentOnConstruction)
{
    SMesh* mesh = meshOfTypes({video::EMT_SOLID});
    JoiningMeshNode* node = new JoiningMeshNode(mesh, Manager->getRootSceneNode(), Manager);
    EXPECT_EQ(node->getParent(), Manager->getRootSceneNode());
    EXPECT_EQ(node->getMaterialCount(), 1u);
    // The parent took its reference during construction, so no addChild is needed and only the
    // creating reference has to go.
    node->drop();
    Manager->drawFrame();
    EXPECT_EQ(Driver->callsOf("buffer").size(), 1u);
    mesh->drop();
}

// The mesh node drawn by the GL ES 1 driver: clip-space quads at the centre.
class MeshSceneNodeDrawing : public test::SceneDrawingTest
{
protected:
    test::Pixel centreAfterFrame()
    {
        // Clearing to black first means a frame that draws nothing leaves 0 in every colour
        // channel, which the hidden-node check relies on.
        clearTo(0, 0, 0);
        Manager->drawFrame();
        return test::readPixel(160, 240);
    }
};

TEST_F(MeshSceneNodeDrawing, ShowsTheNodesTextureAndInReadOnlyModeTheMeshs)
{
    QuadMeshBuffer* buffer = new QuadMeshBuffer(test::clipSpaceQuad(video::SColor(0xFFFFFFFF)));
    // With lighting off and white vertices the pixel shows the texture's colour unchanged.
    buffer->getMaterial().setFlag(video::EMF_LIGHTING, false);
    // Red is the low byte here: 0xFF0000FF is read back as red, and 0xFF00FF00 as green.
    video::ITexture* red = solidTexture(0xFF0000FF);
    buffer->getMaterial().setTexture(0, red);
    SMesh* mesh = new SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    CMeshSceneNode* node =
        new CMeshSceneNode(mesh, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
    Manager->getRootSceneNode()->addChild(node);
    node->drop();

    test::Pixel p = centreAfterFrame();
    EXPECT_TRUE(test::isRed(p)) << int(p.r) << "," << int(p.g) << "," << int(p.b);

    // Goes into the node's copy only; the mesh's material keeps the red texture that the read-only
    // step falls back on.
    node->getMaterial(0).setTexture(0, solidTexture(0xFF00FF00));
    p = centreAfterFrame();
    EXPECT_EQ(p.g, 255) << "the card's new picture";
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(buffer->getMaterial().getTexture(0), red) << "the shared mesh is untouched";

    node->setReadOnlyMaterials(true);
    p = centreAfterFrame();
    EXPECT_TRUE(test::isRed(p)) << "read-only draws the mesh's own material";

    node->setVisible(false);
    p = centreAfterFrame();
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 0);
    mesh->drop();
}

TEST_F(MeshSceneNodeDrawing, ATransparentBufferIsBlendedInTheTransparentPass)
{
    // Half-transparent green in front of a solid red quad.
    QuadMeshBuffer* solid = new QuadMeshBuffer(test::clipSpaceQuad(video::SColor(0xFF0000FF)));
    solid->getMaterial().setFlag(video::EMF_LIGHTING, false);
    std::vector<video::S3DVertex> front = test::clipSpaceQuad(video::SColor(0x8000FF00));
    // Moving every corner to z = -0.5 puts the green quad in front of the red one, so it passes
    // the depth test when drawn second.
    for (video::S3DVertex& v : front)
        v.Pos.Z = -0.5f;
    QuadMeshBuffer* blended = new QuadMeshBuffer(front);
    blended->getMaterial().setFlag(video::EMF_LIGHTING, false);
    blended->getMaterial().setMaterialType(video::EMT_TRANS_VERTEX_ALPHA);
    SMesh* mesh = new SMesh();
    // The blended buffer first: the passes put it after the solid one anyway.
    mesh->addMeshBuffer(blended);
    mesh->addMeshBuffer(solid);
    blended->drop();
    solid->drop();
    CMeshSceneNode* node =
        new CMeshSceneNode(mesh, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
    Manager->getRootSceneNode()->addChild(node);
    node->drop();

    // The renderer adds the source to the frame weighted by one minus its
    // alpha; drawn before the solid quad, the green would be painted over.
    const test::Pixel p = centreAfterFrame();
    // The alpha 0x80 is 128, so the red keeps 255 * (1 - 128 / 255) = 127, with a little room for
    // rounding. The green is added at full strength, which gives 255 where ordinary alpha blending
    // would give 128.
    EXPECT_NEAR(p.r, 127, 3);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.b, 0);
    mesh->drop();
}

} // namespace
