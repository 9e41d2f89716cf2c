/*
 * Tests the animator that keeps a node's ellipsoid out of a triangle world and lets gravity pull
 * it. The fixture builds a scene with triangle selectors and hands out animators whose references
 * it keeps. A test places the node, calls animateNode with a time of its own choosing, and
 * compares the position the animator leaves behind. Since a step replays the movement from the
 * last position the animator knew, the order of setPosition and animateNode calls matters, and
 * times must run upward from NOW.
 */
#include "TriangleWorlds.h"
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/video/RecordingVideoDriver.h"

#include "DrivenClock.h"
#include "core/os.h"
#include "io/CAttributes.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/collision/ISceneNodeAnimatorCollisionResponse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

typedef core::vector3df V;
constexpr u32 NOW = 1000;

// A floor at y = 0 and a wall at x = 3 facing the origin, and a far wall
// alone, for a node made at NOW on a clock that stands still.
class CollisionResponse : public testing::Test
{
protected:
    // The timer must read NOW before a test creates an animator. Dropping Ground and Node gives up
    // only the creating reference; the root scene node they were attached to keeps them alive.
    CollisionResponse() : Clock(0)
    {
        os::Timer::setTime(NOW);
        Ground->drop();
        Node->drop();
    }
    // Animators and lists go first, then the selectors, and the manager and driver last, so
    // objects are released before what they were built on.
    ~CollisionResponse() override
    {
        for (IReferenceCounted* held : Held)
            held->drop();
        Room->drop();
        Nowhere->drop();
        Manager->drop();
        Driver->drop();
    }

    // Gravity is taken per second here, while setGravity and getGravity work per millisecond step:
    // -1000 becomes -1. The ellipsoid has radius 1 on each axis, so a resting centre lies 1 from a
    // surface. The fixture owns the result; a test must not drop it.
    ISceneNodeAnimatorCollisionResponse* animatorFor(ISceneNode* node, ITriangleSelector* world,
                                                     const V& gravityPerSecond, const V& translation = V(0, 0, 0))
    {
        ISceneNodeAnimatorCollisionResponse* animator =
            Scene->createCollisionResponseAnimator(world, node, V(1, 1, 1), gravityPerSecond, translation, 0.0005f);
        Held.push_back(animator);
        return animator;
    }
    io::CAttributes* newList()
    {
        io::CAttributes* list = new io::CAttributes(Driver);
        Held.push_back(list);
        return list;
    }

    static void expectNear(const V& got, const V& expected, f32 tolerance = 0.01f)
    {
        EXPECT_NEAR(got.X, expected.X, tolerance);
        EXPECT_NEAR(got.Y, expected.Y, tolerance);
        EXPECT_NEAR(got.Z, expected.Z, tolerance);
    }

    // Members are initialised in the order of declaration, and later ones use earlier ones: the
    // manager needs Driver, the nodes need Manager, and the selectors need Scene and Ground.
    test::DrivenClock Clock;
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    // The same object as Manager seen through its interface, with no reference of its own, so the
    // destructor drops it once.
    ISceneManager* Scene = Manager;
    test::ProbeNode* Ground = new test::ProbeNode(Manager->getRootSceneNode(), Manager);
    ITriangleSelector* Room = test::selectorOver(
        Scene, test::joined({test::square(V(0, 0, 0), 1, 1, 50), test::square(V(3, 0, 0), 0, -1, 50)}), Ground);
    // A small square 1000 units away, for tests that need a world to be present but never touched.
    ITriangleSelector* Nowhere = test::selectorOver(Scene, test::square(V(1000, 0, 0), 0, -1, 1), Ground);
    test::ProbeNode* Node = new test::ProbeNode(Manager->getRootSceneNode(), Manager, V(0, 1.5f, 0));
    std::vector<IReferenceCounted*> Held;
};

TEST_F(CollisionResponse, GravityIsKeptPerStepWhereverItComesFrom)
{
    ISceneNodeAnimatorCollisionResponse* fromConstructor = animatorFor(Node, Room, V(0, -1000, 0));
    ISceneNodeAnimatorCollisionResponse* fromSetter = animatorFor(Node, Room, V(0, 0, 0));
    // The setter takes the per-step value unscaled, so -1 here must equal -1000 per second given
    // to the constructor.
    fromSetter->setGravity(V(0, -1, 0));
    for (ISceneNodeAnimatorCollisionResponse* animator : {fromConstructor, fromSetter}) {
        EXPECT_EQ(animator->getGravity(), V(0, -1, 0));
        io::CAttributes* list = newList();
        animator->serializeAttributes(list, nullptr);
        EXPECT_EQ(list->getAttributeAsVector3d("Gravity"), V(0, -1, 0));
    }
    EXPECT_EQ(fromConstructor->getType(), ESNAT_COLLISION_RESPONSE);
}

TEST_F(CollisionResponse, FourAttributesGoOutInOrderAndComeBack)
{
    ISceneNodeAnimatorCollisionResponse* source = animatorFor(Node, Room, V(0, -500, 0), V(0, -1, 0));
    // animatorFor fixes the radius at 1, so a distinct one is set here; unequal axes would also
    // reveal swapped components.
    source->setEllipsoidRadius(V(2, 3, 4));
    io::CAttributes* first = newList();
    source->serializeAttributes(first, nullptr);
    // The flag is true by default, so only false can show that it was really read back.
    first->setAttribute("AnimateCameraTarget", false);

    const std::vector<std::string> names = {"Radius", "Gravity", "Translation", "AnimateCameraTarget"};
    ASSERT_EQ(first->getAttributeCount(), names.size());
    for (u32 i = 0; i < names.size(); ++i)
        EXPECT_EQ(first->getAttributeName(static_cast<s32>(i)), names[i]);

    ISceneNodeAnimatorCollisionResponse* target = animatorFor(Node, Room, V(0, 0, 0));
    target->deserializeAttributes(first, nullptr);
    EXPECT_EQ(target->getEllipsoidRadius(), V(2, 3, 4));
    // -500 per second was stored as -0.5 per step, and reading the list must not divide it by 1000
    // again.
    EXPECT_EQ(target->getGravity(), V(0, -0.5f, 0));
    EXPECT_EQ(target->getEllipsoidTranslation(), V(0, -1, 0));
    io::CAttributes* second = newList();
    target->serializeAttributes(second, nullptr);
    EXPECT_FALSE(second->getAttributeAsBool("AnimateCameraTarget"));

    // A clone takes the values given to a constructor, not the camera flag.
    ISceneNodeAnimatorCollisionResponse* clone = static_cast<ISceneNodeAnimatorCollisionResponse*>(target->createClone());
    // Checked before it goes into Held, because the destructor calls drop on what is in there.
    ASSERT_NE(clone, nullptr);
    Held.push_back(clone);
    EXPECT_EQ(clone->getType(), ESNAT_COLLISION_RESPONSE);
    EXPECT_EQ(clone->getWorld(), Room);
    EXPECT_EQ(clone->getEllipsoidRadius(), V(2, 3, 4));
    EXPECT_EQ(clone->getGravity(), V(0, -0.5f, 0));
    EXPECT_EQ(clone->getEllipsoidTranslation(), V(0, -1, 0));
    io::CAttributes* cloned = newList();
    clone->serializeAttributes(cloned, nullptr);
    EXPECT_TRUE(cloned->getAttributeAsBool("AnimateCameraTarget"));
}

// One unit per step at first; falling, the gravity grows with the time
// fallen times the step.
TEST_F(CollisionResponse, AFallSpeedsUpWithTheTimeFallen)
{
    Node->setPosition(V(0, 50, 0));
    ISceneNodeAnimatorCollisionResponse* animator = animatorFor(Node, Nowhere, V(0, -1000, 0));
    EXPECT_FALSE(animator->isFalling());
    struct Step
    {
        u32 time;
        f32 y;
    };
    // The first step falls 1 unit. At the second the node has fallen for 10 ms in a 10 ms step, so
    // it drops 1 * 10 * 10 = 100 to -51; at the third 20 * 10 = 200 to -251.
    const Step steps[] = {{NOW + 10, 49}, {NOW + 20, 49 - 10 * 10}, {NOW + 30, 49 - 100 - 20 * 10}};
    for (const Step& step : steps) {
        animator->animateNode(Node, step.time);
        expectNear(Node->getPosition(), V(0, step.y, 0));
        EXPECT_TRUE(animator->isFalling()) << step.time;
    }
}

// The node stands one below the ellipsoid's centre; it lands on the floor.
TEST_F(CollisionResponse, ANodeLandsAndTheTranslationOffsetsIt)
{
    // The ellipsoid's centre starts at 0.5 + 1 = 1.5. Gravity would take it to 0.5, but the floor
    // holds it at its radius, 1, which puts the node at 0.
    Node->setPosition(V(0, 0.5f, 0));
    ISceneNodeAnimatorCollisionResponse* animator = animatorFor(Node, Room, V(0, -1000, 0), V(0, -1, 0));
    animator->animateNode(Node, NOW + 10);
    expectNear(Node->getPosition(), V(0, 0, 0));
    EXPECT_FALSE(animator->isFalling());

    // Pushed into the wall, it stays short of it.
    Node->setPosition(V(6, 0, 0));
    animator->animateNode(Node, NOW + 20);
    // The wall at x = 3 less the radius of 1 gives 2; the floor keeps y at 0 although gravity
    // still pulls.
    expectNear(Node->getPosition(), V(2, 0, 0));
}

TEST_F(CollisionResponse, StandingStillWithoutGravityAsksNothing)
{
    test::CountingSelector* counted = new test::CountingSelector(Room);
    Held.push_back(counted);
    // -0.0005 per second is -0.0000005 per step, small enough to count as no gravity, so an
    // unmoved node costs no triangle query.
    ISceneNodeAnimatorCollisionResponse* animator = animatorFor(Node, counted, V(0, -0.0005f, 0));
    for (u32 t = NOW + 10; t <= NOW + 50; t += 10)
        animator->animateNode(Node, t);
    EXPECT_EQ(counted->BoxQueries, 0);
    EXPECT_EQ(Node->getPosition(), V(0, 1.5f, 0));

    // Moving the node by one unit makes the animator consult the world again, with a single query.
    Node->setPosition(V(0, 1.5f, 1));
    animator->animateNode(Node, NOW + 60);
    EXPECT_EQ(counted->BoxQueries, 1);
}

TEST_F(CollisionResponse, AFirstRunByAnotherNodeOnlyBindsIt)
{
    ISceneNodeAnimatorCollisionResponse* animator = animatorFor(Node, Room, V(0, 0, 0));
    test::ProbeNode* other = new test::ProbeNode(Manager->getRootSceneNode(), Manager, V(0, 1.5f, 0));
    other->drop();
    // Beyond the wall at x = 3. Had the step replayed a movement from Node's start at x = 0, the
    // wall would have stopped it at 2.
    other->setPosition(V(9, 1.5f, 0));
    Node->setPosition(V(9, 1.5f, 0));
    animator->animateNode(other, NOW + 10);
    EXPECT_EQ(other->getPosition(), V(9, 1.5f, 0));
    EXPECT_EQ(Node->getPosition(), V(9, 1.5f, 0));

    // Bound now: the node's next movement is replayed from where it was bound.
    other->setPosition(V(9, 1.5f, 2));
    animator->animateNode(other, NOW + 20);
    expectNear(other->getPosition(), V(9, 1.5f, 2));
    Node->setPosition(V(0, 1.5f, 0));
    // Handing Node back binds it afresh, so it stays where it was just put.
    animator->animateNode(Node, NOW + 30);
    expectNear(Node->getPosition(), V(0, 1.5f, 0));
}

// Bound to no node, a step has nothing to move.
TEST_F(CollisionResponse, WithoutANodeAStepDoesNothing)
{
    ISceneNodeAnimatorCollisionResponse* animator = animatorFor(nullptr, Room, V(0, -1000, 0));
    animator->animateNode(nullptr, NOW + 10);
    EXPECT_FALSE(animator->isFalling());
    // The first step with a node only binds it, so even this strong gravity does not move it yet.
    animator->animateNode(Node, NOW + 20);
    EXPECT_EQ(Node->getPosition(), V(0, 1.5f, 0));
}

TEST_F(CollisionResponse, ACameraStoppedByTheWallKeepsLookingTheSameWay)
{
    ICameraSceneNode* camera = Scene->addCameraSceneNode(nullptr, V(0, 1.5f, 0), V(10, 1.5f, 4));
    ISceneNodeAnimatorCollisionResponse* animator = animatorFor(camera, Room, V(0, 0, 0));
    camera->setPosition(V(5, 1.5f, 0));
    animator->animateNode(camera, NOW + 10);
    const V stopped = camera->getPosition();
    expectNear(stopped, V(2, 1.5f, 0));
    // The wall holds the camera at x = 2 instead of 5, and the target shifts by the same -3, from
    // (10, 1.5, 4) to (7, 1.5, 4), which preserves the viewing direction.
    expectNear(camera->getTarget(), V(10, 1.5f, 4) + (stopped - V(5, 1.5f, 0)), 1e-4f);

    // Without the flag the target stays.
    io::CAttributes* list = newList();
    // The list is filled from the animator first, so reading it back changes the flag and leaves
    // the other values as they were.
    animator->serializeAttributes(list, nullptr);
    list->setAttribute("AnimateCameraTarget", false);
    animator->deserializeAttributes(list, nullptr);
    const V target = camera->getTarget();
    camera->setPosition(V(6, 1.5f, 0));
    animator->animateNode(camera, NOW + 20);
    expectNear(camera->getPosition(), V(2, 1.5f, 0));
    EXPECT_EQ(camera->getTarget(), target);
}

TEST_F(CollisionResponse, ANullWorldStopsTheAnimatorAndEndsTheFall)
{
    Node->setPosition(V(0, 50, 0));
    ISceneNodeAnimatorCollisionResponse* animator = animatorFor(Node, Nowhere, V(0, -1000, 0));
    // Counted after the animator was made, so the number includes the animator's own reference,
    // which setWorld(nullptr) must release.
    const s32 held = Nowhere->getReferenceCount();
    animator->animateNode(Node, NOW + 10);
    ASSERT_TRUE(animator->isFalling());

    animator->setWorld(nullptr);
    EXPECT_FALSE(animator->isFalling());
    EXPECT_EQ(animator->getWorld(), nullptr);
    EXPECT_EQ(Nowhere->getReferenceCount(), held - 1);
    // Without a world neither gravity nor collision applies, so the node stays exactly where it is
    // put.
    Node->setPosition(V(0, -20, 0));
    animator->animateNode(Node, NOW + 20);
    EXPECT_EQ(Node->getPosition(), V(0, -20, 0));

    // A new world is held and used again: the floor stops the node.
    animator->setWorld(Room);
    Node->setPosition(V(0, 1.5f, 0));
    // This step leaves the animator with a position above the floor. The jump to y = -5 is then a
    // movement down through the floor, which stops the centre one radius above it, at y = 1.
    animator->animateNode(Node, NOW + 30);
    Node->setPosition(V(0, -5, 0));
    animator->animateNode(Node, NOW + 40);
    expectNear(Node->getPosition(), V(0, 1, 0));
}

} // namespace
