/*
 * Takes CLabIronCage through boarding, the ride along a line, its end and a restart. Heroes do not
 * reply by themselves: a test sends their word with answer(), and frame() empties their messages
 * before the cage updates, so what they hold afterwards comes from that one frame. Once the living
 * heroes are counted in, the volts go off and the cage moves; at the end of the line it tells them
 * to leave and turns the volts on again. Heroes, volts and the line are set up before
 * loadedCage(), because activation locks the cage to the line.
 */
#include "ai/framework/CActorInitState.h"
#include "ai/lab/cage/CLabIronCage.h"

#include "game/ai/lab/cage/CageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using test::CAGE_EVENT;
using test::CAGE_MOVE;
using test::CAGE_PAUSE;
using test::MechanismHero;

// Adds nothing to its base; it gives these tests a suite name of their own.
class LabIronCage : public test::CageTest
{
};

TEST_F(LabIronCage, ItIsALiftOfItsOwnKindWithSegmentTablesFromItsTuning)
{
    heroInCage();
    heroAway();
    addFlatLine(3);
    CLabIronCage& cage = loadedCage();
    EXPECT_EQ(cage.GetType(), TQ_MESSAGE_TAG_IRON_CAGE);
    EXPECT_EQ(cage.m_classId, 78);
    EXPECT_FALSE(cage.HasCollision());
    for (int kind : {0, 1, 2})
        EXPECT_FALSE(cage.IsAutoAimingTarget(kind)) << kind;
    EXPECT_EQ(cage.GetCurrentState(), CActorInitState::GetSingletonPtr());
    EXPECT_FLOAT_EQ(IRON_CAGE_MOVE_SPEED, CAGE_MOVE);
    EXPECT_FLOAT_EQ(IRON_CAGE_PAUSE_TIME, CAGE_PAUSE);
    EXPECT_FLOAT_EQ(IRON_CAGE_EVENT_TIME, CAGE_EVENT);
    // Segment 1 is the one exception to the tuned speed, at 120 instead of 100 px/s.
    for (int s = 0; s < CLabIronCage::SEGMENT_SPEEDS; ++s)
        EXPECT_FLOAT_EQ(cage.m_segmentSpeed[s], s == 1 ? 120.0f : CAGE_MOVE) << s;
    for (int s = 0; s < CLabIronCage::SEGMENT_WAITS; ++s) {
        // Segment 0 has no rest, segments 2 and 12 rest for the event time of 2000 ms, and the
        // others for the pause of 400 ms.
        const float wait = s == 0 ? 0.0f : (s == 2 || s == 12) ? CAGE_EVENT : CAGE_PAUSE;
        EXPECT_FLOAT_EQ(cage.m_segmentWait[s], wait) << s;
    }
    // One flag for each hero of the level, both starting as not in the cage.
    ASSERT_EQ(cage.m_lockState.size(), 2u);
    EXPECT_EQ(cage.m_lockState[0], 0);
    EXPECT_EQ(cage.m_lockState[1], 0);
    EXPECT_EQ(cage.m_segment, 0);
    EXPECT_EQ(cage.m_moveTime, 0u);
    EXPECT_TRUE(Level.Lines.IsActorLocked(&cage));
    EXPECT_TRUE(cage.Release());
}

TEST_F(LabIronCage, ItSetsOffOnlyOnceEveryLivingHeroIsInWithTheVoltsOff)
{
    MechanismHero& first = heroInCage();
    MechanismHero& second = heroAway();
    volt(300);
    volt(900);
    addFlatLine(3);
    CLabIronCage& cage = loadedCage();

    frame(cage);
    EXPECT_EQ(fromCage(first, cage, CLabIronCage::SUB_OFFER), 1) << "he touches it";
    EXPECT_TRUE(second.Messages.empty()) << "he is away";

    // He now touches the cage but has not answered, so he gets the offer and still holds the ride
    // up.
    test::LevelHeroes::Move(second, X + 30, Y);
    answer(cage, first);
    EXPECT_EQ(cage.m_lockState[0], 1);
    EXPECT_TRUE(voltsLive(true)) << "the second hero is not in yet";
    // Several frames, to show that the offer is repeated and that the cage does not creep forward
    // meanwhile.
    for (int i = 0; i < 3; ++i) {
        frame(cage);
        EXPECT_TRUE(first.Messages.empty()) << "no offer to a hero inside";
        EXPECT_EQ(fromCage(second, cage, CLabIronCage::SUB_OFFER), 1);
        EXPECT_FLOAT_EQ(cage.m_pos.X, static_cast<float>(X)) << "waiting";
    }

    answer(cage, second);
    // Checked before the next frame: the switch happens while the answer is received, not in an
    // update.
    EXPECT_TRUE(voltsLive(false)) << "off as the last hero steps in";
    frame(cage);
    EXPECT_TRUE(first.Messages.empty());
    EXPECT_TRUE(second.Messages.empty());
    // One 10 ms frame at 100 px/s is 1 px, so the cage stands at 201.
    EXPECT_FLOAT_EQ(cage.m_pos.X, X + CAGE_MOVE * FRAME_MS / 1000.0f) << "off at once: segment 0 has no rest";

    // A hero can also step out during the ride; the cage then halts where it is and offers him the
    // ride again.
    answer(cage, second, 0);
    EXPECT_EQ(cage.m_lockState[1], 0) << "any other answer: he is out";
    const float stopped = cage.m_pos.X;
    frame(cage);
    EXPECT_EQ(fromCage(second, cage, CLabIronCage::SUB_OFFER), 1);
    EXPECT_FLOAT_EQ(cage.m_pos.X, stopped);
}

TEST_F(LabIronCage, OnlyTheLevelsMainPlayersAnswersCount)
{
    MechanismHero& hero = heroInCage();
    addFlatLine(3);
    CLabIronCage& cage = loadedCage();
    MechanismHero stranger(7);
    // None of these three messages may count: a riding answer from a hero who is not in the level,
    // one without a sender, and a message with another tag.
    answer(cage, stranger);
    TQ_MESSAGE_PACK anonymous{TQ_MESSAGE_TAG_WORM, CLabIronCage::SUB_RIDING, 0, 0, nullptr};
    cage.ReceiveMsg(anonymous);
    TQ_MESSAGE_PACK line{TQ_MESSAGE_TAG_LINE, 4, 0, 1, nullptr};
    cage.ReceiveMsg(line);
    EXPECT_EQ(cage.m_lockState[0], 0);
    frame(cage);
    EXPECT_EQ(fromCage(hero, cage, CLabIronCage::SUB_OFFER), 1);
    EXPECT_FLOAT_EQ(cage.m_pos.X, static_cast<float>(X));
}

// Hero 0 rides; hero 1 is alive, out of the game or waiting to come back.
TEST_F(LabIronCage, HeroesOutOfTheGameOrWaitingToComeBackDoNotHoldTheRideUp)
{
    // The last two columns are the result: whether the cage moves, and what hero 1's flag holds
    // after the frame. A hero whose game is over keeps his flag as it was, while one waiting to
    // come back has it cleared, so he must board again.
    const struct
    {
        const char* what;
        bool alive;
        bool gameOver;
        bool wasIn;
        bool rides;
        int keptFlag;
    } cases[] = {
        {"alive and out of the cage", true, false, false, false, 0},
        {"alive and in", true, false, true, true, 1},
        {"his game over", false, true, false, true, 0},
        {"his game over, counted in before", false, true, true, true, 1},
        {"waiting to come back, counted out", false, false, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the heroes, their alive flags and the line are emptied
        // first; the two new heroes then have the indices 0 and 1 again.
        Level.Heroes.clear();
        Level.Alive.clear();
        Heroes.List.clear();
        Level.Lines.Release();
        addFlatLine(3);
        MechanismHero& first = heroInCage();
        MechanismHero& second = heroInCage();
        CLabIronCage& cage = loadedCage();
        answer(cage, first);
        if (c.wasIn)
            answer(cage, second);
        // Changed after the answers, so that the flag set by his earlier word is already there
        // when the frame looks at it.
        Level.Alive[1] = c.alive;
        Level.GameOver = {false, c.gameOver};
        frame(cage);
        EXPECT_EQ(cage.m_pos.X > X, c.rides);
        EXPECT_EQ(cage.m_lockState[1], c.keptFlag);
        // He stands in the cage in each case, so he is offered the ride exactly when he is the one
        // holding it up.
        EXPECT_EQ(fromCage(second, cage, CLabIronCage::SUB_OFFER), c.rides ? 0 : 1);
    }
}

TEST_F(LabIronCage, WithNoHeroAliveItMovesOnByItselfAndStopsForAHeroBackOutside)
{
    MechanismHero& hero = heroInCage();
    addFlatLine(3);
    CLabIronCage& cage = loadedCage();
    answer(cage, hero);
    frame(cage);
    ASSERT_GT(cage.m_pos.X, X);

    // Not alive but not out of the game either, which is the state of waiting to come back.
    Level.Alive[0] = false;
    Level.GameOver = {false};
    frame(cage);
    EXPECT_EQ(cage.m_lockState[0], 0) << "counted out while he waits";
    const float before = cage.m_pos.X;
    frame(cage);
    EXPECT_GT(cage.m_pos.X, before) << "nobody alive: fully boarded";

    Level.Alive[0] = true;
    // Well to the left of the cage's box, which reaches 50 px to either side of its position.
    test::LevelHeroes::Move(hero, 100, Y);
    const float stopped = cage.m_pos.X;
    frame(cage);
    // His flag was cleared while he was away, so as soon as he is alive again the cage has to wait
    // for him.
    EXPECT_FLOAT_EQ(cage.m_pos.X, stopped);
    EXPECT_TRUE(hero.Messages.empty()) << "he does not touch it";
}

// The ride over a flat line of 17 segments of 100 px, in 10 ms frames: each
// rest is the wait of the segment ahead (the 16th and 17th keep the
// values of the 15th), each move runs at its segment's speed, and the end
// lets the heroes out and turns the volts on, every frame.
TEST_F(LabIronCage, TheRideRestsAtEachCornerAndRunsEachSegmentAtItsSpeed)
{
    const int SEGMENTS = 17;
    MechanismHero& first = heroInCage();
    MechanismHero& second = heroInCage();
    volt(500);
    addFlatLine(SEGMENTS);
    CLabIronCage& cage = loadedCage();
    answer(cage, first);
    answer(cage, second);
    ASSERT_TRUE(voltsLive(false));

    // The start counts as the arrival at segment 0, which gives each segment an arrival and a
    // departure with the same index.
    std::vector<int> arrivals = {0};
    std::vector<int> departures;
    std::vector<float> speeds;
    int ended = -1;
    bool resting = true;
    // The whole ride takes about 26 s, 17 s of moving and 9.6 s of rests, so the limit is reached
    // just when the cage gets stuck.
    for (int t = FRAME_MS; t < 60000 && ended < 0; t += FRAME_MS) {
        const float x = cage.m_pos.X;
        const float y = cage.m_pos.Y;
        const int segment = cage.m_segment;
        const size_t sounds = Played.size();
        frame(cage);
        if (fromCage(first, cage, CLabIronCage::SUB_LEAVE) > 0) {
            ended = t;
            break;
        }
        const bool moved = cage.m_pos.X != x || cage.m_pos.Y != y;
        // The first frame that moves the cage after a rest is its departure.
        if (resting && moved) {
            departures.push_back(t);
            resting = false;
        } else if (resting) {
            EXPECT_EQ(Played.size(), sounds) << "no rattle at rest, " << t;
        } else if (cage.m_moveTime > 0 && cage.m_shakeOffsetY == 0.0f && speeds.size() < departures.size()) {
            speeds.push_back(std::hypot(cage.m_pos.X - x, cage.m_pos.Y - y) * 1000.0f / FRAME_MS);
        }
        // A timer back at 0 marks the arrival at a corner. The segment number goes up in the same
        // frame until it stays at its last value.
        if (cage.m_moveTime == 0) {
            arrivals.push_back(t);
            resting = true;
            EXPECT_EQ(cage.m_segment, std::min(segment + 1, CLabIronCage::LAST_SEGMENT)) << t;
        }
    }
    ASSERT_EQ(departures.size(), static_cast<size_t>(SEGMENTS));
    // The start and the 16 inner corners; the end of the line leaves the loop before it is
    // counted.
    ASSERT_EQ(arrivals.size(), static_cast<size_t>(SEGMENTS));
    ASSERT_EQ(speeds.size(), static_cast<size_t>(SEGMENTS));
    for (int s = 0; s < SEGMENTS; ++s) {
        SCOPED_TRACE(s);
        const float wait = s == 0 ? 0.0f : (s == 2 || s == 12) ? CAGE_EVENT : CAGE_PAUSE;
        // Segment 0 has no rest, but its departure is seen at the end of the first frame, hence 10
        // ms and not 0.
        EXPECT_EQ(departures[s] - arrivals[s], s == 0 ? static_cast<int>(FRAME_MS) : static_cast<int>(wait));
        EXPECT_NEAR(speeds[s], s == 1 ? 120.0f : CAGE_MOVE, 0.01f);
    }
    EXPECT_EQ(cage.m_segment, CLabIronCage::LAST_SEGMENT);
    EXPECT_FALSE(Played.empty());

    ASSERT_GT(ended, 0);
    EXPECT_NEAR(cage.m_pos.X, X + 100.0f * SEGMENTS, CAGE_MOVE * FRAME_MS / 1000.0f)
        << "within a frame's move of the line's last point, which it does not step past";
    EXPECT_EQ(fromCage(second, cage, CLabIronCage::SUB_LEAVE), 1);
    EXPECT_TRUE(voltsLive(true));
    for (int i = 0; i < 3; ++i) {
        // Switched off by hand each time, to show that the cage turns the volts on again in each
        // frame and not just once at the end.
        Volts[0]->SetStimulateState(false);
        frame(cage);
        EXPECT_EQ(fromCage(first, cage, CLabIronCage::SUB_LEAVE), 1) << "every frame";
        EXPECT_EQ(fromCage(second, cage, CLabIronCage::SUB_LEAVE), 1);
        EXPECT_EQ(fromCage(first, cage, CLabIronCage::SUB_OFFER), 0) << "never offers again";
        EXPECT_TRUE(voltsLive(true));
    }
}

// In 50 ms frames along a long flat line: the timer crosses a multiple of
// 150 ms in frames 3, 6, 9 and 12; from an even one the cage drops 5 px and
// rattles, from an odd one it rises 5 px.
TEST_F(LabIronCage, ItJoltsFivePixelsEveryHundredAndFiftyMillisecondsAndRattlesEveryOther)
{
    MechanismHero& hero = heroInCage();
    addLine({{static_cast<float>(X), static_cast<float>(Y)}, {4000.0f, static_cast<float>(Y)}});
    CLabIronCage& cage = loadedCage();
    answer(cage, hero);
    const struct
    {
        float jolt;
        bool rattle;
    } frames[] = {{0, false}, {0, false}, {-5, true}, {0, false}, {0, false}, {5, false},
                  {0, false}, {0, false}, {-5, true}, {0, false}, {0, false}, {5, false}};
    // A 50 ms frame carries the cage 5 px along the line. The jolts of -5 and 5 cancel in pairs,
    // so its height does not drift.
    for (size_t i = 0; i < sizeof frames / sizeof frames[0]; ++i) {
        SCOPED_TRACE(i + 1);
        const float y = cage.m_pos.Y;
        const float x = cage.m_pos.X;
        Played.clear();
        frame(cage, 50);
        EXPECT_FLOAT_EQ(cage.m_shakeOffsetY, frames[i].jolt);
        EXPECT_NEAR(cage.m_pos.Y - y, frames[i].jolt, 0.05f);
        EXPECT_NEAR(cage.m_pos.X - x, 5.0f, 0.01f);
        EXPECT_EQ(Played, frames[i].rattle ? std::vector<std::string>{"SFX/CAGE"} : std::vector<std::string>{});
    }
}

// Boarding works the same without a line. The first frame after it finds nothing to move along, so
// it sends the leave message and turns the volts on with the cage still at its spawn point.
TEST_F(LabIronCage, WithoutALineTheFirstMoveAfterBoardingEndsTheRide)
{
    MechanismHero& hero = heroInCage();
    volt(300);
    CLabIronCage& cage = loadedCage();
    EXPECT_FALSE(Level.Lines.IsActorLocked(&cage));
    frame(cage);
    EXPECT_EQ(fromCage(hero, cage, CLabIronCage::SUB_OFFER), 1);
    answer(cage, hero);
    EXPECT_TRUE(voltsLive(false));
    frame(cage);
    EXPECT_EQ(fromCage(hero, cage, CLabIronCage::SUB_LEAVE), 1);
    EXPECT_TRUE(voltsLive(true));
    EXPECT_FLOAT_EQ(cage.m_pos.X, static_cast<float>(X));
}

TEST_F(LabIronCage, ReactivationReturnsItToItsSpawnKeepingItsRideUntilTheReset)
{
    MechanismHero& hero = heroInCage();
    addLine({{150.0f, static_cast<float>(Y)}, {350.0f, static_cast<float>(Y)}, {700.0f, 300.0f}});
    CLabIronCage& cage = loadedCage();
    answer(cage, hero);
    // The spawn point lies 150 px before the corner at 350, which is about 150 frames of 1 px,
    // within the limit.
    for (int i = 0; i < 200 && cage.m_segment == 0; ++i)
        frame(cage);
    // Another 100 ms stay inside the 400 ms rest before segment 1, so the segment does not change.
    frame(cage, 100);
    ASSERT_EQ(cage.m_segment, 1);
    const unsigned timer = cage.m_moveTime;

    cage.InActivate();
    EXPECT_EQ(Level.Lines.GetActorCount(), 0) << "off the line physics";
    // Added while the cage is out of play, so that activation has to make room for his flag
    // without losing that of the first hero.
    heroAway();
    cage.Activate();
    EXPECT_FLOAT_EQ(cage.m_pos.X, static_cast<float>(X));
    EXPECT_FLOAT_EQ(cage.m_pos.Y, static_cast<float>(Y));
    EXPECT_TRUE(Level.Lines.IsActorLocked(&cage));
    // The place on the line and the segment counter are separate: the cage is back on the first
    // stretch, while m_segment still says 1.
    EXPECT_EQ(Level.Lines.GetCurLineDirection(&cage), vuz::core::vector2df(1.0f, 0.0f)) << "the nearest segment";
    EXPECT_EQ(cage.m_segment, 1);
    EXPECT_EQ(cage.m_moveTime, timer);
    ASSERT_EQ(cage.m_lockState.size(), 2u) << "grown for the new hero";
    EXPECT_EQ(cage.m_lockState[0], 1);
    EXPECT_EQ(cage.m_lockState[1], 0);

    // Reset clears the ride and the flags but keeps one flag for each hero.
    cage.Reset();
    EXPECT_EQ(cage.m_segment, 0);
    EXPECT_EQ(cage.m_moveTime, 0u);
    ASSERT_EQ(cage.m_lockState.size(), 2u);
    EXPECT_EQ(cage.m_lockState[0], 0);
    EXPECT_EQ(cage.m_lockState[1], 0);
}

} // namespace
