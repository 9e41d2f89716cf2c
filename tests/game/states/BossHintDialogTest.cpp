// The boss hint panel: its texts by boss id, its panel and border, its
// growth after a refresh and its blinking prompt.

#include "states/tqBossHintDialog.h"

#include "DialogFixtures.h"

#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/text/Font.h"

#include <gtest/gtest.h>

#include <string>

using test::PaintedQuad;

namespace {

// Drives a hint dialog without a level: a test gives it a boss id, sets its public fields directly
// and reads back either those fields or the quads one Draw paints. The clock is a timer the
// fixture owns and lends to Root, so the time of each drawing is chosen by the test. Quads are
// told apart by texture, which separates the panel from the glyphs. The layout flag has to be set
// before SetBossID, because that call picks the texts and computes the box from it.
class BossHintTest : public test::DialogRecordingTest
{
protected:
    void SetUp() override
    {
        test::DialogRecordingTest::SetUp();
        Timer.reset(new UniqueTimer());
        Root::GetSingleton()->m_timer = Timer.get();
    }

    void TearDown() override
    {
        // Root holds a bare pointer to the fixture's timer, so it is cleared before the timer is
        // freed; in the other order Root would point at freed memory.
        Root::GetSingleton()->m_timer = nullptr;
        Timer.reset();
        test::DialogRecordingTest::TearDown();
    }

    static std::wstring menuString(int id) { return LangMgr::GetString(LangMgr::TEXT_MENU, id); }

    // The panel's quads: those without a texture, in the order drawn.
    std::vector<PaintedQuad> panelOf(const std::vector<PaintedQuad>& quads) const
    {
        std::vector<PaintedQuad> panel;
        for (const PaintedQuad& quad : quads)
            if (!quad.texture)
                panel.push_back(quad);
        return panel;
    }

    // The glyphs of the texts' font that one Draw paints at that clock.
    std::size_t textGlyphsAt(unsigned now)
    {
        // The count covers title, text and prompt alike, since they share one sheet. A prompt
        // therefore shows only as a difference between two counts, not as a number of its own.
        Timer->SetCurrentTime(now);
        return withTexture(quadsOf([&] { Hint.Draw(); }), TITLE_FONT_SHEET).size();
    }

    std::unique_ptr<UniqueTimer> Timer;
    tqBossHintDialog Hint;
};

} // namespace

TEST_F(BossHintTest, TheBossIdChoosesTheTextsOfItsLayout)
{
    const struct
    {
        int id;
        bool side;
        int title, text, text2;
    } cases[] = {
        {24, false, 156, 157, -1}, {92, false, 202, 203, -1}, {138, false, 190, 191, -1},
        {24, true, 156, 158, 159},  {26, true, 198, 200, 201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.side ? " side" : ""));
        // A fresh dialog for each case keeps texts and layout from carrying over. Id 24 stands in
        // the table twice: the single layout gives it text 157, the side layout splits it into 158
        // and 159 under the same title 156.
        tqBossHintDialog hint;
        hint.m_sideLayout = c.side;
        ASSERT_TRUE(hint.SetBossID(c.id));
        EXPECT_EQ(hint.m_bossID, c.id);
        EXPECT_EQ(std::wstring(hint.m_title.c_str()), menuString(c.title));
        EXPECT_EQ(std::wstring(hint.m_text.c_str()), menuString(c.text));
        // A text2 of -1 marks a single layout case, where the second text is left unchecked.
        if (c.text2 >= 0) {
            EXPECT_EQ(std::wstring(hint.m_text2.c_str()), menuString(c.text2));
        }
        EXPECT_EQ(hint.m_btnNum, 0);
    }
}

TEST_F(BossHintTest, TheSameIdLoadsOnceAndAnUnknownOneChangesNothing)
{
    ASSERT_TRUE(Hint.SetBossID(24));
    // The overwritten title is a marker: a second load of id 24 would replace it with the menu
    // string, so finding it intact proves that SetBossID returned true without loading again.
    Hint.m_title = L"kept";
    EXPECT_TRUE(Hint.SetBossID(24));
    EXPECT_EQ(std::wstring(Hint.m_title.c_str()), L"kept") << "loaded once";
    for (int id : {5, -1, 27, 1000}) {
        EXPECT_FALSE(Hint.SetBossID(id)) << id;
        EXPECT_EQ(Hint.m_bossID, 24) << id;
        EXPECT_EQ(std::wstring(Hint.m_title.c_str()), L"kept") << id;
    }
    Hint.m_sideLayout = true;
    EXPECT_FALSE(Hint.SetBossID(5));
}

TEST_F(BossHintTest, ThePanelIsADarkBoxInASlantedWhiteBorder)
{
    ASSERT_TRUE(Hint.SetBossID(25));
    // Copied before Draw, because the corners below are worked out from it. They match only while
    // Draw leaves the box as it is, which holds here since no Refresh has asked for a new layout.
    const vuz::core::rect<int> box = Hint.m_boxRect;
    const std::vector<PaintedQuad> panel = panelOf(quadsOf([&] { Hint.Draw(); }));
    ASSERT_EQ(panel.size(), 5u);
    const float l = static_cast<float>(box.UpperLeftCorner.X), t = static_cast<float>(box.UpperLeftCorner.Y);
    const float r = static_cast<float>(box.LowerRightCorner.X), b = static_cast<float>(box.LowerRightCorner.Y);
    // Points 0 to 3 are the dark box, itself slanted, and 4 to 7 the border's outer corners, both
    // clockwise from the upper left. At the upper left the box begins at l - 15 and the border at
    // l - 45, so the border is 30 wide there.
    const vuz::core::vector2df p[8] = {{l - 15, t},      {r + 15, t - 15}, {r, b + 15},      {l, b + 0},
                                       {l - 45, t - 15}, {r + 45, t - 45}, {r + 15, b + 30}, {l - 15, b + 15}};
    // Each row lists one quad's corners in drawing order: the box, then the top, right, bottom and
    // left strips. Neighbouring strips share an inner and an outer point, so the border closes
    // without gaps.
    const int corners[5][4] = {{0, 1, 2, 3}, {4, 5, 1, 0}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 0, 3, 7}};
    for (int q = 0; q < 5; ++q) {
        SCOPED_TRACE(q);
        const vuz::video::SColor c = panel[q].v[0].Color;
        EXPECT_EQ(c.getAlpha(), q == 0 ? 192u : 255u);
        EXPECT_EQ(c.getRed(), q == 0 ? 0u : 255u);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(panel[q].v[k].Pos.X, p[corners[q][k]].X) << k;
            EXPECT_FLOAT_EQ(panel[q].v[k].Pos.Y, p[corners[q][k]].Y) << k;
        }
    }
}

TEST_F(BossHintTest, ARefreshReloadsTheTextsAndTheNextDrawGrowsThePanelOnce)
{
    int sentinel = 0;
    ASSERT_TRUE(Hint.SetBossID(72));
    // Only the address matters: Refresh loads the texts anew but must keep the owner and the boss
    // id.
    Hint.m_pHintOwner = &sentinel;
    Hint.m_title = L"stale";
    const vuz::core::rect<int> before = Hint.m_boxRect;
    Hint.Refresh();
    EXPECT_EQ(std::wstring(Hint.m_title.c_str()), menuString(184));
    EXPECT_EQ(Hint.m_pHintOwner, &sentinel);
    EXPECT_EQ(Hint.m_bossID, 72);
    EXPECT_TRUE(Hint.m_relayout);
    EXPECT_EQ(Hint.m_boxRect, before) << "the layout is computed again the same";

    Font* titleFont = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    const int titleRows = titleFont->GetPageRow(Hint.m_title.c_str(), 880);
    ASSERT_GE(titleRows, 1);
    Hint.Draw();
    EXPECT_FALSE(Hint.m_relayout);
    // Each title row adds 27 at the top and again at the bottom, besides a fixed 20 above and 10
    // below. A title of one row lifts the top by 47 and lowers the bottom by 37.
    const int grow = titleRows * 27;
    const int top = std::max(50, before.UpperLeftCorner.Y - 20 - grow);
    EXPECT_EQ(Hint.m_boxRect, vuz::core::rect<int>(190, top, 1090, before.LowerRightCorner.Y + 10 + grow));
    Hint.Draw();
    EXPECT_EQ(Hint.m_boxRect.UpperLeftCorner.Y, top) << "once";

    // Never above 50.
    Hint.m_boxRect.UpperLeftCorner.Y = 60;
    // With at least one title row the top would go to 60 - 20 - 27 = 13 or higher up the screen,
    // so the limit of 50 decides.
    Hint.m_relayout = true;
    Hint.Draw();
    EXPECT_EQ(Hint.m_boxRect.UpperLeftCorner.Y, 50);
}

TEST_F(BossHintTest, ThePromptBlinksAndInTheSideLayoutWaitsForItsDelay)
{
    ASSERT_TRUE(Hint.SetBossID(28));
    Timer->SetIntervalTime(50);
    // Single layout: the level runs the delay; here it stays.
    const std::size_t withoutPrompt = textGlyphsAt(600);
    EXPECT_EQ(textGlyphsAt(100), withoutPrompt) << "the delay holds the prompt";
    EXPECT_EQ(Hint.m_promptDelay, 1000);
    // Cleared by hand, as drawing in the single layout leaves the delay at 1000 and the prompt
    // would stay hidden at any time.
    Hint.m_promptDelay = 0;
    EXPECT_GT(textGlyphsAt(100), withoutPrompt) << "first half of a second: shown";
    EXPECT_EQ(textGlyphsAt(500), withoutPrompt) << "second half: hidden";

    tqBossHintDialog side;
    side.m_sideLayout = true;
    ASSERT_TRUE(side.SetBossID(28));
    // The delay runs down only in the second half of a second.
    const struct
    {
        unsigned now;
        int delayAfter;
    } steps[] = {{100, 1000}, {500, 1000}, {501, 950}, {999, 900}, {0, 900}};
    // One dialog goes through all the steps, so the delay adds up and their order matters: each
    // draw past 500 takes off the interval of 50, giving 950 at 501 and 900 at 999. At exactly 500
    // nothing is taken yet.
    for (const auto& step : steps) {
        Timer->SetCurrentTime(step.now);
        side.Draw();
        EXPECT_EQ(side.m_promptDelay, step.delayAfter) << step.now;
    }
    side.m_promptDelay = 30;
    Timer->SetCurrentTime(700);
    side.Draw();
    EXPECT_EQ(side.m_promptDelay, 0) << "never below 0";
}

TEST_F(BossHintTest, TheSideLayoutKeepsToTheLeftOfTheScreen)
{
    Hint.m_sideLayout = true;
    ASSERT_TRUE(Hint.SetBossID(24));
    EXPECT_EQ(Hint.m_boxRect.UpperLeftCorner.X, 190);
    EXPECT_EQ(Hint.m_boxRect.LowerRightCorner.X, 750);
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_TITLE);
    const int rows = font->GetPageRow(Hint.m_text.c_str(), 540) + font->GetPageRow(Hint.m_text2.c_str(), 540);
    // The content height is the rows of both texts together, but at least 60. At 60 the box runs
    // from 230 - 30 = 200 to 200 + 60 + 20 = 280: the content is centred on 230 and the extra 20
    // lies below it.
    const int c = std::max(60, font->GetCharHeight(L'H') * rows);
    EXPECT_EQ(Hint.m_boxRect.UpperLeftCorner.Y, 230 - c / 2);
    EXPECT_EQ(Hint.m_boxRect.LowerRightCorner.Y, 230 - c / 2 + c + 20);

    // Texts start at x 200 and wrap at 540; a glyph's outline may reach a
    // little past its advance box.
    for (const PaintedQuad& glyph : withTexture(quadsOf([&] { Hint.Draw(); }), TITLE_FONT_SHEET)) {
        EXPECT_GE(glyph.left(), 195.0f);
        EXPECT_LE(glyph.right(), 200.0f + 540.0f + 5.0f);
    }
}
