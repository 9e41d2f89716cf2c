/*
 * Checks the physics singleton from the bytes of a map file to the contacts its actors receive.
 * Most tests write a small map with the content generator, load it through Create, and then look
 * at the ground boxes, the boxes' stored values and the lines handed to the fixture's level.
 * Damaged files are built byte by byte and must be refused with an exact fault text. Further tests
 * step the world with recording actors, change and save boxes as the editor does, and check the
 * direction, pool and polygon helpers on their own. As the singleton outlives a single call, the
 * fixtures delete it after each test.
 */
#include "ai/framework/Physics.h"

#include "ai/framework/CLinePhysics.h"
#include "common/base/LoadFault.h"
#include "PhysicsMapSupport.h"
#include "contentgen/PhysicsMap.h"
#include "io/LittleEndian.h"
#include "game/ai/framework/ActorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using contentgen::PhysicsMapData;
using contentgen::PhysicsPoint;
using contentgen::PhysicsRecord;

using test::at;

// Builds the string from a range, so zero bytes inside the map are kept.
std::string bytesOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Records what the physics world hands it.
class TouchActor : public test::TaggedActor
{
public:
    // other is a bare pointer to a shape the physics owns; it is good for comparing only while
    // that shape exists.
    struct Touch
    {
        b2Shape* other;
        b2Vec2 normal;
        float separation;
    };

    // Copies the normal and separation out of the point instead of keeping the pointer, which is
    // meant for the length of the callback.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override
    {
        Touches.push_back({other, point->normal, point->separation});
    }

    std::vector<Touch> Touches;
};

class PhysicsWorld : public test::ActorFrameTest
{
protected:
    void TearDown() override
    {
        // Deleted while the fixture's level still exists, since members are destroyed after
        // TearDown; the next test then starts without this one's world, map or selection.
        SAFE_DELETE(Physics::Instance());
        test::ActorFrameTest::TearDown();
    }

    std::string writeMap(const PhysicsMapData& map, const char* name = "level/map.bin")
    {
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writePhysicsMap(map, &error);
        // An empty result means that the writer refused the map; its reason is then shown with the
        // failure.
        EXPECT_FALSE(bytes.empty()) << error;
        return Dir.write(name, bytesOf(bytes));
    }

    // Writes the map to the same path each time and loads it into the singleton, so the returned
    // reference is the same object after every load. EXPECT is used because ASSERT cannot leave a
    // function that returns a value.
    Physics& load(const PhysicsMapData& map)
    {
        Physics& physics = *Physics::GetSingleton();
        EXPECT_TRUE(physics.Create(writeMap(map).c_str()));
        return physics;
    }

    // The cast is unchecked: pass polygon shapes such as the ground boxes, not an actor's circle.
    std::vector<b2Vec2> vertices(const b2Shape* shape)
    {
        const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
        std::vector<b2Vec2> out;
        for (int i = 0; i < polygon->GetVertexCount(); ++i)
            out.push_back(polygon->GetVertex(i));
        return out;
    }

    // The actor gets its position and collision box before it joins the world. Whoever calls this
    // must take the actor out with RemoveActor before it goes out of scope, because the physics
    // holds a bare pointer to it.
    void activate(CActor& actor, float x, float y)
    {
        actor.SetPosition(x, y, 0.0f);
        actor.InitActorColBox();
        Physics::GetSingleton()->AddActor(&actor);
    }

    test::FakeLevel level;
};

// With y growing downward, this order runs clockwise on the screen, the winding that the map's
// boxes need.
const std::vector<PhysicsPoint> SQUARE = {at(0, 0), at(10, 0), at(10, 10), at(0, 10)};

TEST_F(PhysicsWorld, TheMapMakesSensorBoxesWithTheirValuesAndLinesOfTheirType)
{
    PhysicsMapData map;
    map.Records = {contentgen::physicsBox(16, 0x41, 300, SQUARE),
                   contentgen::physicsLine(0, {at(5, 50), at(100, 60), at(200, 40)}),
                   contentgen::physicsLine(8, {at(1, 2), at(3, 4)})};
    // The damage value is stored unsigned, read back signed.
    map.Records[0].Values[3] = static_cast<std::int16_t>(40000);
    Physics& physics = load(map);

    ASSERT_NE(physics.GetWorld(), nullptr);
    // The map's name is the file name without its folder and extension.
    EXPECT_EQ(physics.GetMapName(), "map");
    EXPECT_EQ(physics.GetPropertyCount(), 4);
    ASSERT_EQ(physics.GetGroundBoxCount(), 1);
    b2Shape* box = physics.GetGroundBox(0);
    EXPECT_TRUE(box->IsSensor());
    EXPECT_EQ(box->GetFilterData().categoryBits, 16);
    EXPECT_EQ(box->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(box->GetDensity(), 0.0f);
    EXPECT_FLOAT_EQ(box->GetFriction(), 0.2f);
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(box->GetUserData());
    ASSERT_NE(properties, nullptr);
    // No owner marks ground, as opposed to a shape that belongs to an actor.
    EXPECT_EQ(properties->m_owner, nullptr);
    EXPECT_EQ(properties->m_direction, 0x41);
    // 40000 does not fit a signed 16-bit value and reads as 40000 - 65536 = -25536; the cast back
    // shows that no bit was lost.
    EXPECT_EQ(static_cast<std::uint16_t>(properties->m_damage), 40000);
    EXPECT_EQ(vertices(box).size(), 4u);
    const std::vector<std::int16_t> values(physics.GetProperties().const_pointer(),
                                           physics.GetProperties().const_pointer() + physics.GetProperties().size());
    // One record's four values from three records: the lines' values are not kept here. The order
    // is direction, a 1, type and damage.
    EXPECT_EQ(values, (std::vector<std::int16_t>{0x41, 1, 16, static_cast<std::int16_t>(40000)}));

    ASSERT_EQ(level.Lines.GetLineInfoPoolSize(), 2);
    const Line2DInfo* line = level.Lines.GetLine(0);
    EXPECT_EQ(line->type, 4) << "type 0 means 4";
    ASSERT_EQ(line->points.size(), 3u);
    // Flattens each point to index, x and y, so a single comparison covers numbering, position and
    // order.
    std::vector<float> read;
    for (auto point = line->points.begin(); point != line->points.end(); ++point)
        read.insert(read.end(), {static_cast<float>(point->index), point->x, point->y});
    EXPECT_EQ(read, (std::vector<float>{0, 5, 50, 1, 100, 60, 2, 200, 40}));
    EXPECT_EQ(level.Lines.GetLine(1)->type, 8);

    physics.Destroy();
    EXPECT_EQ(physics.GetWorld(), nullptr);
    EXPECT_EQ(level.Lines.GetLineInfoPoolSize(), 0) << "the level's lines go with its world";
}

// A box is made when each corner turns the same way, clockwise on the screen; otherwise its record
// is read and dropped, and the next one must still be found at its right place.
TEST_F(PhysicsWorld, OnlyConvexClockwiseBoxesAreMadeAndTheRestAreSkipped)
{
    struct Case
    {
        const char* name;
        std::vector<PhysicsPoint> vertices;
        bool made;
    };
    // The turn at a corner is the cross product of its two edges. In the concave quad it is 30 at
    // (10, 0) but -40 at (3, 3). At (50, 0) the edges (50, 0) and (50, 1) give 50, a turn of the
    // right sign but only about one degree, which is also refused. The repeated vertex makes an
    // edge of no length.
    const Case cases[] = {
        {"the square, clockwise on the screen", SQUARE, true},
        {"the square reversed", {at(0, 0), at(0, 10), at(10, 10), at(10, 0)}, false},
        {"a concave quad", {at(0, 0), at(10, 0), at(3, 3), at(0, 10)}, false},
        {"a triangle", {at(0, 0), at(10, 10), at(0, 10)}, true},
        {"a nearly straight corner", {at(0, 0), at(50, 0), at(100, 1), at(100, 10), at(0, 10)}, false},
        {"a repeated vertex", {at(0, 0), at(10, 0), at(10, 0), at(10, 10), at(0, 10)}, false},
        {"an octagon",
         {at(20, 0), at(40, 0), at(60, 20), at(60, 40), at(40, 60), at(20, 60), at(0, 40), at(0, 20)},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsMapData map;
        // The record after the box is read normally whatever became of the box.
        map.Records = {contentgen::physicsBox(2, 64, 0, c.vertices),
                       contentgen::physicsRect(4, 64, 7, 100, 100, 200, 150)};
        Physics& physics = load(map);
        ASSERT_EQ(physics.GetGroundBoxCount(), c.made ? 2 : 1);
        b2Shape* last = physics.GetGroundBox(physics.GetGroundBoxCount() - 1);
        EXPECT_EQ(last->GetFilterData().categoryBits, 4);
        // A skipped box must leave no values behind, or the value records would no longer line up
        // with the box indices.
        EXPECT_EQ(physics.GetProperties().size(), physics.GetGroundBoxCount() * 4u);
        // The last stored value is the second record's damage, 7, which shows that reading went on
        // at the right byte.
        EXPECT_EQ(physics.GetProperties()[physics.GetProperties().size() - 1], 7);
        physics.Destroy();
    }
}

TEST_F(PhysicsWorld, WithTwoValuesEveryRecordIsABoxOfNoTypeAndNoDamage)
{
    PhysicsMapData map;
    map.ValueCount = 2;
    PhysicsRecord record;
    // In a record of four values the type is the third and the damage the fourth. With two values
    // neither exists, so both read as 0, and 3 is the direction.
    record.Values = {3, 9};
    record.Points = SQUARE;
    map.Records = {record};
    Physics& physics = load(map);
    ASSERT_EQ(physics.GetGroundBoxCount(), 1);
    EXPECT_EQ(physics.GetGroundBox(0)->GetFilterData().categoryBits, 0);
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(physics.GetGroundBox(0)->GetUserData());
    EXPECT_EQ(properties->m_direction, 3);
    EXPECT_EQ(properties->m_damage, 0);
    EXPECT_EQ(level.Lines.GetLineInfoPoolSize(), 0);
}

// A map that does not hold what its counts say is refused before any of it
// is built, with the fault naming the file, instead of being read past its
// end.
TEST_F(PhysicsWorld, ADamagedMapIsRefusedNamingTheFile)
{
    // Writes a number as the map stores it, 16 bits with the low byte first: 9 becomes 09 00 and
    // -4 becomes FC FF.
    auto s16 = [](int value) {
        return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    };
    // A corner count followed by four x, y pairs, 18 bytes. With the four values before it a box
    // takes 26, so a file of one box and the two counts has 30.
    const std::string square = s16(4) + s16(0) + s16(0) + s16(10) + s16(0) + s16(10) + s16(10) + s16(0) + s16(10);
    const std::string box = s16(64) + s16(1) + s16(2) + s16(0) + square;
    std::string boxes;
    // The loop runs to the pool size inclusive, which makes one box more than the pool has
    // entries.
    for (int i = 0; i <= Physics::SHAPE_PROPERTIES_POOL_SIZE; ++i)
        boxes += box;
    // fault is the text after the path and a colon; it is compared in full, so a changed message
    // has to be changed here too.
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* fault;
    };
    // Each file is wrong in one respect. Nine corners come with all their 36 bytes, so the count
    // is at fault and not the length. The size limit in the last case assumes the most points a
    // count can state: 4 + 8 + 2 + 32767 x 4 = 131082, while the file has 30 + 131068 + 1 =
    // 131099.
    const Case cases[] = {
        {"nine vertices", s16(1) + s16(4) + s16(64) + s16(1) + s16(2) + s16(0) + s16(9) + std::string(36, '\0'),
         "record 0 of 1: a box of 9 corners, not 3 to 8"},
        {"two vertices", s16(1) + s16(4) + s16(64) + s16(1) + s16(2) + s16(0) + s16(2) + std::string(8, '\0'),
         "record 0 of 1: a box of 2 corners, not 3 to 8"},
        {"a negative vertex count", s16(1) + s16(4) + s16(64) + s16(1) + s16(2) + s16(0) + s16(-4),
         "record 0 of 1: a box of -4 corners, not 3 to 8"},
        {"a negative record count", s16(-1) + s16(4) + box, "negative count: -1 records of 4 values"},
        {"a negative value count", s16(1) + s16(-2) + box, "negative count: 1 records of -2 values"},
        {"more records than the file holds", s16(2) + s16(4) + box, "record 1 of 2 lies past the end of the file"},
        {"a box cut short", s16(1) + s16(4) + box.substr(0, box.size() - 3),
         "record 0 of 1: its points lie past the end of the file"},
        {"more values than the file holds", s16(1) + s16(30000) + box, "record 0 of 1 lies past the end of the file"},
        {"a line with more points than the file holds",
         s16(1) + s16(4) + s16(0) + s16(0) + s16(4) + s16(0) + s16(20000) + std::string(8, '\0'),
         "record 0 of 1: its points lie past the end of the file"},
        {"a line with a negative point count", s16(1) + s16(4) + s16(0) + s16(0) + s16(4) + s16(0) + s16(-1),
         "record 0 of 1: a line of -1 points"},
        {"more boxes than the ground holds", s16(Physics::SHAPE_PROPERTIES_POOL_SIZE + 1) + s16(4) + boxes,
         "more than the 1024 boxes the ground holds"},
        {"no header", s16(1), "2 bytes hold no header of two counts"},
        {"empty", "", "empty or unreadable"},
        // What a crash during an install leaves: the map's bytes zeroed.
        {"zeros at a map's size", std::string(box.size() + 4, '\0'), "0 records of 0 values take at most 4 bytes, not 30"},
        {"counts of nothing", s16(0) + s16(0), "no ground: no box among its 0 records"},
        {"a line alone", s16(1) + s16(4) + s16(0) + s16(0) + s16(4) + s16(0) + s16(2) + std::string(8, '\1'),
         "no ground: no box among its 1 records"},
        {"a box Box2D does not take", s16(1) + s16(4) + s16(64) + s16(1) + s16(2) + s16(0) + s16(4) + std::string(16, '\0'),
         "no ground: no box among its 1 records"},
        {"values past what the records hold", s16(1) + s16(4) + box + std::string(4 * 0x7FFF + 1, '\0'),
         "1 records of 4 values take at most 131082 bytes, not 131099"},
    };
    PhysicsMapData good;
    good.Records = {contentgen::physicsBox(16, 0x41, 300, SQUARE)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good level came before, so nothing of its ground may answer for the damaged one.
        load(good);
        const std::string path = Dir.write("bad/damaged.bin", c.bytes);
        // The mark is taken right before the load, so Since returns the fault of this Create and
        // not one left by an earlier case.
        const unsigned mark = LoadFault::Mark();
        Physics* physics = Physics::GetSingleton();
        EXPECT_FALSE(physics->Create(path.c_str()));
        EXPECT_EQ(LoadFault::Since(mark, "nothing recorded"), path + ": " + c.fault);
        // The ground body exists even after a refusal, but it is empty; it must not still carry
        // the good map's box.
        ASSERT_NE(physics->m_groundBody, nullptr);
        EXPECT_EQ(physics->m_groundBody->GetShapeList(), nullptr) << "nothing of the map was built";
        EXPECT_EQ(physics->GetProperties().size(), 0u) << "the last map's box values are gone";
        EXPECT_EQ(physics->GetPropertyCount(), 0);
        EXPECT_EQ(level.Lines.GetLineInfoPoolSize(), 0);
    }
    // 2 GiB of zeros, sparse so that it costs no disk: refused by its header
    // without the rest being read.
    const std::string huge = Dir.write("bad/huge.bin", "");
    // Stretches the empty file to 2147483647 bytes. Its header then reads as 0 records of 0
    // values, which allow no more than the 4 bytes of the header itself.
    ASSERT_EQ(truncate(huge.c_str(), 0x7FFFFFFF), 0);
    const unsigned hugeMark = LoadFault::Mark();
    EXPECT_FALSE(Physics::GetSingleton()->Create(huge.c_str()));
    EXPECT_EQ(LoadFault::Since(hugeMark, "nothing recorded"),
              huge + ": 0 records of 0 values take at most 4 bytes, not 2147483647");

    const std::string missing = Dir.path("bad/missing.bin");
    const unsigned mark = LoadFault::Mark();
    EXPECT_FALSE(Physics::GetSingleton()->Create(missing.c_str()));
    EXPECT_EQ(LoadFault::Since(mark, "nothing recorded"), missing + ": missing");

    // The editor's ground takes boxes of up to 7 corners.
    std::string octagon;
    // Sixteen numbers, read as x, y pairs, make the eight corners.
    for (int xy : {10, 0, 20, 0, 30, 10, 30, 20, 20, 30, 10, 30, 0, 20, 0, 10})
        octagon += s16(xy);
    const std::string eight =
        Dir.write("bad/eight.bin", s16(1) + s16(4) + s16(64) + s16(1) + s16(2) + s16(0) + s16(8) + octagon);
    // Create takes the same file with its eight corners, so the refusal by CreateGround below
    // comes from its lower limit and not from a fault in the map.
    ASSERT_TRUE(Physics::GetSingleton()->Create(eight.c_str()));
    const unsigned editorMark = LoadFault::Mark();
    EXPECT_FALSE(Physics::GetSingleton()->CreateGround(eight.c_str()));
    EXPECT_EQ(LoadFault::Since(editorMark, "nothing recorded"), eight + ": record 0 of 1: a box of 8 corners, not 3 to 7");
}

TEST_F(PhysicsWorld, ContactsReachTheOwnersOfOverlappingShapesOncePerStep)
{
    PhysicsMapData map;
    map.Records = {contentgen::physicsRect(2, 64, 0, 0, 600, 1800, 700)};
    Physics& physics = load(map);
    TouchActor a, b, far;
    // Circles of radius 20 centred 12 above the position: a and b overlap,
    // and both reach into the floor.
    activate(a, 100.0f, 620.0f);
    activate(b, 130.0f, 620.0f);
    // Its circle spans y 168 to 208, far above the floor at 600, so it must stay without contacts.
    activate(far, 1000.0f, 200.0f);
    setFrame(33);

    // The pairs go on overlapping from step to step, so this covers both a contact's first report
    // and its later ones; each step must deliver it once, not add it up.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        a.Touches.clear();
        b.Touches.clear();
        physics.Update();
        ASSERT_EQ(b.Touches.size(), 2u) << "the other actor and the floor";
        ASSERT_EQ(a.Touches.size(), 2u);
        int fromFloor = 0, fromActor = 0;
        // The two contacts may come in either order, so they are told apart by their shape.
        for (const TouchActor::Touch& touch : a.Touches) {
            EXPECT_LT(touch.separation, 0.0f);
            if (touch.other == b.m_shape) {
                ++fromActor;
            } else {
                ++fromFloor;
                // All ground boxes are shapes of one body, so comparing bodies is enough to know
                // the floor.
                EXPECT_EQ(touch.other->GetBody(), physics.GetGroundBody());
                // The normal runs from the box to the actor: up.
                EXPECT_LT(touch.normal.y, 0.0f);
                // Centre 8 pixels below the floor's top, radius 20.
                EXPECT_NEAR(touch.separation, -28.0f, 0.1f);
            }
        }
        EXPECT_EQ(fromActor, 1);
        EXPECT_EQ(fromFloor, 1);
        // The contact is handed to both sides, each getting the other's shape.
        EXPECT_EQ(std::count_if(b.Touches.begin(), b.Touches.end(),
                                [&](const TouchActor::Touch& t) { return t.other == a.m_shape; }),
                  1);
        EXPECT_TRUE(far.Touches.empty());
    }

    // Each step puts the bodies where their actors are: apart, nothing.
    b.SetPosition(400.0f, 300.0f, 0.0f);
    // The centres are now 300 apart and the circles end at y 308, clear of each other and of the
    // floor.
    a.SetPosition(100.0f, 300.0f, 0.0f);
    a.Touches.clear();
    b.Touches.clear();
    physics.Update();
    EXPECT_TRUE(a.Touches.empty());
    EXPECT_TRUE(b.Touches.empty());
    // The actors are locals and die before the fixture deletes the physics, so they have to leave
    // its world first.
    physics.RemoveActor(&a);
    physics.RemoveActor(&b);
    physics.RemoveActor(&far);
}

// Calls the listener by hand in a world of its own, so the separation and the flag can be set
// freely without a simulation step.
TEST_F(PhysicsWorld, OnlyOverlapsAreHandedOnAndOnlyWhileStepping)
{
    TouchActor a, b;
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    a.InitActorColBox();
    b.InitActorColBox();
    a.CreatePhysics(&world);
    b.CreatePhysics(&world);
    ContactListener listener;
    b2ContactPoint point;
    point.shape1 = a.m_shape;
    point.shape2 = b.m_shape;
    const struct
    {
        bool valid;
        float separation;
        size_t touches;
    } cases[] = {{true, -0.5f, 1}, {true, 0.0f, 0}, {true, 2.0f, 0}, {false, -3.0f, 0}};
    // Add and Persist each hand the contact to both actors, hence twice the number in the table.
    // Touching at exactly 0 is no overlap, and with the flag off even -3 is dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separation);
        a.Touches.clear();
        b.Touches.clear();
        g_vaildCallBack = c.valid;
        point.separation = c.separation;
        listener.Add(&point);
        listener.Persist(&point);
        EXPECT_EQ(a.Touches.size(), 2 * c.touches);
        EXPECT_EQ(b.Touches.size(), 2 * c.touches);
    }
    // The flag is global, so it is put back to off for whatever runs next.
    g_vaildCallBack = false;
    // The world was declared after the actors and is destroyed before them, so their bodies are
    // removed while it still exists.
    a.DestroyPhysics(&world);
    b.DestroyPhysics(&world);
}

TEST_F(PhysicsWorld, TheDebugDrawerKeepsTheStepsPolygons)
{
    PhysicsMapData map;
    map.Records = {contentgen::physicsRect(2, 64, 0, 10, 600, 1800, 700),
                   contentgen::physicsBox(4, 64, 0, {at(0, 0), at(7, 3), at(0, 5)})};
    Physics& physics = load(map);
    // The polygons are filled in by the step, so the drawer is looked at after Update.
    physics.Update();
    const DebugDraw& draw = Physics::GetDebugDraw();
    ASSERT_EQ(draw.GetPolygonCount(), 2);
    std::vector<std::pair<int, int>> corners;
    for (int polygon = 0; polygon < 2; ++polygon)
        for (int i = 0; i < draw.GetVertexCount(polygon); ++i)
            corners.emplace_back(draw.GetVertexX(polygon, i), draw.GetVertexY(polygon, i));
    // Sorted because neither the order of the boxes nor the corner at which a polygon starts is
    // fixed; 4 + 3 corners make the seven expected.
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::pair<int, int>>{
                           {0, 0}, {0, 5}, {7, 3}, {10, 600}, {10, 700}, {1800, 600}, {1800, 700}}));
}

TEST_F(PhysicsWorld, TheEditorsSavedMapReadsBackTheSame)
{
    PhysicsMapData map;
    map.ValueCount = 5;
    // The third record winds the wrong way and is skipped on loading, so it must not come back in
    // the saved file.
    map.Records = {contentgen::physicsLine(16, {at(1, 2), at(30, 40)}),
                   contentgen::physicsRect(16, 255, 12, 0, 0, 40, 700),
                   contentgen::physicsBox(2, 64, 0, {at(0, 0), at(0, 10), at(10, 10), at(10, 0)})};
    map.Records[1].Values.push_back(77);
    Physics& physics = load(map);
    // An edit mode other than 0 means that something is being dragged, and saving is refused until
    // it ends.
    physics.m_editMode = 1;
    EXPECT_FALSE(physics.SaveEditorData(Dir.path("saved").c_str()));
    physics.m_editMode = 0;
    std::filesystem::create_directories(Dir.path("saved"));
    ASSERT_TRUE(physics.SaveEditorData(Dir.path("saved").c_str()));

    // The saved file is named after the loaded map, with _saved added, so the original is not
    // overwritten.
    std::ifstream in(Dir.path("saved/map_saved.bin"), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Boxes first, then lines; the skipped box is gone.
    PhysicsMapData expected;
    expected.ValueCount = 5;
    expected.Records = {contentgen::physicsRect(16, 255, 12, 0, 0, 40, 700),
                        contentgen::physicsLine(16, {at(1, 2), at(30, 40)})};
    expected.Records[0].Values.push_back(77);
    std::string error;
    const std::vector<std::uint8_t> written = contentgen::writePhysicsMap(expected, &error);
    ASSERT_EQ(saved.size(), written.size());
    // The box's vertices come back in the library's order; compare the rest
    // byte for byte and the vertices as a set.
    EXPECT_EQ(saved.substr(0, 4 + 10 + 2), bytesOf(written).substr(0, 4 + 10 + 2));
    // The first 16 bytes are the header (4), five values (10) and the corner count (2). The
    // corners take the next 16, so the line's record starts at byte 32.
    EXPECT_EQ(saved.substr(4 + 10 + 2 + 16), bytesOf(written).substr(4 + 10 + 2 + 16));
}

TEST_F(PhysicsWorld, TheEditorsBoxTypeReachesTheShapeAndTheSavedMap)
{
    PhysicsMapData map;
    map.ValueCount = 4;
    map.Records = {contentgen::physicsRect(2, 64, 5, 0, 0, 40, 40), contentgen::physicsRect(2, 64, 5, 100, 0, 140, 40)};
    Physics& physics = load(map);
    ASSERT_EQ(physics.GetGroundBoxCount(), 2);
    // The index picks from the editor's type list: 2 stands for 8, 9 for 4096 and 11 for 2048. The
    // list ends at 11, so 12 and -1 leave the 2048 set just before; the order of the rows matters.
    const struct
    {
        short index;
        int category;
    } cases[] = {{2, 8}, {9, 4096}, {11, 2048}, {12, 2048}, {-1, 2048}};
    physics.m_selectedBox = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        physics.SetSelectedGroundBoxProperty(c.index);
        EXPECT_EQ(physics.GetGroundBox(1)->GetFilterData().categoryBits, c.category) << "an unlisted index is ignored";
        EXPECT_EQ(physics.GetGroundBox(0)->GetFilterData().categoryBits, 2) << "only the selected box";
        short values[Physics::PROPERTY_RECORD_SIZE] = {};
        ASSERT_TRUE(physics.GetGroundBoxProperty(values));
        // The editor's record gives the type as its list index, not as the category bit.
        EXPECT_EQ(values[2], Physics::PhyBoxTypeToIndex(c.category));
    }

    // A box of the new type is what an actor standing in it touches.
    TouchActor actor;
    // The circle is centred at (120, 8) with radius 20, so it lies over the second box, which
    // starts at x 100, and is 60 clear of the first, which ends at 40.
    activate(actor, 120.0f, 20.0f);
    setFrame(33);
    physics.Update();
    ASSERT_EQ(actor.Touches.size(), 1u);
    EXPECT_EQ(actor.Touches[0].other->GetFilterData().categoryBits, 2048);
    physics.RemoveActor(&actor);

    std::filesystem::create_directories(Dir.path("saved"));
    ASSERT_TRUE(physics.SaveEditorData(Dir.path("saved").c_str()));
    std::ifstream in(Dir.path("saved/map_saved.bin"), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Header (2 values), then per box its 4 values and 4 corners (9 values).
    const size_t secondBoxType = 2 * (2 + 4 + 1 + 8 + 2);
    // The sum is 17 values, so the second box's type sits at bytes 34 and 35, and both must be
    // there before they are read.
    ASSERT_GT(saved.size(), secondBoxType + 1);
    EXPECT_EQ(vuz::io::readLE16(reinterpret_cast<const std::uint8_t*>(saved.data()) + secondBoxType), 2048);
    // Byte 8 is the first box's type, after the two counts and two of its values; it was not
    // selected and is still 2.
    EXPECT_EQ(vuz::io::readLE16(reinterpret_cast<const std::uint8_t*>(saved.data()) + 2 * (2 + 2)), 2);
}

TEST_F(PhysicsWorld, TheEditorsPropertyRecordsAnswerOnlyForASelection)
{
    PhysicsMapData map;
    map.ValueCount = 4;
    map.Records = {contentgen::physicsRect(2, 0x41, 5, 0, 0, 40, 40), contentgen::physicsRect(4096, 0x80, -7, 100, 0, 140, 40),
                   contentgen::physicsLine(16, {at(1, 2), at(30, 40)})};
    Physics& physics = load(map);
    const short untouched = 99;
    short values[Physics::PROPERTY_RECORD_SIZE];
    // Refills the record with 99, a value none of the expected answers has, so an entry that was
    // not written can be told from one that was.
    auto fresh = [&values, untouched] {
        for (short& v : values)
            v = untouched;
    };

    fresh();
    EXPECT_FALSE(physics.GetGroundBoxProperty(values)) << "no box selected";
    EXPECT_FALSE(physics.GetLineProperty(values)) << "no line selected";
    // Two boxes and one line are loaded, so these are the first indices past the end.
    physics.m_selectedBox = 2;
    physics.m_selectedLine = 1;
    EXPECT_FALSE(physics.GetGroundBoxProperty(values)) << "past the last box";
    EXPECT_FALSE(physics.GetLineProperty(values)) << "past the last line";
    EXPECT_FALSE(physics.GetGroundBoxProperty(nullptr));
    for (short v : values)
        EXPECT_EQ(v, untouched);

    // A box answer fills entries 1 to 3 and leaves 0 and 4 to the caller; a line answer below
    // gives entry 2 and leaves 0 and 1.
    physics.m_selectedBox = 1;
    ASSERT_TRUE(physics.GetGroundBoxProperty(values));
    EXPECT_EQ(values[0], untouched);
    EXPECT_EQ(values[1], 0x80) << "direction bits";
    EXPECT_EQ(values[2], 9) << "roller's index";
    EXPECT_EQ(values[3], -7) << "damage";
    EXPECT_EQ(values[4], untouched);

    fresh();
    physics.m_selectedLine = 0;
    ASSERT_TRUE(physics.GetLineProperty(values));
    EXPECT_EQ(values[2], 4) << "type 16's index";
    EXPECT_EQ(values[0], untouched);
    EXPECT_EQ(values[1], untouched);
}

TEST_F(PhysicsWorld, TheEditorSetsAndClearsOneDirectionBitByItsValue)
{
    PhysicsMapData map;
    map.ValueCount = 4;
    map.Records = {contentgen::physicsRect(2, 0x41, 5, 0, 0, 40, 40)};
    Physics& physics = load(map);
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(physics.GetGroundBox(0)->GetUserData());
    ASSERT_NE(properties, nullptr);
    // The box exists but is not selected, so the call must change nothing.
    physics.SetSelectedGroundBoxDirection(1, 2);
    EXPECT_EQ(properties->m_direction, 0x41) << "nothing without a selection";

    physics.m_selectedBox = 0;
    // The rows build on each other: 0x41 with 2 set is 0x43, with 128 set 0xC3, then clearing 1
    // and 64 leaves 0x82. Any on value other than 0 sets, so 5 with bit 4 gives 0x86. The rest are
    // no single bit within 1 to 128 and leave 0x86 alone.
    const struct
    {
        short on;
        short bit;
        int direction;
    } cases[] = {{1, 2, 0x43}, {1, 128, 0xC3}, {0, 1, 0xC2}, {0, 64, 0x82}, {5, 4, 0x86},
                 {1, 3, 0x86}, {1, 256, 0x86}, {1, 0, 0x86}, {1, -128, 0x86}, {0, 6, 0x86}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bit);
        physics.SetSelectedGroundBoxDirection(c.on, c.bit);
        EXPECT_EQ(properties->m_direction, c.direction) << "a value of no single direction bit is ignored";
    }
}

TEST_F(PhysicsWorld, TheGrabPointStartsAtTheOriginAndKeepsWhatTheEditorRecords)
{
    // No map is loaded: the grab point belongs to the singleton itself and needs no world.
    Physics& physics = *Physics::GetSingleton();
    EXPECT_EQ(physics.GetGrabX(), 0.0f);
    EXPECT_EQ(physics.GetGrabY(), 0.0f);
    physics.SetGrabPoint(12.5f, -40.25f);
    EXPECT_EQ(physics.GetGrabX(), 12.5f);
    EXPECT_EQ(physics.GetGrabY(), -40.25f);
}

// The generated first level: a hero standing on the left floor touches the
// floor only; over the pit it touches nothing.
TEST_F(PhysicsWorld, TheFirstLevelsGroundHoldsItsFloorsAndHangLine)
{
    Physics& physics = *Physics::GetSingleton();
    ASSERT_TRUE(physics.Create(GAME_DATA_DIR "/level/scrapvale/physics.bin"));
    EXPECT_EQ(physics.GetMapName(), "physics");
    EXPECT_GE(physics.GetGroundBoxCount(), 5) << "no box of the level may be skipped";
    ASSERT_GE(level.Lines.GetLineInfoPoolSize(), 1);
    EXPECT_EQ(level.Lines.GetLine(0)->type, 4);

    TouchActor hero;
    // The circle is centred 12 above the position, at y 593, and reaches down to 613.
    activate(hero, 300.0f, 605.0f);
    setFrame(33);
    physics.Update();
    ASSERT_EQ(hero.Touches.size(), 1u);
    EXPECT_EQ(hero.Touches[0].other->GetFilterData().categoryBits, PHY_BOX_TYPE_GROUND);
    // Touches add up over steps, so the floor's contact is cleared before the hero is moved over
    // the pit.
    hero.Touches.clear();
    hero.SetPosition(1950.0f, 605.0f, 0.0f);
    physics.Update();
    EXPECT_TRUE(hero.Touches.empty()) << "the pit";
    physics.RemoveActor(&hero);
}

// The generated first level's slope line reaches the line physics: a walker
// falling 3 px above it is told so.
TEST_F(PhysicsWorld, TheFirstLevelsSlopeLineCarriesAWalker)
{
    ASSERT_TRUE(Physics::GetSingleton()->Create(GAME_DATA_DIR "/level/scrapvale/physics.bin"));
    // Two lines to hang from and the slope at the start, then the bar over
    // the dog and the wheels' rolling and push lines.
    ASSERT_EQ(level.Lines.GetLineInfoPoolSize(), 6);
    // The order counts as well as the types, since code refers to a line by its index.
    const int types[] = {4, 8, 4, 4, 8, 16};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(level.Lines.GetLine(i)->type, types[i]) << "line " << i;

    level.Centre = vuz::core::vector2df(3000.0f, 450.0f);
    test::LineActor walker(3000.0f, 567.0f);
    // y grows downward, so a positive speed means falling.
    walker.SetV(0.0f, 1.0f);
    ASSERT_TRUE(level.Lines.AddActor(&walker, false, true));
    level.Lines.Update();
    ASSERT_EQ(walker.Messages.size(), 1u);
    EXPECT_EQ(walker.Messages[0].sub, 8);
    EXPECT_EQ(walker.Messages[0].param1, 3);
    EXPECT_EQ(walker.Messages[0].param2, 2);
    level.Lines.RemoveActor(&walker);
}

// Bit i of the mask allows the direction i x 45 degrees, starting at (1, 0) and turning toward
// positive y, so 0x02 is (d, d) and 0x40 is (0, -1).
TEST(ShapePropertiesDirections, AWishIsKeptBetweenAllowedDirectionsOrTurnedToTheNearestAllowed)
{
    const float d = 0.70710677f;
    struct Case
    {
        float x, y;
        int mask;
        float wantX, wantY;
    };
    // The wish (1, 0.1) has length sqrt(1.01), and a wish that is kept comes back with length 1.
    const float n = 1.0f / std::sqrt(1.01f);
    // With 0x03 the wish lies between two allowed neighbours and keeps its angle; with 0x01 alone
    // it snaps to (1, 0). A single direction still wins from 73 degrees away, as for (0.3, -1)
    // with 0x01, but one on the far side, as with 0x04, gives no direction at all.
    const Case cases[] = {
        {1, 0.1f, 0x01, 1, 0},        {1, 0.1f, 0x03, n, 0.1f * n}, {1, 0.1f, 0x40, 0, 0},
        {1, 1, 0x02, d, d},           {1, 1, 0x04, 0, 1},           {-1, 0, 0x10, -1, 0},
        {-1, -0.1f, 0x20, -d, -d},    {0, -5, 0x40, 0, -1},         {0, -5, 0xC0, 0, -1},
        {0.3f, -1, 0x01, 1, 0},  {0.3f, -1, 0x04, 0, 0},       {-1, 0.05f, 0x08, -d, d},     {1, 0.1f, 0xFF, n, 0.1f * n},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") mask " << c.mask);
        const vuz::core::vector2df got = ShapeProperties::GetAdjustedDir(vuz::core::vector2df(c.x, c.y), c.mask);
        EXPECT_NEAR(got.X, c.wantX, 1e-5f);
        EXPECT_NEAR(got.Y, c.wantY, 1e-5f);
    }
    EXPECT_EQ(ShapeProperties::GetDirUnitVectorIndex(4).X, -1.0f);
    // Wrapping round would make 9 direction 1, with X about 0.707, and -1 direction 7, with Y
    // about -0.707; both fall back to direction 0 instead.
    EXPECT_EQ(ShapeProperties::GetDirUnitVectorIndex(9).X, 1.0f) << "outside 0..7: direction 0";
    EXPECT_EQ(ShapeProperties::GetDirUnitVectorIndex(-1).Y, 0.0f);
}

class ShapePropertiesPool : public testing::Test
{
protected:
    void TearDown() override { SAFE_DELETE(Physics::Instance()); }
};

TEST_F(ShapePropertiesPool, EntriesAreHandedOutInTurnFreedAndExhausted)
{
    Physics& physics = *Physics::GetSingleton();
    ShapeProperties* first = physics.AllocShapeProperties();
    // A leftover value, to show later that the entry is cleared when it is handed out again.
    first->m_direction = 5;
    ShapeProperties* second = physics.AllocShapeProperties();
    EXPECT_NE(first, second);
    physics.FreeShapeProperties(first);
    ShapeProperties outside;
    // An entry that is not part of the pool must be ignored and must not free one that is.
    physics.FreeShapeProperties(&outside);
    // The search goes on from the last entry and wraps to the freed one.
    for (int i = 2; i < Physics::SHAPE_PROPERTIES_POOL_SIZE; ++i)
        EXPECT_NE(physics.AllocShapeProperties(), first);
    // The second entry and the loop's 1022 fill all but one place, so the freed first entry is the
    // last one left. A search that began at the front each time would have returned it at once.
    ShapeProperties* again = physics.AllocShapeProperties();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->m_direction, 0) << "handed out cleared";
    EXPECT_EQ(again->m_owner, nullptr);
    // With no entry free the call ends in an assertion whose text contains "false". It runs in a
    // child process, so the parent's pool stays as it was.
    EXPECT_DEATH(physics.AllocShapeProperties(), "false");
    physics.ResetPropertiesBuffer();
    // A reset frees all entries and also sends the search back to the start, so the first one
    // comes next.
    EXPECT_EQ(physics.AllocShapeProperties(), &physics.m_shapePropertiesPool[0]);
}

// The arguments are the corner count, the corners, the new x and y, and the index of the corner
// they replace; the array itself is not changed.
TEST(PhysicsPolygons, AReplacedVertexIsTestedInPlaceOfTheOld)
{
    const b2Vec2 square[4] = {b2Vec2(0, 0), b2Vec2(10, 0), b2Vec2(10, 10), b2Vec2(0, 10)};
    EXPECT_TRUE(Physics::TestIsContex(4, square, 10, 10, 2));
    EXPECT_TRUE(Physics::TestIsContex(4, square, 20, 20, 2));
    EXPECT_FALSE(Physics::TestIsContex(4, square, 3, 3, 2)) << "pulled inside: concave";
    // Corner 3 lands on corner 1, and a polygon with two corners in one place is refused.
    EXPECT_FALSE(Physics::TestIsContex(4, square, 10, 0, 3)) << "on another vertex";
    // Two corners make no polygon, and the answer is yes without a test of shape.
    EXPECT_TRUE(Physics::TestIsContex(2, square, 99, 99, 0));
}

TEST(PhysicsPolygons, TheEditorsTypeListsMapBothWays)
{
    // The list does not rise throughout: 4096 stands at index 9, before 1024 and 2048. An index is
    // therefore a place in the list and cannot be worked out from the type's bit.
    const int boxes[] = {2, 4, 8, 16, 32, 64, 128, 256, 512, 4096, 1024, 2048};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Physics::PhyBoxIndexToType(i), boxes[i]);
        EXPECT_EQ(Physics::PhyBoxTypeToIndex(boxes[i]), i);
    }
    const int lines[] = {1, 2, 4, 8, 16, 64};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Physics::PhyLineIndexToType(i), lines[i]);
        EXPECT_EQ(Physics::PhyLineTypeToIndex(lines[i]), i);
    }
    // Both directions answer -1 for what is not listed: 3 is no single type, the box list ends at
    // index 11, and the line list goes from 16 to 64 without 32.
    EXPECT_EQ(Physics::PhyBoxTypeToIndex(3), -1);
    EXPECT_EQ(Physics::PhyBoxIndexToType(12), -1);
    EXPECT_EQ(Physics::PhyLineTypeToIndex(32), -1);
    EXPECT_EQ(Physics::PhyLineIndexToType(-1), -1);
}

} // namespace
