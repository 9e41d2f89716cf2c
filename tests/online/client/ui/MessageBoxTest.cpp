/*
 * Checks the message box by what it reports and by what it draws. A repaint goes to a FontHandler
 * whose graphics record the regions drawn, so wrapping, centring and cutting are judged from
 * recorded coordinates, without a window. The button positions come from the menu that
 * GenerateConfirmMenu returns, which the tests own through a unique_ptr.
 */
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "FontHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::FontHandler;
using test::kGlyphHeight;
using test::kGlyphWidth;

struct Extent
{
    // Starts inside out, so the first min and max replace all four sides whatever the coordinates,
    // as long as they stay within 1 << 20.
    int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
};

TEST(MessageBoxTest, TextAndLayoutFollowTheLastCalls)
{
    CLumoraMessageBox box("Title", "First");
    EXPECT_FALSE(box.IsQuestion());
    box.SetButtonType(1);
    EXPECT_TRUE(box.IsQuestion());
    // A question spans y 75 to 240 and a plain box 85 to 235, so the question reaches 10 further
    // up and 5 further down.
    EXPECT_EQ(box.GetRect().y, 75);
    EXPECT_EQ(box.GetRect().height, 165);
    box.SetText("Second");
    EXPECT_FALSE(box.IsQuestion()) << "a new text makes the box plain again";
    EXPECT_EQ(box.GetRect().y, 85);
    EXPECT_EQ(box.GetRect().height, 150);
    // Made a question again so that the null text has something to undo: the old words stay, yet
    // the box still turns plain.
    box.SetButtonType(1);
    box.SetText(nullptr);
    EXPECT_STREQ(box.GetText(), "Second");
    EXPECT_FALSE(box.IsQuestion());
    box.SetTitle(nullptr);
    EXPECT_STREQ(box.GetTitle(), "Title");
}

TEST(MessageBoxTest, ConfirmMenuHoldsNoThenYes)
{
    std::unique_ptr<LumoraMenu> menu(CLumoraMessageBox::GenerateConfirmMenu(nullptr));
    // The two items are dereferenced below, so the test stops here if the second is absent; null
    // at index 2 then shows there is no third.
    ASSERT_NE(menu->GetItem(1), nullptr);
    EXPECT_EQ(menu->GetItem(2), nullptr);
    EXPECT_EQ(menu->GetItem(0)->GetId(), CLumoraMessageBox::ID_NO);
    EXPECT_EQ(menu->GetItem(0)->GetRect().x, 141);
    EXPECT_EQ(menu->GetItem(1)->GetId(), CLumoraMessageBox::ID_YES);
    EXPECT_EQ(menu->GetItem(1)->GetRect().x, 276);
    EXPECT_EQ(menu->GetItem(1)->GetRect().width, 63);
    EXPECT_EQ(menu->GetItem(1)->GetTitle(), nullptr);
}

TEST(MessageBoxTest, LongTextWrapsTo248PixelsCentredOnTheScreen)
{
    for (int question : {0, 1}) {
        SCOPED_TRACE(question);
        std::string text;
        for (int i = 0; i < 30; ++i)
            text += "word ";
        // Without a title every recorded region belongs to the text.
        CLumoraMessageBox box(nullptr, text.c_str());
        box.SetButtonType(question);
        FontHandler handler;
        box.Repaint(&handler);
        std::map<int, Extent> lines;
        Extent block;
        for (const test::DrawnRegion& r : handler.graphics.regions) {
            // Glyphs of one line share their top y, so the map gets one entry a line.
            Extent& line = lines[r.dy];
            line.left = std::min(line.left, r.dx);
            line.right = std::max(line.right, r.dx + r.w);
            block.top = std::min(block.top, r.dy);
            block.bottom = std::max(block.bottom, r.dy + r.h);
        }
        ASSERT_GE(lines.size(), 3u) << "wrapped";
        for (const auto& [y, line] : lines) {
            EXPECT_LE(line.right - line.left, 248) << y;
            // Within a glyph: the font centres a line as it measures it,
            // a trailing space included.
            EXPECT_NEAR((line.left + line.right) / 2.0, 240, kGlyphWidth) << y;
        }
        // The text's middle is expected at 75 + 75 = 150 in a question and at 85 + 90 = 175 in a
        // plain box.
        const int centreY = box.GetRect().y + (question ? 75 : 90);
        EXPECT_NEAR((block.top + block.bottom) / 2.0, centreY, kGlyphHeight);
    }
}

// A text too long for the box shows the lines that fit between the title
// and the bottom edge, or the buttons of a question, the last cut with "..".
TEST(MessageBoxTest, ATextTooLongForTheBoxStaysBetweenItsTitleAndItsEdge)
{
    // Never drawn here; it only tells where the buttons begin.
    std::unique_ptr<LumoraMenu> buttons(CLumoraMessageBox::GenerateConfirmMenu(nullptr));
    for (int question : {0, 1}) {
        SCOPED_TRACE(question);
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "word ";
        CLumoraMessageBox box("T", text.c_str());
        box.SetButtonType(question);
        FontHandler handler;
        box.Repaint(&handler);
        const std::vector<test::DrawnRegion>& drawn = handler.graphics.regions;
        // At least three regions are needed: the title, and the two dots read from the end.
        ASSERT_GT(drawn.size(), 2u);
        // The title first, then the text.
        const int titleBottom = drawn[0].dy + drawn[0].h;
        const int bottom = question ? buttons->GetItem(0)->GetRect().y : box.GetRect().y + box.GetRect().height;
        for (std::size_t i = 1; i < drawn.size(); ++i) {
            EXPECT_GT(drawn[i].dy, titleBottom) << i;
            EXPECT_LT(drawn[i].dy + drawn[i].h, bottom) << i;
        }
        // A glyph is recognised by its x in the font image, its index times the glyph width.
        const int dot = CLumoraFont::GLYPH_DOT * kGlyphWidth;
        EXPECT_EQ(drawn[drawn.size() - 1].sx, dot);
        EXPECT_EQ(drawn[drawn.size() - 2].sx, dot);
    }
}

TEST(MessageBoxTest, TitleSitsAtTheBoxTopLeft)
{
    // One letter and no text leave exactly one region to look at.
    CLumoraMessageBox box("T", nullptr);
    FontHandler handler;
    box.Repaint(&handler);
    ASSERT_EQ(handler.graphics.regions.size(), 1u);
    EXPECT_EQ(handler.graphics.regions[0].dx, 99 + 40);
    EXPECT_EQ(handler.graphics.regions[0].dy, 85 + 14);
}

} // namespace
