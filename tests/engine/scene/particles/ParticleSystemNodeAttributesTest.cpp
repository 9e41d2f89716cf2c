/*
 * Checks how a particle system node writes itself to an attribute list, reads itself back and
 * clones itself. A typical case fills a list, from a source node or by hand, lets another node
 * read it, then looks at the emitter directly and at the affectors by serializing the node once
 * more. The order of entries matters: the emitter entry comes before the affector entries, and an
 * affector's own keys follow the entry that names it. The fixture supplies the scene, one node and
 * one list that a test may fill, extend or clear between reads. Objects made by the create methods
 * are dropped once a node holds them.
 */
#include "ParticleSystemNodeFixture.h"

#include "io/CAttributes.h"
#include "engine/scene/meshes/InMemoryMeshes.h"

#include "scene/ISceneNodeFactory.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/nodes/IAnimatedMeshSceneNode.h"
#include "scene/particles/CParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/particles/CParticleBoxEmitter.h"
#include "scene/particles/CParticleCylinderEmitter.h"
#include "scene/particles/CParticleMeshEmitter.h"
#include "scene/particles/CParticlePointEmitter.h"
#include "scene/particles/CParticleRingEmitter.h"
#include "scene/particles/CParticleSphereEmitter.h"

#include <functional>
#include <string>

using namespace vuz;
using namespace vuz::scene;
using test::makeParticle;

namespace {

class ParticleNodeAttributes : public test::ParticleNodeFixture
{
protected:
    // Takes away any emitter the base fixture has set, so that Node writes an empty emitter entry
    // and an emitter seen after a read or a set can only come from the test itself.
    ParticleNodeAttributes() { Node->setEmitter(nullptr); }
    // Gives up the reference that the member initializer of List created. A test must therefore
    // not drop List, only the further lists it makes.
    ~ParticleNodeAttributes() override { List->drop(); }

    // Callers keep the result without dropping it, as the scene holds the node. With false the
    // node starts with no emitter, so one found after a read came from the list; with true there
    // is an emitter for the read to keep or replace.
    IParticleSystemSceneNode* freshNode(bool defaultEmitter = false)
    {
        return Scene->addParticleSystemSceneNode(defaultEmitter);
    }

    // The enumeration values of every "Affector" entry of a node's list.
    static std::vector<std::string> affectorsOf(IParticleSystemSceneNode* node)
    {
        // Passes no options on purpose: with the editor flag the node appends one more "Affector"
        // entry with the value "None", which would turn up at the end of the result.
        io::CAttributes* list = new io::CAttributes(nullptr);
        node->serializeAttributes(list, nullptr);
        std::vector<std::string> found;
        // Goes by index because the name "Affector" is repeated, once for each affector. A lookup
        // by name could not tell these entries apart. Index order is also the order in which the
        // node wrote them, which the tests compare.
        for (s32 i = 0; i < static_cast<s32>(list->getAttributeCount()); ++i)
            if (std::string(list->getAttributeName(i)) == "Affector")
                found.push_back(list->getAttributeAsEnumeration(i));
        // The values have been copied into strings by now, so the result does not depend on the
        // list that goes away here.
        list->drop();
        return found;
    }

    void addAffectors(IParticleSystemSceneNode* node, std::initializer_list<IParticleAffector*> affectors)
    {
        for (IParticleAffector* a : affectors) {
            node->addAffector(a);
            // Gives up the creation reference once the node holds its own. A caller may go on
            // using the pointer only as long as the node keeps the affector, as the clone test
            // does with its gravity affector.
            a->drop();
        }
    }

    io::CAttributes* List = new io::CAttributes(nullptr);
};

TEST_F(ParticleNodeAttributes, TheFactoryMakesANodeWithTheDefaultBoxEmitter)
{
    ISceneNode* made = Manager->getDefaultSceneNodeFactory()->addSceneNode("particleSystem", nullptr);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(ESNT_PARTICLE_SYSTEM, made->getType());
    EXPECT_EQ(1u, made->getMaterialCount());
    // The cast proves the emitter's class and opens up the box getters. It gives null for a
    // missing emitter as well as for one of another kind, so the assertion below covers both.
    auto* box = dynamic_cast<CParticleBoxEmitter*>(static_cast<IParticleSystemSceneNode*>(made)->getEmitter());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(core::aabbox3df(-10, 0, -10, 5, 30, 10), box->getBox());
    EXPECT_EQ(core::vector3df(0, 0.03f, 0), box->getDirection());
    EXPECT_EQ(5u, box->getMinParticlesPerSecond());
    EXPECT_EQ(10u, box->getMaxParticlesPerSecond());
    EXPECT_EQ(0xff000000u, box->getMinStartColor().color);
    EXPECT_EQ(0xffffffffu, box->getMaxStartColor().color);
    EXPECT_EQ(2000u, box->getMinLifeTime());
    EXPECT_EQ(4000u, box->getMaxLifeTime());
    EXPECT_EQ(0, box->getMaxAngleDegrees());
    // A fresh node's box is the mesh buffer's default until a step fills it.
    EXPECT_EQ(core::aabbox3df(-1, -1, -1, 1, 1, 1), made->getBoundingBox());
}

// The three affectors write two, six and two keys of their own, so a key that is lost, added or
// out of place shifts the names after it and fails the comparison by position.
TEST_F(ParticleNodeAttributes, WritesItsOwnKeysTheEmitterAndEachAffectorInOrder)
{
    Node->setParticlesAreGlobal(false);
    // Width and height differ so that a mix-up of the two would show in the height check below.
    Node->setParticleSize(core::dimension2d<f32>(3.0f, 7.0f));
    addAffectors(Node, {Node->createGravityAffector(core::vector3df(0, -1, 0), 500),
                        Node->createAttractionAffector(core::vector3df(), 1.0f, true, true, true, true),
                        Node->createSpinAffector(300, 0.0f)});
    io::SAttributeReadWriteOptions editor;
    editor.Flags = io::ATTRIBUTE_FLAGS_EDITOR;
    Node->serializeAttributes(List, &editor);

    // The scene node may write keys of its own first. Positions are counted from
    // "GlobalParticles", so the test holds however many there are; a negative result means the key
    // is missing.
    const s32 global = List->findAttribute("GlobalParticles");
    ASSERT_GE(global, 0);
    const std::vector<std::string> expected = {
        "GlobalParticles", "ParticleWidth", "ParticleHeight", "BillboardType", "Transparency", "Emitter",
        "Affector",        "Gravity",       "TimeForceLost",  "Affector",      "Point",        "Speed",
        "Attract",         "AffectX",       "AffectY",        "AffectZ",       "Affector",     "SpinTime",
        "Variation",       "Affector"};
    // Equal counts also prove that nothing follows the last "Affector" entry. There are 20 names,
    // five of the node's own, the emitter and 14 for the affectors, so the last one sits at global
    // + 19.
    ASSERT_EQ(global + expected.size(), List->getAttributeCount());
    for (u32 i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], List->getAttributeName(global + static_cast<s32>(i)));
    EXPECT_FALSE(List->getAttributeAsBool("GlobalParticles"));
    EXPECT_EQ(7.0f, List->getAttributeAsFloat("ParticleHeight"));
    // No emitter: the value past the names' end, which has no literal.
    EXPECT_STREQ("", List->getAttributeAsEnumeration("Emitter"));
    EXPECT_STREQ("viewFacing", List->getAttributeAsEnumeration("BillboardType"));
    EXPECT_EQ(1.0f, List->getAttributeAsFloat("Transparency"));
    // Read by position, as the name is not unique. Offsets 0 to 5 hold the node's keys and the
    // emitter, 6 to 8 the gravity affector, so the attraction affector's entry is at 9.
    EXPECT_STREQ("Attract", List->getAttributeAsEnumeration(global + 9));
    // The editor's extra empty slot.
    EXPECT_STREQ("None", List->getAttributeAsEnumeration(global + 19));
}

TEST_F(ParticleNodeAttributes, ARoundTripRestoresTheBoxEmitterAndEveryAffector)
{
    IParticleSystemSceneNode* source = freshNode(true);
    // The order in this list is the order expected after loading, so the test fails if reading
    // sorts, reverses or merges the entries.
    addAffectors(source, {source->createGravityAffector(core::vector3df(0, -2, 0), 750),
                          source->createAttractionAffector(core::vector3df(), 1.0f, true, true, true, true),
                          source->createSizeAffector(3.0f, 10.0f, 100, 200),
                          source->createRotationAffector(core::vector3df(), core::vector3df()),
                          source->createFadeOutParticleAffector(video::SColor(0x12345678), 600)});
    source->serializeAttributes(List, nullptr);

    // Starts without an emitter, unlike the source, so the box found below must have been made
    // from the list.
    IParticleSystemSceneNode* loaded = freshNode();
    loaded->deserializeAttributes(List, nullptr);
    ASSERT_NE(nullptr, loaded->getEmitter());
    EXPECT_EQ(EPET_BOX, loaded->getEmitter()->getType());
    EXPECT_EQ(std::vector<std::string>({"Gravity", "Attract", "Size", "Rotate", "FadeOut"}), affectorsOf(loaded));

    // Writes the loaded node to a second list to see the affectors' values. Reusing List would
    // leave the source's entries in it, and a lookup by name could then find those instead.
    io::CAttributes* again = new io::CAttributes(nullptr);
    loaded->serializeAttributes(again, nullptr);
    EXPECT_EQ(-2.0f, again->getAttributeAsVector3d("Gravity").Y);
    EXPECT_EQ(750.0f, again->getAttributeAsFloat("TimeForceLost"));
    EXPECT_EQ(3.0f, again->getAttributeAsFloat("TargetSize"));
    EXPECT_EQ(0x12345678u, again->getAttributeAsColor("TargetColor").color);
    EXPECT_EQ(600.0f, again->getAttributeAsFloat("FadeOutTime"));
    again->drop();
}

TEST_F(ParticleNodeAttributes, TheAffectorsAfterAnyEmitterEntryAreRead)
{
    IParticleSystemSceneNode* source = freshNode();
    // A ring emitter writes keys of its own between the emitter entry and the first affector
    // entry. Reading has to get past them to reach the gravity affector.
    IParticleRingEmitter* ring = source->createRingEmitter(core::vector3df(1, 2, 3), 5.0f, 1.0f,
                                                           core::vector3df(0, 1, 0), 1, 2, video::SColor(0),
                                                           video::SColor(0), 10, 20, 0);
    source->setEmitter(ring);
    ring->drop();
    source->setBillboardType(EPBT_UP_FACING);
    source->setTransparency(0.25f);
    addAffectors(source, {source->createGravityAffector(core::vector3df(0, -2, 0), 750)});
    source->serializeAttributes(List, nullptr);

    // Begins with the default emitter, so the ring has to replace an existing one here, not just
    // fill an empty place.
    IParticleSystemSceneNode* loaded = freshNode(true);
    loaded->deserializeAttributes(List, nullptr);
    auto* loadedRing = dynamic_cast<CParticleRingEmitter*>(loaded->getEmitter());
    ASSERT_NE(nullptr, loadedRing);
    EXPECT_EQ(core::vector3df(1, 2, 3), loadedRing->getCenter());
    EXPECT_EQ(5.0f, loadedRing->getRadius());
    EXPECT_EQ(std::vector<std::string>({"Gravity"}), affectorsOf(loaded));
    io::CAttributes* again = new io::CAttributes(nullptr);
    loaded->serializeAttributes(again, nullptr);
    EXPECT_STREQ("upFacing", again->getAttributeAsEnumeration("BillboardType"));
    EXPECT_EQ(0.25f, again->getAttributeAsFloat("Transparency"));
    again->drop();

    // An emitter no node makes leaves none; the affectors after it still count.
    List->clear();
    // The node makes no emitter for this value, and "Radius" below is then a stray key that
    // belongs to nothing. The ring that loaded held must still go.
    List->addEnum("Emitter", "Nothing", ParticleEmitterTypeNames, false);
    List->addFloat("Radius", 3.0f, false);
    List->addEnum("Affector", "Spin", ParticleAffectorTypeNames, false);
    loaded->deserializeAttributes(List, nullptr);
    EXPECT_EQ(nullptr, loaded->getEmitter());
    // The gravity affector from the first read is gone: a list with an emitter entry replaces the
    // affectors a node holds instead of adding to them.
    EXPECT_EQ(std::vector<std::string>({"Spin"}), affectorsOf(loaded));
}

TEST_F(ParticleNodeAttributes, AListWithoutAnEmitterKeepsEmitterAndAffectors)
{
    IParticleSystemSceneNode* node = freshNode(true);
    // Kept to compare the pointer after the read. An equal pointer means the same emitter stayed,
    // not that a similar one was built in its place.
    IParticleEmitter* held = node->getEmitter();
    addAffectors(node, {node->createSpinAffector(300, 0.0f)});
    // Only the node's own keys, with no emitter or affector entry. Such a partial list changes
    // those settings and leaves the rest of the node alone.
    List->addBool("GlobalParticles", false, false);
    List->addFloat("ParticleWidth", 9.0f, false);
    node->deserializeAttributes(List, nullptr);
    EXPECT_EQ(held, node->getEmitter());
    EXPECT_EQ(std::vector<std::string>({"Spin"}), affectorsOf(node));

    // "Point" makes the point emitter, even without its own keys; the
    // affectors after it count.
    List->addEnum("Emitter", "Point", ParticleEmitterTypeNames, false);
    // Now the same list has an emitter entry, so the spin affector that survived the first read
    // gives way to this one. The gravity entry has no keys of its own and still makes an affector.
    List->addEnum("Affector", "Gravity", ParticleAffectorTypeNames, false);
    node->deserializeAttributes(List, nullptr);
    ASSERT_NE(nullptr, node->getEmitter());
    EXPECT_EQ(EPET_POINT, node->getEmitter()->getType());
    EXPECT_EQ(std::vector<std::string>({"Gravity"}), affectorsOf(node));
}

// Five affector entries go in and three affectors come out. The unknown name and the entry of the
// wrong type yield nothing, and the valid one behind them is still reached, in its right place.
TEST_F(ParticleNodeAttributes, HostileAffectorEntriesArePassedOverWithoutHarm)
{
    // Stands where a written list has its emitter entry, ahead of the affectors. Its value makes
    // no emitter, so the affectors alone are under test.
    List->addEnum("Emitter", "Nothing", ParticleEmitterTypeNames, false);
    List->addEnum("Affector", "Size", ParticleAffectorTypeNames, false);
    // A value that is not a number and a huge one must not cost the node its size affector. Only
    // the affector's presence is checked, not the values it ends up with.
    List->addFloat("TargetSize", std::numeric_limits<f32>::quiet_NaN(), false);
    List->addFloat("Variation", 1e30f, false);
    List->addEnum("Affector", "Rotate", ParticleAffectorTypeNames, false);
    List->addEnum("Affector", "Bogus", ParticleAffectorTypeNames, false);
    // Has the right name but holds an integer instead of an enumeration value, so there is no type
    // name to match.
    List->addInt("Affector", 99, false);
    List->addEnum("Affector", "FadeOut", ParticleAffectorTypeNames, false);
    List->addFloat("FadeOutTime", 5.0f, false);
    Node->deserializeAttributes(List, nullptr);
    EXPECT_EQ(std::vector<std::string>({"Size", "Rotate", "FadeOut"}), affectorsOf(Node));
}

TEST_F(ParticleNodeAttributes, ACloneCopiesTheEmitterSharesTheAffectorsAndStartsEmpty)
{
    look({0, 0, -10}, {0, 0, 0});
    IParticleSphereEmitter* sphere = Node->createSphereEmitter(
        core::vector3df(1, 2, 3), 4.5f, core::vector3df(0, 0.5f, 0), 7, 9, video::SColor(0xff010203),
        video::SColor(0xff040506), 1500, 2500, 30);
    Node->setEmitter(sphere);
    sphere->drop();
    // This pointer is used again after addAffectors has dropped it. Node's own reference keeps the
    // affector alive, and the change made through it further down is what shows the sharing.
    IParticleGravityAffector* gravity = Node->createGravityAffector(core::vector3df(0, -1, 0), 100);
    addAffectors(Node, {gravity});
    Node->setParticleSize(core::dimension2d<f32>(8.0f, 9.0f));
    Node->setParticlesAreGlobal(false);
    Node->setBillboardType(EPBT_UP_FACING);
    Node->setTransparency(0.5f);
    Node->getMaterial(0).setThickness(3.0f);
    step(100);
    // The first step only records the time. This one comes 1000 ms later, which at 7 to 9
    // particles a second is long enough for some to be emitted.
    step(1100);
    // Without live particles in the original, the copy's count of zero would prove nothing.
    ASSERT_GT(Node->getNumberOfParticles(), 0u);

    IParticleSystemSceneNode* copy = static_cast<IParticleSystemSceneNode*>(Node->clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(0u, copy->getNumberOfParticles());
    EXPECT_EQ(3.0f, copy->getMaterial(0).getThickness());
    auto* copied = dynamic_cast<CParticleSphereEmitter*>(copy->getEmitter());
    ASSERT_NE(nullptr, copied);
    // The emitter is duplicated while the affectors are shared. The getters below compare against
    // the numbers passed at creation, not against the original, so a setting lost in both would be
    // noticed too.
    EXPECT_NE(Node->getEmitter(), copy->getEmitter());
    EXPECT_EQ(core::vector3df(1, 2, 3), copied->getCenter());
    EXPECT_EQ(4.5f, copied->getRadius());
    EXPECT_EQ(core::vector3df(0, 0.5f, 0), copied->getDirection());
    EXPECT_EQ(7u, copied->getMinParticlesPerSecond());
    EXPECT_EQ(9u, copied->getMaxParticlesPerSecond());
    EXPECT_EQ(0xff010203u, copied->getMinStartColor().color);
    EXPECT_EQ(0xff040506u, copied->getMaxStartColor().color);
    EXPECT_EQ(1500u, copied->getMinLifeTime());
    EXPECT_EQ(2500u, copied->getMaxLifeTime());
    EXPECT_EQ(30, copied->getMaxAngleDegrees());

    // Shared: a change to the original's affector shows in the copy's list.
    gravity->setTimeForceLost(42.0f);
    io::CAttributes* list = new io::CAttributes(nullptr);
    copy->serializeAttributes(list, nullptr);
    EXPECT_EQ(42.0f, list->getAttributeAsFloat("TimeForceLost"));
    EXPECT_FALSE(list->getAttributeAsBool("GlobalParticles"));
    EXPECT_EQ(9.0f, list->getAttributeAsFloat("ParticleHeight"));
    EXPECT_STREQ("upFacing", list->getAttributeAsEnumeration("BillboardType"));
    EXPECT_EQ(0.5f, list->getAttributeAsFloat("Transparency"));
    list->drop();

    // The last emit time came along: the copy emits at its first step.
    Manager->getRootSceneNode()->addChild(copy);
    // Gives up the reference from clone. The root node holds the copy from the line above on,
    // which is why it can still be stepped below; the two lines must keep this order.
    copy->drop();
    // The original last stepped at 1100, so 1000 ms have passed for the copy as well. Had the copy
    // started without that time, this step would only record it and emit nothing.
    os::Timer::setTime(2100);
    copy->OnAnimate(2100);
    EXPECT_GT(copy->getNumberOfParticles(), 0u);
}

TEST_F(ParticleNodeAttributes, ACloneCopiesEveryEmitterKindWithItsOwnSettings)
{
    // The test holds its own references to the mesh and the animated mesh until the end, because
    // the lambdas below capture both variables by reference and use them in the loop.
    scene::SMesh* mesh = test::makeMesh({});
    scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
    ISceneNode* modelNode = Scene->addAnimatedMeshSceneNode(animated);
    auto* model = static_cast<IAnimatedMeshSceneNode*>(modelNode);
    const core::vector3df dir(0.1f, 0.2f, 0.3f);
    const video::SColor lo(0xff102030), hi(0xff405060);

    // One row for each emitter kind. Every make passes the same direction, rates and colours,
    // since the loop compares those for all kinds; only what a kind has beyond them is left to its
    // same function.
    struct Case
    {
        const char* name;
        std::function<IParticleEmitter*(IParticleSystemSceneNode*)> make;
        // Compares the kind's own settings of the original and the copy.
        std::function<void(IParticleEmitter*, IParticleEmitter*)> same;
    };
    const Case cases[] = {
        {"box", [&](IParticleSystemSceneNode* n) {
             return n->createBoxEmitter(core::aabbox3df(-1, -2, -3, 4, 5, 6), dir, 3, 4, lo, hi, 100, 200, 10);
         },
         [](IParticleEmitter* a, IParticleEmitter* b) {
             EXPECT_EQ(dynamic_cast<CParticleBoxEmitter*>(a)->getBox(), dynamic_cast<CParticleBoxEmitter*>(b)->getBox());
         }},
        {"cylinder", [&](IParticleSystemSceneNode* n) {
             return n->createCylinderEmitter(core::vector3df(1, 2, 3), 4.0f, core::vector3df(0, 0, 2), 5.0f, true, dir, 3,
                                             4, lo, hi, 100, 200, 10);
         },
         [](IParticleEmitter* a, IParticleEmitter* b) {
             auto* x = dynamic_cast<CParticleCylinderEmitter*>(a);
             auto* y = dynamic_cast<CParticleCylinderEmitter*>(b);
             EXPECT_EQ(x->getCenter(), y->getCenter());
             EXPECT_EQ(x->getRadius(), y->getRadius());
             EXPECT_EQ(x->getNormal(), y->getNormal());
             EXPECT_EQ(x->getLength(), y->getLength());
             EXPECT_EQ(x->getOutlineOnly(), y->getOutlineOnly());
         }},
        {"ring", [&](IParticleSystemSceneNode* n) {
             return n->createRingEmitter(core::vector3df(1, 2, 3), 4.0f, 0.5f, dir, 3, 4, lo, hi, 100, 200, 10);
         },
         [](IParticleEmitter* a, IParticleEmitter* b) {
             auto* x = dynamic_cast<CParticleRingEmitter*>(a);
             auto* y = dynamic_cast<CParticleRingEmitter*>(b);
             EXPECT_EQ(x->getCenter(), y->getCenter());
             EXPECT_EQ(x->getRadius(), y->getRadius());
             EXPECT_EQ(x->getRingThickness(), y->getRingThickness());
         }},
        {"point", [&](IParticleSystemSceneNode* n) { return n->createPointEmitter(dir, 3, 4, lo, hi, 100, 200, 10); },
         [](IParticleEmitter*, IParticleEmitter* b) { EXPECT_NE(nullptr, dynamic_cast<CParticlePointEmitter*>(b)); }},
        {"mesh", [&](IParticleSystemSceneNode* n) {
             return n->createMeshEmitter(mesh, true, dir, 4.0f, 1, true, 3, 4, lo, hi, 100, 200, 10);
         },
         [&](IParticleEmitter* a, IParticleEmitter* b) {
             auto* x = dynamic_cast<CParticleMeshEmitter*>(a);
             auto* y = dynamic_cast<CParticleMeshEmitter*>(b);
             // The copy refers to the very same mesh, so the pointers are compared. The mesh is
             // not duplicated along with the emitter.
             EXPECT_EQ(mesh, y->getMesh());
             EXPECT_EQ(x->getUseNormalDirection(), y->getUseNormalDirection());
             EXPECT_EQ(x->getNormalDirectionModifier(), y->getNormalDirectionModifier());
             EXPECT_EQ(x->getMBNumber(), y->getMBNumber());
             EXPECT_EQ(x->getEveryMeshVertex(), y->getEveryMeshVertex());
         }},
        {"animated mesh", [&](IParticleSystemSceneNode* n) {
             return n->createAnimatedMeshSceneNodeEmitter(model, false, dir, 2.0f, -1, false, 3, 4, lo, hi, 100, 200, 10);
         },
         [&](IParticleEmitter* a, IParticleEmitter* b) {
             // A failed assertion returns from this lambda alone, not from the test, so the loop
             // still goes on to drop the copy and try the next kind.
             auto* x = dynamic_cast<CParticleAnimatedMeshSceneNodeEmitter*>(a);
             auto* y = dynamic_cast<CParticleAnimatedMeshSceneNodeEmitter*>(b);
             // The copy emits from a copy of the model node, showing the same mesh.
             ASSERT_NE(nullptr, y->getAnimatedMeshSceneNode());
             EXPECT_NE(model, y->getAnimatedMeshSceneNode());
             EXPECT_EQ(animated, y->getAnimatedMeshSceneNode()->getMesh());
             EXPECT_EQ(x->getNormalDirectionModifier(), y->getNormalDirectionModifier());
             EXPECT_EQ(x->getMBNumber(), y->getMBNumber());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IParticleSystemSceneNode* node = freshNode();
        IParticleEmitter* made = c.make(node);
        node->setEmitter(made);
        // The pointer is used again further down. It stays valid through the reference that node
        // took in setEmitter, and node stays in the scene.
        made->drop();
        ISceneNode* copy = node->clone();
        // Belongs to the copy, so all comparisons have to be done before the copy is dropped at
        // the end of the round.
        IParticleEmitter* copied = static_cast<IParticleSystemSceneNode*>(copy)->getEmitter();
        ASSERT_NE(nullptr, copied);
        EXPECT_EQ(made->getType(), copied->getType());
        EXPECT_EQ(dir, copied->getDirection());
        EXPECT_EQ(3u, copied->getMinParticlesPerSecond());
        EXPECT_EQ(4u, copied->getMaxParticlesPerSecond());
        EXPECT_EQ(lo, copied->getMinStartColor());
        EXPECT_EQ(hi, copied->getMaxStartColor());
        c.same(made, copied);
        copy->drop();
    }
    animated->drop();
    mesh->drop();
}

// The node can duplicate only the emitter kinds it knows. For a class defined by the tests the
// clone ends up with no emitter, rather than sharing the original's.
TEST_F(ParticleNodeAttributes, ACloneOfAForeignEmitterHasNone)
{
    test::ScriptedParticleEmitter* foreign = new test::ScriptedParticleEmitter();
    Node->setEmitter(foreign);
    foreign->drop();
    ISceneNode* copy = Node->clone();
    EXPECT_EQ(nullptr, static_cast<IParticleSystemSceneNode*>(copy)->getEmitter());
    copy->drop();
}

// An animated-mesh emitter's node goes by its id: found when the list is
// read, or at the first step when the node is read after the particle node
// (its child, say); one never found keeps the id for the next save.
TEST_F(ParticleNodeAttributes, AnAnimatedMeshEmittersNodeIsFoundByItsIdWhenReadOrAtTheFirstStep)
{
    // Written by hand so that the id can name a node that does not exist yet, which a list saved
    // from a live model could not show.
    List->addEnum("Emitter", "AnimatedMesh", ParticleEmitterTypeNames, false);
    List->addInt("AnimatedMeshNodeId", 42, false);
    // Gives null both for an emitter of another kind and for one that has no node yet. That is why
    // the emitter itself is asserted before the first use.
    const auto nodeOf = [](IParticleSystemSceneNode* node) {
        auto* emitter = dynamic_cast<IParticleAnimatedMeshSceneNodeEmitter*>(node->getEmitter());
        return emitter ? emitter->getAnimatedMeshSceneNode() : nullptr;
    };

    IParticleSystemSceneNode* early = freshNode();
    early->deserializeAttributes(List, nullptr);
    ASSERT_NE(nullptr, early->getEmitter());
    EXPECT_EQ(nullptr, nodeOf(early));
    // The model is added only after early has been read, as its child and without a mesh, since
    // the id alone decides the match. One step is then enough to link them.
    ISceneNode* model = Scene->addAnimatedMeshSceneNode(nullptr, early, 42);
    os::Timer::setTime(100);
    early->OnAnimate(100);
    EXPECT_EQ(model, nodeOf(early));

    // The model is in the scene by now, so this node has its link straight after reading, with no
    // step in between.
    IParticleSystemSceneNode* later = freshNode();
    later->deserializeAttributes(List, nullptr);
    EXPECT_EQ(model, nodeOf(later)) << "already there when read";

    // Changes the id in place and keeps the emitter entry. Nothing in this test is given the id
    // 43.
    List->setAttribute("AnimatedMeshNodeId", 43);
    IParticleSystemSceneNode* lost = freshNode();
    lost->deserializeAttributes(List, nullptr);
    // Gives the late lookup its chance, so the null below means that the search failed and not
    // that it was never made.
    lost->OnAnimate(200);
    EXPECT_EQ(nullptr, nodeOf(lost));
    io::CAttributes* again = new io::CAttributes(nullptr);
    lost->serializeAttributes(again, nullptr);
    // The unresolved id is written back unchanged; otherwise loading and saving again would lose
    // the link for good.
    EXPECT_EQ(43, again->getAttributeAsInt("AnimatedMeshNodeId"));
    again->drop();
}

} // namespace
