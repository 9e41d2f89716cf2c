/*
 * Takes a submarine through a ride, from the offer made to heroes touching it, through seats,
 * thrust and knocks, to a crash or an exit. A case sets keys, messages or values first and then
 * runs frames, since the submarine reacts to them in its update. Enough seated heroes bring it
 * from waiting to moving; time or hit points running out lead to the dead state, and a vehicle
 * exit leads back to waiting. The test level records what the submarine asks of it, and comparing
 * a whole record checks the number of calls as well as their values.
 */
#include "ai/underwater/submarine/CSubmarineStateDead.h"
#include "ai/underwater/submarine/CSubmarineStateMove.h"
#include "ai/underwater/submarine/CSubmarineStateWait.h"
#include "ai/underwater/submarine/CSubmarineStaticFunc.h"

#include "game/ai/underwater/submarine/SubmarineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

class SubmarineRide : public test::SubmarineTest
{
protected:
    static CState* wait() { return CSubmarineStateWait::GetSingletonPtr(); }
    static CState* move() { return CSubmarineStateMove::GetSingletonPtr(); }

    // The sub values in the order they arrived, so one comparison covers both which messages came
    // and how many.
    static std::vector<int> subs(const MechanismHero& hero)
    {
        std::vector<int> got;
        for (const TQ_MESSAGE_PACK& pack : hero.Messages)
            got.push_back(pack.sub);
        return got;
    }
};

TEST_F(SubmarineRide, ItIsAHundredHitPointVehicleReadFromItsTable)
{
    CSubmarine& submarine = make();
    EXPECT_EQ(submarine.GetType(), TQ_MESSAGE_TAG_SUBMARINE);
    EXPECT_EQ(submarine.m_classId, 50);
    EXPECT_EQ(submarine.GetMaxHP(), 100) << "the record's HP are not used";
    EXPECT_EQ(submarine.GetHP(), 100);
    EXPECT_TRUE(submarine.HasCollision());
    EXPECT_TRUE(submarine.IsAvaliable());
    EXPECT_EQ(submarine.GetOxygenTimeLeft(), 20000.0f) << "SUBMARINE_START_TICKER";
    EXPECT_EQ(SUBMARINE_ENGINE_LEFT_X_OFFSET, -90.0f);
    EXPECT_EQ(SUBMARINE_ENGINE_RIGHT_X_OFFSET, 95.0f);
    EXPECT_EQ(SUBMARINE_ENGINE_ACC, 600.0f);
    EXPECT_EQ(SUBMARINE_WATER_ACC, 200.0f);
    EXPECT_EQ(SUBMARINE_ENGINE_ANGLE_INC, 90.0f);
    EXPECT_EQ(SUBMARINE_SPEED_MAX, 300.0f);
    EXPECT_EQ(SUBMARINE_MAX_TICKER, 9000.0f);
    EXPECT_EQ(SUBMARINE_CHARGE_MULTIPLIER, 10.0f);
    EXPECT_EQ(SUBMARINE_CHARGE_END_SPEED_X, 150.0f);
    EXPECT_EQ(SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE, 100.0f);
    EXPECT_EQ(SUBMARINE_COLLISION_DAMAGE, 7) << "read as a whole number";
    EXPECT_EQ(SUBMARINE_WORM_BUBBLE_OFFSET_X, 5.0f);
    EXPECT_EQ(SUBMARINE_WORM_BUBBLE_OFFSET_Y, -70.0f);

    // Its circle goes through the hull's box: centre (0, -30), radius (200 + 60) / 4.
    ASSERT_NE(submarine.m_shapeDef, nullptr);
    // The radius is the mean of the box's half extents, (100 + 30) / 2 = 65. The circle therefore
    // reaches 35 px beyond the box above and below and ends 35 px short of it at either side.
    const b2CircleDef* circle = static_cast<const b2CircleDef*>(submarine.m_shapeDef);
    EXPECT_EQ(circle->radius, 65.0f);
    EXPECT_EQ(circle->localPosition.x, 0.0f);
    EXPECT_EQ(circle->localPosition.y, -30.0f);
    // Box2D reports contacts of a sensor but does not push it apart from what it meets, so the
    // push and the bounce have to come from CheckCollision.
    EXPECT_TRUE(circle->isSensor);

    // Unlike the squirrel's cast, this one answers null for a wrong or missing actor, so callers
    // have to test the result.
    EXPECT_EQ(CSubmarineStaticFunc::CastPointer(&submarine), &submarine);
    EXPECT_EQ(CSubmarineStaticFunc::CastPointer(nullptr), nullptr);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    EXPECT_EQ(CSubmarineStaticFunc::CastPointer(&dog), nullptr);
}

TEST_F(SubmarineRide, WithoutItsHullOrItsJetsItCannotBeLoaded)
{
    // One file is missing at a time. The result of Init is not looked at; it is LoadRes that has
    // to refuse.
    for (const char* missing : {test::SUBMARINE_SPRITE, test::SUBMARINE_JET_SPRITE}) {
        ASSERT_EQ(std::remove(missing), 0) << "the working directory is the data's root";
        CSubmarine submarine;
        const std::vector<short> fields = record(CSubmarine::CLASS_ID, X, Y);
        submarine.Init(fields.data());
        EXPECT_FALSE(submarine.LoadRes()) << missing;
        // Both files are put back, so the second round lacks the jets alone and finds its file
        // there to remove.
        writeClassSprite(test::SUBMARINE_SPRITE, test::submarineSprite());
        writeClassSprite(test::SUBMARINE_JET_SPRITE, test::jetSprite());
    }
}

TEST_F(SubmarineRide, TheEngineAngleWrapsOnceIntoNoughtToThreeSixty)
{
    CSubmarine& submarine = make();
    const struct
    {
        // One turn is added below 0 or taken off above 360: -10 + 360 = 350 and 370 - 360 = 10.
        // Both ends are kept as they are, so 360 does not become 0 and the two may both occur for
        // the same direction.
        float set;
        float kept;
    } cases[] = {{-10, 350}, {370, 10}, {360, 360}, {0, 0}, {-0.5f, 359.5f}, {180, 180}};
    for (const auto& c : cases) {
        submarine.SetEngineAngle(c.set);
        EXPECT_EQ(submarine.GetEngineAngle(), c.kept) << c.set;
    }
}

TEST_F(SubmarineRide, SeatsFillInOrderAndAFifthHeroFindsNone)
{
    CSubmarine& submarine = make();
    test::TaggedActor heroes[5];
    // A seat of -1 asks for the first free one. The result is the seat taken, 0 to 3, or -1 when
    // there is none.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(submarine.SetTargetWorm(&heroes[i], -1), i);
    EXPECT_EQ(submarine.SetTargetWorm(&heroes[4], -1), -1);
    EXPECT_FALSE(submarine.IsWormGetIn(&heroes[4]));
    EXPECT_EQ(submarine.GetTargetWormCount(), 4);
    // Naming a seat does not need it to be free: this hero takes seat 2, which another had filled
    // above.
    EXPECT_EQ(submarine.SetTargetWorm(&heroes[4], 2), 2) << "a seat given by number";
    EXPECT_TRUE(submarine.IsWormGetIn(&heroes[4]));
    EXPECT_EQ(submarine.SetTargetWorm(&heroes[0], 4), -1) << "no seat 4";
    submarine.ResetTargetWorm();
    EXPECT_EQ(submarine.GetTargetWormCount(), 0);
}

TEST_F(SubmarineRide, ItOffersItselfToTheHeroesTouchingItAndSeatsThoseWhoAnswer)
{
    CSubmarine& submarine = waiting();
    MechanismHero& on = heroOn(submarine);
    MechanismHero& away = Heroes.Add(Level, X + 400.0f, Y);
    // He touches the hull too but does not answer, so the second offer still goes to him.
    MechanismHero& third = Heroes.Add(Level, X, Y - 20.0f);
    frame(submarine);
    ASSERT_EQ(on.Messages.size(), 1u);
    EXPECT_EQ(on.Messages[0].tag, TQ_MESSAGE_TAG_SUBMARINE);
    EXPECT_EQ(on.Messages[0].sub, 1024);
    EXPECT_EQ(on.Messages[0].param1, 0);
    EXPECT_EQ(on.Messages[0].sender, static_cast<void*>(static_cast<CActor*>(&submarine)));
    EXPECT_TRUE(away.Messages.empty());

    // A seated hero is offered nothing more, and his second answer does not
    // take a second seat.
    board(submarine, on);
    board(submarine, on);
    on.Messages.clear();
    third.Messages.clear();
    frame(submarine);
    EXPECT_EQ(submarine.GetTargetWormCount(), 1);
    EXPECT_TRUE(on.Messages.empty());
    EXPECT_EQ(subs(third), std::vector<int>{1024});
    EXPECT_EQ(submarine.GetCurrentState(), wait()) << "two of three heroes are still out";
}

TEST_F(SubmarineRide, TwoHeroesRideOnlyWhenBothSitOrTheMissingOneIsGameOver)
{
    const struct
    {
        // Seated heroes and those out of the game must together make up the two: 1 + 0 is too few,
        // 2 + 0 and 1 + 1 are enough, and 0 + 1 is too few again.
        int seated;
        int gameOver;
        bool rides;
    } cases[] = {{1, 0, false}, {2, 0, true}, {1, 1, true}, {0, 1, false}};
    for (const auto& c : cases) {
        // Heroes left from the row before would count as missing and keep the submarine waiting.
        clearHeroes();
        Level.GameOver = c.gameOver;
        CSubmarine& submarine = waiting();
        MechanismHero& first = heroOn(submarine);
        MechanismHero& second = heroOn(submarine);
        if (c.seated > 0)
            board(submarine, first);
        if (c.seated > 1)
            board(submarine, second);
        frame(submarine);
        frame(submarine);
        EXPECT_EQ(submarine.GetCurrentState() == move(), c.rides) << c.seated << " seated, " << c.gameOver << " out";
    }
}

TEST_F(SubmarineRide, TheRideTakesTheHudsTickerThePadAndTheCamerasSight)
{
    CSubmarine& submarine = waiting();
    board(submarine, heroOn(submarine));
    frame(submarine);
    frame(submarine);
    ASSERT_EQ(submarine.GetCurrentState(), move());
    EXPECT_FALSE(submarine.IsAvaliable());
    // Each record holds exactly one entry, so starting the ride twice, or again on a later frame,
    // would fail here.
    EXPECT_EQ(Level.Tickers, std::vector<ISubmarine*>{&submarine});
    EXPECT_EQ(Level.PadModes, std::vector<int>{5});
    EXPECT_EQ(Level.SightOffsets, std::vector<float>{0.0f});
    // The limits on either axis are the table's top speed of 300.
    EXPECT_EQ(submarine.m_vLimit, vuz::core::rect<float>(-300.0f, -300.0f, 300.0f, 300.0f));
    EXPECT_EQ(played("SFX/SONAR"), 1u) << "the first update pings";
}

TEST_F(SubmarineRide, AnyActionKeyThrustsAlongTheEngine)
{
    const struct
    {
        // The angle runs clockwise from straight up: 0 is up, 90 right and 180 down. Y grows
        // downwards on the screen, so thrust upwards gives a negative Y speed.
        float angle;
        int key;
    } cases[] = {{0, GAME_KEY_JUMP}, {0, GAME_KEY_WHIP}, {0, GAME_KEY_SHOOT}, {90, GAME_KEY_JUMP}, {180, GAME_KEY_JUMP}};
    for (const auto& c : cases) {
        CSubmarine& submarine = ridden();
        submarine.SetEngineAngle(c.angle);
        press(c.key);
        frame(submarine);
        release(c.key);
        const vector2df v = submarine.GetV();
        if (c.angle == 0.0f) {
            EXPECT_LT(v.Y, 0.0f) << "up, key " << c.key;
            EXPECT_EQ(v.X, 0.0f);
        } else if (c.angle == 90.0f) {
            EXPECT_GT(v.X, 0.0f) << "right";
            EXPECT_NEAR(v.Y, 0.0f, 0.001f);
        } else {
            EXPECT_GT(v.Y, 0.0f) << "down";
        }
        // 600 px/s² over 20 ms gives 12 px/s. The water's drag would take 4 of them, but it works
        // against a speed the submarine already has, and from rest there is none.
        EXPECT_NEAR(std::hypot(v.X, v.Y), 600.0f * 0.02f, 0.01f) << "from rest: thrust only";
        EXPECT_TRUE(submarine.m_bEngineFlame);
        frame(submarine);
        EXPECT_FALSE(submarine.m_bEngineFlame) << "off without a key";
    }
}

TEST_F(SubmarineRide, LeftAndRightTurnTheEngineAtItsRate)
{
    CSubmarine& submarine = ridden();
    press(GAME_KEY_LEFT);
    frame(submarine);
    // A frame turns it by 20 * 90 / 1000 = 1.8 degrees. To the left that goes below 0 and wraps to
    // 358.2.
    EXPECT_NEAR(submarine.GetEngineAngle(), 360.0f - 20.0f * 90.0f / 1000.0f, 0.001f);
    release(GAME_KEY_LEFT);
    press(GAME_KEY_RIGHT);
    frame(submarine);
    frame(submarine);
    // Two frames to the right: 358.2 + 1.8 = 360, which is kept, and then 361.8, which wraps to
    // 1.8.
    EXPECT_NEAR(submarine.GetEngineAngle(), 1.8f, 0.001f);
}

TEST_F(SubmarineRide, TheWaterSlowsItToAStopAndAtRestTheCameraKeepsItsOffsets)
{
    CSubmarine& submarine = ridden();
    submarine.SetV(30.0f, -40.0f);
    frame(submarine);
    // The speed of (30, -40) is 50, and a frame of drag takes 200 * 0.02 = 4 from it, leaving 46.
    EXPECT_NEAR(std::hypot(submarine.GetV().X, submarine.GetV().Y), 50.0f - 200.0f * 0.02f, 0.01f);
    ASSERT_EQ(Level.TargetOffsets.size(), 1u);
    // The offset is a twentieth of the speed, with 70 px more upwards. It is worked out from the
    // speed after the drag, which is what GetV() returns here.
    EXPECT_NEAR(Level.TargetOffsets[0].x, 0.05f * submarine.GetV().X, 0.001f);
    EXPECT_NEAR(Level.TargetOffsets[0].y, 0.05f * submarine.GetV().Y - 70.0f, 0.001f);

    // A frame's drag more than the speed stops it; at rest the update ends
    // before the camera.
    submarine.SetV(3.0f, 0.0f);
    // The drag of 4 is more than the speed of 3, so it has to end at exactly 0 and not at 1 the
    // other way.
    frame(submarine);
    EXPECT_EQ(submarine.GetV(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(submarine.GetA(), vector2df(0.0f, 0.0f));
    frame(submarine);
    // Two offsets come from the two frames in which it was still moving at the start; the frame at
    // rest adds none, so the camera stays with the last one.
    EXPECT_EQ(Level.TargetOffsets.size(), 2u);
}

TEST_F(SubmarineRide, TheCameraHoldsItUnlessTheCameraIsFree)
{
    for (bool free : {false, true}) {
        // Set before the ride is made, so that the camera is held or free from its start.
        Level.CameraFree = free;
        CSubmarine& submarine = ridden();
        // The view's right edge is at 1540; the box reaches 100 right.
        submarine.SetPosition(1460.0f, static_cast<float>(Y), 0.0f);
        submarine.SetV(200.0f, 0.0f);
        frame(submarine);
        if (free) {
            EXPECT_GT(submarine.m_pos.X, 1460.0f);
            EXPECT_GT(submarine.GetV().X, 0.0f);
        } else {
            // At 1460 the box reached to 1560, 20 px outside the view, so the hull must be set
            // back to 1440 or less.
            EXPECT_LE(submarine.GetActorColBoxInWorld().LowerRightCorner.X, 1540);
            EXPECT_LT(submarine.GetV().X, 0.0f) << "turned back into the view";
        }
    }
}

TEST_F(SubmarineRide, AKnockMirrorsTheVelocityAndHurtsOnlyAboveTheMinimum)
{
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    b2CircleDef disc;
    disc.radius = 10.0f;
    // This shape carries no user data and therefore no owner, which makes it part of the level for
    // the submarine.
    b2Shape* rock = body->CreateShape(&disc);
    const struct
    {
        // The bounce is v - 2(v·n)n. For v = (100, 100) and n = (0, -1), v·n is -100, so (0, 200)
        // is taken off and (100, -100) is left. The damage depends on the length of that change,
        // here 200, and not on the speed before the knock.
        vector2df v;
        float nx;
        float ny;
        vector2df bounced;
        int hp;
        // The sound follows the size of the change: 120 and 200 play the first glass sound, 400
        // the second. Without damage there is none.
        const char* sound;
    } cases[] = {
        // Head on into a wall on its right: all of 400 px/s changed.
        {{200, 0}, -1, 0, {-200, 0}, 93, "SFX/GLASS2"},
        // Onto the floor at a slant: only the fall reversed.
        {{100, 100}, 0, -1, {100, -100}, 93, "SFX/GLASS1"},
        // A change of exactly the minimum does no harm.
        {{50, 0}, -2, 0, {-50, 0}, 100, nullptr},
        {{60, 0}, -1, 0, {-60, 0}, 93, "SFX/GLASS1"},
        // Along the wall: nothing to reverse.
        {{0, 80}, -1, 0, {0, 80}, 100, nullptr},
    };
    for (const auto& c : cases) {
        CSubmarine& submarine = ridden();
        submarine.SetV(c.v);
        // An acceleration is set so that the check below can see the contact clear it, which it
        // does even where the speed is left alone.
        submarine.SetA(5.0f, 5.0f);
        b2ContactPoint point{};
        point.shape1 = rock;
        point.normal = b2Vec2(c.nx, c.ny);
        point.separation = -4.0f;
        submarine.CheckCollision(rock, &point);
        // The third row's normal has length 2, so it is brought to length 1 here; a push or bounce
        // using the raw one would be too large.
        const float nx = c.nx / std::hypot(c.nx, c.ny);
        const float ny = c.ny / std::hypot(c.nx, c.ny);
        EXPECT_NEAR(submarine.GetV().X, c.bounced.X, 0.001f) << c.v.X << "," << c.v.Y;
        EXPECT_NEAR(submarine.GetV().Y, c.bounced.Y, 0.001f) << c.v.X << "," << c.v.Y;
        EXPECT_EQ(submarine.GetA(), vector2df(0.0f, 0.0f));
        // A separation of -4 means 4 px of overlap. With the wall on the right, n = (-1, 0), it
        // moves from 1000 to 996.
        EXPECT_NEAR(submarine.m_pos.X, X + 4.0f * nx, 0.001f) << "pushed out along the normal";
        EXPECT_NEAR(submarine.m_pos.Y, Y + 4.0f * ny, 0.001f);
        EXPECT_EQ(submarine.GetHP(), c.hp) << c.v.X << "," << c.v.Y;
        EXPECT_EQ(Played, c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>());
    }

    // Another actor's shape neither bounces nor hurts it.
    CSubmarine& submarine = ridden();
    test::TaggedActor other;
    ShapeProperties owned;
    owned.m_owner = &other;
    // The owner is read through the shape's user data. With one set, the same contact that cost 7
    // hit points in the first row must change nothing.
    rock->SetUserData(&owned);
    submarine.SetV(200.0f, 0.0f);
    b2ContactPoint point{};
    point.normal = b2Vec2(-1.0f, 0.0f);
    point.separation = -4.0f;
    submarine.CheckCollision(rock, &point);
    EXPECT_EQ(submarine.GetV(), vector2df(200.0f, 0.0f));
    EXPECT_EQ(submarine.GetHP(), 100);
    world.DestroyBody(body);
}

TEST_F(SubmarineRide, OutOfTimeItCrashesTheNextFrameAndRestartsTheLevelOnce)
{
    const struct
    {
        // Either cause alone ends the ride: time below 0 with full hit points, or no hit points
        // with time left. The riders learn which from the end value, 2 for time and 3 for hit
        // points.
        float ticker;
        int hp;
        int endValue;
    } cases[] = {{-1.0f, 100, 2}, {500.0f, 0, 3}};
    for (const auto& c : cases) {
        Level.Resets.clear();
        CSubmarine& submarine = ridden();
        // The rider is the hero added last.
        MechanismHero& rider = *Heroes.List.back();
        submarine.m_ticker = c.ticker;
        submarine.SetHP(c.hp);
        frame(submarine);
        ASSERT_EQ(submarine.GetCurrentState(), CSubmarineStateDead::GetSingletonPtr());
        ASSERT_EQ(rider.Messages.size(), 1u);
        EXPECT_EQ(rider.Messages[0].tag, TQ_MESSAGE_TAG_SUBMARINE);
        EXPECT_EQ(rider.Messages[0].sub, 4096);
        EXPECT_EQ(rider.Messages[0].param1, 1);
        EXPECT_EQ(played("SFX/SCREAM4X"), 1u);
        EXPECT_EQ(played("SFX/CRASH2"), 1u);
        EXPECT_TRUE(Level.Tickers.empty());
        EXPECT_EQ(Level.PadModes, std::vector<int>{0});
        EXPECT_EQ(submarine.m_curAnim, CSubmarine::ANIM_CRASH);

        // The crash has to play out before the restart. The bound of 100 frames, 2 seconds, turns
        // a restart that never comes into a failed check instead of an endless loop.
        for (int i = 0; i < 100 && Level.Resets.empty(); ++i)
            frame(submarine);
        ASSERT_EQ(rider.Messages.size(), 2u);
        EXPECT_EQ(rider.Messages[1].sub, 2048);
        EXPECT_EQ(rider.Messages[1].param1, c.endValue);
        EXPECT_TRUE(submarine.m_bRemoved);
        // The submarine goes on being updated after the restart was asked for, and must neither
        // ask again nor tell the rider a second time.
        for (int i = 0; i < 5; ++i)
            frame(submarine);
        EXPECT_EQ(Level.Resets, std::vector<bool>{true}) << "one restart";
        EXPECT_EQ(rider.Messages.size(), 2u);
    }
}

TEST_F(SubmarineRide, ATickerOfExactlyNoughtGoesOn)
{
    CSubmarine& submarine = ridden();
    // The time is compared before the frame's 20 ms are taken off. This frame sees 0, which is not
    // below 0, and leaves -20; the next one sees -20 and ends the ride.
    submarine.m_ticker = 0.0f;
    frame(submarine);
    EXPECT_EQ(submarine.GetCurrentState(), move());
    EXPECT_EQ(submarine.m_ticker, -20.0f) << "the time runs down while it moves";
    frame(submarine);
    EXPECT_EQ(submarine.GetCurrentState(), CSubmarineStateDead::GetSingletonPtr());
}

TEST_F(SubmarineRide, AVehicleExitSetsTheRidersDownAliveAndTheSubmarineStaysUsed)
{
    CSubmarine& submarine = ridden();
    MechanismHero& rider = *Heroes.List.back();
    // The exit is known by its tag and sub value and needs no sender.
    TQ_MESSAGE_PACK exit{TQ_MESSAGE_TAG_VEHICLE_EXIT, 1024, 0, 0, nullptr};
    submarine.ReceiveMsg(exit);
    frame(submarine);
    EXPECT_EQ(submarine.GetCurrentState(), wait());
    ASSERT_EQ(rider.Messages.size(), 1u);
    EXPECT_EQ(rider.Messages[0].sub, 2048);
    // The same message that ends a crashed ride, but with 0 where a crash sends 2 or 3.
    EXPECT_EQ(rider.Messages[0].param1, 0);
    EXPECT_EQ(submarine.GetTargetWormCount(), 0);
    EXPECT_EQ(Level.OffsetResets, 1);
    EXPECT_TRUE(Level.Tickers.empty());
    EXPECT_EQ(Level.PadModes, std::vector<int>{0});

    // Used: no more offers, no second ride, and it stays in play far away.
    rider.Messages.clear();
    // The answer is sent although no offer was made, to show that a used submarine does not seat
    // him and start again.
    board(submarine, rider);
    for (int i = 0; i < 3; ++i)
        frame(submarine);
    EXPECT_TRUE(rider.Messages.empty());
    EXPECT_EQ(submarine.GetCurrentState(), wait());
    EXPECT_FALSE(submarine.IsAvaliable());
    EXPECT_FALSE(submarine.CheckInActivate(X + 5000.0f, Y));

    // Until the level resets it.
    submarine.Reset();
    // The reset makes it available again and gives back the whole starting time of 20000 ms.
    EXPECT_TRUE(submarine.IsAvaliable());
    EXPECT_EQ(submarine.m_ticker, 20000.0f);
}

TEST_F(SubmarineRide, ItsBubblesRiseFromTheHullAndFromTheRidersEveryInterval)
{
    // He touches the hull from the start but sits down later, so the first bubble is the hull's
    // alone.
    MechanismHero& hero = Heroes.Add(Level, X, Y - 50.0f);
    CSubmarine& submarine = waiting();
    for (int i = 0; i < 33; ++i)
        frame(submarine);
    EXPECT_TRUE(bubbles().empty()) << "700 ms not yet passed";
    frame(submarine);
    // The attack box's centre: (1000 + 10, 500 - 30).
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(bubbles()[0], vector2df(1010.0f, 470.0f));

    board(submarine, hero);
    // 35 frames of 20 ms are one more interval of 700 ms. In it the hull and the rider each let go
    // one bubble, which makes three in all.
    for (int i = 0; i < 35; ++i)
        frame(submarine);
    ASSERT_EQ(bubbles().size(), 3u);
    EXPECT_EQ(bubbles()[1], vector2df(1010.0f, 470.0f));
    // This is the hull's point (1010, 470) moved by the table's offsets of 5 and -70. No key is
    // held, so the submarine has not left its place in the meantime.
    EXPECT_EQ(bubbles()[2], vector2df(1015.0f, 400.0f));
}

TEST_F(SubmarineRide, TheHullShowsTheDamageTaken)
{
    CSubmarine& submarine = ridden();
    const struct
    {
        int hp;
        int step;
    } cases[] = {{100, 0}, {75, 1}, {50, 2}, {1, 4}};
    // The step grows with the hit points lost: 25 lost show step 1, 50 show step 2 and 99 show
    // step 4. 1 is the lowest value that can be tried, since at 0 the ride ends in the crash.
    for (const auto& c : cases) {
        submarine.SetHP(c.hp);
        submarine.SetV(0.0f, 0.0f);
        frame(submarine);
        EXPECT_EQ(submarine.m_curAFrame, c.step) << c.hp << " HP";
    }
}

TEST_F(SubmarineRide, TheJetsIgniteBurnAndDieOutWithTheFlame)
{
    CSubmarine& submarine = ridden();
    AnimObject2D* left = submarine.m_pLeftEngine;
    AnimObject2D* right = submarine.m_pRightEngine;
    // Runs frames until the left jet leaves the given animation and returns the one that follows.
    // If it never leaves, the loop stops after 50 frames and returns the same animation, which
    // fails the caller's comparison.
    const auto runsWhile = [&](int anim) {
        for (int i = 0; i < 50 && left->m_curAnim == anim; ++i) {
            frame(submarine);
            EXPECT_EQ(right->m_curAnim, left->m_curAnim) << "both jets alike";
        }
        return left->m_curAnim;
    };
    EXPECT_EQ(left->m_curAnim, CSubmarine::JET_IDLE);
    frame(submarine);
    EXPECT_EQ(left->m_curAnim, CSubmarine::JET_IDLE) << "idle for ever without the flame";
    press(GAME_KEY_JUMP);
    frame(submarine);
    EXPECT_EQ(left->m_curAnim, CSubmarine::JET_IGNITION);
    EXPECT_EQ(runsWhile(CSubmarine::JET_IGNITION), CSubmarine::JET_BURNING);
    // 400 ms with the key still down: the burning has to go on and not pass to the dying animation
    // by itself.
    for (int i = 0; i < 20; ++i)
        frame(submarine);
    EXPECT_EQ(left->m_curAnim, CSubmarine::JET_BURNING) << "burning on while the key is held";
    release(GAME_KEY_JUMP);
    // The key is up, yet the jets do not jump to idle: burning gives way to dying, and dying to
    // idle, each within the 50 frames.
    EXPECT_EQ(runsWhile(CSubmarine::JET_BURNING), CSubmarine::JET_DYING);
    EXPECT_EQ(runsWhile(CSubmarine::JET_DYING), CSubmarine::JET_IDLE);
    // The jets hang beside the hull.
    EXPECT_EQ(left->m_pos.X, submarine.m_pos.X - 90.0f);
    // The hull has been under thrust, so the offsets are taken from where it is now and not from
    // where the ride began.
    EXPECT_EQ(right->m_pos.X, submarine.m_pos.X + 95.0f);
    EXPECT_EQ(left->m_pos.Y, submarine.m_pos.Y);
}

} // namespace
