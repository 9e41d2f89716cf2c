// The queen's death: what it does to her swarms, the heroes, the camera
// and the platforms of the fight; the sounds of its frames; the venom spray
// its tenth step starts, released drop by drop; and its end, which waits
// for both the animation and every drop to be over.

#include "ai/thorn/queen/CQueenStateDead.h"

#include "game/ai/thorn/queen/QueenTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::QueenTest;

// An actor the test alone switches on and off.
class StillActor : public test::TaggedActor
{
public:
    // Both checks below refuse, so no activation pass changes m_bActive after this. Whatever value
    // a test later reads is the one given here, unless the queen's death altered it.
    StillActor(TQ_MESSAGE_TAG tag, bool active) : TaggedActor(tag) { m_bActive = active; }
    bool CheckActivate(float, float) override { return false; }
    bool CheckInActivate(float, float) override { return false; }
};

// Death runs in two strands: the animation, reported by HasEnded, and the venom spray, tracked by
// the m_bBlood flags. The tests get the queen to her death through hit() and a frame, then watch
// how far each strand has come.
class QueenDeath : public QueenTest
{
protected:
    // A fighting queen dealt her death blow, dead after that frame.
    CQueen* dyingQueen()
    {
        CQueen* queen = fightingQueen();
        // The hit is only dealt here and takes effect in the following frame. 100 is all the HP
        // she has, so she goes straight to Dead.
        hit(queen, 100);
        frame();
        EXPECT_EQ(queen->GetCurrentState(), CQueenStateDead::GetSingletonPtr());
        return queen;
    }

    void setSpray(float x, float y1, float y2, float ay)
    {
        // ShowLastBlood gives the drops their speeds from these values, so they have to be set
        // before the spray starts.
        EXUDANT_VENOM_SPPED_X_QUEEN = x;
        EXUDANT_VENOM_SPPED_Y1_QUEEN = y1;
        EXUDANT_VENOM_SPPED_Y2_QUEEN = y2;
        EXUDANT_ACCELERATE_Y_QUEEN = ay;
    }
};

TEST_F(QueenDeath, ItKillsHerSwarmsTakesTheHeroesOutTurnsTheCameraOnHerAndHidesTheActivePlatforms)
{
    test::MechanismHero& first = hero(X + 300.0f, Y);
    test::MechanismHero& second = hero(X - 300.0f, Y);
    CQueen* queen = fightingQueen();
    queen->Hatch();
    // Six must be alive beforehand, otherwise the count of zero after her death would prove
    // nothing.
    ASSERT_EQ(living(queen), 6);
    // The three actors differ in one thing at a time: same tag but inactive, then active but
    // another tag. Only the one with both the platform tag and the active flag may be hidden.
    StillActor shown(TQ_MESSAGE_TAG_QUEEN_PLATFORM, true);
    StillActor waiting(TQ_MESSAGE_TAG_QUEEN_PLATFORM, false);
    StillActor other(TQ_MESSAGE_TAG_MAGGOT, true);
    Level.Actors.push_back(&shown);
    Level.Actors.push_back(&waiting);
    Level.Actors.push_back(&other);

    hit(queen, 100);
    frame();
    EXPECT_EQ(queen->GetHP(), 0);
    ASSERT_EQ(queen->GetCurrentState(), CQueenStateDead::GetSingletonPtr());
    EXPECT_EQ(queen->m_curAnim, CQueen::ANIM_DEATH);
    EXPECT_EQ(living(queen), 0);
    // This covers all her swarms, including those that the hatch above left waiting.
    for (CActor* swarm : queen->m_childActors) {
        EXPECT_EQ(swarm->GetHP(), 0);
        EXPECT_FALSE(swarm->m_bActive) << "the level took them out";
    }
    for (test::MechanismHero* h : {&first, &second}) {
        EXPECT_FALSE(h->m_bRemoved) << "not counted lost";
        EXPECT_TRUE(h->OutOfPlay) << "by his own flag";
        EXPECT_FALSE(h->m_visible);
        EXPECT_FALSE(h->m_playing);
    }
    EXPECT_EQ(Level.CameraMode, 3);
    EXPECT_EQ(Level.Followed, queen);
    EXPECT_FALSE(shown.m_visible);
    EXPECT_TRUE(shown.m_bActive) << "hidden, still active";
    EXPECT_TRUE(waiting.m_visible);
    EXPECT_TRUE(other.m_visible);
    // The level holds pointers to the three local actors, so its list is emptied before they go
    // out of scope.
    Level.Actors.clear();
}

TEST_F(QueenDeath, HerDeathFramesSoundAndItsTenthStepSpraysTheVenomAgainWhileItLasts)
{
    hero(X + 300.0f, Y);
    CQueen* queen = dyingQueen();
    std::vector<std::string> order;
    int sprayFrames = 0;
    int lastSprayTime = -1;
    for (int n = 0; n < 100 && !queen->HasEnded(); ++n) {
        ASSERT_EQ(queen->m_curAnim, CQueen::ANIM_DEATH);
        // The step is read before the frame because the frame may advance the animation. It names
        // the step that the frame started on.
        const int step = queen->m_curAFrame;
        const size_t before = Played.size();
        frame();
        // Sounds from the old size onwards are the ones this frame played. Only first occurrences
        // are kept, so a sound repeated on a step that lasts several frames does not disturb the
        // order.
        for (size_t i = before; i < Played.size(); ++i)
            if (std::find(order.begin(), order.end(), Played[i]) == order.end())
                order.push_back(Played[i]);
        if (step == CQueenStateDead::SPRAY_STEP) {
            ++sprayFrames;
            EXPECT_TRUE(queen->m_bBloodStarted);
            EXPECT_EQ(queen->m_bloodStartTime, queen->m_totalTime) << "started again from this frame";
            lastSprayTime = queen->m_totalTime;
        }
    }
    ASSERT_TRUE(queen->HasEnded());
    EXPECT_GE(sprayFrames, 2) << "the step lasts more than a frame";
    // The start time still belongs to the last frame of the spray step, so no later step started
    // the spray again and the drops' delays count from there.
    EXPECT_EQ(queen->m_bloodStartTime, lastSprayTime);
    const std::vector<std::string> expected{"SFX/HEART", "SFX/CRASH2", "SFX/BUBBLES2", "SFX/BUBBLES4",
                                            "SFX/SPLOCH", "SFX/BUBBLES3", "SFX/FART4"};
    EXPECT_EQ(order, expected);
    // The order list drops repeats, so playing only once has to be counted separately.
    EXPECT_EQ(played("SFX/FART4"), 1) << "once per death";
    for (int i = 0; i < queen->m_exudants.Count(); ++i) {
        const CExudant* drop = queen->m_exudants.At(i);
        // The random part is a whole number below int(2 x 300) = 600, added to -300. The lower
        // bound can therefore occur and the upper one cannot.
        EXPECT_GE(drop->m_v.X, -300.0f);
        EXPECT_LT(drop->m_v.X, 300.0f);
        EXPECT_FLOAT_EQ(drop->m_a.Y, 3000.0f);
    }
}

TEST_F(QueenDeath, TheDropsLeaveByTheirDelaysAndHerDeathEndsOnceAllHaveLeftPlay)
{
    hero(X + 300.0f, Y);
    CQueen* queen = dyingQueen();
    // Stops on the very frame that starts the spray, so the check below sees the first drop before
    // its delay has passed.
    for (int i = 0; i < 100 && !queen->m_bBloodStarted; ++i)
        frame();
    ASSERT_TRUE(queen->m_bBloodStarted);
    EXPECT_EQ(queen->m_exudants.At(0)->m_bActive, false) << "the first waits 60 ms";
    bool allFlew = false;
    for (int i = 0; i < 40 && !allFlew; ++i) {
        frame();
        // Worked out afresh each frame: it holds only if every drop is in flight in the same
        // frame, or the spray is already over.
        allFlew = true;
        for (int d = 0; d < queen->m_exudants.Count(); ++d)
            allFlew = allFlew && (queen->m_exudants.At(d)->m_bActive || queen->m_bBloodFinished);
    }
    EXPECT_TRUE(allFlew);
    // This is the gap the test is about: the animation has ended while drops are still flying, so
    // nothing may be awarded yet.
    ASSERT_TRUE(queen->HasEnded());
    EXPECT_TRUE(Level.Achievements.empty()) << "her animation is over, her venom is not";

    for (int i = 0; i < 200 && Level.Achievements.empty(); ++i) {
        // Checked before each frame, so she is known to be active right up to the frame that
        // brings the achievement, and inactive after it.
        EXPECT_TRUE(queen->m_bActive);
        frame();
    }
    ASSERT_EQ(Level.Achievements.size(), 1u);
    const test::QueenLevel::Achievement& got = Level.Achievements[0];
    EXPECT_EQ(got.player, 0);
    EXPECT_EQ(got.id, 13);
    EXPECT_EQ(got.next, 23) << "the level after hers";
    EXPECT_EQ(got.anim, -1);
    EXPECT_TRUE(got.save);
    EXPECT_FALSE(got.wait);
    EXPECT_TRUE(queen->m_bBloodFinished);
    EXPECT_FALSE(queen->m_bBloodActivating) << "all released after 400 ms";
    EXPECT_TRUE(queen->m_bRemoved);
    EXPECT_FALSE(queen->m_bActive) << "taken out in the same frame";
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(Level.Achievements.size(), 1u);
}

TEST_F(QueenDeath, ADropThatNeverLeavesPlayKeepsHerDying)
{
    hero(X + 300.0f, Y);
    CQueen* queen = fightingQueen();
    // With no speed, no pull and a span of zero for the random part, the drops hang where they
    // appear and never leave play. This must come before the hit so that the spray starts with
    // these values.
    setSpray(0.0f, 0.0f, 0.0f, 0.0f);
    hit(queen, 100);
    // 200 frames of 20 ms are 4 s, ample for the animation to end, so what keeps her in Dead is
    // the venom alone.
    for (int i = 0; i < 200; ++i)
        frame();
    EXPECT_TRUE(queen->HasEnded());
    EXPECT_TRUE(queen->m_bActive);
    EXPECT_EQ(queen->GetCurrentState(), CQueenStateDead::GetSingletonPtr());
    EXPECT_TRUE(Level.Achievements.empty());
    EXPECT_FLOAT_EQ(queen->m_exudants.At(7)->m_pos.Y, static_cast<float>(Y)) << "hanging where she stood";
}

TEST_F(QueenDeath, ASpeedSpanTruncatingToNothingGivesNoRandomOffset)
{
    struct Case
    {
        float x, y1, y2;
    };
    // int(2 x 0.4) and int(10.5 - 10) are 0; Y2 below Y1 is negative.
    const Case cases[] = {{0.4f, -300.0f, -300.0f}, {0.0f, -100.0f, -400.0f}, {-50.0f, 10.0f, 10.5f}};
    CQueen* queen = makeQueen();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y1 << " " << c.y2);
        setSpray(c.x, c.y1, c.y2, 1000.0f);
        // The same queen is used for every case, so each call must also put the drops of the
        // previous one back at her position and in play.
        queen->ShowLastBlood();
        for (int i = 0; i < queen->m_exudants.Count(); ++i) {
            const CExudant* drop = queen->m_exudants.At(i);
            EXPECT_FLOAT_EQ(drop->m_v.X, -c.x);
            EXPECT_FLOAT_EQ(drop->m_v.Y, c.y1);
            EXPECT_FALSE(drop->m_bRemoved);
            EXPECT_FLOAT_EQ(drop->m_pos.X, static_cast<float>(X));
        }
    }
}

TEST_F(QueenDeath, DeadHasNoWayOutWhateverHPAMaggotGivesHerAgain)
{
    hero(X + 300.0f, Y);
    CQueen* queen = dyingQueen();
    for (int i = 0; i < 5; ++i) {
        // Full HP again before each blow, so 30 damage would leave her alive and hurt in any
        // fighting state.
        queen->SetHP(queen->GetMaxHP());
        hit(queen, 30);
        frame();
        EXPECT_EQ(queen->GetCurrentState(), CQueenStateDead::GetSingletonPtr());
    }
    // This is the cry of her Hurt state. Its absence shows that neither the death blow nor the
    // later hits took her through Hurt.
    EXPECT_EQ(played("SFX/DEMON"), 0);
}

} // namespace
