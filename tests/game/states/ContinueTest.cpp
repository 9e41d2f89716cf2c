// The continue screen entered through the state manager, drawn with the
// generated pictures and fonts on the recording driver: choosing with a tap,
// the hero's way off the screen and where the game goes then.
#include "states/GSContinue.h"

#include "LevelPlayFixture.h"
#include "game/common/sound/NamedSoundBank.h"

#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"
#include "utility/Math.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using test::PaintedQuad;

// The second of the two levels SetUp puts in the table, so a replay that started the first one
// instead would show.
const int LOST_LEVEL = 1;

// The texture by which the draw test tells the hero's quads from those of the menu and the font.
const char* const HERO_SHEET = "data/2d/qel_all.png";

// Points of the 480 x 320 touch screen: on the no button (design 301..551 x
// 275..380), on the yes button (728..978), and on neither.
struct Point
{
    int x, y;
};
// Given in design pixels and converted to touch coordinates: 430 lies within 301..551 and 330
// within 275..380.
const Point ON_NO = {test::logicX(430), test::logicY(330)};
const Point ON_YES = {test::logicX(850), test::logicY(330)};
// In the gap between the buttons: 640 is right of 551 and left of 728, at a height both of them
// cover.
const Point ON_NEITHER = {test::logicX(640), test::logicY(330)};
// Shares its x with ON_YES, so only the rectangle's top edge, 275 against 250, keeps it off the
// button.
const Point ABOVE_YES = {test::logicX(850), test::logicY(250)};

// Puts the continue screen up through the state manager and drives it one frame at a time. The
// tests look into the live screen through Screen, which is usable only as long as current() is not
// null.
class Continue : public test::LevelPlayTest
{
protected:
    // The table, the sounds, the tuning and the level id are in place before the state change,
    // which builds the screen. m_continueTimes starts at 1 so that a test can see whether leaving
    // the screen clears it.
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        useTable({L"newScrapvale", L"skarnixBoss"});
        Sounds.reset(new test::NamedSoundBank(SoundDir, {"SFX/DEVILPOP"}));
        // The level that "yes" starts reads the game's tuning.
        lua_tinker::dofile(L, GAME_DATA_DIR "/game_config.lua");
        // The observer captures this fixture, so TearDown has to take it off before the fixture
        // dies.
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        Timer->SetIntervalTime(FRAME_MS);
        // The idle animations are drawn at random; starting the sequence afresh gives the same
        // ones whichever tests ran before.
        Math::ResetRandom();
        Game::m_nextLevelId = LOST_LEVEL;
        Game::m_continueTimes = 1;
        GSManager::GetSingleton()->ChangeGameState(GSManager::GS_CONTINUE, nullptr, true);
        Screen = current();
        ASSERT_NE(Screen, nullptr);
        ASSERT_NE(Screen->m_pHero, nullptr);
    }

    // Undoes SetUp's globals: first the observer, which points into this fixture, then the manager
    // with its states, and only then the sound bank they play from.
    void TearDown() override
    {
        CSoundManager::SetPlayObserver(nullptr);
        SAFE_DELETE(GSManager::Instance());
        Sounds.reset();
        Game::m_continueTimes = 0;
        // The idle animations drew from the game's one sequence.
        Math::ResetRandom();
        LevelPlayTest::TearDown();
    }

    // The continue screen while it is the manager's current state, otherwise null. The state id is
    // compared before the static_cast, which checks nothing itself.
    static GSContinue* current()
    {
        GameState* state = GSManager::GetSingleton()->GetCurrentState();
        return state && state->GetStateId() == GSManager::GS_CONTINUE ? static_cast<GSContinue*>(state) : nullptr;
    }

    // One frame of the application: the input's snapshot, then the update.
    static void update()
    {
        nextFrame();
        GSManager::GetSingleton()->Update();
    }

    // The finger is placed before the button goes down, so that the frame's snapshot holds both. A
    // tap is a press and a release, and so takes two updates.
    static void press(Point p)
    {
        fingerAt(p.x, p.y);
        mouse().PressButton(0);
        update();
    }

    // Moves and lifts the finger within one frame: a release away from the pressed point has no
    // frame of dragging before it.
    static void release(Point p)
    {
        fingerAt(p.x, p.y);
        mouse().ReleaseButton(0);
        update();
    }

    // Frames until the screen is gone, at most `limit`; the hero's x before
    // each of them.
    std::vector<float> walkOff(int limit)
    {
        std::vector<float> xs;
        // current() is asked before Screen is touched, because the last update replaces the state.
        // The limit ends the loop if the hero never leaves.
        while (current() && static_cast<int>(xs.size()) < limit) {
            xs.push_back(Screen->m_pHero->m_pos.X);
            EXPECT_EQ(Game::m_continueTimes, 1) << "not before the change";
            update();
        }
        return xs;
    }

    std::vector<PaintedQuad> drawn()
    {
        return quadsOf([] { GSManager::GetSingleton()->Draw(); });
    }

    // The menu frames the two buttons show, left to right.
    std::vector<int> buttonFrames()
    {
        // Quads come in paint order, the left button first. Pictures of the menu sheet that are
        // neither frame 12 (dark) nor 13 (lit) are passed over.
        std::vector<int> frames;
        for (const PaintedQuad& quad : withTexture(drawn(), MENU_SHEET)) {
            const int frame = menuFrameOf(quad, {12, 13});
            if (frame >= 0)
                frames.push_back(frame);
        }
        return frames;
    }

    // Declared before Sounds, which was given this directory: members are destroyed in reverse
    // order, so the directory outlives the bank.
    test::TempDir SoundDir;
    std::unique_ptr<test::NamedSoundBank> Sounds;
    std::vector<std::string> Played;
    // Owned by the state manager, not by the fixture; not to be followed once the game has changed
    // to another state.
    GSContinue* Screen = nullptr;
};

TEST_F(Continue, TheButtonsLieAtAThirdAndTwoThirdsOfTheScreen)
{
    EXPECT_EQ(Screen->m_selected, GSContinue::BUTTON_YES);
    EXPECT_EQ(Screen->m_touchCounter, -1);
    EXPECT_EQ(Screen->m_buttonY, 310);
    EXPECT_EQ(Screen->m_buttonRect[0], vuz::core::rect<float>(301, 275, 551, 380));
    EXPECT_EQ(Screen->m_buttonRect[1], vuz::core::rect<float>(728, 275, 978, 380));
    EXPECT_EQ(Screen->m_pHero->m_curAnim, GSContinue::HERO_STAND_ANIM);
    EXPECT_EQ(Screen->m_pHero->m_pos, vuz::core::vector3df(640, 630, 0));
    ASSERT_EQ(Screen->m_sprites.size(), 1u);
    EXPECT_TRUE(Screen->m_sprites[0]->m_playing);
}

TEST_F(Continue, YesRunsTheHeroOffToTheRightAndReplaysTheLevelOnceHeIsGone)
{
    press(ON_YES);
    // Pressing only arms the touch with counter 0; the sound and the hero's run wait for the
    // release.
    EXPECT_EQ(Screen->m_touchCounter, 0);
    EXPECT_TRUE(Played.empty());
    release(ON_YES);
    EXPECT_EQ(Screen->m_pHero->m_curAnim, GSContinue::HERO_RUN_RIGHT_ANIM);
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/DEVILPOP"});
    EXPECT_EQ(Screen->m_touchCounter, 2);
    EXPECT_EQ(Screen->m_pHero->m_pos.X, 640.0f) << "he starts in the next frame";

    // 20 px a frame until he is past 1380.
    const std::vector<float> xs = walkOff(100);
    // After 37 steps he is at 640 + 740 = 1380, which is not yet past the limit; the 38th takes
    // him to 1400 and changes the state. The positions before those 38 updates are recorded.
    ASSERT_EQ(xs.size(), 38u);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_FLOAT_EQ(xs[i], 640.0f + 20.0f * static_cast<float>(i)) << i;
    EXPECT_EQ(changedTo(), GSManager::GS_LEVEL);
    EXPECT_EQ(Game::GetCurLevelId(), LOST_LEVEL) << "the lost level again";
    EXPECT_EQ(Game::m_continueTimes, 0);
    EXPECT_EQ(Played.size(), 1u) << "the sound once";
}

TEST_F(Continue, NoWalksTheHeroOffToTheLeftAndBackToTheMainMenu)
{
    press(ON_NO);
    EXPECT_EQ(Screen->m_selected, GSContinue::BUTTON_NO);
    release(ON_NO);
    EXPECT_EQ(Screen->m_pHero->m_curAnim, GSContinue::HERO_WALK_LEFT_ANIM);
    EXPECT_TRUE(Played.empty()) << "no sound for no";

    // 5 px a frame until he is past -100.
    const std::vector<float> xs = walkOff(1000);
    // The same count to the left: 148 steps bring him to exactly -100, still on the screen, and
    // the 149th to -105.
    ASSERT_EQ(xs.size(), 149u);
    EXPECT_FLOAT_EQ(xs.back(), 640.0f - 5.0f * 148.0f);
    EXPECT_EQ(changedTo(), GSManager::GS_MAIN_MENU);
    // Unlike yes, going back to the menu leaves the count as it was.
    EXPECT_EQ(Game::m_continueTimes, 1);
}

// A finger still down from the level when the screen comes, lifted on yes,
// chooses nothing; a touch begun on the screen does.
TEST_F(Continue, AFingerHeldFromTheLevelChoosesNothingWhenLifted)
{
    fingerAt(ON_YES.x, ON_YES.y);
    mouse().PressButton(0);
    // Two snapshots without an update of the screen: the first takes in the press, the second
    // makes it an old one. The screen's first update then finds a button that is held, not newly
    // pressed.
    nextFrame();
    nextFrame();
    update();
    EXPECT_EQ(Screen->m_touchCounter, -1) << "the held finger pressed yes";
    release(ON_YES);
    EXPECT_EQ(Screen->m_pHero->m_curAnim, GSContinue::HERO_STAND_ANIM) << "its lift chose";
    press(ON_YES);
    release(ON_YES);
    EXPECT_EQ(Screen->m_pHero->m_curAnim, GSContinue::HERO_RUN_RIGHT_ANIM);
}

TEST_F(Continue, OnlyAReleaseOnTheSelectedButtonChooses)
{
    const struct
    {
        const char* what;
        Point down;
        Point up;
        // The counter after the release: -1 when the finger rose off both buttons, which drops the
        // touch, and 0 when it rose on the button that is not selected, which leaves the touch
        // armed but unconfirmed.
        int counter;
        int selected;
    } cases[] = {
        {"pressed on yes, released on neither", ON_YES, ON_NEITHER, -1, GSContinue::BUTTON_YES},
        {"pressed on no, released above yes", ON_NO, ABOVE_YES, -1, GSContinue::BUTTON_NO},
        {"pressed on neither, released on neither", ON_NEITHER, ON_NEITHER, -1, GSContinue::BUTTON_YES},
        // The finger left no in the frame it rose: yes stays unchosen.
        {"pressed on no, released on yes", ON_NO, ON_YES, 0, GSContinue::BUTTON_NO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One screen serves all the cases, so what the case before left in selection and counter
        // is put back by hand.
        Screen->m_selected = GSContinue::BUTTON_YES;
        Screen->m_touchCounter = -1;
        press(c.down);
        release(c.up);
        EXPECT_EQ(Screen->m_touchCounter, c.counter);
        EXPECT_EQ(Screen->m_selected, c.selected);
        const int anim = Screen->m_pHero->m_curAnim;
        EXPECT_NE(anim, GSContinue::HERO_RUN_RIGHT_ANIM);
        EXPECT_NE(anim, GSContinue::HERO_WALK_LEFT_ANIM);
        EXPECT_TRUE(Played.empty());
    }
    // Held down on neither: the next press on yes selects it again.
    press(ON_YES);
    EXPECT_EQ(Screen->m_touchCounter, 0);
    EXPECT_EQ(Screen->m_selected, GSContinue::BUTTON_YES);
}

TEST_F(Continue, ThePressedButtonLightsAndTheChosenOneBlinks)
{
    // Yes is selected from the start, yet both are dark: selection alone does not light a button.
    EXPECT_EQ(buttonFrames(), (std::vector<int>{12, 12}));
    press(ON_NO);
    EXPECT_EQ(buttonFrames(), (std::vector<int>{13, 12})) << "lit while pressed";
    release(ON_NO);
    // Counter 2 after the release, then one more each frame; lit when its
    // value mod 10 is above 7, until it rests after 29.
    std::vector<int> lit;
    for (int counter = 2; counter <= 29; ++counter) {
        // Ties the loop to the screen's own counter, so that the values collected in lit are
        // really those it drew with. The 28 updates move the hero 140 px at most, so the screen
        // stays up throughout.
        ASSERT_EQ(Screen->m_touchCounter, counter);
        const std::vector<int> frames = buttonFrames();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[1], 12) << "the other button stays dark";
        if (frames[0] == 13)
            lit.push_back(counter);
        update();
    }
    EXPECT_EQ(lit, (std::vector<int>{8, 9, 18, 19, 28, 29}));
    EXPECT_EQ(Screen->m_touchCounter, -1);
    EXPECT_EQ(buttonFrames(), (std::vector<int>{12, 12}));
}

TEST_F(Continue, ChoosingTheOtherButtonTurnsTheHeroBack)
{
    press(ON_YES);
    release(ON_YES);
    // Long enough for the blink to end, which takes 28 updates after the release, and short enough
    // to keep him on the screen: 30 steps of 20 px bring him to 1240, below 1380.
    for (int i = 0; i < 30; ++i)
        update();
    ASSERT_EQ(Screen->m_touchCounter, -1);
    const float x = Screen->m_pHero->m_pos.X;
    press(ON_NO);
    release(ON_NO);
    EXPECT_EQ(Screen->m_pHero->m_curAnim, GSContinue::HERO_WALK_LEFT_ANIM);
    update();
    // Three more steps to the right would put him at x + 60. He may still run on during the press
    // and the release, but the update after them must already take him left.
    EXPECT_LT(Screen->m_pHero->m_pos.X, x + 40.0f);
    EXPECT_EQ(changedTo(), GSManager::GS_CONTINUE);
}

TEST_F(Continue, TheWaitingHeroStandsBetweenIdleVariations)
{
    std::vector<int> anims;
    for (int i = 0; i < 3000 && anims.size() < 12; ++i) {
        const int anim = Screen->m_pHero->m_curAnim;
        // Only changes are recorded, so each entry is one animation however many frames it lasted.
        // Twelve entries hold six stands and six variations.
        if (anims.empty() || anims.back() != anim)
            anims.push_back(anim);
        update();
    }
    ASSERT_GE(anims.size(), 12u);
    std::set<int> idle;
    for (size_t i = 0; i < anims.size(); ++i) {
        if (i % 2 == 0) {
            EXPECT_EQ(anims[i], GSContinue::HERO_STAND_ANIM) << i;
        } else {
            EXPECT_GE(anims[i], 68) << i;
            EXPECT_LE(anims[i], 71) << i;
            idle.insert(anims[i]);
        }
    }
    EXPECT_GT(idle.size(), 1u) << "not always the same";
    EXPECT_EQ(changedTo(), GSManager::GS_CONTINUE) << "no time limit";
}

TEST_F(Continue, TheQuestionAndTheLabelsAreWrittenOverTheButtonsWithTheHeroBelow)
{
    const std::vector<PaintedQuad> quads = drawn();
    // The bounds start inverted so that the first white glyph sets both. Without such a glyph
    // their middle would be 0 and the check for 640 would fail.
    float questionLeft = 1e9f, questionRight = -1e9f;
    int noGlyphs = 0, yesGlyphs = 0;
    for (const PaintedQuad& q : withTexture(quads, MENU_FONT_SHEET)) {
        const vuz::video::SColor c = q.v[0].Color;
        // Packed as alpha, red, green, blue: 0xFFFFFFFF is the white question and 0xFFFFFF00 the
        // yellow labels.
        const vuz::u32 color = c.getAlpha() << 24 | c.getRed() << 16 | c.getGreen() << 8 | c.getBlue();
        if (color == 0xFFFFFFFFu) {
            questionLeft = std::min(questionLeft, q.left());
            questionRight = std::max(questionRight, q.right());
            EXPECT_GE(q.top(), 140.0f);
            EXPECT_LT(q.bottom(), 240.0f);
        } else if (color == 0xFFFFFF00u) {
            EXPECT_GE(q.top(), 310.0f);
            EXPECT_LT(q.bottom(), 400.0f);
            (q.centreX() < 640.0f ? noGlyphs : yesGlyphs) += 1;
            EXPECT_TRUE((q.centreX() > 301 && q.centreX() < 551) || (q.centreX() > 728 && q.centreX() < 978));
        }
    }
    EXPECT_NEAR((questionLeft + questionRight) / 2, 640.0f, 10.0f) << "CONTINUE? centred";
    EXPECT_EQ(noGlyphs, 2) << "NO";
    EXPECT_EQ(yesGlyphs, 3) << "YES";

    // The pictures: mirrored, from their rectangles' right edges leftwards.
    std::vector<PaintedQuad> buttons;
    for (const PaintedQuad& q : withTexture(quads, MENU_SHEET))
        if (menuFrameOf(q, {12}) == 12)
            buttons.push_back(q);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FLOAT_EQ(buttons[0].right(), 551.0f);
    EXPECT_FLOAT_EQ(buttons[1].right(), 978.0f);
    for (const PaintedQuad& b : buttons) {
        // The picture starts 30 above the button's y of 310, and so 5 below the top of its touch
        // rectangle.
        EXPECT_FLOAT_EQ(b.top(), 280.0f);
        EXPECT_GT(b.v[0].Pos.X, b.v[1].Pos.X) << "mirrored";
    }
    // The hero, painted last, about his feet at (640, 630).
    const std::vector<PaintedQuad> hero = withTexture(quads, HERO_SHEET);
    // An assertion rather than an expectation, because back() on an empty vector is undefined.
    ASSERT_FALSE(hero.empty());
    EXPECT_EQ(quads.back().texture, hero.back().texture);
    for (const PaintedQuad& q : hero) {
        EXPECT_GT(q.centreX(), 560.0f);
        EXPECT_LT(q.centreX(), 720.0f);
        EXPECT_GT(q.bottom(), 600.0f);
    }
}

TEST_F(Continue, AResourceErrorStopsTheScreen)
{
    // Raised after the screen was built whole, so this shows that update and draw themselves heed
    // the flag. It is a global and is lowered again at the end for the tests that follow.
    g_resourceError = true;
    press(ON_YES);
    release(ON_YES);
    EXPECT_EQ(Screen->m_touchCounter, -1);
    EXPECT_TRUE(Played.empty());
    EXPECT_TRUE(drawn().empty());
    g_resourceError = false;
}

TEST_F(Continue, AButtonSpriteThatCannotBeLoadedRaisesTheResourceError)
{
    // Nothing registered and no data in reach: the buttons' sprite, loaded
    // first, fails.
    ASpriteManager::GetSingleton()->RemoveAllASprites();
    test::TempDir empty;
    // The data paths are relative, so working from an empty directory puts every file out of
    // reach. The old directory is kept to return to.
    char previous[4096] = {};
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(empty.root().c_str()), 0);
    {
        // Built directly, beside the one the manager holds, so that its constructor runs with
        // nothing to load from.
        GSContinue screen;
        EXPECT_TRUE(IsResourceError()) << "not a screen that waits forever for a choice";
        EXPECT_EQ(screen.m_pHero, nullptr);
        // With the hero still null, update and draw must return before they use him.
        screen.Update();
        EXPECT_TRUE(quadsOf([&screen] { screen.Draw(); }).empty());
    }
    // Back before the temporary directory is destroyed, and so that later tests find their
    // relative paths again.
    ASSERT_EQ(::chdir(previous), 0);
    g_resourceError = false;
}

} // namespace
