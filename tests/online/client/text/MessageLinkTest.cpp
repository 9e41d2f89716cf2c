/*
 * Follows a link in a chat text from finding it to drawing and touching it. Find gives the link's
 * character range, with the end exclusive; Locate turns such a range into a Place, the pixel
 * positions of its two ends in the laid-out text; Underline and Contains then work from that Place
 * and the line height alone. The tests of those two and of Find therefore use plain numbers, while
 * the Locate tests need a real font and measure their expectations with it.
 */
#include "client/input/_TouchRect.h"
#include "client/text/MessageLink.h"

#include "online/client/ui/FontHandler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The prefix matches in any letter case, and space, tab, carriage return and line feed end a link.
// In the first case the link starts at 4 and its 20 characters put the end at 24. A prefix that
// ends the text is no link.
TEST(MessageLink, FindsTheFirstLinkUpToItsBlank)
{
    const struct {
        const char* text;
        int start;
        int end;
    } cases[] = {
        {"see HTTP://Example.org/x now", 4, 24},
        {"http://", -1, -1},
        {"say http://", -1, -1},
        {"http://a", 0, 8},
        {"http://a http://b", 0, 8},
        {"x hTtP://a/b\tc", 2, 12},
        {"x http://a/b\r\nc", 2, 12},
        {"x http://a/b\nc", 2, 12},
        // Kept: a blank right after the prefix ends a link of the prefix alone.
        {"http:// a", 0, 7},
        {"htp://a https:/b", -1, -1},
        {"", -1, -1},
    };
    for (const auto& c : cases) {
        // Starting at 99 shows that a failed search writes -1 to both ends instead of leaving them
        // alone.
        int start = 99;
        int end = 99;
        EXPECT_EQ(c.start >= 0, MessageLink::Find(c.text, start, end)) << c.text;
        EXPECT_EQ(c.start, start) << c.text;
        EXPECT_EQ(c.end, end) << c.text;
    }
    int start = 99;
    int end = 99;
    EXPECT_FALSE(MessageLink::Find(nullptr, start, end));
    EXPECT_EQ(-1, start);
    EXPECT_EQ(-1, end);
}

TEST(MessageLink, UnderlinesEachLineTheLinkCovers)
{
    using Segment = MessageLink::Segment;
    const int h = 12;
    const int s = 2;
    // The underline sits at the line's top plus its height less the spacing: 115 + 12 - 2 = 125.
    const std::vector<Segment> one = MessageLink::Underline({130, 115, 200, 115}, h, s);
    ASSERT_EQ(1u, one.size());
    EXPECT_EQ((std::vector<int>{130, 125, 200, 125}), (std::vector<int>{one[0].x1, one[0].y1, one[0].x2, one[0].y2}));

    // Over three lines: the first to the right edge, a full middle line, the last from the left edge.
    const std::vector<Segment> three = MessageLink::Underline({300, 115, 160, 139}, h, s);
    ASSERT_EQ(3u, three.size());
    EXPECT_EQ((std::vector<int>{300, 125, 370, 125}),
              (std::vector<int>{three[0].x1, three[0].y1, three[0].x2, three[0].y2}));
    EXPECT_EQ((std::vector<int>{105, 137, 370, 137}),
              (std::vector<int>{three[1].x1, three[1].y1, three[1].x2, three[1].y2}));
    EXPECT_EQ((std::vector<int>{105, 149, 160, 149}),
              (std::vector<int>{three[2].x1, three[2].y1, three[2].x2, three[2].y2}));

    // No line height: one line, no division.
    EXPECT_EQ(1u, MessageLink::Underline({130, 115, 200, 139}, 0, 0).size());
}

TEST(MessageLink, TouchesHitOnlyTheLinkedText)
{
    // The bounds are exclusive: with a height of 12, a line at 115 is hit from 116 to 126, and x
    // must lie strictly between the ends. On two lines the link covers the first from 300 to the
    // right edge and the second from the left edge to 160, so x = 290 misses the first and x = 170
    // the second.
    const MessageLink::Place oneLine{130, 115, 200, 115};
    const MessageLink::Place twoLines{300, 115, 160, 127};
    const struct {
        const MessageLink::Place* place;
        int x;
        int y;
        bool hit;
    } cases[] = {
        {&oneLine, 150, 120, true},   {&oneLine, 130, 120, false}, {&oneLine, 200, 120, false},
        {&oneLine, 150, 115, false},  {&oneLine, 150, 127, false}, {&oneLine, 150, 126, true},
        {&twoLines, 320, 120, true},  {&twoLines, 290, 120, false}, {&twoLines, 320, 130, false},
        {&twoLines, 150, 130, true},  {&twoLines, 170, 130, false},
        // Kept: the last line's test reaches up to the first line.
        {&twoLines, 150, 120, true},
        {&twoLines, 371, 120, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hit, MessageLink::Contains(*c.place, 12, c.x, c.y)) << c.x << "," << c.y;
    // Without a line height no touch can hit.
    EXPECT_FALSE(MessageLink::Contains(oneLine, 0, 150, 115));
}

TEST(MessageLink, LocatesTheLinkInTheLaidOutText)
{
    test::FontHandler handler;
    CLumoraFont& font = handler.font;
    const int h = font.GetLineHeight();
    // Measuring the text before the link and then the text through its end gives the two offsets
    // from the left edge that Locate must arrive at.
    font.UpdateStringSizeEN("go ");
    const int before = font.GetStringSize();
    font.UpdateStringSizeEN("go http://a.b");
    const int through = font.GetStringSize();

    const std::string oneLine = "go http://a.b c";
    MessageLink::Place p = MessageLink::Locate(font, oneLine.c_str(), 105, 115, 265, 3, 13);
    EXPECT_EQ((std::vector<int>{105 + before, 115, 105 + through, 115}),
              (std::vector<int>{p.startX, p.startY, p.endX, p.endY}));

    // Scrolled up by 20 pixels, a link longer than a line runs onto the
    // following ones, and each of its lines is underlined.
    const std::string wrapped = "go http://" + std::string(80, 'c') + " end";
    int start = 0;
    int end = 0;
    ASSERT_TRUE(MessageLink::Find(wrapped.c_str(), start, end));
    p = MessageLink::Locate(font, wrapped.c_str(), 105, 95, 265, start, end);
    const int lines = font.InitPage(wrapped.c_str(), 265);
    // "go", the link broken over two lines, and "end" on a line of its own.
    ASSERT_EQ(4, lines);
    // The start is where "go " ends, still on the first line, and the end is two lines lower, so
    // Underline gives three segments although the link's own characters fill two lines.
    EXPECT_EQ(95, p.startY);
    EXPECT_EQ(95 + 2 * h, p.endY);
    EXPECT_EQ(3u, MessageLink::Underline(p, h, font.GetLineSpacing()).size());
}

// Ranges are random and need not match a link: start runs from -10 to 209 in a text of at most 199
// characters, and end may come before start or far past the text. Locate must still keep both ends
// within the text's width and lines, in order from top to bottom. The fixed seed makes a failing
// round repeatable.
TEST(MessageLink, GeometryStaysInsideTheText)
{
    test::FontHandler handler;
    CLumoraFont& font = handler.font;
    std::mt19937 random(7);
    const std::string letters = "ab http:// \n\t";
    for (int round = 0; round < 500; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i)
            text += letters[random() % letters.size()];
        const int start = static_cast<int>(random() % 220) - 10;
        const int end = start + static_cast<int>(random() % 220) - 10;
        const int lines = font.InitPage(text.c_str(), 265);
        const MessageLink::Place p = MessageLink::Locate(font, text.c_str(), 105, 115, 265, start, end);
        // The top of the last line; an empty layout counts as one line, so the bottom never rises
        // above 115.
        const int bottom = 115 + (lines > 1 ? lines - 1 : 0) * font.GetLineHeight();
        for (int x : {p.startX, p.endX}) {
            EXPECT_GE(x, 105) << text;
            EXPECT_LE(x, 370) << text;
        }
        EXPECT_GE(p.startY, 115) << text;
        EXPECT_LE(p.startY, p.endY) << text;
        EXPECT_LE(p.endY, bottom) << text;
    }
}

} // namespace
