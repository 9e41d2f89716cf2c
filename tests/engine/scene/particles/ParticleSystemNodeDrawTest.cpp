/*
 * Checks what a particle system node registers and draws: when it queues itself, how live
 * particles become quads and how the quad buffer grows. A typical case steps the node so that a
 * scripted emitter hands over chosen particles, renders, and compares the calls recorded by the
 * driver or the vertices in the buffer. A camera must be placed with look before rendering, as no
 * quads are built without one. Rendering with the pointer value 1, the user data the node
 * registers, draws the quads, while a null pointer only builds them.
 */
#include "ParticleSystemNodeFixture.h"
#include "engine/scene/SceneTestNodes.h"

#include <cmath>

using namespace vuz;
using namespace vuz::scene;
using test::makeParticle;

namespace {

class ParticleNodeDraw : public test::ParticleNodeFixture
{
protected:
    // Two steps: the first records the time, the second takes these.
    void emitAt(u32 now, const std::vector<SParticle>& particles)
    {
        // The time is unsigned, so now must be at least 100. The particles are set after this
        // step, so the next one is sure to find them.
        step(now - 100);
        Emitter->Next = particles;
        step(now);
    }

    // Compares with a tolerance, since the corners come from calculated camera vectors and may be
    // off by rounding.
    static void expectCorner(const core::vector3df& expected, const video::S3DVertex& v)
    {
        EXPECT_NEAR(expected.X, v.Pos.X, 1e-5f);
        EXPECT_NEAR(expected.Y, v.Pos.Y, 1e-5f);
        EXPECT_NEAR(expected.Z, v.Pos.Z, 1e-5f);
    }

    // Corner k of quad q is at 4 * q + k, so 18 is corner 2 of quad 4. The buffer is filled by
    // render, which has to come first.
    const video::S3DVertex& vertex(u32 i) const
    {
        return static_cast<const video::S3DVertex*>(Particles->getQuadBuffer().getVertices())[i];
    }
};

TEST_F(ParticleNodeDraw, RegistersOnlyWhileVisibleWithParticlesAndItsChildrenWait)
{
    test::EventLog log;
    test::PassNode* child = new test::PassNode(Node, "child", &log, RENDER_PASS_SOLID);
    child->drop();
    // There are no particles yet. The child is left out together with the node, though it has
    // something to draw itself.
    Node->OnRegisterSceneNode();
    EXPECT_TRUE(Manager->Registrations.empty());

    emitAt(200, {makeParticle({0, 0, 0}, {0, 0, 0}, 200, 900)});
    Node->setVisible(false);
    Node->OnRegisterSceneNode();
    EXPECT_TRUE(Manager->Registrations.empty());

    Node->setVisible(true);
    Node->OnRegisterSceneNode();
    // The list is not cleared in between. Two entries are right because both earlier attempts
    // added nothing.
    ASSERT_EQ(2u, Manager->Registrations.size());
    const test::Registration& r = Manager->Registrations[0];
    EXPECT_EQ(Node, r.node);
    EXPECT_EQ(&Node->getMaterial(0), r.material);
    EXPECT_EQ(reinterpret_cast<void*>(1), r.userData);
    EXPECT_EQ(RENDER_PASS_AUTOMATIC, r.pass);
    EXPECT_EQ(nullptr, r.sortPosition);
    EXPECT_EQ(SCENE_NODE_OWN_LAYER, r.layer);
    EXPECT_EQ(child, Manager->Registrations[1].node);
}

TEST_F(ParticleNodeDraw, DrawsEveryParticleAsAViewFacingQuadInOneIndexedCall)
{
    look({0, 0, -10}, {0, 0, 0});
    Node->setParticleSize(core::dimension2d<f32>(2.0f, 4.0f));
    const video::SColor colours[2] = {video::SColor(0xff112233), video::SColor(0x80445566)};
    emitAt(200, {makeParticle({1, 2, 3}, {0, 0, 0}, 200, 900, colours[0]),
                 makeParticle({-4, 0, 0}, {0, 0, 0}, 200, 900, colours[1])});
    Node->render(reinterpret_cast<void*>(1));

    const std::vector<test::DriverCall> lists = Driver->callsOf("list");
    ASSERT_EQ(1u, lists.size());
    const test::DriverCall& call = lists[0];
    EXPECT_EQ(0u, call.firstVertex);
    ASSERT_EQ(8u, call.vertices.size());
    EXPECT_EQ(4u, call.primitiveCount);
    EXPECT_EQ(video::EPT_TRIANGLES, call.primitiveType);
    EXPECT_EQ(video::EIT_16BIT, call.indexType);
    // Each quad is two triangles, 0 2 1 and 0 3 2, with 4 added for each quad before it.
    EXPECT_EQ(std::vector<u16>({0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6}), call.indices);
    EXPECT_TRUE(Driver->callsOf("transform").back().matrix.isIdentity());
    EXPECT_EQ(1u, Driver->callsOf("material").size());

    // Half the width along the view's right, half the height along its down.
    const core::vector3df h(1, 0, 0);
    const core::vector3df v(0, -2, 0);
    const core::vector2df tcoords[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const core::vector3df centres[2] = {{1, 2, 3}, {-4, 0, 0}};
    for (u32 q = 0; q < 2; ++q) {
        const core::vector3df& p = centres[q];
        // For the first quad, corner 0 is (1, 2, 3) + (1, 0, 0) + (0, -2, 0) = (2, 0, 3).
        const core::vector3df corners[4] = {p + h + v, p + h - v, p - h - v, p - h + v};
        for (u32 k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "quad " << q << " corner " << k);
            const video::S3DVertex& drawn = call.vertices[4 * q + k];
            expectCorner(corners[k], drawn);
            EXPECT_EQ(colours[q], drawn.Color);
            EXPECT_EQ(tcoords[k], drawn.TCoords);
            // Wraps the normal in a vertex as its position, so that expectCorner can compare it
            // with the same tolerance.
            expectCorner({0, 0, 1}, video::S3DVertex(drawn.Normal, {}, 0, {}));
        }
    }
}

TEST_F(ParticleNodeDraw, UpFacingQuadsLieAcrossTheCamerasUpVector)
{
    look({0, 0, -10}, {0, 0, 0});
    Node->setBillboardType(EPBT_UP_FACING);
    Node->setParticleSize(core::dimension2d<f32>(2.0f, 4.0f));
    emitAt(200, {makeParticle({1, 2, 3}, {0, 0, 0}, 200, 900)});
    Node->render(reinterpret_cast<void*>(1));
    // H = up x view = (1, 0, 0); V = up x H = (0, 0, -1).
    const core::vector3df p(1, 2, 3);
    const core::vector3df h(1, 0, 0);
    const core::vector3df v(0, 0, -2);
    // Half the height now runs along z: corner 0 is (1, 2, 3) + (1, 0, 0) + (0, 0, -2) = (2, 2,
    // 1).
    const core::vector3df corners[4] = {p + h + v, p + h - v, p - h - v, p - h + v};
    for (u32 k = 0; k < 4; ++k) {
        expectCorner(corners[k], vertex(k));
        EXPECT_EQ(core::vector3df(0, 1, 0), vertex(k).Normal);
    }
}

TEST_F(ParticleNodeDraw, SizeAndSpinAffectorsScaleAndTurnEachQuad)
{
    look({0, 0, -10}, {0, 0, 0});
    Node->setParticleSize(core::dimension2d<f32>(2.0f, 4.0f));
    // The target size replaces width and height alike, so the 2 by 4 quad becomes a 6 by 6 square.
    IParticleSizeAffector* size = Node->createSizeAffector(6.0f, 0.0f, 0, 0);
    IParticleSpinAffector* spin = Node->createSpinAffector(1000, 0.0f);
    Node->addAffector(size);
    size->drop();
    emitAt(200, {makeParticle({0, 0, 0}, {0, 0, 0}, 200, 900)});
    Node->render(nullptr);
    // H' = (1, 0, 0) * 6 / 2, V' = (0, -2, 0) * 6 / 4.
    expectCorner({3, -3, 0}, vertex(0));

    Node->addAffector(spin);
    spin->drop();
    // 250 ms after the particle's start at 200, which is a quarter of the 1000 ms turn.
    step(450);
    Node->render(nullptr);
    // A quarter turn about the view normal: (3, 0, 0) -> (0, 3, 0), (0, -3, 0) -> (3, 0, 0).
    expectCorner({3, 3, 0}, vertex(0));
    EXPECT_TRUE(Driver->callsOf("list").empty());
}

TEST_F(ParticleNodeDraw, TransparencyPullsColoursTowardsTheLastFadeOutTarget)
{
    struct Case
    {
        const char* name;
        f32 transparency;
        bool fadeOut;
        u32 expected;
    };
    // The particle is 0xff000000 and the last target 0x00ffffff. At 0.5 each channel lands on
    // 127.5 and is cut to 0x7f; -1 counts as 0 and gives the target itself. Without a fade-out
    // affector there is no target, so even 0 changes nothing.
    const Case cases[] = {
        {"opaque", 1.0f, true, 0xff000000},
        {"below zero", -1.0f, true, 0x00ffffff},
        {"half", 0.5f, true, 0x7f7f7f7f},
        {"no fade-out", 0.0f, false, 0xff000000},
    };
    look({0, 0, -10}, {0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IParticleSystemSceneNode* node = Scene->addParticleSystemSceneNode(false);
        test::ScriptedParticleEmitter* emitter = new test::ScriptedParticleEmitter();
        node->setEmitter(emitter);
        emitter->drop();
        if (c.fadeOut) {
            // Its green target differs from the last one's, so choosing the wrong affector would
            // show in the colour.
            IParticleFadeOutAffector* first = node->createFadeOutParticleAffector(video::SColor(0xff00ff00), 1);
            IParticleFadeOutAffector* last = node->createFadeOutParticleAffector(video::SColor(0x00ffffff), 1);
            node->addAffector(first);
            node->addAffector(last);
            first->drop();
            last->drop();
        }
        os::Timer::setTime(100);
        node->OnAnimate(100);
        emitter->Next = {makeParticle({0, 0, 0}, {0, 0, 0}, 200, 9000, video::SColor(0xff000000))};
        os::Timer::setTime(200);
        node->OnAnimate(200);
        node->setTransparency(c.transparency);
        node->render(nullptr);
        const CParticleSystemSceneNode* particles = static_cast<CParticleSystemSceneNode*>(node);
        // Rendering stores the pulled colour in the particle as well as in the quad, so both are
        // checked.
        EXPECT_EQ(c.expected, particles->getParticles()[0].color.color);
        EXPECT_EQ(c.expected, static_cast<const video::S3DVertex*>(particles->getQuadBuffer().getVertices())[3]
                                  .Color.color);
        node->remove();
    }
}

TEST_F(ParticleNodeDraw, LocalParticlesAreDrawnMovedByTheNodesPositionOnly)
{
    look({0, 0, -10}, {0, 0, 0});
    Node->setParticlesAreGlobal(false);
    Node->setPosition(core::vector3df(5, 6, 7));
    // Rotation and scale are set only to show that neither reaches the drawing matrix, which holds
    // the position alone.
    Node->setRotation(core::quaternion(0.3f, 0.2f, 0.1f));
    Node->setScale(core::vector3df(3, 3, 3));
    Node->updateAbsolutePosition(false);
    emitAt(200, {makeParticle({1, 0, 0}, {0, 0, 0}, 200, 900)});
    Node->render(reinterpret_cast<void*>(1));
    const core::matrix4 world = Driver->callsOf("transform").back().matrix;
    core::matrix4 expected;
    expected.setTranslation(core::vector3df(5, 6, 7));
    for (u32 i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected[i], world[i]) << i;
}

TEST_F(ParticleNodeDraw, TheBuffersKeepTheirLargestSizeAndOnlyTheLiveQuadsAreDrawn)
{
    look({0, 0, -10}, {0, 0, 0});
    emitAt(200, {makeParticle({0, 0, 0}, {0, 0, 0}, 200, 900), makeParticle({1, 0, 0}, {0, 0, 0}, 200, 300),
                 makeParticle({2, 0, 0}, {0, 0, 0}, 200, 300)});
    Node->render(reinterpret_cast<void*>(1));
    // Just past the end time of two particles, so one quad is left to draw while the buffer keeps
    // room for three: 12 vertices and 18 indices.
    step(301);
    Node->render(reinterpret_cast<void*>(1));
    EXPECT_EQ(12u, Particles->getQuadBuffer().getVertexCount());
    EXPECT_EQ(18u, Particles->getQuadBuffer().getIndexCount());
    const test::DriverCall last = Driver->callsOf("list").back();
    EXPECT_EQ(4u, last.vertices.size());
    EXPECT_EQ(2u, last.primitiveCount);
    // Growing again writes only the new quads' indices and texture corners.
    emitAt(500, {makeParticle({0, 0, 0}, {0, 0, 0}, 500, 900), makeParticle({0, 0, 0}, {0, 0, 0}, 500, 900),
                 makeParticle({0, 0, 0}, {0, 0, 0}, 500, 900), makeParticle({0, 0, 0}, {0, 0, 0}, 500, 900)});
    Node->render(reinterpret_cast<void*>(1));
    // The survivor and four new particles make five quads. Quad 3 has indices 18 to 23 and starts
    // at vertex 12.
    ASSERT_EQ(20u, Particles->getQuadBuffer().getVertexCount());
    const u16* indices = Particles->getQuadBuffer().getIndices();
    EXPECT_EQ(std::vector<u16>({12, 14, 13, 12, 15, 14}), std::vector<u16>(indices + 18, indices + 24));
    EXPECT_EQ(core::vector2df(1, 1), vertex(18).TCoords);
}

// This test never calls look. The particle is alive, so the missing camera alone keeps the driver
// idle and the buffer empty.
TEST_F(ParticleNodeDraw, NothingIsBuiltWithoutACamera)
{
    emitAt(200, {makeParticle({0, 0, 0}, {0, 0, 0}, 200, 900)});
    Node->render(reinterpret_cast<void*>(1));
    EXPECT_TRUE(Driver->Calls.empty());
    EXPECT_EQ(0u, Particles->getQuadBuffer().getVertexCount());
}

} // namespace
