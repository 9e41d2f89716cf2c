/*
 * Checks the scene's built-in node animators by handing them chosen times and comparing the
 * position, rotation or texture the node ends up with. The timer stands at NOW while animators are
 * made, and the times passed to animateNode are absolute, mostly NOW plus elapsed milliseconds.
 * Some tests send settings through an attribute list and judge the reading by the motion or by a
 * second list. Animators and lists are reference counted, so the test that makes one also drops
 * it.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/video/RecordingVideoDriver.h"

#include "DrivenClock.h"
#include "core/os.h"
#include "io/CAttributes.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/nodes/CBillboardSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vuz;
using namespace vuz::scene;

namespace {

constexpr u32 NOW = 1000;

// Animators made through the manager at NOW on a clock that stands still,
// moving a node of the scene.
class SimpleAnimators : public testing::Test
{
protected:
    SimpleAnimators() : Clock(0)
    {
        // Has to come before an animator is made: those without a start argument take their start
        // from the timer, and the expected values count from NOW.
        os::Timer::setTime(NOW);
        // The root takes its own reference as parent, so ours can go and the scene keeps the node
        // alive. Once the scene removes the node, this pointer is no longer valid.
        Node = new test::ProbeNode(Manager->getRootSceneNode(), Manager);
        Node->drop();
    }
    ~SimpleAnimators() override
    {
        Manager->drop();
        Driver->drop();
    }

    // Animates Node alone at t.
    core::vector3df positionAt(ISceneNodeAnimator* animator, u32 t)
    {
        animator->animateNode(Node, t);
        return Node->getPosition();
    }

    static void expectNear(const core::vector3df& got, const core::vector3df& expected, f32 tolerance = 1e-4f)
    {
        EXPECT_NEAR(got.X, expected.X, tolerance);
        EXPECT_NEAR(got.Y, expected.Y, tolerance);
        EXPECT_NEAR(got.Z, expected.Z, tolerance);
    }

    io::CAttributes* newList() { return new io::CAttributes(Driver); }

    test::DrivenClock Clock;
    // Declaration order matters: members are initialised from top to bottom, so Driver must exist
    // before Manager, and Manager before Scene. The constructor body then finds them ready when it
    // makes Node.
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    // The manager's own interface, which the recording one partly hides.
    ISceneManager* Scene = Manager;
    test::ProbeNode* Node = nullptr;
};

core::array<core::vector3df> points(std::initializer_list<core::vector3df> list)
{
    core::array<core::vector3df> out;
    for (const core::vector3df& p : list)
        out.push_back(p);
    return out;
}

// The finish time is 1000 + 50 = 1050 and the comparison is strict: 1050 leaves the node alone,
// 1051 queues it. drawAll runs after each call so that the manager empties its deletion queue
// before the children are counted.
TEST_F(SimpleAnimators, DeletionQueuesTheNodeOnlyAfterTheFinishTime)
{
    ISceneNodeAnimator* deletion = Manager->createDeleteAnimator(50);
    deletion->animateNode(Node, NOW + 50);
    Scene->drawAll();
    EXPECT_EQ(Manager->getRootSceneNode()->getChildren().size(), 1u) << "not at the finish time itself";
    deletion->animateNode(Node, NOW + 51);
    Scene->drawAll();
    EXPECT_TRUE(Manager->getRootSceneNode()->getChildren().empty());
    deletion->drop();
}

TEST_F(SimpleAnimators, DeletionNeverQueuesWhileTheSceneKeepsItsNodes)
{
    // Both times used below are past the finish time of 1050, so without this parameter the node
    // would be queued as in the test above.
    Manager->getParameters()->addBool("VUD_Uzizir", true, false);
    ISceneNodeAnimator* deletion = Manager->createDeleteAnimator(50);
    deletion->animateNode(Node, NOW + 51);
    deletion->animateNode(Node, NOW + 100000);
    Scene->drawAll();
    EXPECT_EQ(Manager->getRootSceneNode()->getChildren().size(), 1u);
    deletion->animateNode(nullptr, NOW + 100000);
    deletion->drop();
}

// A single run stays on the end once its time is up. A loop takes the elapsed time modulo
// timeForWay, so 1250 of 1000 ms counts as 250, a quarter of the way, at (2.5, 5, 0).
TEST_F(SimpleAnimators, FlyingStraightEndsOnTheEndOrLoopsBackToTheStart)
{
    struct Case
    {
        u32 timeForWay;
        bool loop;
        u32 elapsed;
        core::vector3df expected;
    };
    const core::vector3df start(0, 0, 0), end(10, 20, 0);
    const Case cases[] = {
        {1000, false, 0, start},
        {1000, false, 500, {5, 10, 0}},
        {1000, false, 1000, end},
        {1000, false, 90000, end},
        {1000, true, 999, {9.99f, 19.98f, 0}},
        {1000, true, 1000, start},
        {1000, true, 1250, {2.5f, 5, 0}},
        // No time for the way: a loop holds its start, a single run is done.
        {0, true, 0, start},
        {0, true, 700, start},
        {0, false, 700, end},
    };
    for (const Case& c : cases) {
        ISceneNodeAnimator* fly = Manager->createFlyStraightAnimator(start, end, c.timeForWay, c.loop);
        SCOPED_TRACE(testing::Message() << c.timeForWay << (c.loop ? " looping" : " once") << " at " << c.elapsed);
        expectNear(positionAt(fly, NOW + c.elapsed), c.expected, 1e-3f);
        fly->drop();
    }
}

// The angle is speed times elapsed milliseconds, and the phase starts on -x: from centre (1, 2, 3)
// with radius 2 the node goes from x = -1 through z = 5 to x = 3. The direction has length 5 to
// show that it does not scale the radius.
TEST_F(SimpleAnimators, FlyingACircleTurnsAboutTheDirectionAtTheRadius)
{
    // A quarter turn per second about +y.
    ISceneNodeAnimator* circle = Manager->createFlyCircleAnimator(core::vector3df(1, 2, 3), 2.0f,
                                                                  core::PI / 2000.0f, core::vector3df(0, 5, 0));
    expectNear(positionAt(circle, NOW), core::vector3df(-1, 2, 3));
    expectNear(positionAt(circle, NOW + 1000), core::vector3df(1, 2, 5));
    expectNear(positionAt(circle, NOW + 2000), core::vector3df(3, 2, 3));
    circle->drop();
}

// A direction read from a list is made unit length, as (3, 0, 4) becomes (0.6, 0, 0.8), but one
// that is too short becomes +y. The row (-0.000001, 0.000001, 0) tells the two apart, since
// normalising it would give about (-0.707, 0.707, 0).
TEST_F(SimpleAnimators, AFlyCircleReadWithoutDirectionTurnsAboutUpFromTimeZero)
{
    struct Case
    {
        core::vector3df read, kept;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}},
        {{0, 0.0000005f, 0}, {0, 1, 0}},
        {{-0.000001f, 0.000001f, 0}, {0, 1, 0}},
        {{0, 0, 0.00001f}, {0, 0, 1}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.read.X << "," << c.read.Y << "," << c.read.Z);
        ISceneNodeAnimator* circle = Manager->createFlyCircleAnimator(core::vector3df(0, 0, 0), 1.0f, 0.001f,
                                                                      core::vector3df(1, 0, 0));
        io::CAttributes* list = newList();
        circle->serializeAttributes(list, nullptr);
        list->setAttribute("Direction", c.read);
        list->setAttribute("Radius", 3.0f);
        circle->deserializeAttributes(list, nullptr);
        // Cleared before writing again, so the direction compared is the animator's own and not
        // the one set above.
        list->clear();
        circle->serializeAttributes(list, nullptr);
        expectNear(list->getAttributeAsVector3d("Direction"), c.kept, 1e-6f);
        list->drop();
        circle->drop();
    }
    // About up, the phase restarting at time 0: the first axis is -x.
    ISceneNodeAnimator* circle = Manager->createFlyCircleAnimator(core::vector3df(0, 0, 0), 1.0f, 0.001f,
                                                                  core::vector3df(1, 0, 0));
    // The animator was made at NOW, yet it is asked for time 0 below. A phase still counted from
    // NOW would not be at the start of its turn there.
    io::CAttributes* list = newList();
    list->addVector3d("Direction", core::vector3df(0, 0, 0), false);
    list->addFloat("Radius", 3.0f, false);
    list->addFloat("Speed", 0.001f, false);
    circle->deserializeAttributes(list, nullptr);
    expectNear(positionAt(circle, 0), core::vector3df(-3, 0, 0));
    list->drop();
    circle->drop();
}

// At speed 1 the parameter grows by one point a second from the start time 500 and wraps, so k up
// to 8 goes round the square twice. Between points 1 and 2 the midpoint is (10, 5, 0); tightness
// 0.5 gives tangents (5, 5, 0) and (-5, 5, 0), and an eighth of their difference adds 1.25 to x.
TEST_F(SimpleAnimators, AFourPointSplinePassesPointKAfterKSeconds)
{
    const core::array<core::vector3df> square =
        points({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    ISceneNodeAnimator* spline = Manager->createFollowSplineAnimator(500, square, 1.0f, 0.5f);
    for (u32 k = 0; k <= 8; ++k) {
        SCOPED_TRACE(k);
        expectNear(positionAt(spline, 500 + 1000 * k), square[k % 4]);
    }
    // Half way from point 1 to point 2 on the Catmull-Rom curve.
    expectNear(positionAt(spline, 500 + 1500), core::vector3df(11.25f, 5, 0));
    spline->drop();
}

TEST_F(SimpleAnimators, ASinglePointPinsTheNodeAndNoPointsLeaveIt)
{
    // A position off the origin, so that a node left alone can be told from one set to zero.
    Node->setPosition(core::vector3df(7, 7, 7));
    ISceneNodeAnimator* none = Manager->createFollowSplineAnimator(0, points({}), 1.0f, 0.5f);
    EXPECT_EQ(positionAt(none, 4000), core::vector3df(7, 7, 7));
    ISceneNodeAnimator* one = Manager->createFollowSplineAnimator(0, points({{1, 2, 3}}), 1.0f, 0.5f);
    EXPECT_EQ(positionAt(one, 4000), core::vector3df(1, 2, 3));
    // A speed that carries the parameter past any integer still picks a point.
    ISceneNodeAnimator* fast = Manager->createFollowSplineAnimator(0, points({{1, 0, 0}, {2, 0, 0}}), 1e12f, 0.5f);
    // 4000 ms at speed 1e12 brings the parameter to 4e12, past the 32-bit range. Which point
    // results is left open; the check asks for a finite number.
    const core::vector3df far = positionAt(fast, 4000);
    EXPECT_TRUE(std::isfinite(far.X));
    none->drop();
    one->drop();
    fast->drop();
}

// Points are numbered from 1. With the editor flag the list has Speed, Tightness, three points and
// the spare Point4, six in all. Reading with the flag takes the zero last point as the spare;
// reading the same list without it keeps a fourth point.
TEST_F(SimpleAnimators, SplineListsForTheEditorCarryOneSpareZeroPoint)
{
    ISceneNodeAnimator* spline =
        Manager->createFollowSplineAnimator(0, points({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), 2.0f, 0.25f);
    io::SAttributeReadWriteOptions editor;
    editor.Flags = io::ATTRIBUTE_FLAGS_EDITOR;
    io::CAttributes* list = newList();
    spline->serializeAttributes(list, &editor);
    EXPECT_EQ(list->getAttributeCount(), 6u);
    EXPECT_EQ(list->getAttributeAsVector3d("Point3"), core::vector3df(3, 0, 0));
    EXPECT_TRUE(list->existsAttribute("Point4"));
    EXPECT_EQ(list->getAttributeAsVector3d("Point4"), core::vector3df(0, 0, 0));

    ISceneNodeAnimator* read = Manager->createFollowSplineAnimator(0, points({}), 1.0f, 0.5f);
    read->deserializeAttributes(list, &editor);
    io::CAttributes* back = newList();
    // Written without the editor flag, since with it a new spare Point4 would appear and hide
    // whether the reader dropped the old one.
    read->serializeAttributes(back, nullptr);
    EXPECT_FLOAT_EQ(back->getAttributeAsFloat("Speed"), 2.0f);
    EXPECT_FLOAT_EQ(back->getAttributeAsFloat("Tightness"), 0.25f);
    EXPECT_TRUE(back->existsAttribute("Point3"));
    EXPECT_FALSE(back->existsAttribute("Point4")) << "the spare point is dropped again";

    // Without the flag a zero point is a point.
    read->deserializeAttributes(list, nullptr);
    back->clear();
    read->serializeAttributes(back, nullptr);
    EXPECT_TRUE(back->existsAttribute("Point4"));
    back->drop();
    list->drop();
    read->drop();
    spline->drop();
}

// Adds three textures and a billboard whose first material layer shows what a texture animator
// picked.
class TexturedAnimators : public SimpleAnimators
{
protected:
    TexturedAnimators()
    {
        for (const char* name : {"a@4x4.png", "b@4x4.png", "c@4x4.png"})
            Textures.push_back(Driver->getTexture(name));
        Billboard = new CBillboardSceneNode(-1, core::vector3df(0, 0, 0), core::dimension2d<f32>(1, 1),
                                            video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF));
        Manager->getRootSceneNode()->addChild(Billboard);
        Billboard->drop();
    }

    // Returns the index in Textures of the texture on the billboard after animating it at t, or -1
    // if the layer is empty or holds some other texture.
    s32 shownAt(ISceneNodeAnimator* animator, u32 t)
    {
        animator->animateNode(Billboard, t);
        const video::ITexture* shown = Billboard->getMaterial(0).getTexture(0);
        for (u32 i = 0; i < Textures.size(); ++i)
            if (Textures[i] == shown)
                return static_cast<s32>(i);
        return -1;
    }

    core::array<video::ITexture*> Textures;
    CBillboardSceneNode* Billboard = nullptr;
};

// The frame is elapsed time divided by time per frame, rounded down. At 300 ms that is 3, one past
// the last: a single run stays on texture 2 and a loop wraps to 0. At 420 ms the loop is at frame
// 4, which wraps to 1.
TEST_F(TexturedAnimators, TexturesFlipPerFrameTimeAndHoldOrLoopAtTheEnd)
{
    struct Case
    {
        s32 timePerFrame;
        bool loop;
        u32 elapsed;
        s32 shown;
    };
    const Case cases[] = {
        {100, false, 0, 0}, {100, false, 100, 1}, {100, false, 250, 2}, {100, false, 300, 2},
        {100, false, 90000, 2}, {100, true, 299, 2}, {100, true, 300, 0}, {100, true, 420, 1},
        // No time per frame: no steps, the first texture.
        {0, true, 0, 0}, {0, true, 12345, 0}, {0, false, 12345, 0},
    };
    for (const Case& c : cases) {
        ISceneNodeAnimator* flip = Manager->createTextureAnimator(Textures, c.timePerFrame, c.loop);
        EXPECT_EQ(shownAt(flip, NOW + c.elapsed), c.shown)
            << c.timePerFrame << (c.loop ? " looping" : " once") << " at " << c.elapsed;
        flip->drop();
    }
}

TEST_F(TexturedAnimators, TextureListsHoldTheirTexturesAndReadBackWithoutEmptyEntries)
{
    const s32 before = Textures[0]->getReferenceCount();
    core::array<video::ITexture*> withGap(Textures);
    withGap.insert(nullptr, 1);
    ISceneNodeAnimator* flip = Manager->createTextureAnimator(withGap, 100, true);
    // The animator holds one reference to a texture it lists. The billboard has not shown this one
    // yet, so its material adds nothing to the count.
    EXPECT_EQ(Textures[0]->getReferenceCount(), before + 1);
    EXPECT_EQ(shownAt(flip, NOW + 100), -1) << "the empty entry shows no texture";

    io::SAttributeReadWriteOptions editor;
    editor.Flags = io::ATTRIBUTE_FLAGS_EDITOR;
    io::CAttributes* list = newList();
    flip->serializeAttributes(list, &editor);
    EXPECT_EQ(list->getAttributeAsInt("TimePerFrame"), 100);
    EXPECT_TRUE(list->getAttributeAsBool("Loop"));
    // Names count from 1 and the gap keeps its number, so Texture3 is index 2 of the gapped array,
    // which is Textures[1].
    EXPECT_EQ(list->getAttributeAsTexture("Texture3"), Textures[1]);
    EXPECT_TRUE(list->existsAttribute("Texture5")) << "the editor's spare entry";
    EXPECT_EQ(list->getAttributeAsTexture("Texture5"), nullptr);

    list->setAttribute("TimePerFrame", 50);
    // Reading drops the gap and the spare entry. 150 ms at 50 ms a frame is then frame 3 of three
    // textures, which wraps to 0; with the gap still there it would show texture 2.
    flip->deserializeAttributes(list, &editor);
    EXPECT_EQ(shownAt(flip, NOW + 50), 1) << "three textures left, 50 ms each";
    EXPECT_EQ(shownAt(flip, NOW + 150), 0);
    list->drop();
    flip->drop();
    EXPECT_EQ(Textures[0]->getReferenceCount(), before + 1) << "the node's material holds texture 0";
}

// A texture the list names that cannot be had is left out of the flipping
// but keeps its name and its place for the next list, in a copy too.
TEST_F(TexturedAnimators, ATextureThatCannotBeHadIsWrittenBackAtItsPlace)
{
    io::CAttributes* list = newList();
    list->addInt("TimePerFrame", 100, false);
    list->addBool("Loop", true, false);
    list->addTexture("Texture1", Textures[0], false);
    list->addTexture("Texture2", nullptr, false);
    list->setAttribute("Texture2", "Gone/Frame.png");
    list->addTexture("Texture3", Textures[2], false);
    ASSERT_EQ(list->getAttributeAsTexture("Texture2"), nullptr);
    ISceneNodeAnimator* flip = Manager->createTextureAnimator(core::array<video::ITexture*>(), 100, true);
    // The animator must keep the missing name for itself while reading, because the list is
    // dropped before the name is written out again.
    flip->deserializeAttributes(list, nullptr);
    list->drop();
    EXPECT_EQ(shownAt(flip, NOW), 0);
    EXPECT_EQ(shownAt(flip, NOW + 100), 2) << "two textures to flip";

    // Copied after the read, so the missing entry has to travel along. No Texture4 in the written
    // list shows that the entries kept their places and no spare was added.
    ISceneNodeAnimator* copy = flip->createClone();
    for (ISceneNodeAnimator* animator : {flip, copy}) {
        io::CAttributes* written = newList();
        animator->serializeAttributes(written, nullptr);
        EXPECT_EQ(written->getAttributeAsTexture("Texture1"), Textures[0]);
        EXPECT_EQ(written->getAttributeType("Texture2"), io::EAT_TEXTURE);
        EXPECT_EQ(written->getAttributeAsTexture("Texture2"), nullptr);
        EXPECT_STREQ(written->getAttributeAsString("Texture2").c_str(), "Gone/Frame.png");
        EXPECT_EQ(written->getAttributeAsTexture("Texture3"), Textures[2]);
        EXPECT_FALSE(written->existsAttribute("Texture4"));
        written->drop();
    }
    copy->drop();
    flip->drop();
}

// As a scene file's reader makes it: the factory's looping animator without
// textures, then the saved list of a one-shot run.
TEST_F(TexturedAnimators, AOneShotRunReadFromAListRunsThroughTheTexturesRead)
{
    ISceneNodeAnimator* saved = Manager->createTextureAnimator(Textures, 100, false);
    io::CAttributes* list = newList();
    saved->serializeAttributes(list, nullptr);
    saved->drop();

    ISceneNodeAnimator* read = Manager->getDefaultSceneNodeAnimatorFactory()->createSceneNodeAnimator("texture", nullptr);
    ASSERT_NE(read, nullptr);
    // The length of the run must follow the textures read, as the animator was made with none. At
    // 90000 ms a loop would be on frame 900, which wraps to texture 0; the expected 2 is the last
    // texture held.
    read->deserializeAttributes(list, nullptr);
    list->drop();
    const u32 elapsed[] = {0, 150, 250, 90000};
    const s32 shown[] = {0, 1, 2, 2};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(shownAt(read, NOW + elapsed[i]), shown[i]) << "at " << elapsed[i];
    read->drop();
}

// The increment is one degree per 10 ms. The first call turns 20 degrees for 200 ms, the second 25
// more for the 250 ms since then, so the animator must remember when it last ran.
TEST_F(SimpleAnimators, RotationTurnsByTheIncrementsAngleEveryTenMilliseconds)
{
    const f32 degree = core::PI / 180.0f;
    ISceneNodeAnimator* spin = Manager->createRotationAnimator(core::vector3df(0, degree, 0));
    spin->animateNode(Node, NOW + 200);
    spin->animateNode(Node, NOW + 450);
    const core::quaternion r = Node->getRotation();
    spin->animateNode(Node, NOW + 450);
    EXPECT_EQ(Node->getRotation(), r) << "the same time twice changes nothing";

    const core::quaternion expected(0.0f, 45.0f * degree, 0.0f);
    EXPECT_NEAR(r.X, expected.X, 1e-5f);
    EXPECT_NEAR(r.Y, expected.Y, 1e-5f);
    EXPECT_NEAR(r.Z, expected.Z, 1e-5f);
    EXPECT_NEAR(r.W, expected.W, 1e-5f);
    EXPECT_NEAR(r.dotProduct(r), 1.0f, 1e-5f) << "unit length: no skew, no scale";

    // A second's worth of a large increment keeps the node a rotation.
    ISceneNodeAnimator* fast = Manager->createRotationAnimator(core::vector3df(0.3f, 0.2f, 0.1f));
    fast->animateNode(Node, NOW + 1000);
    EXPECT_NEAR(Node->getRotation().dotProduct(Node->getRotation()), 1.0f, 1e-5f);
    fast->drop();
    spin->drop();
}

// The increment is given as Euler angles in radians and written as a quaternion. One NaN component
// makes the whole quaternion refused, and the old increment stays both in the list and in the
// motion.
TEST_F(SimpleAnimators, RotationAttributesReplaceTheIncrementAndRefuseNonFiniteOnes)
{
    ISceneNodeAnimator* spin = Manager->createRotationAnimator(core::vector3df(0, 0.1f, 0));
    io::CAttributes* list = newList();
    spin->serializeAttributes(list, nullptr);
    const core::quaternion written = list->getAttributeAsQuaternion("Rotation");
    EXPECT_EQ(written, core::quaternion(0.0f, 0.1f, 0.0f));

    list->setAttribute("Rotation", core::quaternion(std::numeric_limits<f32>::quiet_NaN(), 0, 0, 1));
    spin->deserializeAttributes(list, nullptr);
    list->clear();
    spin->serializeAttributes(list, nullptr);
    EXPECT_EQ(list->getAttributeAsQuaternion("Rotation"), written);
    spin->animateNode(Node, NOW + 10);
    EXPECT_NEAR(Node->getRotation().Y, written.Y, 1e-6f);
    list->drop();
    spin->drop();
}

TEST_F(SimpleAnimators, NonFiniteNumbersInAnimatorListsKeepTheSettings)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    ISceneNodeAnimator* fly = Manager->createFlyStraightAnimator(core::vector3df(0, 0, 0),
                                                                 core::vector3df(10, 0, 0), 1000, false);
    io::CAttributes* list = newList();
    fly->serializeAttributes(list, nullptr);
    list->setAttribute("Start", core::vector3df(nan, 0, 0));
    fly->deserializeAttributes(list, nullptr);
    expectNear(positionAt(fly, NOW + 500), core::vector3df(5, 0, 0));

    ISceneNodeAnimator* circle = Manager->createFlyCircleAnimator(core::vector3df(0, 0, 0), 2.0f, 0.0f,
                                                                  core::vector3df(0, 1, 0));
    // The three animators share this list, so it is emptied first; otherwise attributes of the one
    // before would still be in it.
    list->clear();
    circle->serializeAttributes(list, nullptr);
    list->setAttribute("Radius", std::numeric_limits<f32>::infinity());
    // With speed 0 the node stays at the start of the turn whatever the time, so the result shows
    // the radius alone.
    circle->deserializeAttributes(list, nullptr);
    expectNear(positionAt(circle, 0), core::vector3df(-2, 0, 0));

    ISceneNodeAnimator* spline =
        Manager->createFollowSplineAnimator(0, points({{0, 0, 0}, {4, 0, 0}}), 1.0f, 0.5f);
    list->clear();
    spline->serializeAttributes(list, nullptr);
    list->setAttribute("Speed", nan);
    // Without this point one is left, and a single point pins the node. At 1000 ms and speed 1 the
    // old second point would have put it at (4, 0, 0).
    list->setAttribute("Point2", core::vector3df(0, nan, 0));
    spline->deserializeAttributes(list, nullptr);
    expectNear(positionAt(spline, 0), core::vector3df(0, 0, 0));
    // The bad point is left out.
    expectNear(positionAt(spline, 1000), core::vector3df(0, 0, 0));
    list->drop();
    fly->drop();
    circle->drop();
    spline->drop();
}

// Outside a scene and with no texture set, so two of these start out alike. The caller owns the
// reference.
CBillboardSceneNode* blankBillboard()
{
    return new CBillboardSceneNode(-1, core::vector3df(0, 0, 0), core::dimension2d<f32>(1, 1), video::SColor(0),
                                   video::SColor(0));
}

// Every copy moves a node the way its original does from now on.
TEST_F(TexturedAnimators, ClonesCarryTheirSettingsAndTime)
{
    ISceneNodeAnimator* made[] = {
        Manager->createFlyCircleAnimator(core::vector3df(1, 2, 3), 4.0f, 0.003f, core::vector3df(1, 1, 0)),
        Manager->createFlyStraightAnimator(core::vector3df(0, 0, 0), core::vector3df(3, 6, 9), 700, true),
        Manager->createFollowSplineAnimator(100, points({{0, 0, 0}, {1, 5, 0}, {3, 0, 2}}), 1.5f, 0.3f),
        Manager->createRotationAnimator(core::vector3df(0.01f, 0.02f, 0.0f)),
        Manager->createTextureAnimator(Textures, 40, true),
    };
    for (ISceneNodeAnimator* original : made) {
        ISceneNodeAnimator* copy = original->createClone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getReferenceCount(), 1);
        EXPECT_EQ(copy->getType(), original->getType());
        EXPECT_FALSE(copy->isEventReceiverEnabled());

        CBillboardSceneNode* first = blankBillboard();
        CBillboardSceneNode* second = blankBillboard();
        // Two times in a row, because the rotation animator turns by the time since its last call.
        // Exact equality can be asked for, as both nodes start alike and get the same steps.
        for (u32 t : {NOW + 333u, NOW + 1234u}) {
            original->animateNode(first, t);
            copy->animateNode(second, t);
            EXPECT_EQ(second->getPosition(), first->getPosition()) << original->getType();
            EXPECT_EQ(second->getRotation(), first->getRotation()) << original->getType();
            EXPECT_EQ(second->getMaterial(0).getTexture(0), first->getMaterial(0).getTexture(0));
        }
        first->drop();
        second->drop();
        copy->drop();
        original->drop();
    }
}

} // namespace
