/*
 * Drives a check point post through its Update and watches three results: the saves the level
 * receives, the sounds started and the animation shown. The level double supplies the heroes and
 * whether they live, logs each save in Saves and keeps the latest point of each player in Saved.
 * The post compares its own id with the saved one, so a test can change its look by writing Saved
 * directly. The sound observer and the language are global state, set in SetUp and put back in
 * TearDown.
 */
#include "ai/framework/mechanisms/CCheckPoint.h"

#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"
#include "common/text/LangMgr.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using vuz::core::rect;

// A bank with a single cheer under ALL_LEVEL; other names count zero files, so a cheer seen by the
// observer can come from one place.
const char* const SOUNDS = R"(
local bank = { "SFX/OHYEAH1" }
function GetSFXCount(name) if name == "ALL_LEVEL" then return #bank end return 0 end
function GetSFXFileNames(name, index) return bank[index] end
function GetInfoByName(name) return {} end
)";

const int POST_ID = 7;
const int POST_X = 500;
const int POST_Y = 400;
const int LANGUAGE = LangMgr::LANG_DE;
// Overlaps the post's box (470, 240)..(530, 400) by 10 px, from x 520 to 530.
const rect<int> TOUCHING_POST(520, 300, 540, 380);
const rect<int> AWAY_FROM_POST(100, 300, 120, 380);

// Twelve animations, one frame each: a post 60 x 160 standing on the origin.
contentgen::SpriteData postSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"post.bmp", 64, 256}};
    s.Modules = {test::spriteModule(0, 60, 160)};
    s.Frames = {test::boxFrame(0, {-30, -160, 30, 0})};
    contentgen::fitFrameBox(s, 0);
    // The twelve are alike because the tests look at the index alone: six languages not reached,
    // then the same six reached.
    s.Anims.assign(12, test::twoStepAnim(0));
    return s;
}

// A post of id 7 at (500, 400), its box (470, 240)..(530, 400), in German,
// with two heroes away from it and the cheers counted.
class CheckPoint : public test::MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite("data/2d/lv_common/continue.bsprite", postSprite());
        Dir.write("data/sounds/SFX/OHYEAH1.wav",
                  test::wavFile(test::constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        sound.reset(new test::StartedSoundManager(Dir.root(), SOUNDS));
        sound->manager->LoadSound("ALL_LEVEL");
        // The observer captures the fixture, so TearDown has to clear it before the fixture is
        // gone.
        CSoundManager::SetPlayObserver([this](const char* name) { played.push_back(name); });
        LangMgr::SetLangId(LANGUAGE);
        makePost(post, POST_ID);
        level.Add(first);
        level.Add(second);
    }

    void TearDown() override
    {
        CSoundManager::SetPlayObserver(nullptr);
        LangMgr::SetLangId(LangMgr::LANG_EN);
        post.m_pSprite.reset();
        sound.reset();
        MechanismTest::TearDown();
    }

    // Also used for posts local to a test; those must release their own sprite, since TearDown
    // resets the one of the member post.
    void makePost(CCheckPoint& p, int id)
    {
        std::vector<short> fields = record(90, POST_X, POST_Y, -1);
        fields[CActor::RECORD_ID] = static_cast<short>(id);
        ASSERT_TRUE(p.Init(fields.data()));
        p.Activate();
    }

    // Reached animations start at 6, each offset by the language, as the not reached ones are from
    // 0.
    bool reached() const { return post.m_curAnim == 6 + LANGUAGE; }

    std::unique_ptr<test::StartedSoundManager> sound;
    std::vector<std::string> played;
    test::MechanismLevel level;
    test::MechanismHero first{0};
    test::MechanismHero second{1};
    CCheckPoint post;
};

TEST_F(CheckPoint, TheFirstTouchCheersOnceAndSavesThePostForEveryPlayer)
{
    EXPECT_EQ(post.m_curAnim, 0 + LANGUAGE) << "not reached, in the language";
    EXPECT_EQ(post.m_loops, 1);
    post.Update();
    EXPECT_TRUE(level.Saves.empty());
    EXPECT_FALSE(reached());

    second.Box = TOUCHING_POST;
    // The toucher is the second player, so a bare flag in both saved points shows that the state
    // is copied from the hero who touched and not read per player.
    second.Bare = true;
    for (int frame = 0; frame < 5; ++frame)
        post.Update();

    EXPECT_EQ(played, std::vector<std::string>{"SFX/OHYEAH1"}) << "one cheer for many frames of contact";
    // Five frames of contact times two players make ten calls, while Saved still has one entry for
    // each player.
    ASSERT_EQ(level.Saves.size(), 10u) << "saved again on every frame, for both players";
    ASSERT_EQ(level.Saved.size(), 2u);
    for (const MAINPLAYER_CHECK_POINT& point : level.Saved) {
        EXPECT_EQ(point.checkPointID, POST_ID);
        EXPECT_EQ(point.x, static_cast<float>(POST_X));
        EXPECT_EQ(point.y, static_cast<float>(POST_Y));
        EXPECT_TRUE(point.bare) << "the toucher's state";
    }
    EXPECT_TRUE(reached());
    EXPECT_LT(post.m_loops, 0) << "looping";
}

TEST_F(CheckPoint, OfHeroesTouchingTogetherTheLowerIndexDecidesForAll)
{
    // Just the second hero is bare, yet both saves come out not bare: player 0 was taken as the
    // toucher and player 1's own state was ignored.
    first.Box = second.Box = TOUCHING_POST;
    second.Bare = true;
    post.Update();
    ASSERT_EQ(level.Saves.size(), 2u);
    EXPECT_EQ(level.Saves[0].player, 0);
    EXPECT_EQ(level.Saves[1].player, 1);
    EXPECT_FALSE(level.Saves[0].point.bare);
    EXPECT_FALSE(level.Saves[1].point.bare);
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(CheckPoint, OnlyALivingHeroTouchingItSavesIt)
{
    struct Case
    {
        const char* what;
        bool alive;
        TQ_MESSAGE_TAG tag;
        rect<int> box;
    };
    // Each case breaks one condition and keeps the others. In the last one the hero's left edge,
    // 530, equals the post's right edge, which is contact without overlap.
    const Case cases[] = {
        {"a dead hero", false, TQ_MESSAGE_TAG_WORM, TOUCHING_POST},
        {"a main player of another kind", true, TQ_MESSAGE_TAG_BUNGEE_WORM, TOUCHING_POST},
        {"a hero only touching its edge", true, TQ_MESSAGE_TAG_WORM, {530, 300, 550, 380}},
    };
    for (const Case& c : cases) {
        test::MechanismHero hero(0, c.tag);
        hero.Box = c.box;
        // Replaces the fixture's two heroes, so no one else can trigger the post.
        level.Heroes = {&hero};
        level.Alive = {c.alive};
        post.Update();
        EXPECT_TRUE(level.Saves.empty()) << c.what;
        EXPECT_TRUE(played.empty()) << c.what;
        EXPECT_FALSE(reached()) << c.what;
    }
    // The list still points at the last loop's hero, which no longer exists; it is emptied so
    // nothing can follow that pointer.
    level.Heroes.clear();
    level.Alive.clear();
}

TEST_F(CheckPoint, APostAlreadySavedShowsReachedWithoutCheering)
{
    // Player 1's saved point alone is enough for the post to count as reached. The log is then
    // cleared so that later counts leave this call out.
    level.SaveCheckPoint(1, MAINPLAYER_CHECK_POINT{POST_ID, 0.0f, 0.0f, false});
    level.Saves.clear();
    post.Update();
    EXPECT_TRUE(reached());

    first.Box = TOUCHING_POST;
    post.Update();
    // Contact goes on saving for both players; it is the cheer that depends on the post not being
    // the saved one yet.
    EXPECT_EQ(level.Saves.size(), 2u);
    EXPECT_TRUE(played.empty());

    // A later post saved over it turns it back.
    level.Saved.assign(2, MAINPLAYER_CHECK_POINT{POST_ID + 1, 0.0f, 0.0f, false});
    // Without moving the hero away, the next update would save this post again over the later one.
    first.Box = AWAY_FROM_POST;
    post.Update();
    EXPECT_EQ(post.m_curAnim, 0 + LANGUAGE);
}

// Id -1 stands for no id: contact over several frames neither saves, cheers nor changes the
// animation.
TEST_F(CheckPoint, APostWithoutAnIdSavesNothing)
{
    CCheckPoint unnamed;
    makePost(unnamed, -1);
    first.Box = TOUCHING_POST;
    for (int frame = 0; frame < 3; ++frame)
        unnamed.Update();
    EXPECT_TRUE(level.Saves.empty());
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(unnamed.m_curAnim, 0 + LANGUAGE);
    unnamed.m_pSprite.reset();
}

// Init without Activate: the hero overlaps the post, so the inactive state is all that holds
// Update back.
TEST_F(CheckPoint, AnInactivePostDoesNothing)
{
    CCheckPoint idle;
    std::vector<short> fields = record(90, POST_X, POST_Y, -1);
    fields[CActor::RECORD_ID] = POST_ID;
    ASSERT_TRUE(idle.Init(fields.data()));
    first.Box = TOUCHING_POST;
    idle.Update();
    EXPECT_TRUE(level.Saves.empty());
    EXPECT_TRUE(played.empty());
    idle.m_pSprite.reset();
}

} // namespace
