/*
 * Checks what one animation step does to a particle node: time keeping, emission, ageing,
 * movement, affectors and the bounding box. Queued particles enter during a step, are affected and
 * moved in that same step, and vanish once the timer has passed their end time. The first step at
 * a nonzero time only sets the starting point, so a test needs one such step before anything is
 * emitted.
 */
#include "ParticleSystemNodeFixture.h"

#include "scene/particles/CParticleFadeOutAffector.h"
#include "scene/particles/CParticleGravityAffector.h"

using namespace vuz;
using namespace vuz::scene;
using test::makeParticle;

namespace {

class ParticleNodeStep : public test::ParticleNodeFixture
{
protected:
    // Copies the particles out, so a result can still be read after a later step has changed the
    // node's own array.
    std::vector<SParticle> live() const
    {
        return std::vector<SParticle>(Particles->getParticles(),
                                      Particles->getParticles() + Node->getNumberOfParticles());
    }
};

TEST_F(ParticleNodeStep, TheFirstStepOnlyRecordsTheTimeAndATimeOfZeroStaysFirst)
{
    // Stays queued through the three steps that emit nothing and is handed out at 520.
    Emitter->Next = {makeParticle({0, 0, 0}, {1, 0, 0}, 500, 9000)};
    step(0);
    step(0);
    EXPECT_TRUE(Emitter->Calls.empty());
    // Zero doubles as "no time recorded yet", so after two steps at 0 this one still counts as the
    // first. The next step then measures 520 - 500 = 20 ms.
    step(500);
    EXPECT_TRUE(Emitter->Calls.empty());
    step(520);
    ASSERT_EQ(1u, Emitter->Calls.size());
    EXPECT_EQ(520u, Emitter->Calls[0].now);
    EXPECT_EQ(20u, Emitter->Calls[0].since);
    // Moved by velocity times the 20 ms of the step it was born in.
    ASSERT_EQ(1u, Node->getNumberOfParticles());
    EXPECT_FLOAT_EQ(20.0f, live()[0].position.X);
}

TEST_F(ParticleNodeStep, AParticleLivesThroughItsEndTimeAndDiesAfterIt)
{
    step(100);
    Emitter->Next = {makeParticle({0, 0, 0}, {0, 0, 0}, 200, 300), makeParticle({1, 0, 0}, {0, 0, 0}, 200, 301),
                     makeParticle({2, 0, 0}, {0, 0, 0}, 200, 250)};
    step(200);
    // A particle dies only when the time is greater than its end time. At 300 the one ending at
    // 250 is gone and the one ending at exactly 300 remains; at 301 that one goes too, while the
    // one ending at 301 stays.
    step(300);
    std::vector<SParticle> after = live();
    ASSERT_EQ(2u, after.size());
    EXPECT_EQ(0.0f, after[0].position.X);
    EXPECT_EQ(1.0f, after[1].position.X);
    step(301);
    ASSERT_EQ(1u, Node->getNumberOfParticles());
    EXPECT_EQ(1.0f, live()[0].position.X);
}

TEST_F(ParticleNodeStep, TheBoxHoldsTheParticlesPaddedByHalfTheLargerSideAndSurvivesAnEmptyStep)
{
    // The padding is max(4, 10) / 2 = 5 on each side. With the origin included, X spans -3 to 1
    // and becomes -8 to 6, Y spans 0 to 5 and becomes -5 to 10, Z spans 0 to 3 and becomes -5 to
    // 8.
    Node->setParticleSize(core::dimension2d<f32>(4.0f, 10.0f));
    step(100);
    Emitter->Next = {makeParticle({1, 2, 3}, {0, 0, 0}, 200, 400), makeParticle({-3, 5, 0}, {0, 0, 0}, 200, 400)};
    step(200);
    // Global particles: the box starts at the node's position, the origin.
    const core::aabbox3df expected(-8, -5, -5, 6, 10, 8);
    EXPECT_EQ(expected, Node->getBoundingBox());
    // The step that ends them still had them: the box shrinks to the padded origin.
    step(500);
    EXPECT_EQ(0u, Node->getNumberOfParticles());
    const core::aabbox3df emptied(-5, -5, -5, 5, 5, 5);
    EXPECT_EQ(emptied, Node->getBoundingBox());
    // A step without particles recomputes nothing, not even the padding.
    Node->setParticleSize(core::dimension2d<f32>(40.0f, 40.0f));
    step(600);
    EXPECT_EQ(emptied, Node->getBoundingBox());
}

TEST_F(ParticleNodeStep, OnlyTheRoomLeftUnderTheCapIsTaken)
{
    // The node holds at most 16250 particles. With 16240 alive there is room for 10 of the next
    // 20, and the first 10 are taken, so X runs from 1 at index 16240 to 10 at index 16249. A full
    // node takes none. The end time of 90000 keeps any from dying and freeing room.
    step(100);
    std::vector<SParticle> many;
    for (u32 i = 0; i < 16240; ++i)
        many.push_back(makeParticle({0, 0, 0}, {0, 0, 0}, 200, 90000));
    Emitter->Next = many;
    step(200);
    ASSERT_EQ(16240u, Node->getNumberOfParticles());
    for (u32 i = 0; i < 20; ++i)
        Emitter->Next.push_back(makeParticle({static_cast<f32>(i + 1), 0, 0}, {0, 0, 0}, 300, 90000));
    step(300);
    ASSERT_EQ(16250u, Node->getNumberOfParticles());
    EXPECT_EQ(1.0f, live()[16240].position.X);
    EXPECT_EQ(10.0f, live()[16249].position.X);
    Emitter->Next = {makeParticle({0, 0, 0}, {0, 0, 0}, 400, 90000)};
    step(400);
    EXPECT_EQ(16250u, Node->getNumberOfParticles());
}

TEST_F(ParticleNodeStep, WithoutEmissionParticlesStillAgeMoveAndAreAffected)
{
    struct Case
    {
        const char* name;
        bool visible;
        u32 maxRate;
    };
    const Case cases[] = {{"invisible", false, 10}, {"rate 0", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own node and emitter, so neither the call count nor the particles
        // carry over from the case before.
        IParticleSystemSceneNode* node = Scene->addParticleSystemSceneNode(false);
        test::ScriptedParticleEmitter* emitter = new test::ScriptedParticleEmitter();
        node->setEmitter(emitter);
        IParticleGravityAffector* gravity = node->createGravityAffector(core::vector3df(0, -1, 0), 0);
        node->addAffector(gravity);
        // The node keeps its own reference from addAffector, so the one from the create call can
        // be given back here.
        gravity->drop();
        os::Timer::setTime(100);
        node->OnAnimate(100);
        emitter->Next = {makeParticle({0, 0, 0}, {1, 0, 0}, 200, 1000)};
        os::Timer::setTime(200);
        node->OnAnimate(200);
        ASSERT_EQ(1u, node->getNumberOfParticles());

        node->setVisible(c.visible);
        emitter->MaxRate = c.maxRate;
        // This particle must never enter: the call count stays at the one call made at 200, and
        // the node still holds a single particle.
        emitter->Next = {makeParticle({0, 0, 0}, {1, 0, 0}, 300, 1000)};
        os::Timer::setTime(300);
        node->OnAnimate(300);
        EXPECT_EQ(1u, emitter->Calls.size());
        ASSERT_EQ(1u, node->getNumberOfParticles());
        const SParticle& p = static_cast<CParticleSystemSceneNode*>(node)->getParticles()[0];
        // Gravity took over at once: two steps of 100 ms straight down.
        EXPECT_FLOAT_EQ(-200.0f, p.position.Y);
        // One past the end time of 1000, which shows that ageing goes on without emission.
        os::Timer::setTime(1001);
        node->OnAnimate(1001);
        EXPECT_EQ(0u, node->getNumberOfParticles());
        emitter->drop();
        node->remove();
    }
}

TEST_F(ParticleNodeStep, AStoppedTimerFreezesTheParticles)
{
    step(100);
    Emitter->Next = {makeParticle({0, 0, 0}, {1, 0, 0}, 200, 1000)};
    step(200);
    os::Timer::stopTimer();
    // The node goes by the engine timer, not by the time passed in: 900 here neither emits nor
    // moves anything.
    Node->OnAnimate(900);
    // Stopping acts on the timer all tests share, so it is started again before the checks.
    os::Timer::startTimer();
    EXPECT_EQ(1u, Emitter->Calls.size());
    // Where the step it was born in left it.
    EXPECT_EQ(100.0f, live()[0].position.X);
}

TEST_F(ParticleNodeStep, GlobalParticlesTakeTheNodesTransformationAndTheBoxGoesBackToNodeSpace)
{
    // The point (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and shifted to (10, 0, -2).
    Node->setPosition(core::vector3df(10, 0, 0));
    // A quarter turn about Y: X goes to -Z.
    Node->setRotation(core::quaternion(0.0f, core::PI / 2, 0.0f));
    Node->setScale(core::vector3df(2, 2, 2));
    Node->updateAbsolutePosition(false);
    // A zero size means no padding, so the box shows the transformed points alone.
    Node->setParticleSize(core::dimension2d<f32>(0.0f, 0.0f));
    step(100);
    Emitter->Next = {makeParticle({1, 0, 0}, {0, 0, 0}, 200, 1000)};
    // With no velocity the particle stays where its birth put it, and the start velocity can be
    // checked apart from movement.
    Emitter->Next[0].velocity = core::vector3df(0, 0, 0);
    Emitter->Next[0].startVelocity = core::vector3df(1, 0, 0);
    step(200);
    const SParticle p = live()[0];
    EXPECT_NEAR(10.0f, p.position.X, 1e-5f);
    EXPECT_NEAR(-2.0f, p.position.Z, 1e-5f);
    // The start velocity turns (with the scale of the rotation part); the velocity does not.
    EXPECT_NEAR(0.0f, p.startVelocity.X, 1e-5f);
    EXPECT_NEAR(-2.0f, p.startVelocity.Z, 1e-5f);
    EXPECT_EQ(core::vector3df(0, 0, 0), p.velocity);
    // World box (10, 0, -2)-(10, 0, 0) back through the inverse: (0, 0, 0)-(1, 0, 0).
    const core::aabbox3df& box = Node->getBoundingBox();
    EXPECT_NEAR(0.0f, box.MinEdge.X, 1e-5f);
    EXPECT_NEAR(1.0f, box.MaxEdge.X, 1e-5f);
    EXPECT_NEAR(0.0f, box.MinEdge.Z, 1e-5f);
    EXPECT_NEAR(0.0f, box.MaxEdge.Z, 1e-5f);
}

TEST_F(ParticleNodeStep, LocalParticlesStayInNodeSpace)
{
    Node->setPosition(core::vector3df(10, 0, 0));
    Node->updateAbsolutePosition(false);
    Node->setParticlesAreGlobal(false);
    Node->setParticleSize(core::dimension2d<f32>(2.0f, 2.0f));
    step(100);
    Emitter->Next = {makeParticle({1, 0, 0}, {0, 0, 0}, 200, 1000)};
    step(200);
    EXPECT_EQ(core::vector3df(1, 0, 0), live()[0].position);
    // The box starts at the node's own origin here, so X spans 0 to 1 and is padded by 1 to -1 and
    // 2. The node's shift of 10 appears nowhere.
    EXPECT_EQ(core::aabbox3df(-1, -1, -1, 2, 1, 1), Node->getBoundingBox());
}

TEST_F(ParticleNodeStep, AffectorsRunInOrderOnNewbornsWithTheStepTime)
{
    IParticleFadeOutAffector* fade = Node->createFadeOutParticleAffector(video::SColor(0xff0000ff), 1000);
    IParticleGravityAffector* gravity = Node->createGravityAffector(core::vector3df(0, 2, 0), 1000);
    Node->addAffector(gravity);
    Node->addAffector(fade);
    Node->addAffector(fade);
    fade->drop();
    gravity->drop();
    step(100);
    // Born and ending at the very time of the step. No life is left, so the fade reaches its
    // target colour in full; no time has passed since birth, so gravity has not yet changed the
    // start velocity of zero. Adding the fade twice does not alter a finished fade.
    Emitter->Next = {makeParticle({0, 0, 0}, {0, 0, 0}, 200, 200, video::SColor(0xff00ff00))};
    step(200);
    const SParticle p = live()[0];
    EXPECT_EQ(0xff0000ffu, p.color.color);
    EXPECT_EQ(core::vector3df(0, 0, 0), p.velocity);
    Node->removeAllAffectors();
    step(201);
    EXPECT_EQ(0u, Node->getNumberOfParticles());
}

TEST_F(ParticleNodeStep, SettingTheHeldEmitterKeepsItAndNullLeavesNone)
{
    // The extra reference keeps the emitter alive whatever order the node uses to release the old
    // emitter and take the new one, which are the same object here.
    Emitter->grab();
    Node->setEmitter(Emitter);
    Emitter->drop();
    EXPECT_EQ(Emitter, Node->getEmitter());
    Emitter->grab();
    Node->setEmitter(nullptr);
    EXPECT_EQ(nullptr, Node->getEmitter());
    // Still alive: the fixture's reference and the one just taken.
    EXPECT_TRUE(Emitter->drop() == false);
    // Two steps, because the first would not emit even with an emitter set.
    step(100);
    step(200);
    EXPECT_TRUE(Emitter->Calls.empty());
}

} // namespace
