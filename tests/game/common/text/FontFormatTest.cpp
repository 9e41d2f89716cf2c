// The wide formatter the game builds its numbers and labels with.

#include "common/text/Font.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace {

struct Formatted
{
    std::string text;
    int written;
};

// Narrows by plain cast up to the terminator, so the result is faithful for ASCII only; the
// expected texts here hold nothing else.
std::string narrow(const wchar_t* text)
{
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// GL_vsprintf is given no size, so a pattern's whole output and its terminator must fit the 128
// units of the buffer.
Formatted format(const wchar_t* pattern, ...)
{
    wchar_t buffer[128];
    va_list args;
    va_start(args, pattern);
    const int written = GL_vsprintf(buffer, pattern, args);
    va_end(args);
    return {narrow(buffer), written};
}

} // namespace

TEST(FontFormat, ConversionsFlagsWidthsAndPrecisions)
{
    const struct
    {
        Formatted got;
        const char* expected;
    } cases[] = {
        {format(L"TIME: %02d:%02d", 5, 7), "TIME: 05:07"},
        {format(L"%d%%", 50), "50%"},
        {format(L"%x", 255), "ff"},
        {format(L"%#X", 255), "0XFF"},
        {format(L"%#x", 255), "0xff"},
        {format(L"%#o", 8), "010"},
        {format(L"%-4d|", 7), "7   |"},
        {format(L"%5.2s", L"abcd"), "   ab"},
        {format(L"%-5.2s|", L"abcd"), "ab   |"},
        {format(L"%ls %ls", L"a", L"bc"), "a bc"},
        {format(L"%%KB%ls", L"OK"), "%KBOK"},
        {format(L"x%d", -12), "x-12"},
        {format(L"%+d|% d", 5, 5), "+5| 5"},
        {format(L"%05d|%5d", -42, -42), "-0042|  -42"},
        {format(L"%.3d", 7), "007"},
        {format(L"%*d|%-*d|", 4, 7, 3, 7), "   7|7  |"},
        {format(L"%*d|", -3, 7), "7  |"},
        {format(L"%u", -1), "4294967295"},
        {format(L"%X", -1), "FFFFFFFF"},
        {format(L"%ld", 123456L), "123456"},
        {format(L"%3c|", 'q'), "  q|"},
        {format(L"%d", 0), "0"},
        {format(L"%q"), "%q"},
        {format(L"end%"), "end%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.got.text, c.expected);
        // The return value leaves out the terminator, so it equals the length of the text.
        EXPECT_EQ(c.got.written, static_cast<int>(c.got.text.size()));
    }
}

TEST(FontFormat, SprintfWReturnsTheCharactersWrittenAndNStoresTheCountSoFar)
{
    wchar_t buffer[32];
    int sofar = -1;
    // %n prints nothing itself: the six characters of "TIME: " and the five of "05:07" make 11,
    // both for the return value and for sofar.
    EXPECT_EQ(sprintfW(buffer, L"TIME: %02d:%02d%n", 5, 7, &sofar), 11);
    EXPECT_EQ(narrow(buffer), "TIME: 05:07");
    EXPECT_EQ(sofar, 11);
}

// A long text must not run past the caller's buffer.
TEST(FontFormat, VswprintfKeepsToItsBufferAndEndsTheText)
{
    wchar_t buffer[8];
    for (wchar_t& c : buffer)
        c = L'#';
    // The size includes the terminator: of the eight characters of "TIME: 05" five fit into 6, and
    // the return value is this cut length, not the full one that snprintf would give.
    EXPECT_EQ(Font::Vswprintf(buffer, 6, L"TIME: %02d", 5), 5);
    EXPECT_EQ(narrow(buffer), "TIME:");
    EXPECT_EQ(buffer[6], L'#') << "nothing past the given size";
    EXPECT_EQ(Font::Vswprintf(buffer, 8, L"%d", 42), 2);
    EXPECT_EQ(narrow(buffer), "42");
    // Size 0 leaves no room even for a terminator, and the count is 0.
    EXPECT_EQ(Font::Vswprintf(buffer, 0, L"%d", 42), 0);
}
