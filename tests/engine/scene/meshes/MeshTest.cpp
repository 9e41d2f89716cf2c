/*
 * Checks how a static mesh and an animated mesh own, find and update their parts. Buffers go into
 * meshes and meshes go into animated meshes as frames, and each container takes its own reference,
 * so the tests read reference counts and destruction logs to see who still holds what. The two
 * helpers build parts that belong to their container alone and return plain pointers, which stay
 * usable only while that container lives. Bounding boxes are tested as stored values that change
 * on an explicit recalculation, not when a part is added.
 */
#include "MeshProbes.h"

#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::ProbeBinding;
using test::ProbeBuffer;

namespace {

using Buffer = CMeshBuffer<video::S3DVertex>;

// A new buffer whose material has the given type, held by the mesh only.
Buffer* addBuffer(SMesh& mesh, video::E_MATERIAL_TYPE type)
{
    Buffer* buffer = new Buffer();
    buffer->getMaterial().setMaterialType(type);
    mesh.addMeshBuffer(buffer);
    // The count goes from 1 at creation to 2 in addMeshBuffer and back to 1 here. Without this
    // drop the buffer would outlive the mesh and leak.
    buffer->drop();
    return buffer;
}

// A new mesh with the given box, held by the animated mesh only.
SMesh* addFrame(SAnimatedMesh& animated, const core::aabbox3df& box)
{
    SMesh* mesh = new SMesh();
    mesh->setBoundingBox(box);
    animated.addMesh(mesh);
    // Gives up the creator's reference only after addMesh has taken its own; dropping earlier
    // would destroy the mesh before it was handed over.
    mesh->drop();
    return mesh;
}

} // namespace

TEST(Mesh, HoldsAReferenceOnEachBufferAndIgnoresNull)
{
    SMesh mesh;
    Buffer* buffer = new Buffer();
    mesh.addMeshBuffer(buffer);
    mesh.addMeshBuffer(nullptr);

    // One reference from new and one from the mesh; the null added above takes no slot, so the
    // buffer count stays 1.
    EXPECT_EQ(buffer->getReferenceCount(), 2);
    ASSERT_EQ(mesh.getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh.getMeshBuffer(0u), buffer);
    EXPECT_EQ(mesh.getMeshBuffer(1u), nullptr) << "past the end";
    EXPECT_EQ(mesh.getMeshBuffer(0x40000000u), nullptr) << "far past the end";
    EXPECT_EQ(mesh.getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1)) << "adding leaves the box alone";
    EXPECT_TRUE(mesh.getUserProperty().empty());
    buffer->drop();
}

TEST(Mesh, FindsTheLastBufferOfAnEqualMaterial)
{
    SMesh mesh;
    addBuffer(mesh, video::EMT_SOLID);
    Buffer* firstAdd = addBuffer(mesh, video::EMT_TRANS_ADD);
    Buffer* secondAdd = addBuffer(mesh, video::EMT_TRANS_ADD);
    // Both buffers must match the search, or finding the second would say nothing about which of
    // two equals wins.
    ASSERT_TRUE(firstAdd->getMaterial() == secondAdd->getMaterial());

    video::SMaterial wanted;
    wanted.setMaterialType(video::EMT_TRANS_ADD);
    EXPECT_EQ(mesh.getMeshBuffer(wanted), secondAdd);
    wanted.setMaterialType(video::EMT_TRANS_ALPHACH);
    EXPECT_EQ(mesh.getMeshBuffer(wanted), nullptr);
}

TEST(Mesh, SetsAMaterialFlagOnEveryBuffer)
{
    SMesh mesh;
    Buffer* a = addBuffer(mesh, video::EMT_SOLID);
    Buffer* b = addBuffer(mesh, video::EMT_TRANS_ADD);

    mesh.setMaterialFlag(video::EMF_WIREFRAME, true);
    EXPECT_TRUE(a->getMaterial().getFlag(video::EMF_WIREFRAME));
    EXPECT_TRUE(b->getMaterial().getFlag(video::EMF_WIREFRAME));
    mesh.setMaterialFlag(video::EMF_LIGHTING, false);
    EXPECT_FALSE(a->getMaterial().getFlag(video::EMF_LIGHTING));
    EXPECT_FALSE(b->getMaterial().getFlag(video::EMF_LIGHTING));
}

TEST(Mesh, RecalculatedBoxIsTheUnionOfTheBuffersBoxes)
{
    SMesh mesh;
    // With nothing to merge, recalculating replaces the initial box of -1 to 1 with a zero box at
    // the origin.
    mesh.recalculateBoundingBox();
    EXPECT_EQ(mesh.getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0)) << "no buffers";

    addBuffer(mesh, video::EMT_SOLID)->setBoundingBox(core::aabbox3df(0, 0, 0, 2, 2, 2));
    addBuffer(mesh, video::EMT_SOLID)->setBoundingBox(core::aabbox3df(-3, 1, 1, 1, 5, 1));
    mesh.recalculateBoundingBox();
    // Each axis takes the smaller minimum and the larger maximum: x runs from min(0, -3) = -3 to
    // max(2, 1) = 2, and y from min(0, 1) = 0 to max(2, 5) = 5. The second box is flat in z at 1,
    // inside 0 to 2, so z stays as it was.
    EXPECT_EQ(mesh.getBoundingBox(), core::aabbox3df(-3, 0, 0, 2, 5, 2));
}

TEST(Mesh, DestroyingItDestroysTheBuffersOnlyItHeld)
{
    std::vector<std::string> onlyHere;
    std::vector<std::string> sharedLog;
    SMesh* mesh = new SMesh();
    ProbeBuffer* only = new ProbeBuffer(&onlyHere);
    *only->getDriverBinding() = new ProbeBinding(&onlyHere);
    ProbeBuffer* shared = new ProbeBuffer(&sharedLog);
    mesh->addMeshBuffer(only);
    mesh->addMeshBuffer(shared);
    // Leaves the mesh as sole owner of this buffer, while the test keeps its reference to the
    // shared one.
    only->drop();

    mesh->drop();
    // The order matters: a derived destructor body runs before its base's, so the binding hears
    // onDelete before the buffer's destruction begins and is itself destroyed only after
    // ProbeBuffer's destructor body has run.
    EXPECT_EQ(onlyHere, (std::vector<std::string>{"binding onDelete", "buffer destroyed", "binding destroyed"}));
    EXPECT_TRUE(sharedLog.empty());
    EXPECT_EQ(shared->getReferenceCount(), 1);
    shared->drop();
}

TEST(AnimatedMesh, WithoutAMeshHasNoFramesAndAnEmptyBox)
{
    SAnimatedMesh animated;
    EXPECT_EQ(animated.getFrameCount(), 0u);
    EXPECT_EQ(animated.getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(animated.getMeshBufferCount(), 0u);
    EXPECT_EQ(animated.getMeshBuffer(0u), nullptr);
    EXPECT_EQ(animated.getMeshBuffer(video::SMaterial()), nullptr);
    EXPECT_EQ(animated.getMesh(0), nullptr);
    EXPECT_EQ(animated.getMeshType(), EAMT_UNKNOWN);
    // Nothing to assert: with no frames the call just has to return.
    animated.setMaterialFlag(video::EMF_WIREFRAME, true);
}

TEST(AnimatedMesh, FrameZeroAnswersForTheBuffersAndGivesTheFirstBox)
{
    SMesh* first = new SMesh();
    // The box leaves out the origin, so merging it with a zero box by mistake would pull its
    // minimum to 0 and show up below.
    first->setBoundingBox(core::aabbox3df(1, 1, 1, 2, 2, 2));
    Buffer* buffer = addBuffer(*first, video::EMT_TRANS_ADD);
    SAnimatedMesh animated(first, EAMT_OBJ);
    first->drop();

    EXPECT_EQ(first->getReferenceCount(), 1) << "the animated mesh holds the frame";
    EXPECT_EQ(animated.getMeshType(), EAMT_OBJ);
    EXPECT_EQ(animated.getBoundingBox(), core::aabbox3df(1, 1, 1, 2, 2, 2));
    EXPECT_EQ(animated.getMeshBufferCount(), 1u);
    EXPECT_EQ(animated.getMeshBuffer(0u), buffer);
    EXPECT_EQ(animated.getMeshBuffer(buffer->getMaterial()), buffer);

    SMesh* second = addFrame(animated, core::aabbox3df(-5, 0, 0, 0, 9, 0));
    addFrame(animated, core::aabbox3df(0, 0, -4, 0, 0, 0));
    animated.addMesh(nullptr);
    ASSERT_EQ(animated.getFrameCount(), 3u);
    EXPECT_EQ(animated.getMesh(0), first);
    // Frame 1 is returned even though it lies outside the loop range of 5 to 9.
    EXPECT_EQ(animated.getMesh(1, 0, 5, 9), second) << "detail and loop do not choose";
    EXPECT_EQ(animated.getMesh(3), nullptr) << "past the last frame";
    EXPECT_EQ(animated.getMesh(-1), nullptr);
    EXPECT_EQ(animated.getBoundingBox(), core::aabbox3df(1, 1, 1, 2, 2, 2)) << "adding leaves the box alone";

    animated.recalculateBoundingBox();
    // The union of all three frames: the minimum takes x = -5 from the second and z = -4 from the
    // third, the maximum takes y = 9 from the second and x = z = 2 from the first.
    EXPECT_EQ(animated.getBoundingBox(), core::aabbox3df(-5, 0, -4, 2, 9, 2));
}

TEST(AnimatedMesh, SetsAMaterialFlagThroughEveryFrame)
{
    SAnimatedMesh animated;
    SMesh* a = addFrame(animated, core::aabbox3df());
    SMesh* b = addFrame(animated, core::aabbox3df());
    // The buffers join after their frames were added, so the flag has to reach what the frames
    // hold at the time of the call.
    Buffer* inA = addBuffer(*a, video::EMT_SOLID);
    Buffer* inB = addBuffer(*b, video::EMT_SOLID);

    animated.setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
    EXPECT_FALSE(inA->getMaterial().getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_FALSE(inB->getMaterial().getFlag(video::EMF_BACK_FACE_CULLING));
}

TEST(AnimatedMesh, KeepsItsUserPropertyAndDropsItsFrames)
{
    SMesh* frame = new SMesh();
    // This extra reference keeps the frame alive past the animated mesh, so its count can still be
    // read at the end. The count runs 1, 2 here, 3 in the constructor, 2 after the drop, and 1
    // once the animated mesh is gone.
    frame->grab();
    SAnimatedMesh* animated = new SAnimatedMesh(frame);
    frame->drop();
    animated->UserProperty = "level=3";
    EXPECT_STREQ(animated->getUserProperty().c_str(), "level=3");
    EXPECT_TRUE(frame->getUserProperty().empty());

    EXPECT_EQ(frame->getReferenceCount(), 2);
    animated->drop();
    EXPECT_EQ(frame->getReferenceCount(), 1);
    frame->drop();
}
