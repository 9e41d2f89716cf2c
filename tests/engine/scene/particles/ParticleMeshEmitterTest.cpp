/*
 * Checks how the mesh emitter and the animated mesh node emitter turn mesh vertices into
 * particles: how many, where, how fast and in which colour. Small meshes are built whose vertex
 * positions give away their buffer and index, an emitter is made from a settings struct, and emitt
 * gets a time step that fixes the count. Where random results matter, the generator starts from a
 * reset and ParticleDraws replays the same draws to compute the expected particles. The order of
 * the draws is thus part of what is checked.
 */
#include "ParticleDraws.h"
#include "engine/scene/meshes/InMemoryMeshes.h"
#include "engine/scene/nodes/FakeKeyframeMeshes.h"

#include "scene/meshes/SAnimatedMesh.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/particles/CParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/particles/CParticleMeshEmitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::ParticleDraws;

namespace {

const core::vector3df MESH_EMITTER_DIRECTION(0.0f, 0.0f, 0.05f);
// The colour bounds differ, so an emitted colour depends on a random draw and shows whether the
// draws came in the expected order.
const video::SColor MESH_EMITTER_MIN_COLOR(0xff102030);
const video::SColor MESH_EMITTER_MAX_COLOR(0xffa0b0c0);

// Buffers of four vertices each; vertex v of buffer b lies at (10 b + v, b, 0)
// with the normal (0, 1, 0).
SMesh* meshOfBuffers(u32 bufferCount)
{
    SMesh* mesh = new SMesh();
    for (u32 b = 0; b < bufferCount; ++b) {
        test::Positions positions;
        for (u32 v = 0; v < 4; ++v)
            positions.push_back(core::vector3df(10.0f * b + v, static_cast<f32>(b), 0.0f));
        CMeshBuffer<video::S3DVertex>* buffer = test::makeMeshBuffer<video::S3DVertex>(positions, {});
        for (u32 v = 0; v < 4; ++v)
            buffer->Vertices[v].Normal.set(0.0f, 1.0f, 0.0f);
        mesh->addMeshBuffer(buffer);
        // The mesh keeps its own reference, so the local one is given up; the caller in turn drops
        // the returned mesh.
        buffer->drop();
    }
    return mesh;
}

// Repeats the position formula of meshOfBuffers, so the two must change together. Buffer 2, vertex
// 3 gives (23, 2, 0); no two vertices share a position, so a particle's position names its source.
core::vector3df vertexOf(u32 b, u32 v) { return core::vector3df(10.0f * b + v, static_cast<f32>(b), 0.0f); }

struct VertexEmitterSettings
{
    bool useNormal = false;
    // Divides the normal, so a larger value gives a slower particle.
    f32 modifier = 1.0f;
    // A negative number fixes no buffer; single-vertex mode then draws one for each particle.
    s32 mbNumber = -1;
    bool everyVertex = true;
    s32 maxAngle = 0;
};

// Equal lower and upper bounds pin the rate at 10 per second and the lifetime at 2000 ms. One step
// is then due per 100 ms, so 200 ms give two steps and 500 ms give five. The caller drops the
// emitter.
CParticleMeshEmitter* makeMeshEmitter(IMesh* mesh, const VertexEmitterSettings& s)
{
    return new CParticleMeshEmitter(mesh, s.useNormal, MESH_EMITTER_DIRECTION, s.modifier, s.mbNumber, s.everyVertex,
                                    10, 10, MESH_EMITTER_MIN_COLOR, MESH_EMITTER_MAX_COLOR, 2000, 2000, s.maxAngle);
}

CParticleAnimatedMeshSceneNodeEmitter* makeNodeEmitter(IAnimatedMeshSceneNode* node, const VertexEmitterSettings& s)
{
    return new CParticleAnimatedMeshSceneNodeEmitter(node, s.useNormal, MESH_EMITTER_DIRECTION, s.modifier,
                                                     s.mbNumber, s.everyVertex, 10, 10, MESH_EMITTER_MIN_COLOR,
                                                     MESH_EMITTER_MAX_COLOR, 2000, 2000, s.maxAngle);
}

CAnimatedMeshSceneNode* nodeShowing(IAnimatedMesh* mesh, s32 start, s32 end, f32 frame)
{
    CAnimatedMeshSceneNode* node =
        new CAnimatedMeshSceneNode(mesh, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
    node->setFrameLoop(start, end);
    // Set after the loop, so that choosing the loop cannot replace the frame.
    node->setCurrentFrame(frame);
    return node;
}

// Each test begins at the start of the random sequence, where a new ParticleDraws starts too.
class ParticleMeshEmitters : public testing::Test
{
protected:
    void SetUp() override { os::Randomizer::reset(); }
};

TEST_F(ParticleMeshEmitters, EveryVertexEmitsInIterationBufferVertexOrder)
{
    SMesh* mesh = meshOfBuffers(3);
    CParticleMeshEmitter* emitter = makeMeshEmitter(mesh, VertexEmitterSettings());
    SParticle* out = nullptr;
    ASSERT_EQ(24, emitter->emitt(900, 200, out)) << "two iterations over 12 vertices";

    ParticleDraws d;
    for (u32 i = 0; i < 24; ++i) {
        // Vertices run fastest, then buffers, then steps. Particle 17 is number 17 % 12 = 5 of the
        // second step, so buffer 5 / 4 = 1 and vertex 17 % 4 = 1, at (11, 1, 0).
        const u32 b = (i % 12) / 4, v = i % 4;
        EXPECT_EQ(vertexOf(b, v), out[i].position) << i;
        EXPECT_EQ(MESH_EMITTER_DIRECTION, out[i].velocity) << i;
        EXPECT_EQ(2900u, out[i].endTime) << i;
        // Colour is the only thing drawn here, once per particle in output order; one more draw in
        // the emitter would put the replay out of step.
        EXPECT_EQ(d.color(MESH_EMITTER_MIN_COLOR, MESH_EMITTER_MAX_COLOR).color, out[i].color.color) << i;
    }
    emitter->drop();
    mesh->drop();
}

TEST_F(ParticleMeshEmitters, SingleVertexDrawsTheBufferOnlyWhenNoneIsFixed)
{
    SMesh* mesh = meshOfBuffers(3);
    const s32 buffers[] = {1, -1};
    for (s32 mbNumber : buffers) {
        // Without this the second round would go on from where the first left the sequence, while
        // its ParticleDraws starts over.
        os::Randomizer::reset();
        VertexEmitterSettings settings;
        settings.everyVertex = false;
        settings.mbNumber = mbNumber;
        CParticleMeshEmitter* emitter = makeMeshEmitter(mesh, settings);
        SParticle* out = nullptr;
        ASSERT_EQ(5, emitter->emitt(0, 500, out)) << mbNumber;

        ParticleDraws d;
        for (u32 i = 0; i < 5; ++i) {
            // The conditional takes a draw only when no buffer is fixed. Buffer, vertex and colour
            // are drawn in that order, so these statements must not be swapped.
            const u32 b = mbNumber >= 0 ? static_cast<u32>(mbNumber) : d.next() % 3;
            const u32 v = d.next() % 4;
            EXPECT_EQ(vertexOf(b, v), out[i].position) << mbNumber << " particle " << i;
            EXPECT_EQ(d.color(MESH_EMITTER_MIN_COLOR, MESH_EMITTER_MAX_COLOR).color, out[i].color.color)
                << mbNumber << " particle " << i;
        }
        emitter->drop();
    }
    mesh->drop();
}

TEST_F(ParticleMeshEmitters, NormalsDividedByTheModifierGiveTheVelocity)
{
    SMesh* mesh = meshOfBuffers(2);
    const bool modes[] = {true, false};
    for (bool everyVertex : modes) {
        VertexEmitterSettings settings;
        settings.useNormal = true;
        settings.modifier = 4.0f;
        settings.everyVertex = everyVertex;
        CParticleMeshEmitter* emitter = makeMeshEmitter(mesh, settings);
        SParticle* out = nullptr;
        // Just over one 100 ms step: one particle in single-vertex mode, 2 * 4 = 8 when every
        // vertex emits.
        const s32 count = emitter->emitt(0, 100 + 1, out);
        ASSERT_GT(count, 0);
        for (s32 i = 0; i < count; ++i) {
            // The normal (0, 1, 0) divided by 4; with no spread the result is exact.
            EXPECT_EQ(core::vector3df(0.0f, 0.25f, 0.0f), out[i].velocity) << everyVertex;
            EXPECT_EQ(core::vector3df(0.0f, 0.25f, 0.0f), out[i].startVelocity) << everyVertex;
        }
        emitter->drop();
    }
    mesh->drop();
}

// With a spread a single vertex turns the direction and drops its normal;
// every vertex turns its scaled normal.
TEST_F(ParticleMeshEmitters, SpreadTurnsTheDirectionOrTheNormalByMode)
{
    SMesh* mesh = meshOfBuffers(1);
    const struct
    {
        bool everyVertex;
        // The vector that gets turned: the plain direction, or the normal divided by the modifier,
        // (0, 1, 0) / 2 = (0, 0.5, 0).
        core::vector3df spreadFrom;
        // A single vertex takes a buffer draw and a vertex draw before the spread, even though
        // this mesh has just one buffer; emitting from every vertex takes neither.
        u32 drawsBeforeSpread;
    } cases[] = {
        {false, MESH_EMITTER_DIRECTION, 2},
        {true, core::vector3df(0.0f, 0.5f, 0.0f), 0},
    };
    for (const auto& c : cases) {
        os::Randomizer::reset();
        VertexEmitterSettings settings;
        settings.useNormal = true;
        settings.modifier = 2.0f;
        settings.everyVertex = c.everyVertex;
        settings.maxAngle = 10;
        CParticleMeshEmitter* emitter = makeMeshEmitter(mesh, settings);
        SParticle* out = nullptr;
        ASSERT_GE(emitter->emitt(0, 101, out), 1);

        ParticleDraws d;
        d.skip(c.drawsBeforeSpread);
        const core::vector3df expected = d.spread(c.spreadFrom, 10);
        // Only the first particle is compared, because its spread directly follows the skipped
        // draws.
        test::expectNearVector(expected, out[0].velocity, c.everyVertex ? "every vertex" : "single vertex");
        test::expectNearVector(expected, out[0].startVelocity, "start velocity");
        emitter->drop();
    }
    mesh->drop();
}

TEST_F(ParticleMeshEmitters, MeshEmitterSettersAndGetters)
{
    SMesh* mesh = meshOfBuffers(2);
    SMesh* other = meshOfBuffers(1);
    VertexEmitterSettings settings;
    settings.mbNumber = 1;
    CParticleMeshEmitter* emitter = makeMeshEmitter(mesh, settings);
    EXPECT_EQ(mesh, emitter->getMesh());
    EXPECT_EQ(EPET_MESH, emitter->getType());
    EXPECT_EQ(1, emitter->getMBNumber());
    emitter->setMesh(other);
    emitter->setUseNormalDirection(true);
    emitter->setNormalDirectionModifier(3.0f);
    emitter->setEveryMeshVertex(false);
    EXPECT_EQ(other, emitter->getMesh());
    EXPECT_TRUE(emitter->isUsingNormalDirection());
    EXPECT_TRUE(emitter->getUseNormalDirection());
    EXPECT_EQ(3.0f, emitter->getNormalDirectionModifier());
    EXPECT_FALSE(emitter->getEveryMeshVertex());
    EXPECT_EQ(2000u, emitter->getMinLifeTime());
    EXPECT_EQ(2000u, emitter->getMaxLifeTime());
    EXPECT_EQ(0, emitter->getMaxAngleDegrees());
    emitter->drop();
    other->drop();
    mesh->drop();
}

// Frame k holds one vertex at (k, 0, 0); frame 0 has three buffers.
SAnimatedMesh* framesWithOneVertexEach(u32 frames)
{
    SAnimatedMesh* animated = new SAnimatedMesh();
    for (u32 k = 0; k < frames; ++k) {
        SMesh* frame = new SMesh();
        const u32 buffers = k == 0 ? 3 : 1;
        for (u32 b = 0; b < buffers; ++b) {
            CMeshBuffer<video::S3DVertex>* buffer =
                test::makeMeshBuffer<video::S3DVertex>({core::vector3df(static_cast<f32>(k), 0.0f, 0.0f)}, {});
            frame->addMeshBuffer(buffer);
            buffer->drop();
        }
        animated->addMesh(frame);
        frame->drop();
    }
    return animated;
}

TEST_F(ParticleMeshEmitters, AnimatedEmitterUsesTheFrameTheNodeShows)
{
    SAnimatedMesh* animated = framesWithOneVertexEach(10);
    CAnimatedMeshSceneNode* node = nodeShowing(animated, 0, 9, 7.6f);
    CParticleAnimatedMeshSceneNodeEmitter* emitter = makeNodeEmitter(node, VertexEmitterSettings());
    EXPECT_EQ(EPET_ANIMATED_MESH, emitter->getType());
    EXPECT_EQ(node, emitter->getAnimatedMeshSceneNode());
    SParticle* out = nullptr;
    // Frame 7.6 is cut down to 7, not rounded to 8. Frame 7 has one vertex, so one step gives one
    // particle; frame 0 with its three buffers would give three.
    ASSERT_EQ(1, emitter->emitt(0, 101, out));
    EXPECT_EQ(core::vector3df(7, 0, 0), out[0].position);

    node->setCurrentFrame(2.2f);
    ASSERT_EQ(1, emitter->emitt(200, 101, out));
    EXPECT_EQ(core::vector3df(2, 0, 0), out[0].position) << "the frame is read on every emission";
    emitter->drop();
    node->drop();
    animated->drop();
}

TEST_F(ParticleMeshEmitters, AnimatedEmitterAsksForTheFrameWithinTheLoop)
{
    test::FakeAnimatedMesh* animated = new test::FakeAnimatedMesh(10, {0, 0});
    CAnimatedMeshSceneNode* node = nodeShowing(animated, 2, 8, 7.6f);
    // Forgets requests made while the node was set up, so that the list counts the emitter's own.
    animated->Requests.clear();
    CParticleAnimatedMeshSceneNodeEmitter* emitter = makeNodeEmitter(node, VertexEmitterSettings());
    // Building the emitter asks for a mesh once, without the node's loop: both ends are -1 here
    // and become 2 and 8 in the request made by emitt.
    ASSERT_EQ(1u, animated->Requests.size());
    EXPECT_EQ(0, animated->Requests[0].frame) << "bound on frame 0";
    EXPECT_EQ(255, animated->Requests[0].detail);
    EXPECT_EQ(-1, animated->Requests[0].start);
    EXPECT_EQ(-1, animated->Requests[0].end);

    SParticle* out = nullptr;
    EXPECT_GT(emitter->emitt(0, 101, out), 0);
    ASSERT_EQ(2u, animated->Requests.size());
    EXPECT_EQ(7, animated->Requests[1].frame);
    EXPECT_EQ(255, animated->Requests[1].detail);
    EXPECT_EQ(2, animated->Requests[1].start);
    EXPECT_EQ(8, animated->Requests[1].end);
    emitter->drop();
    node->drop();
    animated->drop();
}

// A random buffer counted on frame 0 may lie beyond a later frame's buffers:
// that particle is skipped and its vertex not drawn.
TEST_F(ParticleMeshEmitters, FrameShortOfBuffersSkipsThoseParticles)
{
    SAnimatedMesh* animated = framesWithOneVertexEach(10);
    CAnimatedMeshSceneNode* node = nodeShowing(animated, 0, 9, 4.0f);
    VertexEmitterSettings settings;
    settings.everyVertex = false;
    CParticleAnimatedMeshSceneNodeEmitter* emitter = makeNodeEmitter(node, settings);
    SParticle* out = nullptr;
    // 2000 ms at one step per 100 ms make 20 attempts, each with its own buffer draw.
    const s32 count = emitter->emitt(0, 2000, out);

    ParticleDraws d;
    s32 expected = 0;
    for (u32 i = 0; i < 20; ++i) {
        // The draw is taken modulo the 3 buffers of frame 0, but frame 4 has buffer 0 alone. A
        // remainder of 1 or 2 therefore costs one draw and gives no particle.
        if (d.next() % 3 != 0)
            continue;
        // The vertex draw is taken even though the buffer holds one vertex and the result cannot
        // matter.
        d.next();
        ASSERT_LT(expected, count);
        EXPECT_EQ(core::vector3df(4, 0, 0), out[expected].position);
        EXPECT_EQ(d.color(MESH_EMITTER_MIN_COLOR, MESH_EMITTER_MAX_COLOR).color, out[expected].color.color);
        ++expected;
    }
    EXPECT_EQ(expected, count);
    // At least one particle must have been skipped, or the case under test was never reached.
    EXPECT_LT(count, 20);
    emitter->drop();
    node->drop();
    animated->drop();
}

TEST_F(ParticleMeshEmitters, MissingSourcesEmitNothing)
{
    SMesh* threeBuffers = meshOfBuffers(3);
    SMesh* noBuffers = new SMesh();
    SMesh* emptyBuffer = test::makeMesh({test::makeMeshBuffer<video::S3DVertex>({}, {})});
    // Unlike emptyBuffer this one does hold three positions, and it must still give no particle.
    SMesh* componentArrays =
        test::makeMesh({test::ComponentArraysMeshBuffer::floats({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 1, 2})});
    SAnimatedMesh* noFrames = new SAnimatedMesh();
    CAnimatedMeshSceneNode* nodeWithoutMesh = nodeShowing(nullptr, 0, 0, 0.0f);
    CAnimatedMeshSceneNode* nodeWithoutFrames = nodeShowing(noFrames, 0, 0, 0.0f);

    VertexEmitterSettings single;
    single.everyVertex = false;
    VertexEmitterSettings pastTheBuffers = single;
    // Buffers are numbered 0 to 2, so 3 is the first number out of range.
    pastTheBuffers.mbNumber = 3;
    VertexEmitterSettings every;

    const struct
    {
        const char* name;
        IParticleEmitter* emitter;
    } cases[] = {
        {"null mesh", makeMeshEmitter(nullptr, single)},
        {"null mesh, every vertex", makeMeshEmitter(nullptr, every)},
        {"mesh without buffers", makeMeshEmitter(noBuffers, single)},
        {"buffer number past the buffers", makeMeshEmitter(threeBuffers, pastTheBuffers)},
        {"buffer without vertices", makeMeshEmitter(emptyBuffer, single)},
        {"component arrays", makeMeshEmitter(componentArrays, every)},
        {"null node", makeNodeEmitter(nullptr, single)},
        {"node without mesh", makeNodeEmitter(nodeWithoutMesh, single)},
        {"node without frames", makeNodeEmitter(nodeWithoutFrames, every)},
    };
    for (const auto& c : cases) {
        SParticle* out = nullptr;
        // With a usable source 5000 ms would make 50 steps due, so the 0 comes from the source and
        // not from too short a time.
        EXPECT_EQ(0, c.emitter->emitt(0, 5000, out)) << c.name;
        EXPECT_EQ(0, c.emitter->emitt(5000, 50, out)) << c.name << ": the time was spent";
        c.emitter->drop();
    }

    nodeWithoutFrames->drop();
    nodeWithoutMesh->drop();
    noFrames->drop();
    componentArrays->drop();
    emptyBuffer->drop();
    noBuffers->drop();
    threeBuffers->drop();
}

TEST_F(ParticleMeshEmitters, BindingANullMeshLaterStopsEmission)
{
    SMesh* mesh = meshOfBuffers(2);
    VertexEmitterSettings single;
    single.everyVertex = false;
    CParticleMeshEmitter* emitter = makeMeshEmitter(mesh, single);
    SParticle* out = nullptr;
    EXPECT_EQ(1, emitter->emitt(0, 101, out));
    emitter->setMesh(nullptr);
    EXPECT_EQ(0, emitter->emitt(200, 101, out));
    emitter->setMesh(mesh);
    // One particle, not two: had the 101 ms of the call without a mesh been carried over, 202 ms
    // would have made two steps due.
    EXPECT_EQ(1, emitter->emitt(400, 101, out));
    emitter->drop();
    mesh->drop();
}

} // namespace
