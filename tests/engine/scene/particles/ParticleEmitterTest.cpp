/*
 * Runs the particle emitters and compares what they hand out with values recomputed from the same
 * random sequence. The fixture resets the engine's generator, an emitter draws from it in emitt(),
 * and only then is a ParticleDraws made, which restarts the generator and repeats the draws. The
 * order of draws is therefore part of what is tested: a rate if its bounds differ, then for each
 * particle its place, spread, life and colour. Emitted particles are read through a pointer the
 * emitter supplies, so they are checked before the emitter is dropped.
 */
#include "ParticleDraws.h"
#include "engine/scene/meshes/InMemoryMeshes.h"

#include "scene/particles/CParticleBoxEmitter.h"
#include "scene/particles/CParticleCylinderEmitter.h"
#include "scene/particles/CParticleMeshEmitter.h"
#include "scene/particles/CParticlePointEmitter.h"
#include "scene/particles/CParticleRingEmitter.h"
#include "scene/particles/CParticleSphereEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::ParticleDraws;

namespace {

// The rule's settings every emitter takes after its shape.
struct EmissionRule
{
    core::vector3df direction{0.0f, 0.03f, 0.0f};
    // With equal bounds no rate is drawn, and 10 per second means one particle per 100 ms. Many
    // expected counts below rest on this default.
    u32 minRate = 10;
    u32 maxRate = 10;
    video::SColor minColor{0xff000000};
    video::SColor maxColor{0xffffffff};
    // Equal lives, like the zero angle below, take no draw, so by default a particle costs only
    // its place draws and one for colour.
    u32 minLife = 3000;
    u32 maxLife = 3000;
    s32 maxAngle = 0;
};

// Nonzero on each axis, so a position that leaves the centre out cannot match.
const core::vector3df EMITTER_CENTER(1.0f, 2.0f, -3.0f);
// Of length one, so a distance drawn along the axis is also the real offset in y.
const core::vector3df CYLINDER_AXIS(0.0f, 1.0f, 0.0f);

// The default box is 4 by 3 by 2 from (-2, 0, -1). expectedBoxPosition() repeats these numbers, so
// change both together. As with the other make functions, the caller drops the result.
IParticleEmitter* makeBox(const EmissionRule& r, const core::aabbox3df& box = core::aabbox3df(-2, 0, -1, 2, 3, 1))
{
    return new CParticleBoxEmitter(box, r.direction, r.minRate, r.maxRate, r.minColor, r.maxColor, r.minLife,
                                   r.maxLife, r.maxAngle);
}

// expectedCylinderPosition() assumes the default radius and length and a filled cylinder.
IParticleEmitter* makeCylinder(const EmissionRule& r, f32 radius = 2.0f, f32 length = 4.0f, bool outline = false)
{
    return new CParticleCylinderEmitter(EMITTER_CENTER, radius, CYLINDER_AXIS, length, outline, r.direction,
                                        r.minRate, r.maxRate, r.minColor, r.maxColor, r.minLife, r.maxLife,
                                        r.maxAngle);
}

// The default radius and thickness are repeated in expectedRingPosition().
IParticleEmitter* makeRing(const EmissionRule& r, f32 radius = 3.0f, f32 thickness = 1.0f)
{
    return new CParticleRingEmitter(EMITTER_CENTER, radius, thickness, r.direction, r.minRate, r.maxRate,
                                    r.minColor, r.maxColor, r.minLife, r.maxLife, r.maxAngle);
}

// The default radius is repeated in expectedSpherePosition().
IParticleEmitter* makeSphere(const EmissionRule& r, f32 radius = 2.5f)
{
    return new CParticleSphereEmitter(EMITTER_CENTER, radius, r.direction, r.minRate, r.maxRate, r.minColor,
                                      r.maxColor, r.minLife, r.maxLife, r.maxAngle);
}

IParticleEmitter* makePoint(const EmissionRule& r)
{
    return new CParticlePointEmitter(r.direction, r.minRate, r.maxRate, r.minColor, r.maxColor, r.minLife,
                                     r.maxLife, r.maxAngle);
}

// Expected positions of the shapes made above, from their draws.
core::vector3df expectedBoxPosition(ParticleDraws& d)
{
    // Separate statements fix the order x, y, z. Drawing inside the constructor call would leave
    // the order to the compiler, since C++ does not specify how arguments are evaluated.
    const f32 x = -2.0f + d.remainder(4.0f);
    const f32 y = 0.0f + d.remainder(3.0f);
    const f32 z = -1.0f + d.remainder(2.0f);
    return core::vector3df(x, y, z);
}

core::vector3df expectedCylinderPosition(ParticleDraws& d)
{
    // Lengths are drawn in thousandths: a draw of 1234567 modulo 2000 leaves 567, which gives
    // 0.567.
    const f32 r = d.remainder(2.0f * 1000.0f) * 0.001f;
    // The offset starts at (r, 0, r), so after turning it lies r times the square root of two from
    // the axis, not r.
    const core::vector3df offset = ParticleDraws::turnXZ(core::vector3df(r, 0, r), static_cast<double>(d.next() % 360));
    const f32 along = d.remainder(4.0f * 1000.0f) * 0.001f;
    return EMITTER_CENTER + offset + CYLINDER_AXIS * along;
}

core::vector3df expectedRingPosition(ParticleDraws& d)
{
    // The first draw picks a distance below half the thickness and the second picks its side.
    // Draws of 1234 and 7 give 0.234, then -0.234 because 7 is odd, and so a dist of 2.766.
    f32 t = d.remainder(1.0f * 0.5f * 1000.0f) * 0.001f;
    if (d.next() % 2 == 1)
        t = -t;
    const f32 dist = 3.0f + t;
    // The ring turns in tenths of a degree, where cylinder and sphere use whole degrees: a draw of
    // 905 means 90.5.
    const f32 degrees = static_cast<f32>(d.next() % 3600) * 0.1f;
    return EMITTER_CENTER + ParticleDraws::turnXZ(core::vector3df(dist, 0, dist), degrees);
}

core::vector3df expectedSpherePosition(ParticleDraws& d)
{
    const f32 r = d.remainder(2.5f * 1000.0f) * 0.001f;
    // The same r on each axis puts the point r times the square root of three from the centre. The
    // three turns keep that length.
    core::vector3df offset(r, r, r);
    // Turns about different axes do not commute, so XY, YZ, XZ must stay in this order, each with
    // its own draw.
    offset = ParticleDraws::turnXY(offset, static_cast<double>(d.next() % 360));
    offset = ParticleDraws::turnYZ(offset, static_cast<double>(d.next() % 360));
    offset = ParticleDraws::turnXZ(offset, static_cast<double>(d.next() % 360));
    return EMITTER_CENTER + offset;
}

// Pairs a way to make an emitter with the replay of its placement. The replay must use exactly as
// many draws as the emitter does, or the values checked after it no longer line up.
struct EmitterKind
{
    const char* name;
    std::function<IParticleEmitter*(const EmissionRule&)> make;
    std::function<core::vector3df(ParticleDraws&)> position;
};

// The lambdas are needed because a function's default arguments are not part of its type: a
// std::function taking one rule could not hold makeBox directly.
const std::vector<EmitterKind> SHAPED_EMITTERS = {
    {"box", [](const EmissionRule& r) { return makeBox(r); }, expectedBoxPosition},
    {"cylinder", [](const EmissionRule& r) { return makeCylinder(r); }, expectedCylinderPosition},
    {"ring", [](const EmissionRule& r) { return makeRing(r); }, expectedRingPosition},
    {"sphere", [](const EmissionRule& r) { return makeSphere(r); }, expectedSpherePosition},
};

// Copies entries of the table above, so it has to be defined after it. makePoint has no default
// arguments and fits without a lambda.
const std::vector<EmitterKind> ALL_EMITTERS = {
    SHAPED_EMITTERS[0],
    SHAPED_EMITTERS[1],
    SHAPED_EMITTERS[2],
    SHAPED_EMITTERS[3],
    {"point", makePoint, [](ParticleDraws&) { return core::vector3df(); }},
};

// The rest of a particle after its position, as the rule draws it.
void expectRuleParticle(ParticleDraws& d, const EmissionRule& r, u32 now, const SParticle& p, const std::string& what)
{
    // Must be called right after the position was replayed. A nonzero angle takes three draws
    // here, a zero angle none.
    const core::vector3df velocity = d.spread(r.direction, r.maxAngle);
    test::expectNearVector(velocity, p.velocity, (what + " velocity").c_str());
    test::expectNearVector(velocity, p.startVelocity, (what + " start velocity").c_str());
    // The life is drawn before the colour. With lives 1000 to 3000 at time 4000, a draw of 12345
    // leaves 345 modulo 2000, so the end is 5345.
    EXPECT_EQ(d.endTime(now, r.minLife, r.maxLife), p.endTime) << what;
    // The colour takes its draw even when both bounds are equal. Current and start colour share
    // that one draw.
    const video::SColor color = d.color(r.minColor, r.maxColor);
    EXPECT_EQ(color.color, p.color.color) << what;
    EXPECT_EQ(color.color, p.startColor.color) << what;
    EXPECT_EQ(now, p.startTime) << what;
    EXPECT_EQ(0.0f, p.size) << what;
    EXPECT_EQ(0.0f, p.sizeVariation) << what;
    EXPECT_EQ(0.0f, p.spinAngle) << what;
    EXPECT_EQ(0.0f, p.spinVariation) << what;
}

class ParticleEmitterRule : public testing::Test
{
protected:
    // Puts the generator at the start of its sequence, which is where ParticleDraws begins its
    // replay.
    void SetUp() override { os::Randomizer::reset(); }
};

TEST_F(ParticleEmitterRule, EmitsOnlyOnceTheIntervalHasStrictlyPassed)
{
    // One vertex, so that the mesh emitter, asked to use each vertex, fits the count of one
    // expected of the other kinds.
    SMesh* mesh = test::makeMesh({test::makeMeshBuffer<video::S3DVertex>({{1, 2, 3}}, {})});
    std::vector<EmitterKind> kinds = ALL_EMITTERS;
    kinds.push_back({"mesh",
                     [&mesh](const EmissionRule& r) {
                         return new CParticleMeshEmitter(mesh, false, r.direction, 1.0f, -1, true, r.minRate,
                                                         r.maxRate, r.minColor, r.maxColor, r.minLife, r.maxLife,
                                                         r.maxAngle);
                     },
                     nullptr});
    for (const EmitterKind& kind : kinds) {
        IParticleEmitter* emitter = kind.make(EmissionRule());
        SParticle untouched{};
        // Points at a local particle so that the checks can tell whether emitt() wrote the
        // pointer: it must stay when nothing is emitted and change when something is.
        SParticle* out = &untouched;
        EXPECT_EQ(0, emitter->emitt(500, 100, out)) << kind.name << ": 100 ms is exactly the interval";
        EXPECT_EQ(&untouched, out) << kind.name;
        // The 100 ms of the call before are kept, so the total is 101 and passes the interval.
        EXPECT_EQ(1, emitter->emitt(501, 1, out)) << kind.name << ": one millisecond more";
        EXPECT_NE(&untouched, out) << kind.name;
        EXPECT_EQ(501u, out[0].startTime) << kind.name;
        EXPECT_EQ(0, emitter->emitt(502, 1, out)) << kind.name << ": the time starts again after emitting";
        emitter->drop();
    }
    mesh->drop();
}

// Every call draws its own rate, also the calls that emit nothing.
TEST_F(ParticleEmitterRule, EveryCallDrawsANewRate)
{
    EmissionRule rule;
    // The drawn rates are 5 to 14, since the upper bound is left out, so the shortest interval is
    // about 71 ms. The 10 and 20 ms reached by the first two calls can never be enough.
    rule.minRate = 5;
    rule.maxRate = 15;
    IParticleEmitter* emitter = makeBox(rule);
    SParticle* out = nullptr;
    EXPECT_EQ(0, emitter->emitt(10, 10, out));
    EXPECT_EQ(0, emitter->emitt(20, 10, out));
    const s32 count = emitter->emitt(1020, 1000, out);

    ParticleDraws d;
    // One rate draw for each of the two calls that emitted nothing.
    d.skip(2);
    // The unused time adds up, 10 + 10 + 1000, so the amount is worked out from 1020 ms. This also
    // takes the third rate draw.
    ASSERT_EQ(static_cast<s32>(d.amount(1020, rule.minRate, rule.maxRate)), count);
    for (s32 i = 0; i < count; ++i) {
        test::expectNearVector(expectedBoxPosition(d), out[i].position, "position");
        // Passes over the colour draw so that the next position starts at the right number.
        d.next();
    }
    emitter->drop();
}

// At 10 per second, 10000 ms would make 100 particles due, but the limit is 2 * 10 = 20. The point
// emitter gives a single particle however long the pause.
TEST_F(ParticleEmitterRule, ALongPauseEmitsAtMostTwiceTheMaximumRate)
{
    const struct
    {
        const char* name;
        std::function<IParticleEmitter*(const EmissionRule&)> make;
        s32 expected;
    } cases[] = {
        {"box", [](const EmissionRule& r) { return makeBox(r); }, 20},
        {"sphere", [](const EmissionRule& r) { return makeSphere(r); }, 20},
        {"point", makePoint, 1},
    };
    for (const auto& c : cases) {
        IParticleEmitter* emitter = c.make(EmissionRule());
        SParticle* out = nullptr;
        EXPECT_EQ(c.expected, emitter->emitt(10000, 10000, out)) << c.name;
        emitter->drop();
    }
}

TEST_F(ParticleEmitterRule, FixedBoundsDrawOnlyForPlaceAndColour)
{
    EmissionRule rule;
    rule.minColor = rule.maxColor = video::SColor(0x80402010);
    IParticleEmitter* emitter = makeBox(rule);
    SParticle* out = nullptr;
    // 300 / 100 + 0.5 is 3.5, cut to 3.
    ASSERT_EQ(3, emitter->emitt(7000, 300, out));

    // Three draws place a particle and one picks its colour: no rate, life or
    // spread is drawn.
    ParticleDraws d;
    for (u32 i = 0; i < 3; ++i) {
        test::expectNearVector(expectedBoxPosition(d), out[i].position, "position");
        d.next();
        // Compared exactly, because with no spread the direction is passed on without any turning.
        EXPECT_EQ(out[i].velocity, rule.direction);
        EXPECT_EQ(out[i].startVelocity, rule.direction);
        // 7000 plus the fixed life of 3000.
        EXPECT_EQ(10000u, out[i].endTime);
        EXPECT_EQ(0x80402010u, out[i].color.color);
        EXPECT_EQ(0x80402010u, out[i].startColor.color);
    }
    emitter->drop();
}

// One fraction is used for the four channels, so going from 0 to 255 in each must give four equal
// values whatever was drawn. No replay is needed.
TEST_F(ParticleEmitterRule, BlackToWhiteGivesEqualChannels)
{
    EmissionRule rule;
    rule.minColor = video::SColor(0x00000000);
    rule.maxColor = video::SColor(0xffffffff);
    IParticleEmitter* emitter = makeBox(rule);
    SParticle* out = nullptr;
    const s32 count = emitter->emitt(0, 2000, out);
    ASSERT_EQ(20, count);
    for (s32 i = 0; i < count; ++i) {
        const video::SColor c = out[i].color;
        EXPECT_EQ(c.getAlpha(), c.getRed());
        EXPECT_EQ(c.getAlpha(), c.getGreen());
        EXPECT_EQ(c.getAlpha(), c.getBlue());
    }
    emitter->drop();
}

// The bounds all differ here, so rate, spread, life and colour each take their draws. One draw too
// many or too few in a particle would shift the ones after it.
TEST_F(ParticleEmitterRule, ShapesFollowTheirDrawOrder)
{
    EmissionRule rule;
    rule.minRate = 5;
    rule.maxRate = 15;
    rule.minLife = 1000;
    rule.maxLife = 3000;
    rule.maxAngle = 30;
    rule.minColor = video::SColor(0x10204080);
    rule.maxColor = video::SColor(0xf0e0c0a0);
    for (const EmitterKind& kind : SHAPED_EMITTERS) {
        // SetUp() ran once for the whole test, but each kind has to start at the beginning of the
        // sequence.
        os::Randomizer::reset();
        IParticleEmitter* emitter = kind.make(rule);
        SParticle* out = nullptr;
        const s32 count = emitter->emitt(4000, 1000, out);

        ParticleDraws d;
        ASSERT_EQ(static_cast<s32>(d.amount(1000, rule.minRate, rule.maxRate)), count) << kind.name;
        // The lowest rate, 5 per second, gives 5 particles in 1000 ms. Several are needed to see
        // that the draws stay in step from one particle to the next.
        ASSERT_GT(count, 4) << kind.name;
        for (s32 i = 0; i < count; ++i) {
            const std::string what = std::string(kind.name) + " particle " + std::to_string(i);
            // Position first, then the rest: both advance the same replay.
            test::expectNearVector(kind.position(d), out[i].position, (what + " position").c_str());
            expectRuleParticle(d, rule, 4000, out[i], what);
        }
        emitter->drop();
    }
}

TEST_F(ParticleEmitterRule, PointEmitterHandsOutOneParticleAtTheOrigin)
{
    EmissionRule rule;
    rule.minLife = 500;
    rule.maxLife = 900;
    rule.maxAngle = 45;
    IParticleEmitter* emitter = makePoint(rule);
    SParticle* out = nullptr;
    ASSERT_EQ(1, emitter->emitt(60000, 60000, out));
    EXPECT_EQ(core::vector3df(), out[0].position);
    ParticleDraws d;
    // The rate is fixed and the place takes no draw, so the replay begins directly with the
    // spread.
    expectRuleParticle(d, rule, 60000, out[0], "point");
    emitter->drop();
}

TEST_F(ParticleEmitterRule, CylinderOutlineLiesRootTwoFromTheAxis)
{
    IParticleEmitter* emitter = makeCylinder(EmissionRule(), 1.0f, 4.0f, true);
    SParticle* out = nullptr;
    const s32 count = emitter->emitt(0, 2000, out);
    ASSERT_EQ(20, count);
    for (s32 i = 0; i < count; ++i) {
        const core::vector3df offset = out[i].position - EMITTER_CENTER;
        // With radius 1 the offset starts at (1, 0, 1), whose length is the square root of two,
        // and turning about the axis keeps it.
        EXPECT_NEAR(std::sqrt(2.0f), std::sqrt(offset.X * offset.X + offset.Z * offset.Z), 1e-5f);
        // The cylinder extends from its centre in the direction of the axis only, so y runs from 0
        // up to but not including 4.
        EXPECT_GE(offset.Y, 0.0f);
        EXPECT_LT(offset.Y, 4.0f);
    }
    emitter->drop();
}

// A flat shape places at its edge and still draws every number, so the
// colours that follow keep their place in the sequence.
TEST_F(ParticleEmitterRule, FlatShapesPlaceAtTheirEdgeAndKeepTheDraws)
{
    const EmissionRule rule;
    const struct
    {
        const char* name;
        std::function<IParticleEmitter*()> make;
        // The draws that place one particle. Rate, spread and life are fixed by the default rule,
        // so the colour draw follows directly.
        u32 drawsBeforeColour;
        // Replays the place of the particle whose draws begin at firstDraw. It may restart the
        // generator, so no other replay can be in progress around the call.
        std::function<core::vector3df(u32 firstDraw)> position;
    } cases[] = {
        {"box without height", [&rule]() { return makeBox(rule, core::aabbox3df(-2, 5, -1, 2, 5, 1)); }, 3,
         [](u32 first) {
             ParticleDraws d;
             d.skip(first);
             const f32 x = -2.0f + d.remainder(4.0f);
             // The height draw is still made but has no effect: y stays at 5.
             d.next();
             return core::vector3df(x, 5.0f, -1.0f + d.remainder(2.0f));
         }},
        {"cylinder without radius or length", [&rule]() { return makeCylinder(rule, 0.0f, 0.0f); }, 3,
         [](u32) { return EMITTER_CENTER; }},
        {"ring without thickness", [&rule]() { return makeRing(rule, 3.0f, 0.0f); }, 3,
         [](u32 first) {
             ParticleDraws d;
             // Passes over the thickness draw and the side draw, neither of which can move a ring
             // without thickness.
             d.skip(first + 2);
             const f32 degrees = static_cast<f32>(d.next() % 3600) * 0.1f;
             return EMITTER_CENTER + ParticleDraws::turnXZ(core::vector3df(3, 0, 3), degrees);
         }},
        {"sphere without radius", [&rule]() { return makeSphere(rule, 0.0f); }, 4,
         [](u32) { return EMITTER_CENTER; }},
    };
    for (const auto& c : cases) {
        os::Randomizer::reset();
        IParticleEmitter* emitter = c.make();
        SParticle* out = nullptr;
        ASSERT_EQ(2, emitter->emitt(0, 200, out)) << c.name;
        for (u32 i = 0; i < 2; ++i) {
            // A particle takes its place draws and one for colour, so the second box particle
            // starts at draw 4 and the second sphere particle at draw 5.
            const u32 first = i * (c.drawsBeforeColour + 1);
            test::expectNearVector(c.position(first), out[i].position, c.name);
            // A new replay, because c.position() may have moved the generator. Both particles were
            // emitted before this loop, so restarting it does not affect them.
            ParticleDraws d;
            d.skip(first + c.drawsBeforeColour);
            EXPECT_EQ(d.color(rule.minColor, rule.maxColor).color, out[i].color.color) << c.name;
        }
        emitter->drop();
    }
}

// Bounds given the wrong way round act as the load would repair them,
// without changing what the getters report.
TEST_F(ParticleEmitterRule, InvertedBoundsActRepairedButStayStored)
{
    EmissionRule rule;
    rule.minRate = 50;
    rule.maxRate = 10;
    rule.minLife = 3000;
    rule.maxLife = 1000;
    IParticleEmitter* emitter = makeBox(rule);
    SParticle* out = nullptr;
    // At the stored minimum of 50 per second the interval would be 20 ms and 100 ms would emit. At
    // 10 per second, 100 ms is exactly the interval and does not.
    EXPECT_EQ(0, emitter->emitt(0, 100, out)) << "the rate is the maximum, 10 per second";
    ASSERT_EQ(1, emitter->emitt(1, 1, out));

    ParticleDraws d;
    test::expectNearVector(expectedBoxPosition(d), out[0].position, "no rate was drawn");
    // 1 + 3000: the larger bound wins for the life, whereas the maximum wins for the rate.
    EXPECT_EQ(3001u, out[0].endTime) << "the life is the minimum";
    EXPECT_EQ(d.color(rule.minColor, rule.maxColor).color, out[0].color.color) << "no life was drawn";

    EXPECT_EQ(50u, emitter->getMinParticlesPerSecond());
    EXPECT_EQ(10u, emitter->getMaxParticlesPerSecond());
    EXPECT_EQ(3000u, static_cast<CParticleBoxEmitter*>(emitter)->getMinLifeTime());
    EXPECT_EQ(1000u, static_cast<CParticleBoxEmitter*>(emitter)->getMaxLifeTime());
    emitter->drop();
}

// A maximum of zero means no particles, even with a positive minimum and a very long time, and the
// output pointer is left as it was.
TEST_F(ParticleEmitterRule, NoMaximumRateNeverEmits)
{
    const u32 rates[][2] = {{0, 0}, {5, 0}};
    for (const auto& r : rates) {
        EmissionRule rule;
        rule.minRate = r[0];
        rule.maxRate = r[1];
        IParticleEmitter* emitter = makeSphere(rule);
        SParticle* out = nullptr;
        EXPECT_EQ(0, emitter->emitt(1000000, 1000000, out)) << r[0] << "/" << r[1];
        EXPECT_EQ(nullptr, out);
        emitter->drop();
    }
}

// Checks only the speed, because turning keeps a vector's length. The replay is not used: it
// doubles the angle, which does not fit in 32 bits at the two extreme values.
TEST_F(ParticleEmitterRule, AnySpreadAngleTurnsWithoutChangingTheSpeed)
{
    const s32 angles[] = {-30, 1, 359, std::numeric_limits<s32>::max(), std::numeric_limits<s32>::min()};
    for (s32 angle : angles) {
        EmissionRule rule;
        // Its length is the square root of 0.09 + 0.16 + 1.44 = 1.69, which is 1.3.
        rule.direction = core::vector3df(0.3f, -0.4f, 1.2f);
        rule.maxAngle = angle;
        IParticleEmitter* emitter = makeBox(rule);
        SParticle* out = nullptr;
        const s32 count = emitter->emitt(0, 1000, out);
        ASSERT_EQ(10, count) << angle;
        for (s32 i = 0; i < count; ++i)
            EXPECT_NEAR(1.3f, out[i].velocity.getLength(), 1e-5f) << angle;
        emitter->drop();
    }
}

TEST_F(ParticleEmitterRule, OutputIsReusedAndKeepsItsLargestSize)
{
    IParticleEmitter* emitter = makeBox(EmissionRule());
    SParticle* first = nullptr;
    // 50 particles would be due, cut to 20. The next emission is smaller and goes into the same
    // array.
    ASSERT_EQ(20, emitter->emitt(0, 5000, first));
    SParticle* second = nullptr;
    ASSERT_EQ(1, emitter->emitt(101, 101, second));
    // A caller that wants to keep particles must copy them before the next emission.
    EXPECT_EQ(first, second) << "the records of the next emission overwrite the last ones";
    EXPECT_EQ(101u, second[0].startTime);
    emitter->drop();
}

TEST(ParticleEmitterShapes, SettersStoreWhatGettersReturn)
{
    const EmissionRule rule;
    // The make functions return the base type, so the cast is needed to reach the box's own
    // setters.
    CParticleBoxEmitter* box = static_cast<CParticleBoxEmitter*>(makeBox(rule));
    box->setBox(core::aabbox3df(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(core::vector3df(1, 2, 3), box->getBox().MinEdge);
    EXPECT_EQ(core::vector3df(4, 5, 6), box->getBox().MaxEdge);
    box->setDirection(core::vector3df(0, 0, 1));
    box->setMinParticlesPerSecond(3);
    box->setMaxParticlesPerSecond(4);
    box->setMinStartColor(video::SColor(0x01020304));
    box->setMaxStartColor(video::SColor(0x05060708));
    EXPECT_EQ(core::vector3df(0, 0, 1), box->getDirection());
    EXPECT_EQ(3u, box->getMinParticlesPerSecond());
    EXPECT_EQ(4u, box->getMaxParticlesPerSecond());
    EXPECT_EQ(0x01020304u, box->getMinStartColor().color);
    EXPECT_EQ(0x05060708u, box->getMaxStartColor().color);
    // No setter was called for life or angle, so these still show the constructor's values.
    EXPECT_EQ(3000u, box->getMinLifeTime());
    EXPECT_EQ(0, box->getMaxAngleDegrees());
    box->drop();

    CParticleCylinderEmitter* cylinder = static_cast<CParticleCylinderEmitter*>(makeCylinder(rule));
    cylinder->setCenter(core::vector3df(7, 8, 9));
    cylinder->setNormal(core::vector3df(0, 0, 2));
    cylinder->setRadius(1.5f);
    cylinder->setLength(6.0f);
    cylinder->setOutlineOnly(true);
    EXPECT_EQ(core::vector3df(7, 8, 9), cylinder->getCenter());
    // The normal comes back with its length of 2, so it is stored without being normalised.
    EXPECT_EQ(core::vector3df(0, 0, 2), cylinder->getNormal());
    EXPECT_EQ(1.5f, cylinder->getRadius());
    EXPECT_EQ(6.0f, cylinder->getLength());
    EXPECT_TRUE(cylinder->getOutlineOnly());
    cylinder->drop();

    CParticleRingEmitter* ring = static_cast<CParticleRingEmitter*>(makeRing(rule));
    ring->setCenter(core::vector3df(1, 1, 1));
    ring->setRadius(9.0f);
    ring->setRingThickness(0.5f);
    EXPECT_EQ(core::vector3df(1, 1, 1), ring->getCenter());
    EXPECT_EQ(9.0f, ring->getRadius());
    EXPECT_EQ(0.5f, ring->getRingThickness());
    ring->drop();

    CParticleSphereEmitter* sphere = static_cast<CParticleSphereEmitter*>(makeSphere(rule));
    sphere->setCenter(core::vector3df(-1, 0, 1));
    sphere->setRadius(4.0f);
    EXPECT_EQ(core::vector3df(-1, 0, 1), sphere->getCenter());
    EXPECT_EQ(4.0f, sphere->getRadius());
    sphere->drop();
}

TEST(ParticleEmitterShapes, TypeCodesMatchTheirNames)
{
    const EmissionRule rule;
    const struct
    {
        // The table holds the only reference to each emitter, and the loop drops it after
        // checking.
        IParticleEmitter* emitter;
        E_PARTICLE_EMITTER_TYPE type;
        const char* name;
    } cases[] = {
        {makePoint(rule), EPET_POINT, "Point"},       {makeBox(rule), EPET_BOX, "Box"},
        {makeCylinder(rule), EPET_CYLINDER, "Cylinder"}, {makeRing(rule), EPET_RING, "Ring"},
        {makeSphere(rule), EPET_SPHERE, "Sphere"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, c.emitter->getType());
        // The type code is used as an index into the name table, so the two must keep the same
        // order.
        EXPECT_STREQ(c.name, ParticleEmitterTypeNames[c.emitter->getType()]);
        c.emitter->drop();
    }
    EXPECT_STREQ("AnimatedMesh", ParticleEmitterTypeNames[EPET_ANIMATED_MESH]);
    EXPECT_STREQ("Mesh", ParticleEmitterTypeNames[EPET_MESH]);
    // The table has one entry past the last type, a null that marks its end.
    EXPECT_EQ(nullptr, ParticleEmitterTypeNames[EPET_COUNT]);
}

} // namespace
