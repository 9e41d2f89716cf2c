/*
 * Writes particle emitters into an attribute list and reads them back, checking which keys appear,
 * in what order and with which values. A load takes its values from the list by name, replaces
 * missing or unusable ones with defaults or clamped values, and answers the index of the emitter's
 * last attribute, or -1 when the list is empty. The tests share one list through the fixture, so a
 * test that saves or fills more than once clears it first. Emitters are reference counted: the
 * code that makes one drops it.
 */
#include "engine/scene/meshes/InMemoryMeshes.h"

#include "io/CAttributes.h"
#include "io/EAttributes.h"
#include "scene/particles/CParticleBoxEmitter.h"
#include "scene/particles/CParticleCylinderEmitter.h"
#include "scene/particles/CParticleMeshEmitter.h"
#include "scene/particles/CParticlePointEmitter.h"
#include "scene/particles/CParticleRingEmitter.h"
#include "scene/particles/CParticleSphereEmitter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

// Gives each setting a value of its own, so a key written from the wrong member shows up. The box
// runs from -1 to 1 on each axis, which saves as a half extent of 1. The caller owns the result
// and must drop it.
CParticleBoxEmitter* attributeTestBox()
{
    return new CParticleBoxEmitter(core::aabbox3df(-1, -1, -1, 1, 1, 1), core::vector3df(0.5f, 0.25f, 0.0f), 7, 30,
                                   video::SColor(0x11223344), video::SColor(0x55667788), 1200, 2400, 15);
}

// The spread angle is negative on purpose: it has to pass through the list with its sign. The
// caller drops the result.
CParticlePointEmitter* attributeTestPoint()
{
    return new CParticlePointEmitter(core::vector3df(0.0f, -0.5f, 2.0f), 3, 4, video::SColor(0xff0000ff),
                                     video::SColor(0xff00ff00), 100, 200, -5);
}

// GoogleTest builds a new fixture for each test, so each one begins with an empty list.
class ParticleEmitterAttributes : public testing::Test
{
protected:
    ~ParticleEmitterAttributes() override { List->drop(); }

    // Returns the names in list order. Comparing the whole vector therefore catches a missing key,
    // an extra key and a changed order at once.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (u32 i = 0; i < List->getAttributeCount(); ++i)
            out.push_back(List->getAttributeName(static_cast<s32>(i)));
        return out;
    }

    // Created with one reference, which the destructor gives up.
    io::CAttributes* List = new io::CAttributes(nullptr);
};

// The keys that follow an emitter's own shape keys, in saved order. The expected load indices
// below depend on there being eight: a point emitter's last key sits at index 7, a box's at 9
// after its two shape keys.
const std::vector<std::string> RULE_KEYS = {"Direction",     "MinParticlesPerSecond", "MaxParticlesPerSecond",
                                            "MinStartColor", "MaxStartColor",         "MinLifeTime",
                                            "MaxLifeTime",   "MaxAngleDegrees"};

TEST_F(ParticleEmitterAttributes, BoxWritesHalfItsExtentAndItsCentreThenTheRule)
{
    CParticleBoxEmitter* box = attributeTestBox();
    box->serializeAttributes(List, nullptr);

    std::vector<std::string> expected = {"Box", "Center"};
    expected.insert(expected.end(), RULE_KEYS.begin(), RULE_KEYS.end());
    EXPECT_EQ(expected, names());
    EXPECT_EQ(io::EAT_VECTOR3D, List->getAttributeType("Box"));
    // Half the extent, not the full size: the edges at -1 and 1 are 2 apart, so 1 is stored per
    // axis.
    EXPECT_EQ(core::vector3df(1, 1, 1), List->getAttributeAsVector3d("Box"));
    EXPECT_EQ(core::vector3df(0, 0, 0), List->getAttributeAsVector3d("Center"));
    EXPECT_EQ(core::vector3df(0.5f, 0.25f, 0.0f), List->getAttributeAsVector3d("Direction"));
    EXPECT_EQ(io::EAT_INT, List->getAttributeType("MinParticlesPerSecond"));
    // The rates and lives have unsigned getters but are stored as signed integers, which matters
    // for the negative inputs tested further down.
    EXPECT_EQ(7, List->getAttributeAsInt("MinParticlesPerSecond"));
    EXPECT_EQ(30, List->getAttributeAsInt("MaxParticlesPerSecond"));
    EXPECT_EQ(io::EAT_COLOR, List->getAttributeType("MinStartColor"));
    EXPECT_EQ(0x11223344u, List->getAttributeAsColor("MinStartColor").color);
    EXPECT_EQ(0x55667788u, List->getAttributeAsColor("MaxStartColor").color);
    EXPECT_EQ(1200, List->getAttributeAsInt("MinLifeTime"));
    EXPECT_EQ(2400, List->getAttributeAsInt("MaxLifeTime"));
    EXPECT_EQ(15, List->getAttributeAsInt("MaxAngleDegrees"));
    box->drop();
}

TEST_F(ParticleEmitterAttributes, PointWritesOnlyTheRule)
{
    CParticlePointEmitter* point = attributeTestPoint();
    point->serializeAttributes(List, nullptr);
    EXPECT_EQ(RULE_KEYS, names());
    EXPECT_EQ(-5, List->getAttributeAsInt("MaxAngleDegrees"));
    point->drop();
}

TEST_F(ParticleEmitterAttributes, SavedEmittersLoadTheSame)
{
    CParticleBoxEmitter* box = attributeTestBox();
    // Off the origin: the centre comes back too.
    box->setBox(core::aabbox3df(1, -0.5f, -2, 7, 0.5f, 6));
    box->serializeAttributes(List, nullptr);
    // Built from zeros and an empty box, so the values compared below can only have come from the
    // list.
    CParticleBoxEmitter* loaded = new CParticleBoxEmitter(core::aabbox3df(), core::vector3df(), 0, 0, 0, 0, 0, 0, 0);
    // Two shape keys and eight rule keys fill indices 0 to 9.
    EXPECT_EQ(9, loaded->deserializeAttributes(0, List, nullptr));
    // The edges are rebuilt from centre and half extent. Here x runs from 1 to 7, giving centre 4
    // and half 3, and 4 - 3 and 4 + 3 return the same edges.
    EXPECT_EQ(box->getBox().MinEdge, loaded->getBox().MinEdge);
    EXPECT_EQ(box->getBox().MaxEdge, loaded->getBox().MaxEdge);
    EXPECT_EQ(box->getDirection(), loaded->getDirection());
    EXPECT_EQ(7u, loaded->getMinParticlesPerSecond());
    EXPECT_EQ(30u, loaded->getMaxParticlesPerSecond());
    EXPECT_EQ(0x11223344u, loaded->getMinStartColor().color);
    EXPECT_EQ(0x55667788u, loaded->getMaxStartColor().color);
    EXPECT_EQ(1200u, loaded->getMinLifeTime());
    EXPECT_EQ(2400u, loaded->getMaxLifeTime());
    EXPECT_EQ(15, loaded->getMaxAngleDegrees());
    box->drop();
    loaded->drop();

    // Without this the box's keys would still be in the list and the last index would not be 7.
    List->clear();
    CParticlePointEmitter* point = attributeTestPoint();
    point->serializeAttributes(List, nullptr);
    CParticlePointEmitter* loadedPoint = new CParticlePointEmitter(core::vector3df(), 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(7, loadedPoint->deserializeAttributes(0, List, nullptr));
    EXPECT_EQ(point->getDirection(), loadedPoint->getDirection());
    EXPECT_EQ(4u, loadedPoint->getMaxParticlesPerSecond());
    EXPECT_EQ(200u, loadedPoint->getMaxLifeTime());
    EXPECT_EQ(-5, loadedPoint->getMaxAngleDegrees());
    point->drop();
    loadedPoint->drop();
}

// A half extent that is not greater than zero becomes 1, axis by axis, while a small positive one
// is kept. So (0, 2, -3) loads as (1, 2, 1), and NaN and negative zero are replaced as well.
TEST_F(ParticleEmitterAttributes, ABoxListWithoutACentreIsCentredOnTheOrigin)
{
    const struct
    {
        core::vector3df half;
        core::vector3df expectedHalf;
    } cases[] = {
        {{0, 2, -3}, {1, 2, 1}},
        {{0.5f, 4, 6}, {0.5f, 4, 6}},
        {{std::nanf(""), -0.0f, 1e-3f}, {1, 1, 1e-3f}},
    };
    for (const auto& c : cases) {
        List->clear();
        // The list holds just this key, so the missing centre reads as the origin and the edges
        // come out as minus and plus the half extent.
        List->addVector3d("Box", c.half, false);
        CParticleBoxEmitter* box = attributeTestBox();
        box->deserializeAttributes(0, List, nullptr);
        EXPECT_EQ(-c.expectedHalf, box->getBox().MinEdge);
        EXPECT_EQ(c.expectedHalf, box->getBox().MaxEdge);
        box->drop();
    }
}

// Missing attributes do not leave the emitter's old settings in place. They read as zero and then
// go through the same repair as loaded values, so rates become 1, the direction becomes a slow
// upward one and the box gets a half extent of 1.
TEST_F(ParticleEmitterAttributes, AnEmptyListLoadsTheRepairedDefaults)
{
    CParticleBoxEmitter* box = attributeTestBox();
    // Moved off the origin and resized, so the default box cannot be mistaken for one left
    // unchanged.
    box->setBox(core::aabbox3df(2, 2, 2, 5, 5, 5));
    // With nothing found the answer is -1, whatever start index was passed.
    EXPECT_EQ(-1, box->deserializeAttributes(3, List, nullptr));
    EXPECT_EQ(core::vector3df(-1, -1, -1), box->getBox().MinEdge);
    EXPECT_EQ(core::vector3df(1, 1, 1), box->getBox().MaxEdge);
    EXPECT_EQ(core::vector3df(0, 0.01f, 0), box->getDirection());
    EXPECT_EQ(1u, box->getMinParticlesPerSecond());
    EXPECT_EQ(1u, box->getMaxParticlesPerSecond());
    EXPECT_EQ(0u, box->getMinStartColor().color);
    EXPECT_EQ(0u, box->getMaxStartColor().color);
    EXPECT_EQ(0u, box->getMinLifeTime());
    EXPECT_EQ(0u, box->getMaxLifeTime());
    EXPECT_EQ(0, box->getMaxAngleDegrees());
    box->drop();

    CParticlePointEmitter* point = attributeTestPoint();
    EXPECT_EQ(-1, point->deserializeAttributes(0, List, nullptr));
    EXPECT_EQ(core::vector3df(0, 0.01f, 0), point->getDirection());
    EXPECT_EQ(1u, point->getMinParticlesPerSecond());
    EXPECT_EQ(0u, point->getMaxLifeTime());
    point->drop();
}

// The maximum rate is brought into 1 to 200 first, then the minimum rate into 1 to that maximum.
// For lives it is the maximum that gives way, raised to the minimum. A zero direction is replaced
// and others are kept.
TEST_F(ParticleEmitterAttributes, LoadRepairsRatesLivesAndDirection)
{
    const struct
    {
        s32 minRate, maxRate, minLife, maxLife;
        core::vector3df direction;
        u32 expectedMinRate, expectedMaxRate, expectedMinLife, expectedMaxLife;
        core::vector3df expectedDirection;
    } cases[] = {
        {0, 500, 100, 100, {0, 0, 0}, 1, 200, 100, 100, {0, 0.01f, 0}},
        {50, 20, 4000, 2000, {1, 0, 0}, 20, 20, 4000, 4000, {1, 0, 0}},
        {3, 0, 0, 5, {0, -2, 0}, 1, 1, 0, 5, {0, -2, 0}},
        {-1, -7, -1, 10, {0, 0, 0.5f}, 200, 200, 0xffffffffu, 0xffffffffu, {0, 0, 0.5f}},
        {199, 200, 0, 0, {0, 1, 0}, 199, 200, 0, 0, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        List->clear();
        List->addVector3d("Direction", c.direction, false);
        List->addInt("MinParticlesPerSecond", c.minRate, false);
        List->addInt("MaxParticlesPerSecond", c.maxRate, false);
        List->addInt("MinLifeTime", c.minLife, false);
        List->addInt("MaxLifeTime", c.maxLife, false);
        List->addInt("MaxAngleDegrees", 9, false);
        const std::string what = std::to_string(c.minRate) + "/" + std::to_string(c.maxRate);

        CParticleBoxEmitter* box = attributeTestBox();
        // Six attributes were added, so the last one, the angle, is at index 5. The absent colours
        // do not change that.
        EXPECT_EQ(5, box->deserializeAttributes(0, List, nullptr)) << what;
        EXPECT_EQ(c.expectedMinRate, box->getMinParticlesPerSecond()) << what;
        EXPECT_EQ(c.expectedMaxRate, box->getMaxParticlesPerSecond()) << what;
        EXPECT_EQ(c.expectedMinLife, box->getMinLifeTime()) << what;
        EXPECT_EQ(c.expectedMaxLife, box->getMaxLifeTime()) << what;
        EXPECT_EQ(c.expectedDirection, box->getDirection()) << what;
        EXPECT_EQ(9, box->getMaxAngleDegrees()) << what;
        box->drop();
    }
}

// The index of the emitter's last attribute wherever the list holds it: the
// start index is not used.
TEST_F(ParticleEmitterAttributes, LoadAnswersTheIndexOfTheLastAttribute)
{
    // Two entries of other owners take indices 0 and 1, the eight rule keys take 2 to 9, and the
    // affector added later takes 10. The answer must be 9, not the end of the list.
    List->addBool("GlobalParticles", true, false);
    List->addEnum("Emitter", EPET_POINT, ParticleEmitterTypeNames, false);
    CParticlePointEmitter* point = attributeTestPoint();
    point->serializeAttributes(List, nullptr);
    List->addString("Affector", "None", false);
    EXPECT_EQ(9, point->deserializeAttributes(0, List, nullptr));
    // 42 lies beyond the list and still gives the same answer.
    EXPECT_EQ(9, point->deserializeAttributes(42, List, nullptr));
    point->drop();
}

// Each kind is saved with values of its own and read into one of the same
// kind made with others: the second one then saves the same list.
TEST_F(ParticleEmitterAttributes, EveryOtherKindSavesItsShapeAndLoadsItBack)
{
    // Both mesh emitters are made on this one mesh, because the mesh itself is not among the saved
    // keys.
    SMesh* mesh = test::makeMesh({test::makeMeshBuffer<video::S3DVertex>({{0, 0, 0}}, {})});
    // The values for the saved emitter; b and plain constants make the second one differ in each
    // setting, so a key that failed to load would show.
    const core::vector3df a(1, 2, 3), b(0, 1, 0);
    const video::SColor lo(0x10203040), hi(0xf0e0d0c0);
    struct Case
    {
        const char* name;
        std::vector<std::string> shapeKeys;
        // True makes the emitter to save, false the differing one that loads.
        std::function<IParticleEmitter*(bool)> make;
    };
    const Case cases[] = {
        {"cylinder", {"Center", "Normal", "Radius", "Length", "OutlineOnly"},
         [&](bool own) {
             return own ? new CParticleCylinderEmitter(a, 2.5f, a, 4, true, a, 7, 30, lo, hi, 900, 1900, 15)
                        : new CParticleCylinderEmitter(b, 1, b, 1, false, b, 1, 2, 0, 0, 10, 20, 5);
         }},
        {"ring", {"Center", "Radius", "RingThickness"},
         [&](bool own) {
             return own ? new CParticleRingEmitter(a, 6, 1.5f, a, 7, 30, lo, hi, 900, 1900, 15)
                        : new CParticleRingEmitter(b, 1, 1, b, 1, 2, 0, 0, 10, 20, 5);
         }},
        {"sphere", {"Center", "Radius"},
         [&](bool own) {
             return own ? new CParticleSphereEmitter(a, 4.5f, a, 7, 30, lo, hi, 900, 1900, 15)
                        : new CParticleSphereEmitter(b, 1, b, 1, 2, 0, 0, 10, 20, 5);
         }},
        {"mesh", {"UseNormalDirection", "NormalDirectionModifier", "MBNumber", "EveryMeshVertex"},
         [&](bool own) {
             return own ? new CParticleMeshEmitter(mesh, true, a, 4, 1, false, 7, 30, lo, hi, 900, 1900, 15)
                        : new CParticleMeshEmitter(mesh, false, b, 1, -1, true, 1, 2, 0, 0, 10, 20, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List->clear();
        IParticleEmitter* saved = c.make(true);
        saved->serializeAttributes(List, nullptr);
        std::vector<std::string> expected = c.shapeKeys;
        expected.insert(expected.end(), RULE_KEYS.begin(), RULE_KEYS.end());
        EXPECT_EQ(expected, names());

        IParticleEmitter* loaded = c.make(false);
        // For the cylinder, five shape keys and eight rule keys make 13 entries, so the last index
        // is 12.
        EXPECT_EQ(static_cast<s32>(expected.size()) - 1, loaded->deserializeAttributes(0, List, nullptr));
        io::CAttributes* again = new io::CAttributes(nullptr);
        loaded->serializeAttributes(again, nullptr);
        // Stops here on a mismatch, because the loop uses one index for both lists.
        ASSERT_EQ(List->getAttributeCount(), again->getAttributeCount());
        // Comparing the text form lets one loop cover vectors, numbers, flags and colours alike.
        for (s32 i = 0; i < static_cast<s32>(List->getAttributeCount()); ++i)
            EXPECT_STREQ(List->getAttributeAsString(i).c_str(), again->getAttributeAsString(i).c_str())
                << List->getAttributeName(i);
        again->drop();
        saved->drop();
        loaded->drop();
    }
    mesh->drop();
}

} // namespace
