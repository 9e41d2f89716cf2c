/*
 * Tests the narrow and wide string classes: storage, copying, appending, comparing, searching and
 * conversion between widths. Typed tests run the same body for both classes, with narrow()
 * bringing results back to bytes for comparison. Many checks look at allocated_size() and
 * is_inline() besides the text, since short strings live inside the object, longer ones on the
 * heap, and the capacity after each operation is part of the expected behaviour. Several tests
 * pass a string its own buffer, where the order of copying and freeing matters.
 */
#include "core/vuzString.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>

using vuz::c8;
using vuz::s32;
using vuz::u32;
using vuz::u8;
using vuz::core::stringc;
using vuz::core::stringw;

namespace {

// Low byte of each character, so both widths read the same in assertions.
template <typename S>
std::string narrow(const S& s)
{
    std::string out;
    for (u32 i = 0; i < s.size(); ++i)
        out += static_cast<char>(s[i]);
    return out;
}

// Reads the position just past the last character, which must hold zero and is not counted by
// size().
template <typename S>
bool isTerminated(const S& s)
{
    return s.c_str()[s.size()] == 0;
}

// TypeParam in the tests below is stringc in one run and stringw in the other.
template <typename S>
class StringBothWidths : public ::testing::Test
{
};

using StringTypes = ::testing::Types<stringc, stringw>;
TYPED_TEST_SUITE(StringBothWidths, StringTypes);

TYPED_TEST(StringBothWidths, DefaultIsEmptyAndInline)
{
    TypeParam s;
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(s.empty());
    // allocated_size() counts the terminator, so even an empty string has 1.
    EXPECT_EQ(s.allocated_size(), 1u);
    EXPECT_TRUE(s.is_inline());
    EXPECT_TRUE(isTerminated(s));
}

TYPED_TEST(StringBothWidths, NullTextGivesEmptyString)
{
    const c8* none = nullptr;
    TypeParam fromText(none);
    // The count of 5 is ignored when there is no text to read.
    TypeParam fromCount(none, 5);
    for (const TypeParam* s : {&fromText, &fromCount}) {
        EXPECT_EQ(s->size(), 0u);
        EXPECT_EQ(s->allocated_size(), 1u);
        EXPECT_TRUE(s->is_inline());
    }
}

TYPED_TEST(StringBothWidths, FourteenCharactersStayInlineFifteenGoToHeap)
{
    struct Case
    {
        u32 length;
        bool inlined;
    };
    // 14 characters and the terminator take 15 places and stay inline; 15 characters need 16 and
    // go to the heap.
    const Case cases[] = {{0, true}, {1, true}, {14, true}, {15, false}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');

        TypeParam constructed(text.c_str());
        TypeParam assigned;
        // Assignment to an existing string must choose its storage just as construction does.
        assigned = text.c_str();
        for (const TypeParam* s : {&constructed, &assigned}) {
            EXPECT_EQ(s->is_inline(), c.inlined);
            EXPECT_EQ(s->allocated_size(), c.length + 1);
            EXPECT_EQ(narrow(*s), text);
            EXPECT_TRUE(isTerminated(*s));
        }
    }
}

TYPED_TEST(StringBothWidths, CountConstructorTakesExactlyCountCharacters)
{
    TypeParam s("abcdef", 3);
    EXPECT_EQ(narrow(s), "abc");
    EXPECT_EQ(s.allocated_size(), 4u);
    EXPECT_TRUE(isTerminated(s));
}

TYPED_TEST(StringBothWidths, AppendingToFourteenCharactersMovesToExactHeapBuffer)
{
    TypeParam s("abcdefghijklmn");
    ASSERT_TRUE(s.is_inline());
    // The fifteenth character crosses the inline limit, so the text has to be carried over to a
    // new buffer of 15 + 1 places.
    s.append('o');
    EXPECT_FALSE(s.is_inline());
    EXPECT_EQ(s.allocated_size(), 16u);
    EXPECT_EQ(narrow(s), "abcdefghijklmno");
    EXPECT_TRUE(isTerminated(s));
}

TYPED_TEST(StringBothWidths, GrowthIsExact)
{
    // Each append that does not fit allocates just enough: 6 + 1 = 7, then 7 + 1 = 8, then 20 + 1
    // = 21. No room is kept for later appends.
    TypeParam s("ab");
    s += "cdef";
    EXPECT_EQ(s.allocated_size(), 7u);
    s += 'g';
    EXPECT_EQ(s.allocated_size(), 8u);
    s += TypeParam("hijklmnopqrst");
    EXPECT_EQ(s.allocated_size(), 21u);
    EXPECT_FALSE(s.is_inline());
    EXPECT_EQ(narrow(s), "abcdefghijklmnopqrst");
    EXPECT_TRUE(isTerminated(s));
}

TYPED_TEST(StringBothWidths, AppendUsesSpareCapacityWithoutGrowing)
{
    TypeParam s("abc");
    s.reallocate(30);
    // The nine characters and terminator fit in 30 places, so the buffer address must not change.
    const auto* buffer = s.c_str();
    s += "defgh";
    s += 'i';
    EXPECT_EQ(s.allocated_size(), 30u);
    EXPECT_EQ(s.c_str(), buffer);
    EXPECT_EQ(narrow(s), "abcdefghi");
}

TYPED_TEST(StringBothWidths, AppendNullTextDoesNothing)
{
    TypeParam s("abc");
    const c8* none = nullptr;
    // The null pointer is typed as narrow text, so the wide string takes it through its converting
    // overload.
    s += none;
    s.append(none);
    EXPECT_EQ(narrow(s), "abc");
    EXPECT_EQ(s.allocated_size(), 4u);
}

TYPED_TEST(StringBothWidths, AppendingItselfWhileGrowing)
{
    struct Case
    {
        const char* text;
        const char* doubled;
    };
    // Inline to inline, inline to heap, heap to heap.
    const Case cases[] = {
        {"abc", "abcabc"},
        {"abcdefgh", "abcdefghabcdefgh"},
        {"abcdefghijklmnopq", "abcdefghijklmnopqabcdefghijklmnopq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TypeParam byString(c.text);
        // The source is the string's own buffer, which is replaced when the text outgrows it; it
        // must be copied before it is released. With 8 characters the result needs 17 places,
        // which forces the move from inline to heap.
        byString += byString;
        EXPECT_EQ(narrow(byString), c.doubled);
        EXPECT_TRUE(isTerminated(byString));

        TypeParam byText(c.text);
        // Here only a raw pointer is passed, so comparing object addresses would not reveal that
        // the source is the string itself.
        byText += byText.c_str();
        EXPECT_EQ(narrow(byText), c.doubled);
        EXPECT_TRUE(isTerminated(byText));
    }
}

TYPED_TEST(StringBothWidths, AppendingOwnSuffixWithinCapacity)
{
    TypeParam s("abcd");
    s.reallocate(20);
    // The source "cd" ends where writing begins, and the first new character overwrites its
    // terminator. The length must therefore be known before copying; looking for the end while
    // copying would run on.
    s += s.c_str() + 2;
    EXPECT_EQ(narrow(s), "abcdcd");
    EXPECT_TRUE(isTerminated(s));
}

TYPED_TEST(StringBothWidths, PlusLeavesOperandsAlone)
{
    const TypeParam left("left");
    const TypeParam right("right");
    const TypeParam joined = left + right;
    const TypeParam withText = left + "-text";
    EXPECT_EQ(narrow(joined), "leftright");
    EXPECT_EQ(narrow(withText), "left-text");
    EXPECT_EQ(narrow(left), "left");
    EXPECT_EQ(narrow(right), "right");
    // The sum is sized to fit as well: 4 + 5 characters and the terminator.
    EXPECT_EQ(joined.allocated_size(), 10u);
}

// A copy is sized by the text, not by the capacity of its source: 40 places shrink to 4 and become
// inline, 60 shrink to 21. Assignment follows the same rule, even when the target already has a
// large enough buffer.
TYPED_TEST(StringBothWidths, CopiesShrinkToFit)
{
    TypeParam small("abc");
    small.reallocate(40);
    TypeParam large("abcdefghijklmnopqrst");
    large.reallocate(60);

    const TypeParam smallCopy(small);
    EXPECT_EQ(smallCopy.allocated_size(), 4u);
    EXPECT_TRUE(smallCopy.is_inline());
    EXPECT_EQ(narrow(smallCopy), "abc");

    const TypeParam largeCopy(large);
    EXPECT_EQ(largeCopy.allocated_size(), 21u);
    EXPECT_FALSE(largeCopy.is_inline());
    EXPECT_NE(largeCopy.c_str(), large.c_str());

    TypeParam target("something much longer than sixteen");
    target = small;
    EXPECT_EQ(target.allocated_size(), 4u);
    EXPECT_TRUE(target.is_inline());
    EXPECT_EQ(narrow(target), "abc");
    target = large;
    EXPECT_EQ(target.allocated_size(), 21u);
    EXPECT_EQ(narrow(target), "abcdefghijklmnopqrst");
}

TYPED_TEST(StringBothWidths, SelfAssignmentKeepsEverything)
{
    TypeParam s("abcdefghijklmnopqrst");
    s.reallocate(50);
    const auto* buffer = s.c_str();
    TypeParam& same = s;
    // An ordinary assignment would shrink the capacity to 21, so the 50 places and the same
    // address show that nothing was touched.
    s = same;
    EXPECT_EQ(s.c_str(), buffer);
    EXPECT_EQ(s.allocated_size(), 50u);
    EXPECT_EQ(narrow(s), "abcdefghijklmnopqrst");
}

TYPED_TEST(StringBothWidths, AssigningNullTextEmptiesButKeepsCapacity)
{
    TypeParam s("abcdefghijklmnopqrst");
    const auto* buffer = s.c_str();
    const c8* none = nullptr;
    // Unlike other text, null does not resize: the heap buffer of 21 places stays and only the
    // contents are cleared.
    s = none;
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(isTerminated(s));
    EXPECT_EQ(s.allocated_size(), 21u);
    EXPECT_EQ(s.c_str(), buffer);
}

TYPED_TEST(StringBothWidths, AssigningOwnDataIsNoOp)
{
    TypeParam s("abc");
    s.reallocate(30);
    // Other text would cut the capacity to 4; the string's own start is recognised and leaves the
    // 30 places alone.
    s = s.c_str();
    EXPECT_EQ(s.allocated_size(), 30u);
    EXPECT_EQ(narrow(s), "abc");
}

TYPED_TEST(StringBothWidths, AssigningTextTakesExactSize)
{
    TypeParam s("abc");
    s.reallocate(50);
    // Four characters need 5 places, so the string gives up its 50 and returns to inline storage.
    s = "wxyz";
    EXPECT_EQ(s.allocated_size(), 5u);
    EXPECT_TRUE(s.is_inline());
    EXPECT_EQ(narrow(s), "wxyz");
}

TYPED_TEST(StringBothWidths, AssigningOwnSuffix)
{
    TypeParam shortOne("abcdef");
    // Source and target overlap in the inline buffer. Copying from the front works because the
    // source lies two places ahead of the target.
    shortOne = shortOne.c_str() + 2;
    EXPECT_EQ(narrow(shortOne), "cdef");
    EXPECT_EQ(shortOne.allocated_size(), 5u);

    // Stays on the heap: the new buffer must be filled before the old one goes.
    TypeParam longOne("0123456789abcdefghijklmn");
    longOne = longOne.c_str() + 2;
    EXPECT_EQ(narrow(longOne), "23456789abcdefghijklmn");
    EXPECT_EQ(longOne.allocated_size(), 23u);
    EXPECT_TRUE(isTerminated(longOne));
}

TYPED_TEST(StringBothWidths, ReallocateKeepsOrCutsText)
{
    TypeParam s("hello world");
    s.reallocate(40);
    // Storage follows the requested capacity, not the text: 11 characters would fit inline, but 40
    // places do not.
    EXPECT_FALSE(s.is_inline());
    EXPECT_EQ(narrow(s), "hello world");

    // Six places leave room for five characters and the terminator, so "hello world" is cut to
    // "hello".
    s.reallocate(6);
    EXPECT_TRUE(s.is_inline());
    EXPECT_EQ(s.allocated_size(), 6u);
    EXPECT_EQ(narrow(s), "hello");
    EXPECT_TRUE(isTerminated(s));

    // Zero is raised to 1, because the terminator always needs a place.
    s.reallocate(0);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.allocated_size(), 1u);
    EXPECT_TRUE(isTerminated(s));
}

TYPED_TEST(StringBothWidths, EqualityWithStringAndText)
{
    struct Case
    {
        const char* left;
        const char* right;
        bool equal;
    };
    // A prefix is tried on either side, so a comparison that stops at the end of the shorter text
    // would fail.
    const Case cases[] = {
        {"abc", "abc", true}, {"abc", "abd", false}, {"abc", "abcd", false},
        {"abcd", "abc", false}, {"", "", true}, {"", "a", false}, {"Abc", "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        const TypeParam left(c.left);
        const TypeParam right(c.right);
        EXPECT_EQ(left == right, c.equal);
        EXPECT_EQ(left != right, !c.equal);
        EXPECT_EQ(left == right.c_str(), c.equal);
        EXPECT_EQ(left != right.c_str(), !c.equal);
    }
}

TYPED_TEST(StringBothWidths, NullTextEqualsNothing)
{
    using Char = std::remove_const_t<std::remove_pointer_t<decltype(TypeParam().c_str())>>;
    // The character type is taken from c_str(), so the pointer matches the string's own width and
    // no conversion is involved. Even an empty string differs from null.
    const Char* none = nullptr;
    EXPECT_FALSE(TypeParam() == none);
    EXPECT_FALSE(TypeParam("a") == none);
}

TYPED_TEST(StringBothWidths, EqualsIgnoreCaseFoldsOnlyAsciiLetters)
{
    struct Case
    {
        const char* left;
        const char* right;
        bool equal;
    };
    // '[' and '{' differ by the case bit but are not letters; neither are '@' and '`'.
    const Case cases[] = {
        {"Name", "nAME", true}, {"abc", "abcd", false}, {"abcd", "ABC", false}, {"", "", true},
        {"a[", "A{", false},    {"@", "`", false},      {"\xC9", "\xE9", false}, {"Z9", "z9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        // Compared both ways round, since a shorter left side and a shorter right side may end the
        // comparison differently.
        EXPECT_EQ(TypeParam(c.left).equals_ignore_case(TypeParam(c.right)), c.equal);
        EXPECT_EQ(TypeParam(c.right).equals_ignore_case(TypeParam(c.left)), c.equal);
    }
}

TYPED_TEST(StringBothWidths, LessThanOrdersSignedBytesBeforeAscii)
{
    struct Case
    {
        const char* left;
        const char* right;
        bool less;
    };
    // Widened text keeps the 8-bit order because widening sign-extends.
    const Case cases[] = {
        {"abc", "abd", true},     {"abd", "abc", false},      {"abc", "abcd", true},
        {"abcd", "abc", false},   {"abc", "abc", false},      {"\xE9", "a", true},
        {"a", "\xE9", false},     {"", "a", true},            {"a", "", false},
        {"abc", "abc\xE9", true}, {"abc\xE9", "abc", false},  {"\xFF", "\x80", false},
        {"B", "a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " < " + c.right);
        EXPECT_EQ(TypeParam(c.left) < TypeParam(c.right), c.less);
    }
}

TYPED_TEST(StringBothWidths, MakeLowerTouchesOnlyAsciiCapitals)
{
    // '@' and '[' are the neighbours of 'A' and 'Z', so a range that is off by one would change
    // them. \xC9 lies outside ASCII and stays too.
    TypeParam s("Hello WORLD [@]\xC9z");
    s.make_lower();
    EXPECT_EQ(narrow(s), "hello world [@]\xC9z");
}

TYPED_TEST(StringBothWidths, SearchFromFrontAndBack)
{
    const TypeParam s("abcabc");
    EXPECT_EQ(s.findFirst('b'), 1);
    // The start position is itself searched: from 1 the 'b' at 1 is found, from 2 the one at 4.
    EXPECT_EQ(s.findNext('b', 1), 1);
    EXPECT_EQ(s.findNext('b', 2), 4);
    EXPECT_EQ(s.findNext('a', 4), -1);
    EXPECT_EQ(s.findLast('b'), 4);
    EXPECT_EQ(s.findLast('a'), 3);
    EXPECT_EQ(s.findFirst('z'), -1);
    EXPECT_EQ(s.findLast('z'), -1);
    // The terminator is part of the searched range.
    EXPECT_EQ(s.findFirst(0), 6);
    EXPECT_EQ(TypeParam().findLast('a'), -1);
}

TYPED_TEST(StringBothWidths, SubStringCutsAtEndAndFitsExactly)
{
    struct Case
    {
        u32 begin;
        s32 length;
        const char* expected;
    };
    // Length is cut to what is left, so {2, 10} yields the three characters "llo". A start at or
    // past the end, or a length of zero or less, yields an empty string.
    const Case cases[] = {
        {2, 10, "llo"}, {5, 1, ""}, {0, 0, ""}, {1, -3, ""}, {10, 2, ""},
        {0, 5, "hello"}, {1, 3, "ell"}, {4, 1, "o"},
    };
    const TypeParam s("hello");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.begin << "," << c.length);
        const TypeParam part = s.subString(c.begin, c.length);
        EXPECT_EQ(narrow(part), c.expected);
        EXPECT_EQ(part.allocated_size(), part.size() + 1);
        EXPECT_TRUE(isTerminated(part));
    }

    const TypeParam longOne("0123456789abcdefghijklmnopqrstuvwxyz");
    // Takes positions 10 to 29, which is 'a' to 't': 20 characters and a terminator, long enough
    // for the heap.
    const TypeParam tail = longOne.subString(10, 20);
    EXPECT_EQ(narrow(tail), "abcdefghijklmnopqrst");
    EXPECT_EQ(tail.allocated_size(), 21u);
}

TEST(StringConversion, NarrowToWideSignExtendsEachByte)
{
    // The literal is split because 'a' is a hex digit and would otherwise be read as part of the
    // \xE9 escape. 0xE9 is 233, or 233 - 256 = -23 as a signed byte; 0x7F has no sign bit and
    // keeps its value.
    const stringw wide("\xE9" "a\x80\x7F");
    ASSERT_EQ(wide.size(), 4u);
    EXPECT_EQ(wide[0], static_cast<wchar_t>(-23));
    EXPECT_EQ(wide[1], L'a');
    EXPECT_EQ(wide[2], static_cast<wchar_t>(-128));
    EXPECT_EQ(wide[3], static_cast<wchar_t>(0x7F));

    const stringc narrowText("\xE9");
    const stringw fromString(narrowText);
    EXPECT_EQ(fromString[0], static_cast<wchar_t>(-23));
}

TEST(StringConversion, WideToNarrowKeepsLowByte)
{
    // Only the low eight bits survive: 0x20AC becomes 0xAC and 0x1FF becomes 0xFF, so different
    // wide characters can end up the same.
    const wchar_t text[] = {0x20AC, L'a', 0x1FF, 0};
    const stringc fromText(text);
    ASSERT_EQ(fromText.size(), 3u);
    EXPECT_EQ(static_cast<u8>(fromText[0]), 0xACu);
    EXPECT_EQ(fromText[1], 'a');
    EXPECT_EQ(static_cast<u8>(fromText[2]), 0xFFu);

    stringc assigned("old");
    assigned = stringw(text);
    EXPECT_EQ(static_cast<u8>(assigned[0]), 0xACu);
    EXPECT_EQ(assigned.allocated_size(), 4u);
}

TEST(StringConversion, EveryByteSurvivesWideningAndNarrowing)
{
    c8 all[256];
    // Zero is left out because it would end the text early; values 1 to 255 fill positions 0 to
    // 254.
    for (u32 i = 1; i < 256; ++i)
        all[i - 1] = static_cast<c8>(i);
    all[255] = 0;
    const stringc original(all);
    // The braces matter: with parentheses this line would declare a function. Widening only fills
    // the upper bits with the sign, so keeping the low byte brings back each original value.
    const stringc roundTrip{stringw(original)};
    EXPECT_TRUE(roundTrip == original);
    EXPECT_EQ(roundTrip.size(), 255u);
}

TEST(StringConversion, MixedWidthAppendConverts)
{
    stringw wide("x");
    // Appending converts like construction does: the byte is sign-extended here, and the wide
    // character below loses its upper bits.
    wide += "\xE9";
    EXPECT_EQ(wide[1], static_cast<wchar_t>(-23));

    stringc narrowText("x");
    narrowText += stringw(L"\x20AC");
    EXPECT_EQ(static_cast<u8>(narrowText[1]), 0xACu);
}

TEST(StringNumbers, WideFromIntIsDecimal)
{
    struct Case
    {
        int value;
        const char* expected;
    };
    // INT_MIN is the hard case, as its magnitude 2147483648 is one more than an int can hold and
    // plain negation would overflow.
    const Case cases[] = {
        {-45, "-45"}, {0, "0"}, {7, "7"}, {-1, "-1"}, {1000, "1000"},
        {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const stringw s(c.value);
        EXPECT_EQ(narrow(s), c.expected);
        EXPECT_EQ(s.allocated_size(), s.size() + 1);
    }
}

TEST(StringNumbers, NarrowAppendsUnsignedDecimal)
{
    struct Case
    {
        u32 value;
        const char* expected;
    };
    const Case cases[] = {{0u, "id0"}, {42u, "id42"}, {100u, "id100"}, {4294967295u, "id4294967295"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        stringc s("id");
        // A number is appended as decimal digits, not as one character. The largest value must not
        // turn into -1: its ten digits after "id" make 12 characters and 13 places.
        s += c.value;
        EXPECT_EQ(narrow(s), c.expected);
        EXPECT_EQ(s.allocated_size(), s.size() + 1);
    }
}

TEST(StringEmptyConstant, IsEmptyAndInline)
{
    EXPECT_TRUE(vuz::scene::bspshader::vuzEmptyStringc.empty());
    EXPECT_TRUE(vuz::scene::bspshader::vuzEmptyStringc.is_inline());
    EXPECT_TRUE(vuz::scene::bspshader::vuzEmptyStringc == "");
}

} // namespace
