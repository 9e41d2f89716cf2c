/*
 * Drives the level's debug call that sets one kill score for a whole actor class, on the first
 * level of a one-entry table. Each actor starts with the score 10 in both its record and its
 * member, so an actor of another class that was touched by mistake shows up.
 */
#include "LevelPlayFixture.h"

#include <cstdint>

namespace {

class LevelKillScore : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        test::LevelPlayTest::SetUp();
        useTable({L"first"});
        playLevel(0);
    }

    test::CountingActor* actorOf(int classId)
    {
        test::CountingActor* actor = addActor();
        actor->m_classId = classId;
        actor->m_params[CActor::RECORD_KILLSCORE] = 10;
        actor->m_killScore = 10;
        return actor;
    }
};

TEST_F(LevelKillScore, EveryActorOfTheClassGetsTheScoreHeldToSixteenBitsInItsRecord)
{
    test::CountingActor* dog = actorOf(13);
    test::CountingActor* raven = actorOf(14);
    test::CountingActor* secondDog = actorOf(13);
    // A null entry in the actor list must be passed over, not dereferenced.
    Level->m_actors.push_back(nullptr);

    const struct
    {
        int score;
        short recorded;
    } cases[] = {{70000, 32767}, {-70000, -32768}, {32767, 32767}, {-5, -5}, {0, 0}, {INT32_MAX, 32767}};
    // For 70000 the 16-bit record holds 32767, while m_killScore keeps the full 70000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        Level->debug_SetClassKillScore(13, c.score);
        for (test::CountingActor* actor : {dog, secondDog}) {
            EXPECT_EQ(actor->m_params[CActor::RECORD_KILLSCORE], c.recorded);
            EXPECT_EQ(actor->m_killScore, c.score);
        }
        EXPECT_EQ(raven->m_params[CActor::RECORD_KILLSCORE], 10);
        EXPECT_EQ(raven->m_killScore, 10);
    }
    Level->m_actors.erase(Level->m_actors.size() - 1);
}

} // namespace
