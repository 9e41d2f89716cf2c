// The credits page: the text column scrolling up at 150 px/s, its empty
// lines and version line, its end, and the trophy page of the first end with
// saved progress. The ending level's HUD shows the same text, centred and
// slower, until its end.

#include "InfoPagesFixture.h"

#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/MSCreditsMenu.h"
#include "states/UInterface.h"
#include "states/menu/MenuLayout.h"

#include <cstdint>
#include <map>

namespace {

using test::InfoPagesTest;

// The height at which the text column starts, and to which it returns after its end.
const float BOTTOM = static_cast<float>(SCREEN_HEIGHT - MSCreditsMenu::EDGE);

// Encodes each character in one to three bytes: U+00E9 becomes C3 A9 and U+20AC becomes E2 82 AC.
// A null pointer gives an empty string.
std::string Utf8(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* c = text; c && *c; ++c) {
        const unsigned u = static_cast<unsigned>(*c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// A text row of one font's glyphs: its top and horizontal middle, and the
// glyphs' places on the font's sheet.
struct Row
{
    float top;
    float middle;
    std::vector<std::pair<float, float>> glyphs;
};

class Credits : public InfoPagesTest
{
protected:
    // The OK button of the trophy page, on the logic screen.
    static constexpr Point ON_OK = {250, 280};

    // The English strings with the credits replaced: the lines from 284 on
    // as given, every other one up to 521 empty, and 522 "END".
    void useCredits(const std::vector<std::string>& lines)
    {
        // Loading replaces the whole table, so all the menu strings are written back and not just
        // the credits. Otherwise the labels of the other pages would be lost.
        std::vector<std::string> strings;
        for (int i = 0; i < LangMgr::MENU_STRING_COUNT; ++i)
            strings.push_back(Utf8(LangMgr::GetString(LangMgr::TEXT_MENU, i)));
        for (int i = MSCreditsMenu::FIRST_LINE; i < MSCreditsMenu::LAST_LINE; ++i) {
            const std::size_t at = static_cast<std::size_t>(i - MSCreditsMenu::FIRST_LINE);
            strings[i] = at < lines.size() ? lines[at] : "";
        }
        strings[MSCreditsMenu::LAST_LINE] = "END";
        std::string file;
        // Appends a number with its lowest byte first: 0x1234 in two bytes becomes 34 12.
        const auto put = [&file](std::uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                file += static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        put(static_cast<std::uint32_t>(strings.size()), 4);
        for (const std::string& s : strings) {
            // The length counts encoded bytes, not characters, and no terminator follows, so the
            // reader depends on it to find the next string.
            put(static_cast<std::uint32_t>(s.size()), 2);
            file += s;
        }
        Saves->write("credits.bin", file);
        // A failed ASSERT leaves this helper only; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(LangMgr::LoadStringRes("credits.bin", LangMgr::TEXT_MENU, LangMgr::MENU_STRING_COUNT));
    }

    // The cast is unchecked, so this may be used only while the credits page is the current one.
    MSCreditsMenu* credits() const { return static_cast<MSCreditsMenu*>(page()); }

    static Font* menuFont() { return FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU); }

    // The menu font's glyphs among the quads, gathered into rows by their
    // tops, top to bottom.
    std::vector<Row> rows(const std::vector<test::PaintedQuad>& quads) const
    {
        const std::vector<test::PaintedQuad> glyphs = withTexture(quads, MENU_FONT_SHEET);
        std::map<int, std::vector<const test::PaintedQuad*>> byTop;
        // The key is the rounded bottom edge, which letters of different heights on one line can
        // share, while their tops differ. The map sorts its keys, and that puts the rows in order
        // from top to bottom. The stored pointers stay valid because the glyph vector isn't
        // changed afterwards.
        for (const test::PaintedQuad& quad : glyphs)
            byTop[static_cast<int>(std::lround(quad.bottom()))].push_back(&quad);
        std::vector<Row> found;
        for (const auto& line : byTop) {
            // The top starts far too low on purpose, as do the sides from the wrong ends, so the
            // row's first glyph replaces them all.
            Row row{1e9f, 0.0f, {}};
            float left = 1e9f, right = -1e9f;
            for (const test::PaintedQuad* quad : line.second) {
                row.top = std::min(row.top, quad->top());
                left = std::min(left, quad->left());
                right = std::max(right, quad->right());
                // The place on the sheet tells which letter a glyph shows wherever it is drawn, so
                // two rows with equal lists hold the same text.
                row.glyphs.push_back({quad->v[0].TCoords.X, quad->v[0].TCoords.Y});
            }
            row.middle = (left + right) / 2;
            found.push_back(row);
        }
        return found;
    }

    // The credits' end: the last line far above the screen.
    void scrollToTheEnd() { credits()->m_textPosY = -100000.0f; }

    // Frames of the page until its trophy page has counted that many.
    void trophyFrames(int count)
    {
        // Returns at once if the count has been reached, and otherwise has no limit, so it suits
        // only a trophy page whose counter is running.
        while (credits()->m_trophyFrame < count)
            frame();
    }

    // What the trophy page shows, each part found by its sheet and place.
    struct TrophyParts
    {
        bool header, icon, name, description, ok;
    };

    TrophyParts trophyParts()
    {
        const std::vector<test::PaintedQuad> quads = drawFrame();
        // The name and the description use the same sheet and differ by height alone. Their
        // expected tops are 110 pixels apart, so a tolerance of 40 can't take one for the other.
        const auto near = [&](const char* sheetName, float y) {
            for (const test::PaintedQuad& quad : withTexture(quads, sheetName))
                if (std::fabs(quad.top() - y) < 40)
                    return true;
            return false;
        };
        // Two button frames are looked for, and the OK counts as shown only if frame 4 was drawn
        // once and frame 5 not at all.
        const std::vector<int> ok = menuFrames(quads, {4, 5});
        return {near(MENU_FONT_SHEET, 60), !withTexture(quads, "data/2d/lumora.png").empty(),
                near(TITLE_FONT_SHEET, SCREEN_HEIGHT / 2 - 30), near(TITLE_FONT_SHEET, SCREEN_HEIGHT / 2 + 80),
                ok == std::vector<int>{4}};
    }
};

TEST_F(Credits, ScrollUpAt150PixelsASecondLeftOfTheOptionPagesColumn)
{
    openFromInfoPage(CREDITS_ROW);
    ASSERT_EQ(pageName(), "MSCreditsMenu");
    EXPECT_FLOAT_EQ(credits()->m_scrollSpeed, 150.0f);
    EXPECT_FLOAT_EQ(credits()->m_textPosX, static_cast<float>(MM_OPTION_ITEM_X - 50));
    // Opening the page has already run an update, so the column is above its starting height
    // before the first measured frame.
    EXPECT_LT(credits()->m_textPosY, BOTTOM) << "already moving";
    // Different frame times show that the distance follows the time and not the number of frames:
    // 50 ms move the text 7.5 pixels, 20 ms 3 and 33 ms 4.95.
    for (unsigned ms : {50u, 20u, 33u}) {
        const float before = credits()->m_textPosY;
        Timer->SetIntervalTime(ms);
        frame();
        EXPECT_NEAR(before - credits()->m_textPosY, ms * 150.0f / 1000.0f, 1e-3f) << ms;
    }
    EXPECT_FALSE(credits()->m_bCreditsEnd);
    EXPECT_FALSE(withTexture(drawFrame(), MENU_FONT_SHEET).empty());
}

TEST_F(Credits, EmptyLinesTakeOneRowEvenTwoInARowAndTheVersionFollowsItsLabel)
{
    // A, single empty, version label, double empty, B, single empty, C, the
    // long empty run, END: each text two rows below the one before.
    useCredits({"AAA", "", "V", "", "", "BBB", "", "CCC"});
    openFromInfoPage(CREDITS_ROW);
    // Placed here, all five texts are on the screen at once and can be measured in a single
    // drawing.
    credits()->m_textPosY = 100.0f;
    const std::vector<Row> shown = rows(drawFrame());
    ASSERT_EQ(shown.size(), 5u);
    Font* font = menuFont();
    const float scale = font->GetScale();
    // The row height depends on the scale the credits are drawn with, 0.8. The font object is
    // shared, so the former scale is put back after measuring.
    font->SetScale(0.8f);
    const float h = static_cast<float>(font->GetCharHeight(L'H') + 5);
    font->SetScale(scale);
    // The expected distance is two rows everywhere: the text's own row and one for the empty lines
    // after it, be it one line, two, or the long run before "END".
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i].top - shown[i - 1].top, 2 * h, 2.0f) << "row " << i;
    for (const Row& row : shown)
        EXPECT_NEAR(row.middle, MM_OPTION_ITEM_X - 50, 2.0f) << "centred on the column";
    // The version row is the label then "1.0.3", glyph for glyph.
    const std::vector<Row> version = rows(quadsOf([&] {
        GFX_StartUIRender();
        font->SetScale(0.8f);
        font->DrawText(L"V1.0.3", 600, 400, Font::ALIGN_CENTER, -1, nullptr, 0);
        font->SetScale(scale);
        GFX_EndUIRender();
    }));
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(shown[1].glyphs, version[0].glyphs);
    EXPECT_EQ(shown[1].glyphs.size(), 6u);
}

TEST_F(Credits, TheEndStartsTheTextAgainFromTheBottomWhenThereIsNoTrophyToGive)
{
    const struct
    {
        const char* name;
        bool saved;
        bool earned;
    } cases[] = {{"no saved progress", false, false}, {"the trophy already earned", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withSavedGame(c.saved);
        // The achievements are emptied first, so that what an earlier round set can't decide this
        // one.
        Game::m_saveData[0].m_achievements = ACHIEVEMENT();
        if (c.earned)
            Game::m_saveData[0].m_achievements.SetAchievement(MSCreditsMenu::CREDITS_ACHIEVEMENT, false);
        openFromInfoPage(CREDITS_ROW);
        scrollToTheEnd();
        // The end is noticed while drawing, not while updating, so one drawing is enough to raise
        // the flag and send the text back.
        drawFrame();
        EXPECT_TRUE(credits()->m_bCreditsEnd);
        EXPECT_FALSE(credits()->m_bShowTrophy);
        EXPECT_FLOAT_EQ(credits()->m_textPosY, BOTTOM);
        // Without saved progress the end must not hand out the trophy, and with the trophy earned
        // it must leave it as it was.
        EXPECT_EQ(Game::GetGameAchievement(0, MSCreditsMenu::CREDITS_ACHIEVEMENT), c.earned);
        frame();
        // One frame of 50 ms at 150 pixels a second is 7.5 pixels, so the restarted text moves on
        // at its usual speed.
        EXPECT_FLOAT_EQ(credits()->m_textPosY, BOTTOM - 7.5f) << "scrolling on";
        EXPECT_TRUE(credits()->m_bCreditsEnd) << "stays raised";
        EXPECT_EQ(played("SFX/OHYEAH1"), 0);
        SAFE_DELETE(GSManager::Instance());
    }
}

TEST_F(Credits, TheFirstEndWithProgressSavesTheTrophyAtOnceAndBuildsItsPage)
{
    withSavedGame(true);
    Game::m_saveData[0].m_achievements = ACHIEVEMENT();
    openFromInfoPage(CREDITS_ROW);
    scrollToTheEnd();
    // The trophy is given by this drawing, before a single frame of its page has been counted.
    drawFrame();
    EXPECT_TRUE(Game::GetGameAchievement(0, MSCreditsMenu::CREDITS_ACHIEVEMENT)) << "saved at once";
    EXPECT_TRUE(Saves->has("game.sav"));
    EXPECT_TRUE(Game::m_achieveJustGot.GetAchievement(MSCreditsMenu::CREDITS_ACHIEVEMENT));
    ASSERT_TRUE(credits()->m_bShowTrophy);
    EXPECT_EQ(credits()->m_trophyFrame, 0);
    // The text is gone, and the page builds up.
    const struct
    {
        int frame;
        // A new part appears one frame after each multiple of 20, so the table holds the last
        // frame without it and the first one with it: 20 and 21 for the header, 40 and 41 for the
        // icon.
        TrophyParts parts;
    } steps[] = {{0, {false, false, false, false, false}},  {20, {false, false, false, false, false}},
                 {21, {true, false, false, false, false}},  {40, {true, false, false, false, false}},
                 {41, {true, true, false, false, false}},   {60, {true, true, false, false, false}},
                 {61, {true, true, true, false, false}},    {80, {true, true, true, false, false}},
                 {81, {true, true, true, true, false}},     {100, {true, true, true, true, false}},
                 {101, {true, false, true, true, true}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.frame);
        // The counter only runs forward here, so the steps must stay in rising order; an earlier
        // frame after a later one would be checked at the wrong count.
        trophyFrames(step.frame);
        const TrophyParts parts = trophyParts();
        EXPECT_EQ(parts.header, step.parts.header);
        // Whether a blinking icon shows depends on the very frame, so the table's value for the
        // icon in the last step isn't compared.
        if (step.frame < 100) {
            EXPECT_EQ(parts.icon, step.parts.icon) << "blinking from frame 100";
        }
        EXPECT_EQ(parts.name, step.parts.name);
        EXPECT_EQ(parts.description, step.parts.description);
        EXPECT_EQ(parts.ok, step.parts.ok);
        if (step.frame == 0) {
            EXPECT_TRUE(rows(drawFrame()).size() <= 1u) << "no credits text, at most the header";
        }
    }
    // Counted over the whole build-up, so a sound started again on later frames would fail here.
    EXPECT_EQ(played("SFX/OHYEAH1"), 1);
}

TEST_F(Credits, TheTrophyPagesOkCountsOnlyAfterFrame100ThenTheTextScrollsAgain)
{
    withSavedGame(true);
    Game::m_saveData[0].m_achievements = ACHIEVEMENT();
    openFromInfoPage(CREDITS_ROW);
    scrollToTheEnd();
    drawFrame();
    ASSERT_TRUE(credits()->m_bShowTrophy);
    trophyFrames(50);
    // Emptied so that the later count of the browse sound takes in nothing from opening the page,
    // while it does cover the two taps that come too early.
    Played.clear();
    tap(ON_OK);
    EXPECT_TRUE(credits()->m_bShowTrophy) << "too early";
    // The tap starts at frame 99 and its release falls on 100, which is still refused. The count
    // must be above 100, so the next tap works.
    trophyFrames(99);
    tap(ON_OK);
    EXPECT_TRUE(credits()->m_bShowTrophy) << "the release came at frame 100";
    tap(ON_OK);
    EXPECT_FALSE(credits()->m_bShowTrophy);
    EXPECT_EQ(played("SFX/BROWSE"), 1);
    // Closing the page clears the mark for a trophy just won, while the saved achievement stays.
    EXPECT_FALSE(Game::m_achieveJustGot.GetAchievement(MSCreditsMenu::CREDITS_ACHIEVEMENT));
    EXPECT_TRUE(Game::GetGameAchievement(0, MSCreditsMenu::CREDITS_ACHIEVEMENT));
    EXPECT_FLOAT_EQ(credits()->m_textPosY, BOTTOM);
    frame();
    EXPECT_FLOAT_EQ(credits()->m_textPosY, BOTTOM - 7.5f);
    EXPECT_EQ(pageName(), "MSCreditsMenu");
}

TEST_F(Credits, WithoutAMenuTheProgramStops)
{
    // This page was never pushed onto a menu, so Enter finds no machine to belong to and the
    // assertion ends the program.
    MSCreditsMenu page;
    EXPECT_DEATH(page.Enter(false), "m_pCurrentMenuStateMachine");
}

// ---- the ending level's HUD

class EndingCredits : public Credits
{
protected:
    void SetUp() override
    {
        Credits::SetUp();
        for (const char* sheet : {"data/2d/loading_screen.png", "data/2d/complete.png"})
            addSheet(sheet, 1024);
        playLevel(0, LEVEL_TYPE_ENDING);
    }

    void TearDown() override
    {
        // The HUD goes while the base fixture is still up, as its members would otherwise be
        // destroyed only after the base's TearDown. The flag below is static and doesn't go with
        // the object, so it is cleared by hand.
        Hud.reset();
        UInterface::m_showCredits = false;
        Credits::TearDown();
    }

    std::unique_ptr<UInterface> Hud;
};

TEST_F(EndingCredits, TheHudsPageScrollsAt100PixelsASecondCentredAndItsEndStopsTheCredits)
{
    // The short text is loaded before the HUD builds its credits page.
    useCredits({"AAA"});
    ASSERT_TRUE(UInterface::InitLoading());
    Hud.reset(new UInterface(0));
    ASSERT_TRUE(Hud->Load());
    MSCreditsMenu* page = UInterface::ms_credits;
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->m_textPosX, SCREEN_WIDTH / 2.0f);
    UInterface::m_showCredits = true;
    // The frame time is given twice, to the timer and as the argument, so both sources agree
    // whichever one a part of the HUD reads.
    const auto hudFrame = [this](unsigned ms) {
        Timer->SetIntervalTime(ms);
        Hud->Update(static_cast<float>(ms));
    };
    const auto hudDrawn = [this] {
        return rows(quadsOf([this] {
            GFX_StartUIRender();
            Hud->Draw();
            GFX_EndUIRender();
        }));
    };
    const float start = page->m_textPosY;
    hudFrame(40);
    // At 100 pixels a second, 40 ms make 4 pixels; the credits page of the menu would have moved
    // 6.
    EXPECT_FLOAT_EQ(start - page->m_textPosY, 4.0f);
    const std::vector<Row> shown = hudDrawn();
    ASSERT_FALSE(shown.empty());
    EXPECT_NEAR(shown[0].middle, SCREEN_WIDTH / 2.0f, 2.0f);
    // The end is raised by the drawing and seen by the next update.
    page->m_textPosY = -100000.0f;
    // Drawing raises the page's flag but leaves the HUD's own switch on, so the credits stay up
    // until the next update reads the flag and turns the switch off.
    hudDrawn();
    EXPECT_TRUE(page->m_bCreditsEnd);
    EXPECT_TRUE(UInterface::m_showCredits);
    hudFrame(40);
    EXPECT_FALSE(UInterface::m_showCredits);
    EXPECT_TRUE(hudDrawn().empty()) << "the credits are over";
}

} // namespace
