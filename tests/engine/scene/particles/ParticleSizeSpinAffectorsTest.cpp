/*
 * Checks how the size and spin affectors set a particle's size and angle from its age, its
 * remaining life and a variation drawn at birth. Particles are built by hand with a start and an
 * end time, and affect gets a chosen clock value, so the expected results are plain arithmetic.
 * The generator is reset before each test; its known first draws serve to compute variations and
 * to count the draws taken.
 */
#include "core/os.h"
#include "io/CAttributes.h"
#include "scene/particles/CParticleSizeAffector.h"
#include "scene/particles/CParticleSpinAffector.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

// The generator's first draws after a reset.
const s32 FirstDraws[] = {632802407, 1669591634, 1237959964, 1548764745};

// The other fields are zeroed, so sizes, angles and variations start at 0. A particle counts as
// newborn when affect is called with now equal to startTime.
SParticle bornParticle(u32 startTime, u32 endTime)
{
    SParticle p = {};
    p.startTime = startTime;
    p.endTime = endTime;
    return p;
}

class ParticleSizeSpin : public testing::Test
{
protected:
    ParticleSizeSpin() { os::Randomizer::reset(); }
    ~ParticleSizeSpin() override
    {
        if (Size)
            Size->drop();
        if (Spin)
            Spin->drop();
    }

    // How many draws the affectors took since the reset.
    static u32 drawsTaken()
    {
        // Takes one more draw and looks up its place in the known sequence: a match at index 2
        // means two draws came before. The call itself moves the generator, so it gives a true
        // count only once per reset.
        const s32 next = os::Randomizer::rand();
        for (u32 i = 0; i < 4; ++i)
            if (next == FirstDraws[i])
                return i;
        return 99;
    }

    CParticleSizeAffector* Size = nullptr;
    CParticleSpinAffector* Spin = nullptr;
};

TEST_F(ParticleSizeSpin, SizeGrowsInAfterBirthAndShrinksOutBeforeDeath)
{
    struct Case
    {
        u32 grow;
        u32 fade;
        u32 age;
        u32 left;
        f32 expected;
    };
    // Growing gives 10 * 250 / 1000 = 2.5, fading 10 * 100 / 500 = 2. In the last row growth alone
    // would give 2.5, so 2 shows that the two are not multiplied.
    const Case cases[] = {
        {0, 0, 0, 5000, 10.0f},      {0, 0, 3000, 10, 10.0f},     {1000, 0, 250, 5000, 2.5f},
        {1000, 0, 1000, 5000, 10.0f}, {1000, 0, 4000, 5000, 10.0f}, {0, 500, 3000, 100, 2.0f},
        {0, 500, 3000, 0, 0.0f},      {0, 500, 3000, 500, 10.0f},
        // Young and dying at once: the fade wins.
        {1000, 500, 250, 100, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grow " << c.grow << " fade " << c.fade << " age " << c.age);
        CParticleSizeAffector* a = new CParticleSizeAffector(10.0f, 0.0f, c.grow, c.fade);
        // Larger than the greatest age in the table, 4000, so the unsigned start time cannot wrap
        // around.
        const u32 now = 10000;
        SParticle p = bornParticle(now - c.age, now + c.left);
        a->affect(now, &p, 1);
        a->drop();
        EXPECT_NEAR(c.expected, p.size, 1e-5f);
    }
    EXPECT_EQ(0u, drawsTaken());
}

TEST_F(ParticleSizeSpin, SizeVariationIsDrawnOnceAtBirthInParticleOrder)
{
    Size = new CParticleSizeAffector(10.0f, 20.0f, 0, 0);
    SParticle ps[3] = {bornParticle(500, 9000), bornParticle(300, 9000), bornParticle(500, 9000)};
    Size->affect(500, ps, 3);
    // Only the two born now draw, in array order: k = 20 * 100.
    EXPECT_FLOAT_EQ(static_cast<f32>(FirstDraws[0] % 2000) / 100.0f, ps[0].sizeVariation);
    // Born at 300, not 500, so it takes no draw and keeps its 0.
    EXPECT_EQ(0.0f, ps[1].sizeVariation);
    EXPECT_FLOAT_EQ(static_cast<f32>(FirstDraws[1] % 2000) / 100.0f, ps[2].sizeVariation);
    // The variation is a percentage taken off the target. The first draw gives 632802407 % 2000 =
    // 407, so 4.07 percent and a size of 9.593.
    EXPECT_FLOAT_EQ(10.0f + (10.0f * ps[0].sizeVariation) / -100.0f, ps[0].size);
    EXPECT_EQ(10.0f, ps[1].size);
    Size->affect(700, ps, 3);
    EXPECT_EQ(2u, drawsTaken());
}

TEST_F(ParticleSizeSpin, SizeVariationOfFiftyKeepsEverySizeBetweenHalfAndFull)
{
    Size = new CParticleSizeAffector(10.0f, 50.0f, 0, 0);
    std::vector<SParticle> ps(300, bornParticle(1000, 50000));
    Size->affect(1000, ps.data(), 300);
    std::vector<f32> first;
    for (const SParticle& p : ps) {
        // 5000 steps of 0.01 take off at most 49.99 percent: 10 - 4.999 = 5.001.
        EXPECT_GE(p.size, 5.001f - 1e-5f);
        EXPECT_LE(p.size, 10.0f);
        first.push_back(p.size);
    }
    Size->affect(20000, ps.data(), 300);
    for (u32 i = 0; i < ps.size(); ++i)
        EXPECT_EQ(first[i], ps[i].size);
}

TEST_F(ParticleSizeSpin, VariationsWithoutAWholeStepDrawNothingAndGiveZero)
{
    // The step count is the variation times 100 as a whole number: 0.0099 gives 0, and 3e7 gives
    // 3e9, more than a signed 32-bit integer holds. No draw may be reduced by such a count, since
    // a remainder by 0 is undefined.
    const f32 variations[] = {0.0f, -5.0f, 0.005f, 0.0099f, 3e7f, 1e30f};
    for (f32 v : variations) {
        SCOPED_TRACE(v);
        CParticleSizeAffector* size = new CParticleSizeAffector(10.0f, v, 0, 0);
        CParticleSpinAffector* spin = new CParticleSpinAffector(1000, v);
        SParticle p = bornParticle(100, 5000);
        size->affect(100, &p, 1);
        spin->affect(100, &p, 1);
        size->drop();
        spin->drop();
        EXPECT_EQ(0.0f, p.sizeVariation);
        EXPECT_EQ(0.0f, p.spinVariation);
        EXPECT_EQ(10.0f, p.size);
    }
    EXPECT_EQ(0u, drawsTaken());
}

TEST_F(ParticleSizeSpin, SpinMakesOneTurnPerSpinTime)
{
    struct Case
    {
        u32 age;
        f32 expected;
    };
    // The age wraps at the spin time: 1250 % 1000 = 250, and 250 / 1000 of a full turn is
    // 1.5707964.
    const Case cases[] = {{0, 0.0f}, {250, 1.5707964f}, {500, 3.1415927f}, {1000, 0.0f}, {1250, 1.5707964f}};
    Spin = new CParticleSpinAffector(1000, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        SParticle p = bornParticle(4000, 90000);
        // A leftover angle that must be overwritten, since angles do not add up over calls.
        p.spinAngle = 9.0f;
        Spin->affect(4000 + c.age, &p, 1);
        EXPECT_NEAR(c.expected, p.spinAngle, 1e-6f);
    }
}

TEST_F(ParticleSizeSpin, SpinVariationShortensThePeriod)
{
    Spin = new CParticleSpinAffector(1000, 30.0f);
    SParticle p = bornParticle(200, 9000);
    Spin->affect(200, &p, 1);
    const f32 variation = static_cast<f32>(FirstDraws[0] % 3000) / 100.0f;
    EXPECT_FLOAT_EQ(variation, p.spinVariation);
    // The first draw gives 632802407 % 3000 = 407, or 4.07 percent: 1000 - 40.7 = 959.3, cut to
    // 959. At age 100 the angle is about 0.655.
    const s32 period = static_cast<s32>(1000.0f + (1000.0f * variation) / -100.0f);
    Spin->affect(300, &p, 1);
    EXPECT_NEAR(static_cast<f32>(100 % period) / static_cast<f32>(period) * 3.1415927f * 2.0f, p.spinAngle, 1e-6f);
}

TEST_F(ParticleSizeSpin, ASpinTimeOfZeroTurnsOncePerSecondOnlyWhenBuilt)
{
    Spin = new CParticleSpinAffector(0, 0.0f);
    // The constructor turns 0 into 1000, while the setter below keeps 0 and the angle then stays
    // 0.
    EXPECT_EQ(1000.0f, Spin->getSpinTime());
    SParticle p = bornParticle(0, 90000);
    Spin->affect(250, &p, 1);
    EXPECT_NEAR(1.5707964f, p.spinAngle, 1e-6f);

    Spin->setSpinTime(0.0f);
    Spin->affect(250, &p, 1);
    EXPECT_EQ(0.0f, p.spinAngle);

    // A variation of 100 or more leaves no period either.
    Spin->setSpinTime(1000.0f);
    // Kept by affect, because the particle is not newborn at 250; the period becomes 1000 - 1000 =
    // 0.
    p.spinVariation = 100.0f;
    Spin->affect(250, &p, 1);
    EXPECT_EQ(0.0f, p.spinAngle);
}

TEST_F(ParticleSizeSpin, DisabledOrEmptyCallsChangeNothing)
{
    Size = new CParticleSizeAffector(10.0f, 20.0f, 0, 0);
    Spin = new CParticleSpinAffector(1000, 20.0f);
    SParticle p = bornParticle(100, 900);
    Size->affect(100, &p, 0);
    Spin->affect(100, &p, 0);
    Size->setEnabled(false);
    Spin->setEnabled(false);
    Size->affect(100, &p, 1);
    // At age 250 an enabled spin would have turned the particle by roughly a quarter.
    Spin->affect(350, &p, 1);
    EXPECT_EQ(0.0f, p.size);
    EXPECT_EQ(0.0f, p.spinAngle);
    EXPECT_EQ(0u, drawsTaken());
}

TEST_F(ParticleSizeSpin, AttributesRoundTripAndStopAtAForeignName)
{
    io::CAttributes* list = new io::CAttributes(nullptr);
    Size = new CParticleSizeAffector(3.0f, 4.0f, 50, 60);
    Spin = new CParticleSpinAffector(777, 12.5f);
    Size->serializeAttributes(list, nullptr);
    Spin->serializeAttributes(list, nullptr);
    // "Variation" occurs at index 1 and at index 5, so the position decides whose it is.
    const char* names[] = {"TargetSize", "Variation", "GrowForTime", "FadeForTime", "SpinTime", "Variation"};
    ASSERT_EQ(6u, list->getAttributeCount());
    for (s32 i = 0; i < 6; ++i)
        EXPECT_STREQ(names[i], list->getAttributeName(i));

    CParticleSizeAffector* size = new CParticleSizeAffector(1.0f, 0.0f, 0, 0);
    CParticleSpinAffector* spin = new CParticleSpinAffector(1, 0.0f);
    // The result is the index after the last attribute read, where the next affector begins.
    EXPECT_EQ(4, size->deserializeAttributes(0, list, nullptr));
    EXPECT_EQ(6, spin->deserializeAttributes(4, list, nullptr));
    EXPECT_EQ(3.0f, size->getTargetSize());
    EXPECT_EQ(4.0f, size->getVariation());
    EXPECT_EQ(50.0f, size->getGrowForTime());
    EXPECT_EQ(60.0f, size->getFadeForTime());
    EXPECT_EQ(777.0f, spin->getSpinTime());
    EXPECT_EQ(12.5f, spin->getVariation());

    // From index 3 the size reads "FadeForTime" as its "TargetSize": no.
    size->setTargetSize(8.0f);
    EXPECT_EQ(3, size->deserializeAttributes(3, list, nullptr));
    EXPECT_EQ(8.0f, size->getTargetSize());
    // The spin's "SpinTime" at 4, then "Variation" at 5: a size reads none.
    EXPECT_EQ(4, size->deserializeAttributes(4, list, nullptr));
    EXPECT_EQ(6, spin->deserializeAttributes(6, list, nullptr));

    // A loaded spin time of 0 stays 0.
    list->clear();
    list->addFloat("SpinTime", 0.0f, false);
    list->addFloat("Other", 1.0f, false);
    EXPECT_EQ(1, spin->deserializeAttributes(0, list, nullptr));
    EXPECT_EQ(0.0f, spin->getSpinTime());
    size->drop();
    spin->drop();
    list->drop();
}

} // namespace
