/*
 * Drives the on-screen keyboard with touch events and checks its key layout, its text and the
 * result code of each touch. The box is given no language, so a client has to be running before
 * the box is built, and the letters follow that client's language. A press or a hold only moves
 * the highlight; the release types a character or triggers a special key. The last test draws the
 * box into a recording handler and measures where the glyphs land.
 */
#include "client/app/CLumora.h"
#include "client/ui/LumoraInputBox.h"

#include "online/services/RecordingObserver.h"

#include "FontHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using lumora::_event;

// The y of the first key row. Rows are 40 apart, so the four start at 162, 202, 242 and 282, which
// is where the fixed rectangles in the tests below come from.
const int kTop = 162;

// The first field is 1 for a press and 0 for every other type.
_event at(int type, int x, int y) { return _event{static_cast<uint8_t>(type == _event::TYPE_PRESS), type, x, y}; }

// A press and a release on one point, as a tap reaches the box.
int tap(LumoraInputBox& box, int x, int y)
{
    box.updateInputBox(at(_event::TYPE_PRESS, x, y));
    // Only the release's result is returned, since that is the event that types. Tests that care
    // about the press call updateInputBox themselves.
    return box.updateInputBox(at(_event::TYPE_RELEASE, x, y));
}

// Five pixels in from the top left corner, which is inside every key used here.
int tapRect(LumoraInputBox& box, lumora::_TouchRect rect) { return tap(box, rect.x + 5, rect.y + 5); }

// A running client in one language.
struct Client
{
    explicit Client(int language) : client(nullptr, nullptr, nullptr, language, nullptr, false) {}
    CLumora client;
};

TEST(InputBoxTest, LettersFollowTheClientsLanguage)
{
    struct Case
    {
        int language;
        const char* keys;
        size_t secondRowKey;
        int secondRowX;
        size_t thirdRowKey;
        int thirdRowX;
    };
    // A bar ends a row, and the digit after it is the next row's indent in steps of 24 pixels from
    // x = 3: digit 1 gives 27, 3 gives 75 and 4 gives 99. Bars and digits get no rectangle, so the
    // third row starts at key 20 in French (10 + 10) and at key 19 in the others (10 + 9).
    const Case cases[] = {
        {3, "azertyuiop|0qsdfghjklm|4wxcvbn", 10, 3, 20, 99},
        {2, "qwertzuiop|1asdfghjkl|3yxcvbnm", 10, 27, 19, 75},
        {0, "qwertyuiop|1asdfghjkl|3zxcvbnm", 10, 27, 19, 75},
        {5, "qwertyuiop|1asdfghjkl|3zxcvbnm", 10, 27, 19, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Client client(c.language);
        LumoraInputBox box(0, kTop, nullptr);
        EXPECT_STREQ(box.GetPageKeys(), c.keys);
        const auto& rects = box.GetPageRects();
        ASSERT_GT(rects.size(), c.thirdRowKey);
        EXPECT_EQ(rects[0].x, 3);
        EXPECT_EQ(rects[0].y, kTop);
        EXPECT_EQ(rects[c.secondRowKey].x, c.secondRowX);
        EXPECT_EQ(rects[c.secondRowKey].y, kTop + 40);
        EXPECT_EQ(rects[c.thirdRowKey].x, c.thirdRowX);
        EXPECT_EQ(rects[c.thirdRowKey].y, kTop + 80);
    }
}

TEST(InputBoxTest, FrenchLastKeyCoversItsColumnsOnly)
{
    Client client(3);
    LumoraInputBox box(0, kTop, nullptr);
    ASSERT_EQ(box.GetPageRects().size(), 26u);
    const lumora::_TouchRect n = box.GetPageRects().back();
    EXPECT_EQ(n.x, 339);
    // Keys are 48 pixels apart and 44 wide. As the sixth key of a row starting at 99, n begins at
    // 99 + 5 * 48 = 339 and ends at 382, leaving a gap of 4 pixels.
    EXPECT_EQ(n.x + n.width - 1, 382);
    EXPECT_EQ(tap(box, 382, kTop + 85), LumoraInputBox::RESULT_APPENDED);
    EXPECT_STREQ(box.getInputBoxString(), "n");
    EXPECT_EQ(tap(box, 383, kTop + 85), LumoraInputBox::RESULT_NOT_TAKEN) << "the gap after n";
}

TEST(InputBoxTest, ReleasingOnAnotherKeyTypesThatKeyOnce)
{
    Client client(0);
    LumoraInputBox box(0, kTop, nullptr);
    EXPECT_EQ(box.updateInputBox(at(_event::TYPE_PRESS, 10, kTop + 10)), LumoraInputBox::RESULT_TAKEN);
    EXPECT_EQ(box.GetPressedKey(), 0);
    // The first key covers x 3 to 46 and the second 51 to 94, so moving from 10 to 60 goes from q
    // to w.
    EXPECT_EQ(box.updateInputBox(at(_event::TYPE_HELD, 60, kTop + 10)), LumoraInputBox::RESULT_TAKEN);
    EXPECT_EQ(box.GetPressedKind(), LumoraInputBox::PRESSED_KEY);
    EXPECT_EQ(box.GetPressedKey(), 1);
    EXPECT_STREQ(box.getInputBoxString(), "") << "a press types nothing";
    EXPECT_EQ(box.updateInputBox(at(_event::TYPE_RELEASE, 60, kTop + 10)), LumoraInputBox::RESULT_APPENDED);
    EXPECT_STREQ(box.getInputBoxString(), "w");
    EXPECT_EQ(box.GetPressedKind(), LumoraInputBox::PRESSED_NONE) << "the highlight goes with the release";
    // An idle event at the same spot must not type the letter a second time.
    EXPECT_EQ(box.updateInputBox(at(_event::TYPE_NONE, 60, kTop + 10)), LumoraInputBox::RESULT_NOT_TAKEN);
    EXPECT_STREQ(box.getInputBoxString(), "w");
}

TEST(InputBoxTest, ShiftAndPageSwitchKeepTheCaseAcrossTheSymbolPage)
{
    Client client(0);
    LumoraInputBox box(0, kTop, nullptr);
    const lumora::_TouchRect shift = {3, 242, 68, 36};
    const lumora::_TouchRect pageSwitch = {3, 282, 92, 36};
    EXPECT_EQ(tapRect(box, shift), LumoraInputBox::RESULT_TAKEN);
    EXPECT_STREQ(box.GetPageKeys(), "QWERTYUIOP|1ASDFGHJKL|3ZXCVBNM");
    EXPECT_EQ(tapRect(box, pageSwitch), LumoraInputBox::RESULT_TAKEN);
    EXPECT_STREQ(box.GetPageKeys(), "1234567890|0!@$%^&*()_|3.,?:;+-");
    // Ten digits, ten symbols in the second row and seven in the third. Key 20 opens the third row
    // at 3 + 3 * 24 = 75, which leaves the place of the shift key empty.
    EXPECT_EQ(box.GetPageRects().size(), 27u);
    EXPECT_EQ(box.GetPageRects()[20].x, 75);
    // Shift is no key here: the touch falls through to the page switch,
    // which it misses.
    EXPECT_EQ(box.updateInputBox(at(_event::TYPE_PRESS, 10, 250)), LumoraInputBox::RESULT_NOT_TAKEN);
    EXPECT_EQ(tapRect(box, shift), LumoraInputBox::RESULT_NOT_TAKEN);
    EXPECT_FALSE(box.IsLetterPage());
    EXPECT_EQ(tapRect(box, pageSwitch), LumoraInputBox::RESULT_TAKEN);
    EXPECT_STREQ(box.GetPageKeys(), "QWERTYUIOP|1ASDFGHJKL|3ZXCVBNM") << "upper case again";
    EXPECT_EQ(tapRect(box, box.GetPageRects()[0]), LumoraInputBox::RESULT_APPENDED);
    EXPECT_STREQ(box.getInputBoxString(), "Q");
}

TEST(InputBoxTest, SpecialKeysEditTheTextAndDoneTellsTheOwner)
{
    Client client(0);
    test::RecordingObserver observer;
    LumoraInputBox box(0, kTop, &observer);
    const lumora::_TouchRect backspace = {422, 242, 68, 36};
    const lumora::_TouchRect space = {105, 282, 270, 36};
    const lumora::_TouchRect done = {386, 282, 92, 36};
    const lumora::_TouchRect pageSwitch = {3, 282, 92, 36};

    // The result reports the key and not a change of the text, so a caller can't take it as proof
    // that a character went.
    EXPECT_EQ(tapRect(box, backspace), LumoraInputBox::RESULT_REMOVED) << "also on an empty text";
    EXPECT_STREQ(box.getInputBoxString(), "");
    box.setInputBoxString("ab");
    EXPECT_EQ(tapRect(box, space), LumoraInputBox::RESULT_APPENDED);
    EXPECT_EQ(tapRect(box, backspace), LumoraInputBox::RESULT_REMOVED);
    // "ab" plus the space is three characters, and two removals leave "a".
    EXPECT_EQ(tapRect(box, backspace), LumoraInputBox::RESULT_REMOVED);
    EXPECT_STREQ(box.getInputBoxString(), "a");

    tapRect(box, pageSwitch);
    // "^" is the fifth key of the second symbol row.
    EXPECT_EQ(tapRect(box, box.GetPageRects()[14]), LumoraInputBox::RESULT_APPENDED);
    EXPECT_STREQ(box.getInputBoxString(), "a@example.org");

    EXPECT_EQ(tapRect(box, done), LumoraInputBox::RESULT_TAKEN);
    // Done reaches the owner as a menu click with id 1.
    EXPECT_EQ(observer.calls, std::vector<std::string>{"MenuItemClicked 1"});
    EXPECT_STREQ(box.getInputBoxString(), "a@example.org") << "done keeps the text";

    LumoraInputBox alone(0, kTop, nullptr);
    // With no observer to tell, the same touch counts as not taken.
    EXPECT_EQ(tapRect(alone, done), LumoraInputBox::RESULT_NOT_TAKEN);
    // Null is accepted and leaves an empty text.
    alone.setInputBoxString(nullptr);
    EXPECT_STREQ(alone.getInputBoxString(), "");
}

TEST(InputBoxTest, DrawsEachKeysCharacterAtTheFootOfTheKey)
{
    Client client(3);
    LumoraInputBox box(0, kTop, nullptr);
    test::FontHandler handler;
    box.showTextBox(&handler);
    const auto& glyphs = handler.graphics.regions;
    ASSERT_EQ(glyphs.size(), 26u + 5u) << "the keys, then the page switch's \".?123\"";
    for (size_t key = 0; key < 26; ++key) {
        const lumora::_TouchRect rect = box.GetPageRects()[key];
        EXPECT_EQ(glyphs[key].dy + glyphs[key].h, rect.y + 32) << key;
        // Half of the key's 44 pixels is 22. A glyph 5 wide has its centre on a half pixel, so an
        // exact match is impossible and one pixel of tolerance is needed.
        EXPECT_NEAR(glyphs[key].dx + glyphs[key].w / 2.0, rect.x + 22, 1) << key;
    }
    EXPECT_EQ(glyphs[26].dy + glyphs[26].h, 282 + 26);
}

} // namespace
