// The head-up display of a level being played, drawn onto the recording
// driver with the generated sprites, fonts and layout: what it writes and
// when its groups blink, the oxygen countdowns, the death sequence and the
// loading screen's title.
#include "states/UInterface.h"

#include "HudLayout.h"
#include "LevelPlayFixture.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include "ai/framework/CSpaceHUDObject.h"
#include "ai/framework/ISubmarine.h"
#include "ai/framework/LuaTuning.h"
#include "ai/underwater/submarine/CSubmarine.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/FadeInOut.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/SDLAudioPlayer.h"
#include "common/text/Font.h"
#include "states/LevelEditorHooks.h"
#include "utility/Math.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Submarine : public ISubmarine
{
public:
    explicit Submarine(float ms) : Left(ms) {}
    float GetOxygenTimeLeft() const override { return Left; }
    float Left;
};

// A run of one font's glyphs on one line, left to right, as it was drawn.
struct Written
{
    // Left and top of the first glyph. Later glyphs don't move them, so a text is found by where
    // it starts.
    float x;
    float y;
    // A glyph that matches no character of the alphabet in written() stands here as '?'.
    std::wstring text;
    // One entry per character of the text, at the same index, taken from the glyph quad's first
    // vertex.
    std::vector<unsigned> colors;
};

// The tests check what was painted, not what the display meant to paint. hud() loads a display,
// drawn() records its quads, and written() turns one font's quads back into strings with places
// and colours, which textAt() and its callers look up by the layout. Much of the HUD's state is
// static, so whatever a test changes there has to be put back in TearDown.
class Hud : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        for (const char* sheet : {"data/2d/lv_common/bonus.png", "data/2d/loading_screen.png",
                                  "data/2d/new_loading_b.png", "data/2d/die.png"})
            addSheet(sheet, 1024);
        test::readHudLayout();
        useTable({L"mindrook", L"newScrapvale"});
        playLevel(1);
        Hero = walkingHero(addHero(true, 7));
        // Copied only after readHudLayout() has filled the statics. The tests take their expected
        // places from this copy, and TearDown writes it back over any layout value a test has
        // changed.
        Layout = UInterface::ms_layout;
    }

    // Displays go first, while the level and driver set up by the base fixture still exist. The
    // play observer holds a pointer to this fixture, so it is removed before the fixture ends. The
    // player count and the layout are statics that would otherwise leak into the next test.
    void TearDown() override
    {
        Huds.clear();
        UInterface::ms_layout = Layout;
        Game::m_playerCount = 1;
        CSoundManager::SetPlayObserver(nullptr);
        Sounds.reset();
        LevelPlayTest::TearDown();
    }


    // The HUD shows walking heroes only.
    static test::TestHero* walkingHero(test::TestHero* hero)
    {
        hero->m_type = TQ_MESSAGE_TAG_WORM;
        return hero;
    }

    // Each call makes another display, kept until TearDown. The vector holds pointers, so a
    // reference returned earlier stays valid when a later call makes the vector grow. The id
    // selects which main player the display shows. A failed load is reported, but the test goes
    // on.
    UInterface& hud(int id = 0)
    {
        Huds.emplace_back(new UInterface(id));
        EXPECT_TRUE(Huds.back()->Load());
        return *Huds.back();
    }

    // The timer and the argument of Update get the same length, so code that reads either one sees
    // the same frame.
    void advance(UInterface& display, unsigned ms)
    {
        Timer->SetIntervalTime(ms);
        display.Update(static_cast<float>(ms));
    }

    // Only Draw runs here, with no Update, so drawing twice in a row moves no blink on and the
    // texts reflect the values held at that moment.
    std::vector<test::PaintedQuad> drawn(UInterface& display)
    {
        return quadsOf([&] {
            Root::GetSingleton()->m_graphics->StartUIRender();
            display.Draw();
            Root::GetSingleton()->m_graphics->EndUIRender();
        });
    }

    // The texts the font of that type wrote among the quads, read back by
    // the glyphs' places on the font's sheet.
    std::vector<Written> written(const std::vector<test::PaintedQuad>& quads, FontManager::FontType type,
                                 const char* sheetName)
    {
        Font* font = FontManager::GetSingleton()->GetFont(type);
        // Indexed by the font type, so the order has to follow the values of
        // FontManager::FontType. A new font type needs its sprite added at the matching place.
        const char* files[] = {"data/2d/font_m.bsprite", "data/2d/font_t.bsprite", "data/2d/space_numbers.bsprite"};
        const std::shared_ptr<ASprite> sprite = ASpriteManager::GetSingleton()->GetASprite(files[type]);
        std::vector<Written> texts;
        if (!font || !sprite) {
            ADD_FAILURE() << "font " << type << " is not loaded";
            return texts;
        }
        const std::wstring alphabet = L"0123456789x%,ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        float lastLeft = 0;
        float lastRight = 0;
        for (const test::PaintedQuad& quad : quads) {
            // Icons and other fonts come from other sheets. Skipping them here means that an icon
            // drawn between two glyphs doesn't split a text.
            if (quad.texture != sheet(sheetName))
                continue;
            // The smallest u and v of the four corners give the glyph's upper left place on the
            // sheet whatever order the corners were painted in.
            const float u = std::min({quad.v[0].TCoords.X, quad.v[1].TCoords.X, quad.v[2].TCoords.X,
                                      quad.v[3].TCoords.X});
            const float v = std::min({quad.v[0].TCoords.Y, quad.v[1].TCoords.Y, quad.v[2].TCoords.Y,
                                      quad.v[3].TCoords.Y});
            wchar_t letter = L'?';
            for (wchar_t c : alphabet) {
                // Follows the font's own path from character to frame to that frame's first
                // module, then compares the module's corner with the quad's. On a sheet 1024
                // pixels wide one pixel is about 0.00098, so the tolerance of 0.0001 can't confuse
                // neighbouring pixels. The loop runs to its end, so if two characters shared a
                // glyph, the later one in the alphabet would win.
                const ASprite::Module module = sprite->GetModule(sprite->GetModuleIndexInFrame(font->FontMap(c), 0));
                if (std::fabs(module.uMin - u) < 1e-4f && std::fabs(module.vMin - v) < 1e-4f)
                    letter = c;
            }
            // Glyphs of one text follow each other closely on its line.
            const bool sameLine = !texts.empty() && std::fabs(quad.top() - texts.back().y) < 40 &&
                                  quad.left() > lastLeft && quad.left() < lastRight + 30;
            // Each glyph is compared only with the one painted before it, so the result depends on
            // the paint order. After a glyph from x 100 to 120, the next one joins the text if its
            // left edge lies above 100 and below 150; one further left or further right starts a
            // new text.
            if (!sameLine)
                texts.push_back({quad.left(), quad.top(), L"", {}});
            texts.back().text += letter;
            texts.back().colors.push_back(quad.v[0].Color.color);
            lastLeft = quad.left();
            lastRight = quad.right();
        }
        return texts;
    }

    std::vector<Written> numbers(UInterface& display)
    {
        return written(drawn(display), FontManager::FONT_SPACE_NUMBERS, "data/2d/space_numbers.png");
    }

    // Takes the first text that starts within 8 pixels across and 30 down of the place. An empty
    // string means nothing was written there, which is how the tests recognise a hidden group.
    static std::wstring textAt(const std::vector<Written>& texts, float x, float y)
    {
        for (const Written& text : texts)
            if (std::fabs(text.x - x) < 8 && std::fabs(text.y - y) < 30)
                return text.text;
        return L"";
    }

    std::wstring hitPointsText(UInterface& display)
    {
        return textAt(numbers(display), static_cast<float>(Layout.HP_1_POS_X + display.m_hpIconWidth),
                      static_cast<float>(Layout.HP_POS_Y + 15));
    }

    // The rounds' text starts three quarters into the icon.
    std::wstring roundsText(UInterface& display, int iconWidth)
    {
        // The hit points and lives are written about 15 pixels below HP_POS_Y, so asking for more
        // than 20 keeps them from being taken for the rounds when their x is close. The icon's
        // width must be that of the icon on show, gun or plasma, or the text isn't found.
        const std::vector<Written> texts = numbers(display);
        for (const Written& text : texts)
            if (std::fabs(text.x - (Layout.WEAPON_1_POS_X + 3 * iconWidth / 4)) < 8 && text.y > Layout.HP_POS_Y + 20)
                return text.text;
        return L"";
    }

    // Three sounds the death sequence plays, each as a short wave.
    void startSounds()
    {
        // Collects the names as quoted Lua strings. The comma after the last one is harmless,
        // since Lua allows a trailing separator in a table and doesn't count it in the length.
        std::string bank;
        for (const char* name : UInterface::DEATH_SOUNDS) {
            SoundDir.write(std::string("data/sounds/") + name + ".wav",
                           test::wavFile(test::constant(SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
            bank += std::string("\"") + name + "\",";
        }
        // The least the sound manager needs from its script: the group ALL_LEVEL lists the bank's
        // files, any other group is empty, and no sound has settings of its own. The group's name
        // must match the one passed to LoadSound below.
        const std::string script = "local bank = {" + bank +
                                   "}\nfunction GetSFXCount(name) if name == 'ALL_LEVEL' then return #bank end "
                                   "return 0 end\nfunction GetSFXFileNames(name, index) return bank[index] end\n"
                                   "function GetInfoByName(name) return {} end\n";
        Sounds.reset(new test::StartedSoundManager(SoundDir.root(), script.c_str()));
        Sounds->manager->LoadSound("ALL_LEVEL");
        // Set only after loading, so Played starts with what the test itself causes. The lambda
        // captures this fixture, which is why TearDown clears it.
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
    }

    test::TestHero* Hero = nullptr;
    UInterface::Layout Layout{};
    // Owns the displays made by hud(). Displays that a test pushes into the level's own list don't
    // belong here as well.
    std::vector<std::unique_ptr<UInterface>> Huds;
    test::TempDir SoundDir;
    std::unique_ptr<test::StartedSoundManager> Sounds;
    std::vector<std::string> Played;
};

// Checks only that the generated values are usable by the other tests, not that anything is drawn.
// A flash interval of 0 would switch the countdowns' blinking off.
TEST_F(Hud, TheGeneratedLayoutPutsTheGroupsTopLeftAndCountdownsBlink)
{
    EXPECT_GT(Layout.LIFE_1_POS_X, 100) << "the phone shows x 100 to 1180";
    EXPECT_GT(Layout.HP_1_POS_X, Layout.LIFE_1_POS_X);
    EXPECT_GT(Layout.WEAPON_POS_Y, Layout.HP_POS_Y);
    EXPECT_GT(Layout.SUBMARINE_FLASH_INTERVAL, 0);
    EXPECT_GT(Layout.HP_FLASH_LOW_BOUND, 0);
}

TEST_F(Hud, HitPointsShowAsAPercentRoundedUpAndNoMaximumShowsZero)
{
    // 1 of 500 is 0.2 percent and shows 1%, and 499 of 500 is 99.8 percent and shows 100%, so a
    // hero who is still alive doesn't read 0%. A maximum of 0 has to give 0% without a division by
    // it.
    struct Case
    {
        int hp;
        int max;
        const wchar_t* shown;
    } cases[] = {
        {1, 500, L"1%"}, {500, 500, L"100%"}, {0, 0, L"0%"}, {250, 500, L"50%"}, {499, 500, L"100%"}, {0, 500, L"0%"},
    };
    UInterface& display = hud();
    for (const Case& c : cases) {
        Hero->m_maxHP = c.max;
        Hero->m_hp = c.hp;
        EXPECT_EQ(hitPointsText(display), c.shown) << c.hp << " of " << c.max;
    }
}

TEST_F(Hud, LivesAndRoundsAreWrittenBesideTheirIcons)
{
    UInterface& display = hud();
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 1000;
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 0;
    const std::vector<Written> texts = numbers(display);
    // The lives are written on the hit points' line, hence HP_POS_Y and not LIFE_POS_Y. They start
    // 20 pixels past the middle of their icon.
    EXPECT_EQ(textAt(texts, Layout.LIFE_1_POS_X + display.m_lifeIconWidth / 2 + 20.0f, Layout.HP_POS_Y + 15.0f),
              L"x7");
    EXPECT_EQ(roundsText(display, display.m_gunIconWidth), L"x1,000") << "digits grouped as the language does";
    // The same display is drawn again without an Update, so the choice between gun and plasma is
    // made from the hero's rounds at each drawing.
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 12;
    EXPECT_EQ(roundsText(display, display.m_plasmaIconWidth), L"x12") << "the plasma stands for the gun";
}

TEST_F(Hud, TheGunGroupBlinksBelowAFullGunWithoutPlasma)
{
    UInterface& display = hud();
    // One round below the count at which the blinking stops: the steady cases further down begin
    // at 100.
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 99;
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 0;
    // Frame lengths, and whether the group is hidden after each: hidden
    // while the time gathered in the current 333 ms exceeds 166.
    struct Step
    {
        unsigned ms;
        bool hidden;
    } steps[] = {{83, false}, {83, false}, {1, true}, {165, true}, {1, true}, {1, false}, {165, false}, {1, true}};
    // The frames end at 83, 166, 167, 332, 333, 334, 499 and 500 ms. Exactly 166 is still shown
    // and 333 still hidden. At 334 the period wraps and keeps the 1 ms left over, so 499 stands at
    // 166, shown, and 500 at 167, hidden. A wrap that reset to 0 would stand at 166 at the end and
    // fail the last step.
    unsigned elapsed = 0;
    for (const Step& step : steps) {
        advance(display, step.ms);
        elapsed += step.ms;
        EXPECT_EQ(display.m_bAmmoHidden, step.hidden) << "after " << elapsed << " ms";
        EXPECT_EQ(roundsText(display, display.m_gunIconWidth), step.hidden ? L"" : L"x99") << elapsed << " ms";
    }

    // A full gun, or any plasma, never blinks.
    struct Rounds
    {
        int gun;
        int plasma;
        const wchar_t* shown;
    } steady[] = {{100, 0, L"x100"}, {5, 3, L"x3"}, {99, 1, L"x1"}};
    for (const Rounds& r : steady) {
        Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = r.gun;
        Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = r.plasma;
        const int icon = r.plasma > 0 ? display.m_plasmaIconWidth : display.m_gunIconWidth;
        // Twenty frames of 50 ms cover 1000 ms, about three blink periods of 333 ms, so a group
        // that still blinked would be caught hidden in one of them.
        for (int frame = 0; frame < 20; ++frame) {
            advance(display, 50);
            ASSERT_EQ(roundsText(display, icon), r.shown) << r.gun << " rounds, " << r.plasma << " plasma, frame " << frame;
        }
    }
}

TEST_F(Hud, CountdownsShowWholeSecondsRoundedUp)
{
    // Any begun second counts as a whole one, so 4001 ms shows 5 and 4000 shows 4. A fraction of a
    // millisecond doesn't begin a second: 0.5 shows 0 where 1 shows 1. Time below zero stays at 0
    // and doesn't turn negative.
    struct Case
    {
        float left;
        int seconds;
    } cases[] = {{4001, 5}, {4000, 4}, {3999.5f, 4}, {1, 1}, {0.5f, 0}, {0, 0}, {-300, 0}, {60000, 60}};
    for (const Case& c : cases) {
        Submarine submarine(c.left);
        EXPECT_EQ(UInterface::GetRemainingSeconds(&submarine), c.seconds) << c.left << " ms";
    }

    // Drawn in the title font at twice its size.
    UInterface& display = hud();
    Submarine submarine(4001);
    display.StartSubmaringTickDisplay(&submarine);
    const std::vector<Written> texts =
        written(drawn(display), FontManager::FONT_TITLE, TITLE_FONT_SHEET);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"5");
}

TEST_F(Hud, ARiddenSubmarinesTimeIsCountedOnTheLevelsFirstHud)
{
    UInterface* first = new UInterface(0);
    UInterface* second = new UInterface(1);
    ASSERT_TRUE(first->Load());
    ASSERT_TRUE(second->Load());
    // The displays go into the level's list and not into Huds, because the level passes a
    // submarine on to the displays in that list.
    Level->m_huds.push_back(first);
    Level->m_huds.push_back(second);
    CSubmarine submarine;
    // In milliseconds: 12345 rounds up to the 13 seconds expected below.
    submarine.m_ticker = 12345.0f;
    IActorLevel* level = Level;
    level->StartSubmarineTicker(&submarine);
    ASSERT_EQ(first->GetSubmarines().size(), 1u);
    EXPECT_EQ(first->GetSubmarines()[0], static_cast<ISubmarine*>(&submarine));
    EXPECT_TRUE(second->GetSubmarines().empty());
    std::vector<Written> texts = written(drawn(*first), FontManager::FONT_TITLE, TITLE_FONT_SHEET);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"13");

    // It follows the submarine's own time.
    submarine.m_ticker = 2500.0f;
    // Nothing is told to the display between the two drawings. It holds a pointer to the submarine
    // and asks for the time when it draws, so 2500 ms shows as 3 at once.
    texts = written(drawn(*first), FontManager::FONT_TITLE, TITLE_FONT_SHEET);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"3");

    // Takes the submarine out of the list, so the display doesn't keep a pointer to this local
    // object past the end of the test.
    level->EndSubmarineTicker(&submarine);
    EXPECT_TRUE(first->GetSubmarines().empty());
}

TEST_F(Hud, ACountdownStandsAtTheSecondPlaceInAOnePlayerGame)
{
    // The display with id 1 shows the second main player and draws nothing without one.
    walkingHero(addHero(true, 3));
    struct Case
    {
        int players;
        int hud;
        int x;
    } cases[] = {
        {1, 0, Layout.SUBMARINE_TIME_REMAINING_2_X},
        {2, 0, Layout.SUBMARINE_TIME_REMAINING_1_X},
        {2, 1, Layout.SUBMARINE_TIME_REMAINING_2_X},
    };
    Submarine submarine(30000);
    for (const Case& c : cases) {
        // The place depends on the player count as well as the id: HUD 0 uses the second place
        // when playing alone and the first when two play. The count is static, and TearDown sets
        // it back to 1.
        Game::m_playerCount = c.players;
        UInterface& display = hud(c.hud);
        display.StartSubmaringTickDisplay(&submarine);
        const std::vector<Written> texts = written(drawn(display), FontManager::FONT_TITLE, TITLE_FONT_SHEET);
        ASSERT_EQ(texts.size(), 1u) << c.players << " players, HUD " << c.hud;
        EXPECT_NEAR(texts[0].x, c.x, 8) << c.players << " players, HUD " << c.hud;
        EXPECT_EQ(texts[0].text, L"30");
    }
}

TEST_F(Hud, LowCountdownsBlinkEveryFlashIntervalAndNotWithoutOne)
{
    UInterface& display = hud();
    // Fixed values replace the generated ones, so the expected pattern below doesn't change with
    // the game's data.
    UInterface::ms_layout.SUBMARINE_LOW_BOUND = 10;
    UInterface::ms_layout.SUBMARINE_FLASH_INTERVAL = 500;
    Submarine low(9000);
    // Just outside the bound: 10001 ms rounds up to 11 seconds, more than the 10 set above, while
    // the other one's 9 seconds lie within it.
    Submarine high(10001);
    display.StartSubmaringTickDisplay(&low);
    display.StartSubmaringTickDisplay(&high);
    std::vector<bool> lowHidden;
    for (int frame = 0; frame < 10; ++frame) {
        advance(display, 100);
        // The gathered time runs 100, 200, 300, 400, 500 and then wraps, 600 becoming 100. It is
        // hidden above 250, so each round of five frames gives two shown and three hidden, with
        // 500 itself still hidden.
        lowHidden.push_back(display.IsSubmarineCountdownHidden(0));
        EXPECT_FALSE(display.IsSubmarineCountdownHidden(1)) << "11 seconds left";
    }
    // Hidden past 250 of every 500 ms.
    EXPECT_EQ(lowHidden, (std::vector<bool>{false, false, true, true, true, false, false, true, true, true}));

    // The loop above ended with the countdown hidden, so this also checks that it reappears on the
    // first frame after the interval is gone, and that an interval of 0 isn't used as a divisor.
    UInterface::ms_layout.SUBMARINE_FLASH_INTERVAL = 0;
    for (int frame = 0; frame < 10; ++frame) {
        advance(display, 100);
        EXPECT_FALSE(display.IsSubmarineCountdownHidden(0));
    }
}

TEST_F(Hud, CountdownsLeaveByTheirSubmarineAndOnlyThatOne)
{
    UInterface& display = hud();
    Submarine a(1000), b(2000), absent(3000);
    display.EndSubmarineTickDisplay(&a);
    EXPECT_TRUE(display.GetSubmarines().empty()) << "an empty list stays empty";
    // After these four calls the list holds a, b, a: a null pointer is skipped, but the same
    // submarine may be entered twice.
    display.StartSubmaringTickDisplay(&a);
    display.StartSubmaringTickDisplay(nullptr);
    display.StartSubmaringTickDisplay(&b);
    display.StartSubmaringTickDisplay(&a);
    display.EndSubmarineTickDisplay(&absent);
    display.EndSubmarineTickDisplay(nullptr);
    ASSERT_EQ(display.GetSubmarines().size(), 3u) << "nothing changes";
    // One call removes one entry and keeps the order of the rest, so each start needs its own end.
    display.EndSubmarineTickDisplay(&a);
    ASSERT_EQ(display.GetSubmarines().size(), 2u);
    EXPECT_EQ(display.GetSubmarines()[0], &b) << "the first of two entries goes";
    EXPECT_EQ(display.GetSubmarines()[1], &a);
}

TEST_F(Hud, AHudWithoutAHeroToShowDrawsAndUpdatesNothingOfIt)
{
    // One hero in the level and a display for a second player; then a main
    // player that is not a walking hero.
    UInterface& second = hud(1);
    // The level has a single main player here, so a display with id 1 must not reach past the end
    // of that list.
    advance(second, 50);
    EXPECT_TRUE(numbers(second).empty());
    Level->m_mainPlayers[0] = addActor();
    UInterface& first = hud(0);
    advance(first, 50);
    EXPECT_TRUE(numbers(first).empty());
    Level->m_mainPlayers[0] = Hero;
}

TEST_F(Hud, TheDeathSequencePlaysItsThreePartsUnderAWhiteFade)
{
    startSounds();
    hud();
    // A hero without hit points needs the death animation. The next test leaves his hit points
    // alone, and the sequence then ends on its first update.
    Hero->m_hp = 0;
    // Where the hero fell, the animation stands relative to the screen's centre.
    Hero->m_pos.X = Level->m_camera.m_x + 270.0f;
    // Far below the visible area, to make the animation's height run into the screen's edge.
    Hero->m_pos.Y = Level->m_camera.m_y + 5000.0f;
    std::vector<int> parts;
    bool ended = false;
    // At most 400 frames of 50 ms, that is 20 seconds, so a sequence that doesn't finish fails the
    // check on ended and doesn't hang the test.
    for (int frame = 0; frame < 400 && !ended; ++frame) {
        ended = UInterface::UpdateQelDie(50.0f);
        // The end is tested first because the animation is deleted and its pointer null once
        // UpdateQelDie returns true. Only changes are recorded, so a part that was skipped or came
        // back would show in the list.
        if (!ended && (parts.empty() || parts.back() != UInterface::m_animQelDie->m_curAnim))
            parts.push_back(UInterface::m_animQelDie->m_curAnim);
        if (frame == 0) {
            // The view is 1080 wide with its centre at 540, so the hero's 270 to the right is 810,
            // three quarters across. Scaled to 1280 that is 960, or 320 right of the centre at
            // 640. Down the screen he is held at 719, the last of 720 rows, which is 359 below the
            // centre.
            EXPECT_FLOAT_EQ(UInterface::m_animQelDie->m_pos.X, 1280.0f * 810 / 1080 - 640);
            EXPECT_FLOAT_EQ(UInterface::m_animQelDie->m_pos.Y, 719.0f - 360) << "clamped to the screen";
            const FadeInOut& fade = *UInterface::m_inOutFader;
            // The fade begins fully transparent and ends in opaque white, the top byte being the
            // alpha.
            EXPECT_EQ(fade.m_color1.color, 0x00000000u);
            EXPECT_EQ(fade.m_color2.color, 0xFFFFFFFFu);
            EXPECT_EQ(fade.m_mode, FadeInOut::MODE_FADE_OUT);
            EXPECT_EQ(fade.m_duration, 1000);
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(parts, (std::vector<int>{0, 1, 2}));
    // One sound for each part, in order, and none repeated while a part goes on.
    EXPECT_EQ(Played, (std::vector<std::string>{"SFX/DEVILPOP", "SFX/RUBRSNP2", "SFX/CRASH2"}));
    EXPECT_EQ(UInterface::m_animQelDie, nullptr);
}

TEST_F(Hud, TheDeathSequenceEndsAtOnceWhenNoHeroNeedsIt)
{
    startSounds();
    hud();
    // True on the very first call tells the caller that there is nothing to wait for.
    EXPECT_TRUE(UInterface::UpdateQelDie(50.0f));
    EXPECT_EQ(UInterface::m_animQelDie, nullptr);
    EXPECT_TRUE(Played.empty());
}

TEST_F(Hud, ALevelTitleOfTwoLinesIsWrittenAHundredPixelsApart)
{
    hud();
    ASSERT_TRUE(UInterface::InitLoading());
    const std::vector<Written> lines = written(quadsOf([] {
                                                   Root::GetSingleton()->m_graphics->StartUIRender();
                                                   UInterface::DrawLoadingTitle(L"@A#B");
                                                   Root::GetSingleton()->m_graphics->EndUIRender();
                                               }),
                                               FontManager::FONT_MENU, MENU_FONT_SHEET);
    // The # parts the two lines, and neither it nor the @ is written: a glyph for either would
    // read back as an extra '?'.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, L"A");
    EXPECT_EQ(lines[1].text, L"B");
    EXPECT_FLOAT_EQ(lines[1].y - lines[0].y, 100.0f);
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    // The text's middle is at LOADING_TITLE_X, so a line of one letter starts half that letter's
    // width to the left of it.
    EXPECT_NEAR(lines[0].x, Layout.LOADING_TITLE_X - font->GetCharWidth(L'A') / 2, 1) << "centred";
    UInterface::ReleaseLoading();
}

TEST_F(Hud, TheLoadingTitlesLettersTakeTheColourTablesEntries)
{
    hud();
    ASSERT_TRUE(UInterface::InitLoading());
    const int* indices = UInterface::ms_nTextColorIndexArray;
    EXPECT_GE(indices[0], 0);
    EXPECT_LT(indices[0], 7);
    // The first letter may take entries 0 to 6 and later ones 0 to 5, and no two neighbours share
    // an entry, which keeps adjacent letters apart in colour.
    for (int i = 1; i < UInterface::TEXT_COLOR_COUNT; ++i) {
        EXPECT_GE(indices[i], 0);
        EXPECT_LT(indices[i], 6);
        EXPECT_NE(indices[i], indices[i - 1]) << "letters " << i - 1 << " and " << i;
    }
    // Spaces take no colour of their own.
    const std::vector<Written> lines = written(quadsOf([] {
                                                   Root::GetSingleton()->m_graphics->StartUIRender();
                                                   UInterface::DrawLoadingTitle(L"AB CD");
                                                   Root::GetSingleton()->m_graphics->EndUIRender();
                                               }),
                                               FontManager::FONT_MENU, MENU_FONT_SHEET);
    ASSERT_EQ(lines.size(), 1u);
    // The alphabet has no space, so a space that was drawn as a glyph would read back as '?'.
    // Leaving both out makes the j-th colour belong to the j-th letter, as the index table counts
    // them.
    std::vector<unsigned> letterColors;
    for (size_t i = 0; i < lines[0].text.size(); ++i)
        if (lines[0].text[i] != L' ' && lines[0].text[i] != L'?')
            letterColors.push_back(lines[0].colors[i]);
    ASSERT_EQ(letterColors.size(), 4u);
    // The vertices hold the colour as GL reads it, red and blue swapped.
    for (int j = 0; j < 4; ++j) {
        const unsigned argb = UInterface::GetColor(static_cast<UInterface::ECOLOR>(indices[j]));
        // Alpha and green stay in place while red and blue change sides: 0xFFFF8000 becomes
        // 0xFF0080FF.
        const unsigned abgr = (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
        EXPECT_EQ(letterColors[j], abgr) << j;
    }
    EXPECT_EQ(FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU)->GetFontColor(), 0xFFFFFFFFu)
        << "the font's colour comes back";
    UInterface::ReleaseLoading();
}

TEST_F(Hud, ReleasingTheLoadingScreenRemovesItsPicturesFromTheDriver)
{
    hud();
    ASSERT_TRUE(UInterface::InitLoading());
    // Makes sure the picture was there, so that its absence after the release means it was removed
    // and not that it had failed to load.
    ASSERT_NE(Driver->findTexture("data/2d/loading_screen.png"), nullptr);
    UInterface::ReleaseLoading();
    EXPECT_EQ(Driver->findTexture("data/2d/loading_screen.png"), nullptr);
    EXPECT_EQ(Driver->findTexture("data/2d/new_loading_b.png"), nullptr);
    // These pointers are static and outlive any one level, so they must not be left pointing at
    // released animations.
    EXPECT_EQ(UInterface::ms_animQel, nullptr);
    EXPECT_EQ(UInterface::ms_animBlueCircle, nullptr);
}

TEST_F(Hud, EnteringALevelMakesADisplayPerPlayerOrOneForTheSpecialLevels)
{
    struct Case
    {
        LEVEL_TYPE type;
        int players;
        size_t huds;
    } cases[] = {
        {LEVEL_TYPE_NORMAL, 2, 2}, {LEVEL_TYPE_FALLING, 1, 1}, {LEVEL_TYPE_SPACE_RACE, 2, 1}, {LEVEL_TYPE_BUNGEE, 2, 1},
    };
    for (const Case& c : cases) {
        // Set before the level is entered, because Enter makes the displays from this count. Only
        // the normal level makes one for each player; the race and the bungee round make one even
        // for two.
        Game::m_playerCount = c.players;
        playLevel(1, c.type);
        Level->Enter();
        ASSERT_FALSE(IsResourceError());
        ASSERT_EQ(Level->m_huds.size(), c.huds) << "type " << c.type;
        for (size_t i = 0; i < c.huds; ++i)
            EXPECT_EQ(Level->m_huds[i]->GetId(), static_cast<int>(i));
    }
}

// The level entered calls the application's editor hook with itself, once
// its entry went through; its first exit calls the other.
TEST_F(Hud, EnteringAndLeavingALevelCallHooksTheApplicationSet)
{
    // Static, so the hooks below can use them without capturing anything. They keep their values
    // between runs in one process, hence the reset.
    static std::vector<GSLevel*> entered;
    static int exits = 0;
    entered.clear();
    exits = 0;
    playLevel(1);
    // Set after playLevel has replaced the fixture's first level, so that level's exit isn't
    // counted.
    LevelEditorHooks::OnLevelEnter = [](GSLevel* level) { entered.push_back(level); };
    LevelEditorHooks::OnLevelExit = [] { ++exits; };
    Level->Enter();
    ASSERT_FALSE(IsResourceError());
    EXPECT_EQ(entered, std::vector<GSLevel*>{Level});
    EXPECT_EQ(exits, 0);
    Level->Exit();
    EXPECT_EQ(exits, 1);
    // The deletion's second exit may follow a successor's entry: it leaves
    // the hook alone.
    playLevel(1);
    EXPECT_EQ(exits, 1);
    // The hooks are global. Left set, they would go on counting through TearDown and the tests
    // that follow.
    LevelEditorHooks::OnLevelEnter = nullptr;
    LevelEditorHooks::OnLevelExit = nullptr;
}

TEST_F(Hud, ARaceLevelsDisplayLoadsTheRaceHudWithItsIconsOrFailsWithoutItsPicture)
{
    const struct
    {
        LEVEL_TYPE type;
        bool sheet;
        bool loads;
        bool race;
    } cases[] = {{LEVEL_TYPE_SPACE_RACE, false, false, true},
                 {LEVEL_TYPE_SPACE_RACE, true, true, true},
                 {LEVEL_TYPE_NORMAL, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.sheet ? " with" : " without") << " its sheets");
        playLevel(1, c.type);
        if (c.sheet)
            for (const char* sheet :
                 {"data/2d/lv02/space.png", "data/2d/lv02/space_rings.png", "data/2d/lv02/space_clouds.png"})
                addSheet(sheet, 1024);
        Huds.emplace_back(new UInterface(0));
        EXPECT_EQ(Huds.back()->Load(), c.loads);
        const CSpaceHUDObject* race = Huds.back()->m_spaceHud;
        // Checked before the load's result is considered: a race display has its race HUD object
        // even when the pictures are missing and Load fails, and a normal level has none.
        ASSERT_EQ(race != nullptr, c.race);
        if (!race || !c.loads)
            continue;
        ASSERT_NE(race->m_pBonusIcon, nullptr);
        ASSERT_NE(race->m_pShieldIcon, nullptr);
        // The unary plus passes a plain value. EXPECT_EQ takes its arguments by reference, and a
        // reference to a static class constant could require a separate definition at link time.
        EXPECT_EQ(race->m_pBonusIcon->m_curAnim, +CSpaceHUDObject::ANIM_BONUS_ICON);
        EXPECT_EQ(race->m_pShieldIcon->m_curAnim, +CSpaceHUDObject::ANIM_SHIELD_ICON);
        EXPECT_TRUE(race->m_pBonusIcon->m_visible && race->m_pShieldIcon->m_visible);
        EXPECT_EQ(race->m_bonusCount[0], 0);
        EXPECT_EQ(race->m_shieldCount[0], 0);
    }
}

} // namespace
