/*
 * Tests four particle affectors by calling affect with chosen times on hand-made particles, and
 * then their saving to and loading from an attribute list. Attraction and rotation measure the
 * time between calls, so a first call has to set their clock before anything moves. Fade-out and
 * gravity need a single call, because they work from the particle's own start or end time. The
 * attribute tests share a fixture that owns the list, and they rely on position:
 * deserializeAttributes takes an index and returns the one after the last value it read.
 */
#include "core/os.h"
#include "io/CAttributes.h"
#include "scene/particles/CParticleAttractionAffector.h"
#include "scene/particles/CParticleFadeOutAffector.h"
#include "scene/particles/CParticleGravityAffector.h"
#include "scene/particles/CParticleRotationAffector.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;

namespace {

SParticle affectedParticle(const core::vector3df& position, u32 startTime, u32 endTime)
{
    // Zeroes the remaining fields, so a test sets just those its affector reads.
    SParticle p = {};
    p.position = position;
    p.startTime = startTime;
    p.endTime = endTime;
    return p;
}

// Drops the affector however the test ends.
template <class T>
struct HeldAffector
{
    // Takes over the reference that came with new. Keep one holder per affector, since each
    // destructor drops once.
    explicit HeldAffector(T* a) : Affector(a) {}
    ~HeldAffector() { Affector->drop(); }
    T* operator->() const { return Affector; }
    T* Affector;
};

// A tolerance of 0 demands equal values, which suits checks that nothing moved. A NaN component
// fails at any tolerance.
void expectNear(const core::vector3df& expected, const core::vector3df& actual, f32 tolerance)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

TEST(ParticleAttractionAffector, MovesBySpeedPerSecondFromTheSecondCallOn)
{
    struct Case
    {
        const char* name;
        bool attract;
        bool affectY;
        core::vector3df expected;
    };
    // The particle sits 10 units from the point along (0.6, 0.8, 0); 50 ms at
    // 100 units per second is 5 units.
    const Case cases[] = {
        {"pulls", true, true, {3.0f, 4.0f, 0.0f}},
        {"pushes", false, true, {9.0f, 12.0f, 0.0f}},
        {"keeps Y", true, false, {3.0f, 8.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last three flags switch the X, Y and Z axes. With Y off, X still moves by 5 * 0.6 =
        // 3; the step is not stretched to make up for the lost part.
        HeldAffector<CParticleAttractionAffector> a(
            new CParticleAttractionAffector(core::vector3df(0.0f, 0.0f, 0.0f), 100.0f, c.attract, true, c.affectY, true));
        SParticle p = affectedParticle({6.0f, 8.0f, 0.0f}, 0, 100000);
        // There is no earlier call to measure from, so this one records the time and leaves the
        // particle where it is.
        a->affect(1000, &p, 1);
        expectNear({6.0f, 8.0f, 0.0f}, p.position, 0.0f);
        a->affect(1050, &p, 1);
        expectNear(c.expected, p.position, 1e-4f);
    }
}

TEST(ParticleAttractionAffector, KeepsItsClockWhileDisabledAndLeavesAParticleOnThePoint)
{
    HeldAffector<CParticleAttractionAffector> a(
        new CParticleAttractionAffector(core::vector3df(1.0f, 1.0f, 1.0f), 100.0f, true, true, true, true));
    // The first particle is 10 units from the point along Z. The second sits on the point, where
    // the direction has no length and normalising it must not produce NaN.
    SParticle ps[2] = {affectedParticle({1.0f, 1.0f, 11.0f}, 0, 100000), affectedParticle({1.0f, 1.0f, 1.0f}, 0, 100000)};
    a->affect(1000, ps, 2);
    a->setEnabled(false);
    // Moves nothing but still advances the clock. Otherwise the next call would count 4050 ms, or
    // 405 units, in place of 50 ms and 5 units.
    a->affect(5000, ps, 2);
    expectNear({1.0f, 1.0f, 11.0f}, ps[0].position, 0.0f);
    // Enabled again: only the 50 ms since the disabled call count.
    a->setEnabled(true);
    a->affect(5050, ps, 2);
    expectNear({1.0f, 1.0f, 6.0f}, ps[0].position, 1e-4f);
    expectNear({1.0f, 1.0f, 1.0f}, ps[1].position, 0.0f);
    EXPECT_FALSE(std::isnan(ps[1].position.X));
}

TEST(ParticleFadeOutAffector, RunsFromTheStartColourToTheTargetOverTheLastMilliseconds)
{
    struct Case
    {
        // Milliseconds between the call and the particle's end time.
        u32 left;
        video::SColor expected;
    };
    const video::SColor start(255, 200, 100, 0);
    const video::SColor target(0, 0, 0, 255);
    // With exactly 1000 ms left the fade has not begun. At 500 it is halfway: alpha goes from 255
    // towards 0 and gives 127.5, cut to 127, and green goes from 200 to 100. At 0 the target is
    // reached.
    const Case cases[] = {
        {1500, video::SColor(1, 2, 3, 4)}, // untouched: keeps whatever it held
        {1000, video::SColor(1, 2, 3, 4)},
        {500, video::SColor(127, 100, 50, 127)},
        {0, target},
    };
    HeldAffector<CParticleFadeOutAffector> a(new CParticleFadeOutAffector(target, 1000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        SParticle p = affectedParticle({}, 0, 10000 + c.left);
        p.startColor = start;
        // Differs from the start colour, so an untouched particle can be told from a computed one,
        // and the halfway case shows that the blend begins at startColor and not at the current
        // colour.
        p.color = video::SColor(1, 2, 3, 4);
        a->affect(10000, &p, 1);
        EXPECT_EQ(c.expected.color, p.color.color);
    }
}

TEST(ParticleFadeOutAffector, ATimeOfZeroFadesInTheLastMillisecondButASetZeroStays)
{
    // The constructor turns 0 into 1, while the setter below stores 0 as given.
    HeldAffector<CParticleFadeOutAffector> a(new CParticleFadeOutAffector(video::SColor(0), 0));
    EXPECT_EQ(1.0f, a->getFadeOutTime());
    a->setFadeOutTime(0.0f);
    EXPECT_EQ(0.0f, a->getFadeOutTime());
    // With 0 nothing fades, not even the dying particle.
    SParticle p = affectedParticle({}, 0, 500);
    p.color = video::SColor(0xffffffff);
    // No time is left, but 0 is not less than a fade time of 0, just as 1000 ms left did not start
    // a fade of 1000.
    a->affect(500, &p, 1);
    EXPECT_EQ(0xffffffffu, p.color.color);
}

TEST(ParticleGravityAffector, BendsTheStartVelocityIntoGravityOverTheTimeForceLost)
{
    struct Case
    {
        // Milliseconds until gravity has fully replaced the start velocity. At half that time each
        // counts half: (2, 0, 0) and (0, -2, 4) give (1, -1, 2). Later ages stay at gravity, and a
        // time of 0 means gravity from the start.
        u32 timeForceLost;
        u32 age;
        core::vector3df expected;
    };
    // Start velocity (2, 0, 0), gravity (0, -2, 4).
    const Case cases[] = {
        {1000, 0, {2.0f, 0.0f, 0.0f}},    {1000, 500, {1.0f, -1.0f, 2.0f}}, {1000, 1000, {0.0f, -2.0f, 4.0f}},
        {1000, 4000, {0.0f, -2.0f, 4.0f}}, {0, 0, {0.0f, -2.0f, 4.0f}},     {0, 300, {0.0f, -2.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeForceLost << " ms, age " << c.age);
        HeldAffector<CParticleGravityAffector> a(
            new CParticleGravityAffector(core::vector3df(0.0f, -2.0f, 4.0f), c.timeForceLost));
        // The start time is not 0, so the age has to be computed as now minus startTime and cannot
        // be taken from the clock directly.
        SParticle p = affectedParticle({}, 2000, 90000);
        p.startVelocity = core::vector3df(2.0f, 0.0f, 0.0f);
        a->affect(2000 + c.age, &p, 1);
        expectNear(c.expected, p.velocity, 1e-6f);
    }
}

TEST(ParticleGravityAffector, ALoadedTimeOfZeroStillGivesGravity)
{
    HeldAffector<CParticleGravityAffector> a(new CParticleGravityAffector(core::vector3df(0.0f, -1.0f, 0.0f), 1000));
    // Goes through the setter, where the other gravity test passes its 0 to the constructor.
    a->setTimeForceLost(0.0f);
    SParticle p = affectedParticle({}, 100, 900);
    p.startVelocity = core::vector3df(5.0f, 5.0f, 5.0f);
    // The call comes at the start time, so both age and duration are 0 and a plain quotient would
    // be 0 / 0. The result must be exactly gravity.
    a->affect(100, &p, 1);
    expectNear({0.0f, -1.0f, 0.0f}, p.velocity, 0.0f);
}

TEST(ParticleRotationAffector, TurnsAboutThePivotBySpeedDegreesPerSecond)
{
    struct Case
    {
        core::vector3df speed;
        core::vector3df offset;
        core::vector3df expected;
    };
    // The calls are one second apart, so a speed of 90 is a quarter turn. The last case fixes the
    // order of the axes: with Y first, (0, 1, 0) would not change and X would then end it at (0,
    // 0, 1).
    const Case cases[] = {
        {{0.0f, 90.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{90.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f, 90.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        // X first, then Y: (0, 1, 0) -> (0, 0, 1) -> (-1, 0, 0).
        {{90.0f, 90.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
    };
    // Lies away from the origin, so turning about the origin by mistake would give a different
    // position.
    const core::vector3df pivot(3.0f, -2.0f, 5.0f);
    for (const Case& c : cases) {
        HeldAffector<CParticleRotationAffector> a(new CParticleRotationAffector(c.speed, pivot));
        SParticle p = affectedParticle(pivot + c.offset, 0, 100000);
        p.velocity = core::vector3df(7.0f, 8.0f, 9.0f);
        // The first call sets the clock and must not turn the particle.
        a->affect(1000, &p, 1);
        expectNear(pivot + c.offset, p.position, 0.0f);
        a->affect(2000, &p, 1);
        expectNear(pivot + c.expected, p.position, 1e-5f);
        // The velocity keeps its direction; the affector turns the position alone.
        expectNear({7.0f, 8.0f, 9.0f}, p.velocity, 0.0f);
    }
}

// Gives every test a fresh attribute list and drops it afterwards.
class ParticleAffectorAttributes : public testing::Test
{
protected:
    ParticleAffectorAttributes() : List(new io::CAttributes(nullptr)) {}
    ~ParticleAffectorAttributes() override { List->drop(); }

    // Puts unrelated entries in front, so that reading has to begin at an index other than 0.
    void addFillers(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            List->addInt("Filler", 0, false);
    }

    io::CAttributes* List;
};

TEST_F(ParticleAffectorAttributes, FadeOutAndGravityWriteTwoValuesAndReadThemBackByPosition)
{
    HeldAffector<CParticleFadeOutAffector> fade(new CParticleFadeOutAffector(video::SColor(0x11223344), 700));
    HeldAffector<CParticleGravityAffector> gravity(
        new CParticleGravityAffector(core::vector3df(1.0f, 2.0f, 3.0f), 450));
    // Both write to the same list: fade-out takes positions 0 and 1, gravity 2 and 3.
    fade->serializeAttributes(List, nullptr);
    gravity->serializeAttributes(List, nullptr);
    ASSERT_EQ(4u, List->getAttributeCount());
    EXPECT_STREQ("TargetColor", List->getAttributeName(0));
    EXPECT_STREQ("FadeOutTime", List->getAttributeName(1));
    EXPECT_STREQ("Gravity", List->getAttributeName(2));
    EXPECT_STREQ("TimeForceLost", List->getAttributeName(3));

    // The readers start with other settings than the writers, so the values compared below must
    // have come from the list.
    HeldAffector<CParticleFadeOutAffector> fadeBack(new CParticleFadeOutAffector(video::SColor(0), 1));
    HeldAffector<CParticleGravityAffector> gravityBack(new CParticleGravityAffector(core::vector3df(), 1));
    // The returned index is where the next reader begins, so the 2 from here is what gravity is
    // given.
    EXPECT_EQ(2, fadeBack->deserializeAttributes(0, List, nullptr));
    EXPECT_EQ(4, gravityBack->deserializeAttributes(2, List, nullptr));
    EXPECT_EQ(0x11223344u, fadeBack->getTargetColor().color);
    EXPECT_EQ(700.0f, fadeBack->getFadeOutTime());
    expectNear({1.0f, 2.0f, 3.0f}, gravityBack->getGravity(), 0.0f);
    EXPECT_EQ(450.0f, gravityBack->getTimeForceLost());
}

TEST_F(ParticleAffectorAttributes, ReadingStopsAtTheFirstForeignNameOrTheEndOfTheList)
{
    addFillers(3);
    // Sits at position 3 behind the fillers, with a foreign name at 4, so the list has five
    // entries.
    List->addColor("TargetColor", video::SColor(0xff00ff00), false);
    List->addFloat("Other", 5.0f, false);
    HeldAffector<CParticleFadeOutAffector> fade(new CParticleFadeOutAffector(video::SColor(0), 1000));
    // Takes the colour at 3, then meets a name that is not FadeOutTime and returns 4 with the time
    // still at 1000.
    EXPECT_EQ(4, fade->deserializeAttributes(3, List, nullptr));
    EXPECT_EQ(0xff00ff00u, fade->getTargetColor().color);
    EXPECT_EQ(1000.0f, fade->getFadeOutTime());

    HeldAffector<CParticleGravityAffector> gravity(new CParticleGravityAffector(core::vector3df(0, 9, 0), 20));
    // A foreign name at the first position, an index just past the end and one far beyond it all
    // return the index unchanged and leave the settings alone.
    EXPECT_EQ(0, gravity->deserializeAttributes(0, List, nullptr));
    EXPECT_EQ(5, gravity->deserializeAttributes(5, List, nullptr));
    EXPECT_EQ(99, gravity->deserializeAttributes(99, List, nullptr));
    expectNear({0.0f, 9.0f, 0.0f}, gravity->getGravity(), 0.0f);
    EXPECT_EQ(20.0f, gravity->getTimeForceLost());
}

TEST_F(ParticleAffectorAttributes, AttractionAndRotationWriteTheirSettingsAndReadThemBackByPosition)
{
    HeldAffector<CParticleAttractionAffector> attract(
        new CParticleAttractionAffector(core::vector3df(4, 5, 6), 2.5f, false, true, false, true));
    HeldAffector<CParticleRotationAffector> rotate(
        new CParticleRotationAffector(core::vector3df(10, 20, 30), core::vector3df(1, 2, 3)));
    addFillers(1);
    attract->serializeAttributes(List, nullptr);
    rotate->serializeAttributes(List, nullptr);
    // Speed occurs twice, at 2 and at 7. Looking it up by name alone could not tell the two apart,
    // so each affector reads from its own position.
    const char* const names[] = {"Filler",  "Point",   "Speed",   "Attract", "AffectX",
                                 "AffectY", "AffectZ", "Speed",   "PivotPoint"};
    ASSERT_EQ(9u, List->getAttributeCount());
    for (s32 i = 0; i < 9; ++i)
        EXPECT_STREQ(names[i], List->getAttributeName(i));

    HeldAffector<CParticleAttractionAffector> attractBack(
        new CParticleAttractionAffector(core::vector3df(), 1.0f, true, true, true, true));
    HeldAffector<CParticleRotationAffector> rotateBack(new CParticleRotationAffector(core::vector3df(), core::vector3df()));
    // Six values from position 1 end at 7, where the rotation's two begin.
    EXPECT_EQ(7, attractBack->deserializeAttributes(1, List, nullptr));
    EXPECT_EQ(9, rotateBack->deserializeAttributes(7, List, nullptr));
    expectNear({4.0f, 5.0f, 6.0f}, attractBack->getPoint(), 0.0f);
    EXPECT_EQ(2.5f, attractBack->getSpeed());
    EXPECT_FALSE(attractBack->getAttract());
    EXPECT_TRUE(attractBack->getAffectX());
    EXPECT_FALSE(attractBack->getAffectY());
    EXPECT_TRUE(attractBack->getAffectZ());
    expectNear({10.0f, 20.0f, 30.0f}, rotateBack->getSpeed(), 0.0f);
    expectNear({1.0f, 2.0f, 3.0f}, rotateBack->getPivotPoint(), 0.0f);

    // Read from the wrong place, they read nothing and keep their settings.
    EXPECT_EQ(0, rotateBack->deserializeAttributes(0, List, nullptr));
    // Position 2 holds one of this affector's own names, but Point has to come first, so it stops
    // at once.
    EXPECT_EQ(2, attractBack->deserializeAttributes(2, List, nullptr));
    EXPECT_EQ(2.5f, attractBack->getSpeed());
}

} // namespace
