/*
 * Pins how rectangles, points, vectors, colours and plain numbers turn into wide text and back,
 * and how the small wide-character scanner stops. Malformed input raises no error in these cases:
 * fields before the first mismatch keep what was read and later ones hold a default, 0 for
 * coordinates and 255 for a colour's red. Literal texts fix the field order, and round trips at
 * the integer limits check that nothing is lost.
 */
#include "common/text/TextForms.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

namespace {

using vuz::core::position2d;
using vuz::core::rect;
using vuz::video::SColor;

// Copies into a std::wstring so that EXPECT_EQ compares characters; two wide pointers would be
// compared by address.
std::wstring Text(const vuz::core::stringw& s)
{
    return s.c_str();
}

TEST(TextForms, RectanglesReadFieldByFieldAndWriteBack)
{
    struct Case
    {
        const wchar_t* text;
        rect<int> read;
    };
    const Case cases[] = {
        {L"-5,-6,7,8", rect<int>(-5, -6, 7, 8)},
        {L"1,2,3", rect<int>(1, 2, 3, 0)},
        {L"10,20", rect<int>(10, 20, 0, 0)},
        {L"", rect<int>(0, 0, 0, 0)},
        {L"a,2,3,4", rect<int>(0, 0, 0, 0)},
        {L" 1, 2,\t3,4", rect<int>(1, 2, 3, 4)},
        // The comma is literal: a blank before it stops the scan.
        {L"1 ,2,3,4", rect<int>(1, 0, 0, 0)},
        {L"+7,-0,0,9x", rect<int>(7, 0, 0, 9)},
        // Beyond the type saturates instead of wrapping.
        {L"99999999999,-99999999999,2147483647,-2147483648", rect<int>(INT_MAX, INT_MIN, INT_MAX, INT_MIN)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringToRect(c.text), c.read) << c.text;
    EXPECT_EQ(stringToRect(nullptr), rect<int>(0, 0, 0, 0));

    for (const rect<int>& r : {rect<int>(0, 0, 0, 0), rect<int>(-5, -6, 7, 8), rect<int>(INT_MIN, INT_MAX, -1, 1)})
        EXPECT_EQ(stringToRect(rectToString(r).c_str()), r);
    // A round trip alone would still pass if reader and writer swapped fields alike, so the exact
    // text is checked too.
    EXPECT_EQ(Text(rectToString(rect<int>(-5, -6, 7, 8))), L"-5,-6,7,8");
    EXPECT_EQ(Text(rectToString(rect<int>(0, 0, 0, 0))), L"0,0,0,0");
}

TEST(TextForms, PointsNumbersAndTheLowByteOfWideCharacters)
{
    EXPECT_EQ(stringToPoint2D(L"10, 20"), position2d<int>(10, 20));
    EXPECT_EQ(stringToPoint2D(L"10 ,20"), position2d<int>(10, 0));
    EXPECT_EQ(Text(point2DToString(position2d<int>(-3, 40))), L"-3,40");
    EXPECT_EQ(stringToPoint2D(point2DToString(position2d<int>(INT_MIN, INT_MAX)).c_str()),
              position2d<int>(INT_MIN, INT_MAX));

    // U+0131 is scanned as its low byte, the digit 1.
    const wchar_t dotless[] = {0x131, L'2', 0};
    // 0x131 cut to its low byte is 0x31, the digit 1; with the 2 after it the result is 12.
    EXPECT_EQ(stringToInt(dotless), 12);
    EXPECT_EQ(stringToInt(L"  -42abc"), -42);
    EXPECT_EQ(stringToInt(L"abc"), 0);
    EXPECT_EQ(stringToInt(L"-"), 0);
    EXPECT_EQ(stringToInt(L"99999999999"), INT_MAX);
    EXPECT_FLOAT_EQ(stringToFloat(L" 2.5e1"), 25.0f);
    EXPECT_FLOAT_EQ(stringToFloat(L".5"), 0.5f);
    // An exponent mark without digits does not spoil the number before it.
    EXPECT_FLOAT_EQ(stringToFloat(L"3e"), 3.0f);
    EXPECT_FLOAT_EQ(stringToFloat(L"x"), 0.0f);
    EXPECT_FLOAT_EQ(stringToFloat(L"1e99"), 3.40282347e38f);
    EXPECT_FLOAT_EQ(stringToFloat(L"-1e-99"), 0.0f);
}

TEST(TextForms, VectorsKeepThreeDecimalsInEveryLocale)
{
    // A locale with a decimal comma, where the machine has one, must change
    // neither form.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // Where this locale is missing, setlocale changes nothing and the checks run in the current
    // one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(Text(vector3DToString(vuz::core::vector3df(1.0f, 2.5f, -3.0f), 0)), L"1.000,2.500,-3.000");
    EXPECT_EQ(Text(vector3DToString(vuz::core::vector3df(0.0f, 0.0f, 0.0f), 7)), L"0.000,0.000,0.000");
    const vuz::core::vector3df read = stringToVector3D(L"1.5,-2.25,3");
    // The locale belongs to the whole process, so it is put back before the comparisons, which
    // need only the stored result.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_FLOAT_EQ(read.X, 1.5f);
    EXPECT_FLOAT_EQ(read.Y, -2.25f);
    EXPECT_FLOAT_EQ(read.Z, 3.0f);
    const vuz::core::vector3df partial = stringToVector3D(L"4,x");
    EXPECT_FLOAT_EQ(partial.X, 4.0f);
    EXPECT_FLOAT_EQ(partial.Y, 0.0f);
}

TEST(TextForms, ColoursListAlphaBlueGreenRed)
{
    const SColor partial = stringToColor(L"128,1,2");
    EXPECT_EQ(partial.getAlpha(), 128u);
    EXPECT_EQ(partial.getBlue(), 1u);
    EXPECT_EQ(partial.getGreen(), 2u);
    EXPECT_EQ(partial.getRed(), 255u);
    // A channel keeps eight bits, so 256 wraps to 0, unlike the coordinates, which saturate.
    EXPECT_EQ(stringToColor(L"256,0,0,0").getAlpha(), 0u);
    EXPECT_EQ(stringToColor(L"").getRed(), 255u);

    const SColor colour(255, 10, 20, 30);
    // The constructor takes alpha, red, green, blue, so red's 10 comes last in the text.
    EXPECT_EQ(Text(colorToString(colour)), L"255,30,20,10");
    EXPECT_EQ(stringToColor(colorToString(colour).c_str()), colour);
}

TEST(TextForms, TheScannerStoresNothingPastTheFirstMismatch)
{
    int a = -1, b = -1;
    unsigned u = 7;
    // After 12 the format wants an underscore but finds a blank, so b keeps its -1.
    simple_wscanf(L"DIM_12 x", 0, L"DIM_%d_%d", &a, &b);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -1);
    // %% and blanks in the format, %* reads without storing.
    a = b = -1;
    // The starred conversion consumes 9 without using up a pointer, so 8 lands in b.
    simple_wscanf(L"50%   9 8", 0, L"%d%% %*d %d", &a, &b);
    EXPECT_EQ(a, 50);
    EXPECT_EQ(b, 8);
    simple_wscanf(L"-1", 0, L"%u", &u);
    EXPECT_EQ(u, UINT_MAX);
    simple_wscanf(L"99999999999", 0, L"%u", &u);
    EXPECT_EQ(u, UINT_MAX);
    // An unknown conversion ends the scan.
    a = -1;
    simple_wscanf(L"5", 0, L"%s%d", &a);
    EXPECT_EQ(a, -1);
}

} // namespace
