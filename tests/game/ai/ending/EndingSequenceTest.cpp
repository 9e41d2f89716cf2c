/*
 * Plays the closing scene from start to finish and compares it with a script of animations,
 * sounds, positions and times. Each Watch turns one actor's look into a string and keeps it when
 * it changes, so a whole performance becomes a short list. The loop runs a frame, lets the watches
 * look, draws the actors and notes the moments that matter; the expectations after it read only
 * what was gathered. The credits page is played by the test, which sets the level's flag for its
 * end.
 */
#include "ai/ending/figure/CQelFinal.h"
#include "ai/ending/figure/CQelFinalStateSteal.h"
#include "ai/ending/princess/CBeauty.h"
#include "ai/ending/princess/CBeautyStateFallDown.h"
#include "ai/ending/scenery/CRock.h"
#include "common/draw2d/Graphics.h"

#include "game/ai/ending/EndingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace {

using Strings = std::vector<std::string>;

// What an actor shows, noted each time it changes.
struct Watch
{
    explicit Watch(std::function<std::string()> v) : value(std::move(v)) {}

    std::function<std::string()> value;
    Strings changes;

    // Repeats in a row collapse into one entry, but a look that comes back later is listed again.
    // Something that lasts less than a frame is not seen.
    void look()
    {
        const std::string now = value();
        if (changes.empty() || changes.back() != now)
            changes.push_back(now);
    }
};

// A hidden actor reads the same whatever its animation, so changes made out of sight add no
// entries.
std::string Shown(CActor* actor, const std::string& what)
{
    return actor->m_visible ? what : "hidden";
}

// The figure starts 2000 px to the left of the princess, with the camera midway between them.
class EndingSequence : public test::EndingTest
{
protected:
    static constexpr int QEL_X = 1000;
    static constexpr int BEAUTY_X = 3000;
    static constexpr int Y = 1000;
    static constexpr int CAMERA_X = 2000;
};

// The whole last scene with the credits page stood in for: its end is
// reported a second after the figure started the credits.
TEST_F(EndingSequence, TheFigureCourtsThePrincessTheCowStrikesTheRockSinksAndTheFigureTakesTheCrown)
{
    Level.Centre.X = CAMERA_X;
    CRock* rock = activeAt<CRock>(BEAUTY_X, Y + 100);
    CBeauty* girl = activeAt<CBeauty>(BEAUTY_X, Y);
    CQelFinal* qel = activeAt<CQelFinal>(QEL_X, Y);
    // The cow and the crown come with the princess and are not placed separately.
    CAttachActor* cow = girl->m_pCow;
    CAttachActor* crown = girl->m_pCrown;

    // In the heart animation the action index is added, so that five hearts in a row give 105/1 to
    // 105/5 and not a single 105.
    Watch figure{[&] {
        const std::string anim = std::to_string(qel->m_curAnim);
        return Shown(qel, qel->m_curAnim == CQelFinal::ANIM_HEART ? anim + "/" + std::to_string(qel->m_actionIndex)
                                                                  : anim);
    }};
    // The same for her kisses, which give 2/1 to 2/3.
    Watch princess{[&] {
        const std::string anim = std::to_string(girl->m_curAnim);
        return Shown(girl, girl->m_curAnim == CBeauty::ANIM_KISS ? anim + "/" + std::to_string(girl->m_actionIndex)
                                                                 : anim);
    }};
    Watch cowShows{[&] { return Shown(cow, std::to_string(cow->m_curAnim)); }};
    Watch crownShows{[&] { return Shown(crown, std::to_string(crown->m_curAnim)); }};
    Watch rockShows{[&] { return std::to_string(rock->m_curAnim); }};
    std::vector<Watch*> watches = {&figure, &princess, &cowShows, &crownShows, &rockShows};

    std::vector<float> landings;
    Strings sounds;
    unsigned now = 0;
    unsigned creditsAt = 0;
    unsigned splashEndedAt = 0;
    unsigned crownTakenAt = 0;
    float qelXAtCredits = 0.0f;
    float lastShownY = 0.0f;
    float meetDistance = -1.0f;
    bool flagAfterDraw = false;
    // Looks once before the first frame, so each list begins with the state the actor was
    // activated in.
    for (Watch* w : watches)
        w->look();

    // The limit of 5000 frames ends the loop if the scene gets stuck; the check for exactly one
    // end then fails.
    for (int i = 0; i < 5000 && Level.Ends.empty(); ++i) {
        // Emptied before each frame, so that the sounds appended below are this frame's alone and
        // none is counted twice.
        Played.clear();
        frame();
        now += FRAME_MS;
        sounds.insert(sounds.end(), Played.begin(), Played.end());
        for (Watch* w : watches)
            w->look();
        // Checked after each actor's drawing, not once a frame, so a flag left set by one actor is
        // caught before another can clear it.
        for (vuz::u32 a = 0; a < Level.Actors.size(); ++a) {
            Level.Actors[a]->Draw();
            flagAfterDraw = flagAfterDraw || gRenderingLevelEndRock;
        }
        // Adds an entry for every frame in which the crown reports the ground. The four values
        // expected below therefore also show that each landing is reported for one frame only.
        if (crown->m_bOnGround)
            landings.push_back(crown->m_bounce);
        // A negative distance means not yet met, so only the first giggling frame is measured.
        if (meetDistance < 0.0f && qel->m_curAnim == CQelFinal::ANIM_GIGGLE)
            meetDistance = girl->m_pos.X - qel->m_pos.X;
        // Zero stands for not yet in these times. It cannot be a real time, because the clock has
        // already advanced when it is read.
        if (Level.CreditsStarted > 0 && creditsAt == 0) {
            creditsAt = now;
            qelXAtCredits = qel->m_pos.X;
        }
        // The page reports its end a second after it started.
        if (creditsAt != 0 && now >= creditsAt + 1000)
            Level.CreditsEnded = true;
        if (rock->IsInWater() && splashEndedAt == 0)
            splashEndedAt = now;
        if (qel->m_curAnim == CQelFinal::ANIM_TAKE_CROWN && crownTakenAt == 0)
            crownTakenAt = now;
        // Keeps the last height at which she was visible, since her position alone does not tell
        // whether she was still shown there.
        if (girl->m_visible)
            lastShownY = girl->m_pos.Y;
    }

    // The figure's part, animation by animation.
    EXPECT_EQ(figure.changes, (Strings{"hidden", "1", "103", "104", "105/1", "105/2", "105/3", "105/4", "105/5", "106",
                                       "107", "108", "102", "109", "110", "hidden"}));
    // Also fails if the two never met, because the distance would still be -1.
    EXPECT_GT(meetDistance, 0.0f);
    EXPECT_LT(meetDistance, 400.0f) << "stopped within reach";
    // Hers: the wait, the kiss start and three kisses, the hit, the fall.
    EXPECT_EQ(princess.changes, (Strings{"0", "1", "2/1", "2/2", "2/3", "3", "hidden"}));
    EXPECT_EQ(cowShows.changes, (Strings{"hidden", "0", "5", "hidden"})) << "it falls, shakes with the rock and sinks";
    EXPECT_EQ(crownShows.changes, (Strings{"hidden", "4", "5", "hidden"})) << "flies, rests, is taken";
    EXPECT_EQ(landings, (std::vector<float>{0.5f, 0.25f, 0.125f, 0.0625f})) << "rests at its fourth landing";
    EXPECT_EQ(rockShows.changes, (Strings{"3", "0", "1", "2", "4"}));

    // The credits once, at the camera's left side; the splash, then 2 s.
    EXPECT_EQ(Level.CreditsStarted, 1);
    // The camera's left side is at 2000 - 800 = 1200. The credits must start in the frame that
    // carries the figure past it, so between 1194 and 1200.
    EXPECT_LT(qelXAtCredits, CAMERA_X - 800.0f);
    EXPECT_GT(qelXAtCredits, CAMERA_X - 800.0f - 6.0f);
    EXPECT_LT(lastShownY, Y + 280.0f + 20.0f) << "sinking while shown";
    // She disappears once past 1280; the 20 px above that allow for the last frame's step.
    EXPECT_GT(girl->m_pos.Y, Y + 280.0f) << "gone beyond 280 px";
    EXPECT_LT(girl->m_pos.Y, Y + 280.0f + 20.0f);
    ASSERT_NE(splashEndedAt, 0u);
    // Steal counts the frame it is entered in, the one that saw the splash.
    EXPECT_GE(crownTakenAt, splashEndedAt + 2000);
    // Two frames of slack, because the times are only sampled once a frame.
    EXPECT_LE(crownTakenAt, splashEndedAt + 2000 + 2 * FRAME_MS);
    EXPECT_EQ(qel->m_pos.X, QEL_X + 75.0f);
    EXPECT_EQ(qel->m_pos.Y, Y);
    // Fatal, since the lines below read element 0.
    ASSERT_EQ(Level.Ends.size(), 1u);
    EXPECT_EQ(Level.Ends[0].nextLevel, -1);
    EXPECT_EQ(Level.Ends[0].endType, -1);
    EXPECT_FALSE(Level.Ends[0].save);
    EXPECT_FALSE(flagAfterDraw) << "the rock's texture settings end with its drawing";

    // Compares how often each sound was played, not the order. A sound missing from the expected
    // map fails the test too. The counts agree with the five hearts, three kisses and four
    // landings seen above.
    std::map<std::string, int> counts;
    for (const std::string& s : sounds)
        ++counts[s];
    EXPECT_EQ(counts, (std::map<std::string, int>{{"SFX/LASSIE", 1},
                                                  {"SFX/HEART2", 5},
                                                  {"SFX/GIGGLE", 2},
                                                  {"SFX/SHINE", 1},
                                                  {"SFX/KISS1", 3},
                                                  {"SFX/MOO3", 1},
                                                  {"SFX/BONK8", 1},
                                                  {"SFX/CAGE", 4},
                                                  {"SFX/SPLOCH", 1},
                                                  {"SFX/DRIP2", 1},
                                                  {"SFX/DRIP3", 1},
                                                  {"SFX/DRIP5", 1},
                                                  {"SFX/WORMHOP", 1}}));

    // Runs on past the end to show that the scene, once over, does not report it again.
    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_EQ(Level.Ends.size(), 1u) << "the level is ended once";
}

} // namespace
