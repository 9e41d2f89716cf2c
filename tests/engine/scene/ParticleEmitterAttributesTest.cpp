/*
 * Checks how particle emitters write their settings to an attribute list and read them back. The
 * box and point emitters share eight attributes for direction, rates, colours, life times and
 * angle, and the box puts its half extent in front. Loading also repairs values outside the
 * allowed range, and it returns the index of the last attribute it knows, or -1 if the list lacks
 * it. The remaining emitter kinds write nothing and ignore what they are given. Emitters and lists
 * are reference counted, so whatever a test creates with new it gives back with drop().
 */
#include "InMemoryMeshes.h"

#include "io/CAttributes.h"
#include "io/EAttributes.h"
#include "scene/CParticleBoxEmitter.h"
#include "scene/CParticleCylinderEmitter.h"
#include "scene/CParticleMeshEmitter.h"
#include "scene/CParticlePointEmitter.h"
#include "scene/CParticleRingEmitter.h"
#include "scene/CParticleSphereEmitter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

// The values differ from one another, so a pair written or read in swapped order shows up. The
// caller owns the emitter and must drop it.
CParticleBoxEmitter* attributeTestBox()
{
    return new CParticleBoxEmitter(core::aabbox3df(-1, -1, -1, 1, 1, 1), core::vector3df(0.5f, 0.25f, 0.0f), 7, 30,
                                   video::SColor(0x11223344), video::SColor(0x55667788), 1200, 2400, 15);
}

// The angle is negative here to show that it passes through saving and loading with its sign.
CParticlePointEmitter* attributeTestPoint()
{
    return new CParticlePointEmitter(core::vector3df(0.0f, -0.5f, 2.0f), 3, 4, video::SColor(0xff0000ff),
                                     video::SColor(0xff00ff00), 100, 200, -5);
}

class ParticleEmitterAttributes : public testing::Test
{
protected:
    // The list is reference counted, so it is released with drop() and not deleted.
    ~ParticleEmitterAttributes() override { List->drop(); }

    // Gives the names in list order, so comparing the result checks order and completeness
    // together.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (u32 i = 0; i < List->getAttributeCount(); ++i)
            out.push_back(List->getAttributeName(static_cast<s32>(i)));
        return out;
    }

    io::CAttributes* List = new io::CAttributes(nullptr);
};

// The order matters: it is the order in which the emitters write these attributes, and the indices
// returned by loading follow from it.
const std::vector<std::string> RULE_KEYS = {"Direction",     "MinParticlesPerSecond", "MaxParticlesPerSecond",
                                            "MinStartColor", "MaxStartColor",         "MinLifeTime",
                                            "MaxLifeTime",   "MaxAngleDegrees"};

TEST_F(ParticleEmitterAttributes, BoxWritesHalfItsExtentThenTheRule)
{
    CParticleBoxEmitter* box = attributeTestBox();
    box->serializeAttributes(List, nullptr);

    // Comparing the whole list of names also fails on an attribute too many, which the single
    // look-ups below would not notice.
    std::vector<std::string> expected = {"Box"};
    expected.insert(expected.end(), RULE_KEYS.begin(), RULE_KEYS.end());
    EXPECT_EQ(expected, names());
    EXPECT_EQ(io::EAT_VECTOR3D, List->getAttributeType("Box"));
    // The box runs from -1 to 1 on each axis, so half its extent is 1. Its centre is not written
    // anywhere.
    EXPECT_EQ(core::vector3df(1, 1, 1), List->getAttributeAsVector3d("Box"));
    EXPECT_EQ(core::vector3df(0.5f, 0.25f, 0.0f), List->getAttributeAsVector3d("Direction"));
    EXPECT_EQ(io::EAT_INT, List->getAttributeType("MinParticlesPerSecond"));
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
    // A point has no extent, so the shared attributes start at index 0 and not at 1 as they do for
    // the box.
    EXPECT_EQ(RULE_KEYS, names());
    EXPECT_EQ(-5, List->getAttributeAsInt("MaxAngleDegrees"));
    point->drop();
}

TEST_F(ParticleEmitterAttributes, SavedEmittersLoadTheSame)
{
    CParticleBoxEmitter* box = attributeTestBox();
    // Half extents of 3, 0.5 and 2 tell the axes apart. The box is centred on the origin, and only
    // such a box comes back unchanged, since its position is not saved.
    box->setBox(core::aabbox3df(-3, -0.5f, -2, 3, 0.5f, 2));
    box->serializeAttributes(List, nullptr);
    // Starts from zeros, so the values checked below must have come from the list.
    CParticleBoxEmitter* loaded = new CParticleBoxEmitter(core::aabbox3df(), core::vector3df(), 0, 0, 0, 0, 0, 0, 0);
    // "Box" has index 0 and the eight shared attributes 1 to 8, so the last one, the angle, gives
    // 8.
    EXPECT_EQ(8, loaded->deserializeAttributes(0, List, nullptr));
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

    // Without this the box's attributes would stay in front of the point's, and the index expected
    // below would not be 7.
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

TEST_F(ParticleEmitterAttributes, LoadedBoxIsCentredOnTheOrigin)
{
    const struct
    {
        // The value put in the list, and below it the half extent the loaded box must have.
        core::vector3df half;
        core::vector3df expectedHalf;
    } cases[] = {
        {{0, 2, -3}, {1, 2, 1}},
        {{0.5f, 4, 6}, {0.5f, 4, 6}},
        {{std::nanf(""), -0.0f, 1e-3f}, {1, 1, 1e-3f}},
    };
    for (const auto& c : cases) {
        List->clear();
        List->addVector3d("Box", c.half, false);
        CParticleBoxEmitter* box = attributeTestBox();
        box->deserializeAttributes(0, List, nullptr);
        // The lower edge is the exact negative of the upper one, which is what centres the box.
        EXPECT_EQ(-c.expectedHalf, box->getBox().MinEdge);
        EXPECT_EQ(c.expectedHalf, box->getBox().MaxEdge);
        box->drop();
    }
}

TEST_F(ParticleEmitterAttributes, AnEmptyListLoadsTheRepairedDefaults)
{
    CParticleBoxEmitter* box = attributeTestBox();
    // Off the centre and of another size, so that the old box cannot pass for the repaired one.
    box->setBox(core::aabbox3df(2, 2, 2, 5, 5, 5));
    // Attributes that are absent do not leave the old settings in place. They load as zero, and
    // the repair then turns the half extent into 1, the direction into (0, 0.01, 0) and both rates
    // into 1, while colours, life times and the angle stay 0.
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

TEST_F(ParticleEmitterAttributes, LoadRepairsRatesLivesAndDirection)
{
    const struct
    {
        // The signed values go into the list as they are; the emitter holds them unsigned, which
        // decides what becomes of the negative ones.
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
        // Six attributes were added and the angle is the last, hence index 5. The colours are
        // missing from the list, which does not stop the load.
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
    // Two attributes stand before the emitter's own and one after them, so the eight take indices
    // 2 to 9 and the answer is 9, neither the end of the list nor the number of attributes read.
    List->addBool("GlobalParticles", true, false);
    List->addEnum("Emitter", EPET_POINT, ParticleEmitterTypeNames, false);
    CParticlePointEmitter* point = attributeTestPoint();
    point->serializeAttributes(List, nullptr);
    List->addString("Affector", "None", false);
    EXPECT_EQ(9, point->deserializeAttributes(0, List, nullptr));
    // 42 lies beyond the end of the list and changes nothing.
    EXPECT_EQ(9, point->deserializeAttributes(42, List, nullptr));
    point->drop();
}

TEST_F(ParticleEmitterAttributes, OtherEmittersExchangeNothing)
{
    // The mesh emitter needs a mesh to be built from; a single vertex and no indices are enough
    // here.
    SMesh* mesh = test::makeMesh({test::makeMeshBuffer<video::S3DVertex>({{0, 0, 0}}, {})});
    const core::vector3df dir(0, 1, 0);
    // All four get a maximum rate of 2, which the check after loading compares against.
    IParticleEmitter* emitters[] = {
        new CParticleCylinderEmitter(dir, 1, dir, 1, false, dir, 1, 2, 0, 0, 10, 20, 5),
        new CParticleRingEmitter(dir, 1, 1, dir, 1, 2, 0, 0, 10, 20, 5),
        new CParticleSphereEmitter(dir, 1, dir, 1, 2, 0, 0, 10, 20, 5),
        new CParticleMeshEmitter(mesh, false, dir, 1, -1, true, 1, 2, 0, 0, 10, 20, 5),
    };
    // Fills the list with the box's settings, among them a maximum rate of 30, so an emitter that
    // did read the list would no longer show 2.
    CParticleBoxEmitter* box = attributeTestBox();
    box->serializeAttributes(List, nullptr);
    box->drop();
    for (IParticleEmitter* emitter : emitters) {
        // A new list for each emitter, so that anything written can be traced to that one kind.
        io::CAttributes* out = new io::CAttributes(nullptr);
        emitter->serializeAttributes(out, nullptr);
        EXPECT_EQ(0u, out->getAttributeCount()) << emitter->getType();
        out->drop();
        // The answer is 0 whatever the list holds, neither the 8 a box would give for this list
        // nor the -1 for a missing attribute.
        EXPECT_EQ(0, emitter->deserializeAttributes(0, List, nullptr)) << emitter->getType();
        EXPECT_EQ(2u, emitter->getMaxParticlesPerSecond()) << emitter->getType();
        emitter->drop();
    }
    // The test holds its own reference to the mesh until the emitters have been dropped.
    mesh->drop();
}

} // namespace
