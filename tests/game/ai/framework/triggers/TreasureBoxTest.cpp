// The treasure box and the pickups it throws: lashes into the box, the
// pickups' fall, rest and ride on the ground, their records in the level's
// dynamic pickups, and the shadows that follow once the box is empty.

#include "ai/framework/triggers/CTreasureBox.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/CBonusActor.h"
#include "ai/framework/IDynamicPickups.h"
#include "ai/framework/Physics.h"
#include "common/draw2d/ASpriteManager.h"
#include "contentgen/PhysicsMap.h"
#include "utility/Math.h"

#include "game/ai/framework/triggers/TriggerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using vuz::core::rect;
using vuz::core::vector2df;

// At 20 ms a frame, a belt of 200 px/s carries a pickup 4 px, one of -150 px/s carries it -3 px,
// and five seconds are 250 frames.
const unsigned TREASURE_FRAME_MS = 20;
const float GRAVITY = 900.0f;
const float FLOOR_Y = 600.0f;
// The pickup's body circle: radius 20, centred 12 above its position.
const float BODY_BOTTOM = 8.0f;
// Every pickup animation of the test sprite is 20 x 20 around its anchor.
const rect<int> PICKUP_FRAME(-10, -10, 10, 10);
const char* const SPRITE = "data/2d/lv_common/bonus.bsprite";

// The level's dynamic pickups as the actors see them: each record stays at
// its handle, marked when deleted. Kind k shows animation 7 + k of the
// pickup sprite, unless the sprite is to lack every animation.
class PickupRecords : public IDynamicPickups
{
public:
    // Deleting only clears live and erases nothing, because a handle is an index into Records and
    // erasing would shift the handles after it.
    struct Record
    {
        int kind, x, y;
        bool available;
        bool live;
    };

    int AddDynamicPickup(int kind, int x, int y, bool available) override
    {
        Records.push_back({kind, x, y, available, true});
        return static_cast<int>(Records.size()) - 1;
    }
    void SetDynamicPickupPosition(int handle, int x, int y) override
    {
        if (Record* r = at(handle)) {
            r->x = x;
            r->y = y;
        }
    }
    void SetDynamicPickupAvailable(int handle, bool available) override
    {
        if (Record* r = at(handle))
            r->available = available;
    }
    void DeleteDynamicPickup(int handle) override
    {
        if (Record* r = at(handle))
            r->live = false;
    }
    int GetPickupAnimation(int kind) const override { return NoAnimations || kind < 0 || kind > 5 ? -1 : 7 + kind; }

    // Gives null for a negative, unknown or deleted handle, which makes the setters ignore such
    // handles. The pointer leads into the vector, so it must not be kept across AddDynamicPickup,
    // whose push_back may move the records.
    Record* at(int handle)
    {
        return handle >= 0 && handle < static_cast<int>(Records.size()) && Records[static_cast<size_t>(handle)].live
                   ? &Records[static_cast<size_t>(handle)]
                   : nullptr;
    }
    int liveCount() const
    {
        int count = 0;
        for (const Record& r : Records)
            count += r.live ? 1 : 0;
        return count;
    }

    std::vector<Record> Records;
    bool NoAnimations = false;
};

// Ground boxes of the map, by index.
enum Ground
{
    // The order must match that of map.Records in SetUp, since these values are passed to
    // GetGroundBox as indices.
    FLOOR,
    CONVEYOR,
    WALL,
    COVER,
    BACKWARD_CONVEYOR,
};

// A box in a level with a floor (0 to 3000 at y 600) holding two conveyors
// (2100 to 2300 at 200 px/s, 2400 to 2500 at -150 px/s), a wall right of
// it and a cover box far away. The hero stands at (500, 500) facing right;
// its whip reaches from 520 to 620 and 470 to 480, into the box.
class TreasureBox : public test::TriggerTest
{
protected:
    void SetUp() override
    {
        test::TriggerTest::SetUp();
        World.Pickups = &Pickups;
        World.HeroGravity = GRAVITY;
        contentgen::PhysicsMapData map;
        map.Records = {contentgen::physicsRect(PHY_BOX_TYPE_GROUND, 64, 0, 0, 600, 3000, 700),
                       contentgen::physicsRect(PHY_BOX_TYPE_TRANSFER, 64, 200, 2100, 600, 2300, 700),
                       contentgen::physicsRect(PHY_BOX_TYPE_SOLID, 255, 0, 3000, 0, 3100, 700),
                       contentgen::physicsRect(PHY_BOX_TYPE_COVER, 64, 0, -500, 0, -400, 100),
                       contentgen::physicsRect(PHY_BOX_TYPE_TRANSFER, 64, -150, 2400, 600, 2500, 700)};
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writePhysicsMap(map, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        ASSERT_TRUE(Physics::GetSingleton()->Create(write("level/map.bin", bytes).c_str()));
        // The box's centre is (630, 460), the point its pickups start from. The whip's band from y
        // 470 to 480 lies inside the box.
        Box.reset(makeBox(rect<int>(560, 440, 700, 480)));
    }

    void TearDown() override
    {
        // The box goes first: deleting it removes its pickups' bodies, and for that the physics
        // world must still exist.
        Box.reset();
        SAFE_DELETE(Physics::Instance());
        test::TriggerTest::TearDown();
    }

    static CTreasureBox* makeBox(const rect<int>& area)
    {
        CTreasureBox* box = new CTreasureBox();
        box->m_rect = area;
        return box;
    }

    // One frame: the box, then the physics world's step.
    void frame(CTreasureBox& box, unsigned ms = TREASURE_FRAME_MS)
    {
        // The interval is set before the box updates, because the pickups' age and movement depend
        // on it. Pickups get their update through the box, so a frame moves them first and then
        // lets the physics step find their contacts.
        Timer->SetIntervalTime(ms);
        box.Update();
        Physics::GetSingleton()->Update();
    }

    // The whip out into the box for a frame, then back for one.
    void lash(CTreasureBox& box, CWorm& who)
    {
        // The second frame, with the whip back, is needed to release the box's latch; without it
        // the next lash would not count. A lash therefore lasts two frames.
        showWhip(who, true);
        frame(box);
        showWhip(who, false);
        frame(box);
    }

    PickupRecords::Record& recordOf(const CBonusActor& treasure)
    {
        PickupRecords::Record* record = Pickups.at(treasure.m_bonusHandle);
        EXPECT_NE(record, nullptr);
        // A missing record is reported as a failure, and this blank one then stands in, so that
        // the caller does not follow a null pointer.
        static PickupRecords::Record none{};
        return record ? *record : none;
    }

    // Its record lies where the pickup's frame ends at its position.
    void expectRecordFollows(const CBonusActor& treasure)
    {
        // The 10 is the distance from the anchor to the left and top edges of PICKUP_FRAME. The
        // cast drops the fraction, so a position of 592.5 gives a record at 582.
        const PickupRecords::Record& record = recordOf(treasure);
        EXPECT_EQ(record.x, static_cast<int>(treasure.m_pos.X - 10.0f));
        EXPECT_EQ(record.y, static_cast<int>(treasure.m_pos.Y - 10.0f));
    }

    int bodies() const
    {
        // Only bodies with user data are counted. That leaves out the map's own ground, so two
        // pickups give 2 and a deleted box gives 0.
        int count = 0;
        for (b2Body* body = Physics::GetSingleton()->GetWorld()->GetBodyList(); body; body = body->GetNext())
            count += body->GetUserData() ? 1 : 0;
        return count;
    }

    // Declared before Box, so it is destroyed after it; a box deletes its pickups' records on the
    // way out.
    PickupRecords Pickups;
    std::unique_ptr<CTreasureBox> Box;
};

// The limit grows with the number of heroes, 5 for one and 10 for two, even though only the first
// hero whips. Lashes beyond the limit each load one shadow record instead of throwing a pickup.
TEST_F(TreasureBox, ShadowsComeOnceTheBoxHasGivenFivePickupsPerMainPlayer)
{
    const struct
    {
        int heroes;
        int pickups;
    } cases[] = {{1, 5}, {2, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroes);
        if (c.heroes == 2)
            addHero(1500.0f, 500.0f);
        std::unique_ptr<CTreasureBox> box(makeBox(rect<int>(560, 440, 700, 480)));
        // Records keeps its deleted entries, so the second case has to count from where the first
        // one ended.
        const size_t recordsBefore = Pickups.Records.size();
        World.LoadedRecords.clear();
        for (int i = 0; i < c.pickups; ++i)
            lash(*box, hero());
        EXPECT_EQ(box->m_treasureCount, c.pickups);
        EXPECT_EQ(box->m_treasures.size(), static_cast<unsigned>(c.pickups));
        EXPECT_EQ(Pickups.Records.size() - recordsBefore, static_cast<size_t>(c.pickups));
        EXPECT_TRUE(World.LoadedRecords.empty());

        lash(*box, hero());
        lash(*box, hero());
        EXPECT_EQ(Pickups.Records.size() - recordsBefore, static_cast<size_t>(c.pickups)) << "no more pickups";
        ASSERT_EQ(World.LoadedRecords.size(), 2u) << "a shadow for each lash";
        // Seen from the centre, the shadow lies at 630 - 150 = 480 and 460 + 100 = 560.
        const std::vector<short>& shadow = World.LoadedRecords[0];
        // Left of and below the box's centre (630, 460).
        const std::vector<std::pair<int, short>> fields = {{CActor::RECORD_CLASS_ID, 60}, {CActor::RECORD_POSX, 480},
                                                           {CActor::RECORD_POSY, 560}, {CActor::RECORD_EX_FLAGS, 0},
                                                           {CActor::RECORD_FRAME_ID, 0}, {CActor::RECORD_HP_ID, 100}};
        for (int field = 0; field < CActor::RECORD_FIELD_COUNT; ++field) {
            // Fields that the table does not name must hold -1, so a value written into a wrong
            // field is caught too.
            short expected = -1;
            for (const auto& f : fields)
                if (f.first == field)
                    expected = f.second;
            EXPECT_EQ(shadow[static_cast<size_t>(field)], expected) << "field " << field;
        }
        EXPECT_EQ(World.LoadedRecords[1], shadow);
    }
}

// After a throw the box is latched, and it opens again only in a frame where no hero has an attack
// box out. The hero at x 1500 never touches the box, yet its whip keeps the latch closed.
TEST_F(TreasureBox, AWhipHeldInTheBoxThrowsOnceUntilAFrameWithoutAnyAttackBox)
{
    const struct
    {
        const char* name;
        int otherHeroes;
        bool otherWhips;
        int pickupsAfterTwoLashes;
    } cases[] = {
        {"alone", 0, false, 2},
        {"beside an idle hero", 1, false, 2},
        // One latch serves every hero: while another whips elsewhere the
        // first hero's second lash does not count.
        {"beside a hero whipping elsewhere", 1, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTreasureBox> box(makeBox(rect<int>(560, 440, 700, 480)));
        World.Players.resize(1);
        if (c.otherHeroes) {
            CWorm& other = addHero(1500.0f, 500.0f);
            showWhip(other, c.otherWhips);
        }
        showWhip(hero(), true);
        for (int i = 0; i < 5; ++i)
            frame(*box);
        EXPECT_EQ(box->m_treasures.size(), 1u) << "held out";
        showWhip(hero(), false);
        frame(*box);
        showWhip(hero(), true);
        frame(*box);
        EXPECT_EQ(box->m_treasures.size(), static_cast<unsigned>(c.pickupsAfterTwoLashes));
    }
}

// An overlap needs more than a shared edge. The second half shows that an inactive box neither
// throws nor updates the pickups it has already thrown.
TEST_F(TreasureBox, AWhipBesideTheBoxOrAnInactiveBoxThrowsNothing)
{
    // The whip ends at 620: a box from there on is only touched.
    std::unique_ptr<CTreasureBox> touched(makeBox(rect<int>(620, 440, 700, 480)));
    lash(*touched, hero());
    EXPECT_EQ(touched->m_treasureCount, 0);

    lash(*Box, hero());
    ASSERT_EQ(Box->m_treasures.size(), 1u);
    const CBonusActor& treasure = *Box->m_treasures[0];
    const float y = treasure.m_pos.Y;
    const unsigned age = treasure.m_age;
    Box->SetActive(false);
    EXPECT_FALSE(Box->CheckInActivate(0.0f, 0.0f));
    lash(*Box, hero());
    EXPECT_EQ(Box->m_treasureCount, 1);
    EXPECT_EQ(treasure.m_age, age) << "its pickups stand still with it";
    EXPECT_EQ(treasure.m_pos.Y, y);
    // A restart makes it active again and keeps its count.
    Box->Reset();
    // The count goes from 1 to 2, so Reset did not set it back to 0, and the limit goes on from
    // the earlier throws.
    lash(*Box, hero());
    EXPECT_EQ(Box->m_treasureCount, 2);
}

TEST_F(TreasureBox, EveryPickupIsOneOfTheSixKindsWithItsAnimation)
{
    Math::ResetRandom();
    std::set<int> kinds;
    // Calling GetBonusTreasure directly makes and keeps a pickup without raising m_treasureCount,
    // so 60 draws are possible despite the limit of five throws for one hero.
    for (int i = 0; i < 60; ++i) {
        CBonusActor* treasure = Box->GetBonusTreasure();
        ASSERT_NE(treasure, nullptr);
        kinds.insert(treasure->m_kind);
        EXPECT_EQ(recordOf(*treasure).kind, treasure->m_kind);
        EXPECT_EQ(treasure->m_spawnAnim, 7 + treasure->m_kind);
        EXPECT_EQ(treasure->m_frameBox, PICKUP_FRAME);
    }
    EXPECT_EQ(kinds, std::set<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Box->m_treasures.size(), 60u);
    EXPECT_EQ(Box->m_treasureCount, 0) << "only a throw counts";
}

// The pickup takes the level's hero gravity as its acceleration and gets no sideways speed, so x
// stays at the centre's 630 all the way down.
TEST_F(TreasureBox, AThrownPickupFallsFromTheCentreAndRestsOnTheFloorWithItsRecord)
{
    lash(*Box, hero());
    ASSERT_EQ(Box->m_treasures.size(), 1u);
    CBonusActor& treasure = *Box->m_treasures[0];
    EXPECT_TRUE(treasure.m_bActive);
    EXPECT_EQ(treasure.GetCurrentState(), CActorInitState::GetSingletonPtr());
    EXPECT_EQ(treasure.GetA(), vector2df(0.0f, GRAVITY));
    EXPECT_NE(treasure.m_body, nullptr);
    for (int weapon : {WORM_ATTACK_WHIP, WORM_ATTACK_SHOOT, WORM_ATTACK_PLASMA})
        EXPECT_FALSE(treasure.IsAutoAimingTarget(weapon));
    EXPECT_TRUE(recordOf(treasure).available);
    EXPECT_EQ(treasure.m_pos.X, 630.0f);
    expectRecordFollows(treasure);

    // Sixty frames are 1.2 s. The fall from y 460 to 592, where the body's bottom touches 600, is
    // 132 px and takes about 0.54 s at 900 px/s², so the pickup has long been at rest.
    for (int i = 0; i < 60; ++i)
        frame(*Box);
    EXPECT_NEAR(treasure.m_pos.Y + BODY_BOTTOM, FLOOR_Y, 2.0f);
    EXPECT_EQ(treasure.m_pos.X, 630.0f);
    expectRecordFollows(treasure);
    EXPECT_TRUE(recordOf(treasure).available);
}

TEST_F(TreasureBox, APickupOnAConveyorMovesAtTheConveyorsSpeed)
{
    const struct
    {
        int centreX;
        float speed;
    } cases[] = {{2200, 200.0f}, {2450, -150.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        std::unique_ptr<CTreasureBox> box(makeBox(rect<int>(c.centreX - 10, 540, c.centreX + 10, 560)));
        box->PutOutTreasure();
        ASSERT_EQ(box->m_treasures.size(), 1u);
        CBonusActor& treasure = *box->m_treasures[0];
        // From the centre at y 550 the pickup falls 42 px, about 0.31 s or 16 frames, which leaves
        // a few frames on the belt.
        for (int i = 0; i < 20; ++i)
            frame(*box);
        ASSERT_NEAR(treasure.m_pos.Y + BODY_BOTTOM, FLOOR_Y, 2.0f) << "landed on the floor the belt lies on";
        EXPECT_NE(treasure.m_pos.X, static_cast<float>(c.centreX)) << "and carried";
        // Resting on the belt, it is carried every frame.
        const float resting = treasure.m_pos.X;
        for (int i = 0; i < 10; ++i)
            frame(*box);
        // Ten frames of 20 ms move it 40 px on the first belt and -30 px on the second.
        EXPECT_NEAR(treasure.m_pos.X - resting, 10.0f * c.speed * TREASURE_FRAME_MS / 1000.0f, 1.0f);
        // Pressed 2 px into the belt, one frame carries it by the belt's speed.
        treasure.SetPosition(treasure.m_pos.X, FLOOR_Y - BODY_BOTTOM + 2.0f, 0.0f);
        treasure.SetV(0.0f, 0.0f);
        const float x = treasure.m_pos.X;
        // With the speed set to zero, the whole sideways step comes from the belt, 4 px or -3 px.
        // The belt's contact does not lift the pickup; the floor, which spans the same stretch at
        // the same height, does that.
        frame(*box);
        EXPECT_FLOAT_EQ(treasure.m_pos.X, x + c.speed * TREASURE_FRAME_MS / 1000.0f);
        EXPECT_LT(treasure.m_pos.Y + BODY_BOTTOM, FLOOR_Y) << "lifted out by the floor";
        expectRecordFollows(treasure);
    }
}

// The push is the normal times the depth. A normal with Y below -0.5 counts as ground: only the
// vertical part is applied and only the vertical speed is cleared, so (0.8, -0.6) at depth 5 moves
// the pickup by (0, -3). At exactly -0.5 or above it counts as a wall or ceiling: (0.8, -0.5) at
// depth 2 moves it by (1.6, -1) and stops it fully. A conveyor changes x by its speed times the
// frame time and leaves the speed alone.
TEST_F(TreasureBox, ContactsPushThePickupOutAlongTheNormalOrCarryIt)
{
    const struct
    {
        const char* name;
        Ground ground;
        vector2df normal; // pointing at the pickup
        float separation;
        bool pickupFirst;
        vector2df move;
        vector2df v;
    } cases[] = {
        {"floor", FLOOR, {0.0f, -1.0f}, -2.0f, false, {0.0f, -2.0f}, {30.0f, 0.0f}},
        {"floor, the pickup's shape first", FLOOR, {0.0f, -1.0f}, -2.0f, true, {0.0f, -2.0f}, {30.0f, 0.0f}},
        {"steep floor", FLOOR, {0.8f, -0.6f}, -5.0f, false, {0.0f, -3.0f}, {30.0f, 0.0f}},
        {"slope of exactly -0.5", FLOOR, {0.8f, -0.5f}, -2.0f, false, {1.6f, -1.0f}, {0.0f, 0.0f}},
        {"wall on the left", WALL, {1.0f, 0.0f}, -3.0f, false, {3.0f, 0.0f}, {0.0f, 0.0f}},
        {"ceiling", WALL, {0.0f, 1.0f}, -2.0f, false, {0.0f, 2.0f}, {0.0f, 0.0f}},
        {"a cover box does not push", COVER, {0.0f, -1.0f}, -2.0f, false, {0.0f, 0.0f}, {30.0f, 50.0f}},
        {"no separation", FLOOR, {0.0f, -1.0f}, 0.0f, false, {0.0f, 0.0f}, {30.0f, 50.0f}},
        {"conveyor", CONVEYOR, {0.0f, -1.0f}, -2.0f, false, {4.0f, 0.0f}, {30.0f, 50.0f}},
        {"backward conveyor", BACKWARD_CONVEYOR, {0.0f, -1.0f}, -2.0f, false, {-3.0f, 0.0f}, {30.0f, 50.0f}},
    };
    Box->PutOutTreasure();
    ASSERT_EQ(Box->m_treasures.size(), 1u);
    CBonusActor& treasure = *Box->m_treasures[0];
    ASSERT_NE(treasure.m_shape, nullptr);
    // No frame is run here, so the interval that the conveyor cases multiply by has to be set by
    // hand.
    Timer->SetIntervalTime(TREASURE_FRAME_MS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        treasure.SetPosition(1000.0f, 400.0f, 0.0f);
        treasure.SetV(30.0f, 50.0f);
        b2Shape* ground = Physics::GetSingleton()->GetGroundBox(c.ground);
        b2ContactPoint point;
        point.shape1 = c.pickupFirst ? treasure.m_shape : ground;
        point.shape2 = c.pickupFirst ? ground : treasure.m_shape;
        // The contact's normal points from shape1 to shape2. With the pickup as shape1 it points
        // away from the pickup, so the table's normal is negated, and the result must be the same
        // as in the other order.
        const float sign = c.pickupFirst ? -1.0f : 1.0f;
        point.normal = b2Vec2(sign * c.normal.X, sign * c.normal.Y);
        point.separation = c.separation;
        treasure.CheckCollision(ground, &point);
        EXPECT_NEAR(treasure.m_pos.X, 1000.0f + c.move.X, 1e-4f);
        EXPECT_NEAR(treasure.m_pos.Y, 400.0f + c.move.Y, 1e-4f);
        EXPECT_EQ(treasure.GetV(), c.v);
        expectRecordFollows(treasure);
    }
}

// The pickup goes in the first frame that brings its age to 5000 ms or more. At 20 ms, 249 frames
// make 4980 and the next makes exactly 5000; at 33 ms, 151 make 4983 and the next 5016; at 60 ms,
// 83 make 4980 and the next 5040.
TEST_F(TreasureBox, APickupVanishesFiveSecondsAfterItWasThrownAndGoesOnFalling)
{
    const struct
    {
        unsigned ms;
        int shownFrames;
    } cases[] = {{20, 249}, {33, 151}, {60, 83}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        // Far right of the floor: nothing stops the fall.
        std::unique_ptr<CTreasureBox> box(makeBox(rect<int>(5000, 0, 5100, 100)));
        box->PutOutTreasure();
        CBonusActor& treasure = *box->m_treasures[0];
        for (int i = 0; i < c.shownFrames; ++i)
            frame(*box, c.ms);
        EXPECT_TRUE(recordOf(treasure).available);
        EXPECT_FALSE(treasure.m_bRemoved);
        frame(*box, c.ms);
        // The record is only marked unavailable and not deleted, so recordOf still finds it.
        EXPECT_FALSE(recordOf(treasure).available);
        EXPECT_TRUE(treasure.m_bRemoved);
        const float y = treasure.m_pos.Y;
        frame(*box, c.ms);
        EXPECT_GT(treasure.m_pos.Y, y) << "still falling";
        EXPECT_FALSE(recordOf(treasure).available);
    }
}

// A failed throw still uses up one of the box's five, so the sixth lash brings a shadow although
// no pickup was ever seen.
TEST_F(TreasureBox, APickupThatCannotLoadCountsWithoutAppearing)
{
    const struct
    {
        const char* name;
        std::function<void(PickupRecords&, test::TempDir&)> spoil;
    } cases[] = {
        {"the kinds have no animation", [](PickupRecords& p, test::TempDir&) { p.NoAnimations = true; }},
        {"the sprite file is missing",
         [](PickupRecords&, test::TempDir& dir) {
             // The file and the sprite manager's entry both have to go, or a sprite already loaded
             // could still serve the pickup. A failing ASSERT here leaves only the lambda, not the
             // test.
             ASSERT_EQ(std::remove(dir.path(SPRITE).c_str()), 0);
             ASpriteManager::GetSingleton()->RemoveASprite(SPRITE);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTreasureBox> box(makeBox(rect<int>(560, 440, 700, 480)));
        // This undoes the first case. The deleted sprite file is not put back, so the case that
        // removes it must stay last.
        Pickups.NoAnimations = false;
        c.spoil(Pickups, Dir);
        World.LoadedRecords.clear();
        for (int i = 0; i < 5; ++i)
            lash(*box, hero());
        EXPECT_TRUE(box->m_treasures.empty());
        EXPECT_EQ(box->m_treasureCount, 5);
        EXPECT_EQ(Pickups.liveCount(), 0) << "the records made went with their actors";
        EXPECT_TRUE(World.LoadedRecords.empty());
        lash(*box, hero());
        EXPECT_EQ(World.LoadedRecords.size(), 1u);
    }
}

// The box owns its pickups: deleting it destroys them, and each takes its body out of the physics
// world and its record out of the level.
TEST_F(TreasureBox, ADeletedBoxTakesItsPickupsBodiesAndRecordsWithIt)
{
    lash(*Box, hero());
    lash(*Box, hero());
    ASSERT_EQ(Box->m_treasures.size(), 2u);
    EXPECT_EQ(bodies(), 2);
    EXPECT_EQ(Pickups.liveCount(), 2);
    Box.reset();
    EXPECT_EQ(bodies(), 0);
    EXPECT_EQ(Pickups.liveCount(), 0);
}

TEST_F(TreasureBox, WithoutPickupsInTheLevelAPickupHasNoRecordToMove)
{
    World.Pickups = nullptr;
    lash(*Box, hero());
    EXPECT_EQ(Box->m_treasureCount, 1);
    EXPECT_TRUE(Box->m_treasures.empty()) << "its kind's animation comes from the pickups";
    // Built directly, without a box, the actor finds no pickups in the level and keeps NO_RECORD
    // as its handle. Moving and releasing it must work all the same, with no record to update or
    // delete.
    CBonusActor orphan(EBONUS_TYPE_LIFE);
    EXPECT_EQ(orphan.m_bonusHandle, CBonusActor::NO_RECORD);
    orphan.SetPosition(10.0f, 20.0f, 0.0f);
    EXPECT_EQ(orphan.m_pos.Y, 20.0f);
    EXPECT_TRUE(orphan.Release());
    EXPECT_TRUE(Pickups.Records.empty());
}

} // namespace
