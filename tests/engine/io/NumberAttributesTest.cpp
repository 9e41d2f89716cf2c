/*
 * Checks the attributes that keep a geometric or colour value as a short list of numbers, in
 * either a float or an int array of fixed length. A value goes in through a constructor, a setter
 * or text, lands in the list, and is read back as the same or another type. The general rule is
 * positional: components are copied in order, surplus ones are dropped and missing ones become 0.
 * The later tests pin the kinds that depart from it, such as colours packed into one integer, and
 * vectors, quaternions, matrices and triangles that convert by meaning.
 */
#include "io/CNumbersAttribute.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;

// The base by itself, as nothing in the engine makes it.
class BareNumbers : public CNumbersAttribute
{
public:
    // Count and storage pass straight through, so a test can also build a list with no values at
    // all.
    BareNumbers(u32 count, bool floats) : CNumbersAttribute("bare", count, floats, false) {}
};

// Copies into a std::vector, which gtest can compare and print. On an int kind this goes through
// the conversion to floats, so it shows the converted values and not the storage.
std::vector<f32> floatsOf(CNumbersAttribute* a)
{
    // The named local keeps the array alive while both pointers into it are in use.
    const core::array<f32> values = a->getFloatArray();
    return std::vector<f32>(values.const_pointer(), values.const_pointer() + values.size());
}

std::vector<s32> intsOf(CNumbersAttribute* a)
{
    const core::array<s32> values = a->getIntArray();
    return std::vector<s32>(values.const_pointer(), values.const_pointer() + values.size());
}

TEST(NumberAttributes, KindsFixCountStorageAndType)
{
    // Each row builds its attribute with new, and the loop drops it after the checks. The last two
    // rows use the base class directly, where the storage alone decides between the float list and
    // int list types.
    const struct {
        CNumbersAttribute* attribute;
        E_ATTRIBUTE_TYPE type;
        const wchar_t* typeString;
        u32 count;
        bool floats;
    } cases[] = {
        {new CColorfAttribute("a", video::SColorf(), false), EAT_COLORF, L"colorf", 4, true},
        {new CColorAttribute("a", video::SColor(), false), EAT_COLOR, L"color", 4, true},
        {new CVector3DAttribute("a", core::vector3df(), false), EAT_VECTOR3D, L"vector3d", 3, true},
        {new CPosition2DAttribute("a", core::position2di(), false), EAT_POSITION2D, L"position", 2, false},
        {new CRectAttribute("a", core::recti(), false), EAT_RECT, L"rect", 4, false},
        {new CMatrixAttribute("a", core::matrix4(), false), EAT_MATRIX, L"matrix", 16, true},
        {new CQuaternionAttribute("a", core::quaternion(), false), EAT_QUATERNION, L"quaternion", 4, true},
        {new CBBoxAttribute("a", core::aabbox3df(), false), EAT_BBOX, L"box3d", 6, true},
        {new CPlaneAttribute("a", core::plane3df(), false), EAT_PLANE, L"plane", 4, true},
        {new CTriangleAttribute("a", core::triangle3df(), false), EAT_TRIANGLE3D, L"triangle", 9, true},
        {new CLine2dAttribute("a", core::line2df(), false), EAT_LINE2D, L"line2d", 4, true},
        {new CLine3dAttribute("a", core::line3df(), false), EAT_LINE3D, L"line3d", 6, true},
        {new BareNumbers(3, true), EAT_FLOATARRAY, L"floatlist", 3, true},
        {new BareNumbers(3, false), EAT_INTARRAY, L"intlist", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(core::stringc(c.typeString).c_str()));
        EXPECT_EQ(c.attribute->getType(), c.type);
        EXPECT_STREQ(c.attribute->getTypeString(), c.typeString);
        EXPECT_EQ(c.attribute->Count, c.count);
        EXPECT_EQ(c.attribute->isFloat(), c.floats);
        EXPECT_TRUE(c.attribute->isNumberList());
        // Only the array in use holds values.
        EXPECT_EQ(c.attribute->Floats.size(), c.floats ? c.count : 0u);
        EXPECT_EQ(c.attribute->Ints.size(), c.floats ? 0u : c.count);
        c.attribute->drop();
    }
}

TEST(NumberAttributes, TextSplitsIntoNumbersAtAnyOtherCharacter)
{
    // The rows pin a deliberately narrow number format. An exponent counts only after a decimal
    // point, so "1e5" is 1 and then 5 while "1.5e2" is 150. A plus sign is a separator, which
    // splits "1.5e+3" into 1.5 and 3. A leading dot is one too, so ".5" gives 5. In "--5" the
    // first minus already counts as a number of its own, which pushes -5 into the second slot.
    const struct {
        const char* text;
        std::vector<f32> expected;
    } cases[] = {
        {"1, 2, 3", {1, 2, 3}},
        {"(1 2 3)", {1, 2, 3}},
        {"x=1;y=2;z=3", {1, 2, 3}},
        {"1 2", {1, 2, 0}},
        {"-5;7.5", {-5, 7.5f, 0}},
        {"1e5", {1, 5, 0}},
        {"1.5e+3", {1.5f, 3, 0}},
        {"1.5e2 4", {150, 4, 0}},
        {".5", {5, 0, 0}},
        {"+4", {4, 0, 0}},
        {"1 2 3 4 5", {1, 2, 3}},
        {"", {0, 0, 0}},
        {"no numbers", {0, 0, 0}},
        {"--5", {0, -5, 0}},
    };
    CVector3DAttribute v("v", core::vector3df(9, 9, 9), false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from nines shows that slots the text does not reach are reset to 0 and do not
        // keep their old value.
        v.setVector(core::vector3df(9, 9, 9));
        v.setString(c.text);
        EXPECT_EQ(floatsOf(&v), c.expected);
    }
    v.setString(static_cast<const char*>(nullptr));
    EXPECT_EQ(floatsOf(&v), std::vector<f32>({0, 0, 0}));
    v.setString(L"7 8 9");
    EXPECT_EQ(floatsOf(&v), std::vector<f32>({7, 8, 9}));

    // A lone '-' reads as negative zero.
    v.setString("-");
    // The sign bit has to be tested, because -0.0f compares equal to 0.0f and a plain comparison
    // would pass for either.
    EXPECT_TRUE(std::signbit(v.Floats[0]));

    // Int kinds truncate; values beyond s32 saturate rather than wrap.
    CPosition2DAttribute p("p", core::position2di(), false);
    // Text is read as floats before it reaches int storage: 10.9 becomes 10 and -3.7 becomes -3,
    // toward zero, and 3000000000 stops at INT_MAX, 2147483647.
    const struct {
        const char* text;
        std::vector<s32> expected;
    } ints[] = {
        {"10.9, -3.7", {10, -3}},
        {"3000000000 -3000000000", {INT_MAX, INT_MIN}},
        {"1.0e30 5", {INT_MAX, 5}},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text);
        p.setString(c.text);
        EXPECT_EQ(intsOf(&p), c.expected);
    }
}

TEST(NumberAttributes, OverlongTextIsReadSafely)
{
    // Long runs of digits and separators: every value stays finite or saturates.
    std::string digits(5000, '9');
    // This holds two numbers: a positive one with 5000 digits on each side of the point, and a
    // negative one after the run of commas. A float cannot hold either magnitude, so only the
    // signs are checked, and the third slot must stay 0.
    std::string text = digits + "." + digits + " , " + std::string(3000, ',') + "-" + digits;
    CMatrixAttribute m("m", core::matrix4(), false);
    m.setString(text.c_str());
    EXPECT_GT(m.Floats[0], 0.0f);
    EXPECT_LT(m.Floats[1], 0.0f);
    EXPECT_EQ(m.Floats[2], 0.0f);

    CRectAttribute r("r", core::recti(), false);
    // Ten thousand separators come before each of the two numbers, apart from the "1" that follows
    // the first run; the slots the text does not fill are 0.
    r.setString((std::string(10000, 'x') + "1" + std::string(10000, ' ') + "2").c_str());
    EXPECT_EQ(intsOf(&r), std::vector<s32>({1, 2, 0, 0}));
}

TEST(NumberAttributes, GettersReadTheValuesAsEveryGeometricType)
{
    CVector3DAttribute v("v", core::vector3df(1.9f, -2.5f, 3.9f), false);
    // The scalar getters look at the first value: 1.9 gives 1 as an int and stays 1.9 as a float.
    EXPECT_EQ(v.getInt(), 1);
    EXPECT_EQ(v.getFloat(), 1.9f);
    EXPECT_TRUE(v.getBool());
    EXPECT_EQ(v.getPosition(), core::position2di(1, -2));
    // Three values: the lower-right Y repeats the upper-left Y.
    EXPECT_EQ(v.getRect(), core::recti(1, -2, 3, -2));
    const core::quaternion q = v.getQuaternion();
    EXPECT_EQ(q.X, 1.9f);
    EXPECT_EQ(q.Z, 3.9f);
    EXPECT_EQ(q.W, 0.0f);
    // A 2D line needs four numbers and the vector has three, so the Y of its end point is 0.
    EXPECT_EQ(v.getLine2d(), core::line2df(1.9f, -2.5f, 3.9f, 0));
    EXPECT_EQ(v.getBBox(), core::aabbox3df(1.9f, -2.5f, 3.9f, 0, 0, 0));
    // Missing channels, alpha included, are 0.
    EXPECT_EQ(v.getColorf(), video::SColorf(1.9f, -2.5f, 3.9f, 0.0f));

    CPosition2DAttribute p("p", core::position2di(7, 8), false);
    // With only two values, both lower-right coordinates repeat the upper-left ones.
    EXPECT_EQ(p.getRect(), core::recti(7, 8, 7, 8));
    EXPECT_EQ(p.getVector(), core::vector3df(7, 8, 0));
    EXPECT_EQ(p.getFloat(), 7.0f);
    // The values overwrite the start of an identity matrix: slots 0 and 1 become 7 and 8, and slot
    // 5 keeps its 1. The identity flag must be cleared along with that, or the matrix could be
    // skipped as having no effect.
    const core::matrix4 pm = p.getMatrix();
    EXPECT_FALSE(pm.getDefinitelyIdentityMatrix());
    EXPECT_EQ(pm[0], 7.0f);
    EXPECT_EQ(pm[1], 8.0f);
    EXPECT_EQ(pm[5], 1.0f);

    CRectAttribute r("r", core::recti(), false);
    r.setString("5, 6");
    // Unlike the two-value position above, a rect stores four values even when the text gives two.
    // The zeros are real values here, so the lower-right corner is 0, 0 and repeats nothing.
    EXPECT_EQ(r.getRect(), core::recti(5, 6, 0, 0));

    // A plane is stored as its normal followed by D, so D arrives in the quaternion's W.
    CPlaneAttribute plane("pl", core::plane3df(core::vector3df(0, 0, 1), -4.0f), false);
    const core::quaternion pq = plane.getQuaternion();
    EXPECT_EQ(pq.Z, 1.0f);
    EXPECT_EQ(pq.W, -4.0f);
    EXPECT_EQ(plane.getPlane().D, -4.0f);

    CTriangleAttribute t("t", core::triangle3df(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6),
                                                 core::vector3df(7, 8, 9)),
                         false);
    EXPECT_EQ(t.getTriangle().pointC, core::vector3df(7, 8, 9));
    // The line takes the first six of the nine values, which are points A and B.
    EXPECT_EQ(t.getLine3d(), core::line3df(1, 2, 3, 4, 5, 6));

    // All zeros read as false.
    CLine2dAttribute zero("z", core::line2df(0, 0, 0, 0), false);
    EXPECT_FALSE(zero.getBool());

    // With no values at all the matrix keeps its identity flag.
    BareNumbers none(0, true);
    EXPECT_TRUE(none.getMatrix().getDefinitelyIdentityMatrix());
    EXPECT_TRUE(none.getString().empty());
    EXPECT_EQ(none.getInt(), 0);
}

TEST(NumberAttributes, TextFormsJoinValuesWithCommaAndSpace)
{
    CVector3DAttribute v("v", core::vector3df(1, -2.5f, 0), false);
    // Floats are written with six decimals and ints with none, as the rect below shows.
    EXPECT_STREQ(v.getString().c_str(), "1.000000, -2.500000, 0.000000");
    EXPECT_STREQ(v.getStringW().c_str(), L"1.000000, -2.500000, 0.000000");

    CRectAttribute r("r", core::recti(1, -2, 30, 4), false);
    EXPECT_STREQ(r.getString().c_str(), "1, -2, 30, 4");

    // The text reads back into the same values.
    CRectAttribute copy("c", core::recti(), false);
    copy.setString(r.getString().c_str());
    EXPECT_EQ(copy.getRect(), core::recti(1, -2, 30, 4));
}

TEST(NumberAttributes, SettersStartFromZerosAndDropSurplusComponents)
{
    CBBoxAttribute box("b", core::aabbox3df(), false);
    box.setBBox(core::aabbox3df(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(floatsOf(&box), std::vector<f32>({1, 2, 3, 4, 5, 6}));
    // The three components fill the first corner; the old second corner 4, 5, 6 is cleared and not
    // kept.
    box.setVector(core::vector3df(7, 8, 9));
    EXPECT_EQ(floatsOf(&box), std::vector<f32>({7, 8, 9, 0, 0, 0}));
    box.setBoundingBox(core::aabbox3df(-1, -2, -3, 1, 2, 3));
    EXPECT_EQ(box.getBBox(), core::aabbox3df(-1, -2, -3, 1, 2, 3));

    CTriangleAttribute tri("t", core::triangle3df(), false);
    tri.setTriangle(core::triangle3df(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6), core::vector3df(7, 8, 9)));
    EXPECT_EQ(floatsOf(&tri), std::vector<f32>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    tri.setTriangle3d(core::triangle3df());
    EXPECT_EQ(floatsOf(&tri), std::vector<f32>(9, 0.0f));

    CLine3dAttribute line("l", core::line3df(), false);
    line.setLine3d(core::line3df(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(floatsOf(&line), std::vector<f32>({1, 2, 3, 4, 5, 6}));
    // The four numbers are copied by position, not by axis, so the 2D end point 3, 4 lands in the
    // Z of the 3D start and the X of the 3D end.
    line.setLine2d(core::line2di(1, 2, 3, 4));
    EXPECT_EQ(floatsOf(&line), std::vector<f32>({1, 2, 3, 4, 0, 0}));

    CPosition2DAttribute p("p", core::position2di(), false);
    // Only two slots exist, so the lower-right corner 7, 8 is lost.
    p.setRect(core::recti(5, 6, 7, 8));
    EXPECT_EQ(intsOf(&p), std::vector<s32>({5, 6}));
    p.setDimension2d(core::dimension2di(640, 480));
    EXPECT_EQ(intsOf(&p), std::vector<s32>({640, 480}));
    p.setVector2d(core::vector2df(-1.5f, 2.5f));
    EXPECT_EQ(intsOf(&p), std::vector<s32>({-1, 2}));
    // A single number is written to every slot, unlike the setters above, which fill slots in
    // order and leave the rest 0.
    p.setInt(4);
    EXPECT_EQ(intsOf(&p), std::vector<s32>({4, 4}));
    p.setBool(true);
    EXPECT_EQ(intsOf(&p), std::vector<s32>({1, 1}));
    p.setFloat(-2.9f);
    EXPECT_EQ(intsOf(&p), std::vector<s32>({-2, -2}));
    // Floats beyond the int range saturate and NaN gives 0.
    p.setVector(core::vector3df(std::numeric_limits<f32>::quiet_NaN(), -1e30f, 0));
    EXPECT_EQ(intsOf(&p), std::vector<s32>({0, INT_MIN}));

    CQuaternionAttribute q("q", core::quaternion(), false);
    // This setter copies the first four matrix entries and does no rotation conversion: the
    // identity gives 1, 0, 0, 0, where the identity rotation would be 0, 0, 0, 1.
    q.setMatrix(core::matrix4());
    EXPECT_EQ(floatsOf(&q), std::vector<f32>({1, 0, 0, 0}));
    q.setPlane(core::plane3df(core::vector3df(0, 1, 0), 2));
    EXPECT_EQ(floatsOf(&q), std::vector<f32>({0, 1, 0, 2}));

    CMatrixAttribute m("m", core::matrix4(), false);
    // Here too the numbers are only copied, into slots 0 to 3. The other twelve become 0, even
    // slot 15, so the result is not a rotation matrix.
    m.setQuaternion(core::quaternion(1, 2, 3, 4));
    const core::matrix4 got = m.getMatrix();
    EXPECT_EQ(got[3], 4.0f);
    EXPECT_EQ(got[4], 0.0f);
    EXPECT_EQ(got[15], 0.0f);
}

TEST(NumberAttributes, ArraysConvertBetweenStorages)
{
    CVector3DAttribute v("v", core::vector3df(-2.7f, 2.7f, 1e20f), false);
    EXPECT_EQ(intsOf(&v), std::vector<s32>({-2, 2, INT_MAX}));

    CRectAttribute r("r", core::recti(1, 2, 3, 4), false);
    EXPECT_EQ(floatsOf(&r), std::vector<f32>({1, 2, 3, 4}));

    core::array<f32> two;
    two.push_back(5.5f);
    two.push_back(-6.5f);
    // Two floats go into four int slots: 5.5 and -6.5 truncate to 5 and -6, and the rest are 0.
    r.setFloatArray(two);
    EXPECT_EQ(r.getRect(), core::recti(5, -6, 0, 0));

    core::array<s32> many;
    for (s32 i = 1; i <= 5; ++i)
        many.push_back(i);
    // Five ints meet three float slots, so 4 and 5 are dropped.
    v.setIntArray(many);
    EXPECT_EQ(v.getVector(), core::vector3df(1, 2, 3));
}

TEST(NumberAttributes, ColourIntegerFormIsAARRGGBB)
{
    // SColor takes alpha first, while the stored list is red, green, blue, alpha. That is why the
    // hex text starts with the alpha byte and the float text ends with it.
    CColorAttribute red("c", video::SColor(255, 255, 0, 0), false);
    EXPECT_STREQ(red.getStringW().c_str(), L"ffff0000");
    EXPECT_EQ(static_cast<u32>(red.getInt()), 0xFFFF0000u);
    // The float comes from the unsigned form, 0xFFFF0000; taken as a signed int, the same bits
    // would give -65536.
    EXPECT_EQ(red.getFloat(), 4294901760.0f);
    // The 8-bit text is the float list, not the hex form.
    EXPECT_STREQ(red.getString().c_str(), "1.000000, 0.000000, 0.000000, 1.000000");

    red.setString("80ff0000");
    // The leading 80 is the alpha byte, 128 in decimal, and ff after it is red.
    EXPECT_EQ(red.getColor(), video::SColor(128, 255, 0, 0));
    red.setString(L"0000ff00");
    EXPECT_EQ(red.getColor(), video::SColor(0, 0, 255, 0));
    // At most eight hex digits are read.
    red.setString("12345678ab");
    EXPECT_EQ(red.getColor().toA8R8G8B8(), 0x12345678u);
    // Text without a hex number keeps the colour.
    red.setString("zz");
    EXPECT_EQ(red.getColor().toA8R8G8B8(), 0x12345678u);
    red.setString(static_cast<const char*>(nullptr));
    EXPECT_EQ(red.getColor().toA8R8G8B8(), 0x12345678u);

    red.setInt(static_cast<s32>(0x80102030u));
    EXPECT_EQ(red.getColor(), video::SColor(0x80, 0x10, 0x20, 0x30));
    EXPECT_STREQ(red.getStringW().c_str(), L"80102030");

    // true is 1: blue 1/255 and alpha 0.
    red.setBool(true);
    EXPECT_EQ(red.getColor(), video::SColor(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(red.Floats[2], 1.0f / 255.0f);

    CColorfAttribute cf("cf", video::SColorf(1, 0.5f, 0, 1), false);
    // 0.5 * 255 is 127.5, which truncates to 127, or 7F in the packed form below.
    EXPECT_EQ(cf.getColor(), video::SColor(255, 255, 127, 0));
    EXPECT_EQ(static_cast<u32>(cf.getInt()), 0xFFFF7F00u);
    cf.setInt(static_cast<s32>(0x80FF0000u));
    EXPECT_EQ(cf.Floats[0], 1.0f);
    EXPECT_FLOAT_EQ(cf.Floats[3], 128.0f / 255.0f);
    // The float is taken as a packed integer, not as a channel level: 255 is 0x000000FF, so blue
    // is full and alpha is 0.
    cf.setFloat(255.0f);
    EXPECT_EQ(cf.getColor(), video::SColor(0, 0, 0, 255));
    EXPECT_EQ(cf.getFloat(), 255.0f);
}

// Channels are stored as fractions of 255, so converting back by truncation could land one below
// the original. The loop therefore tries each byte value, through the constructor, the setter and
// the hex text.
TEST(NumberAttributes, EveryChannelValueSurvivesTheColourKind)
{
    CColorAttribute c("c", video::SColor(), false);
    for (u32 v = 0; v < 256; ++v) {
        // The channels are given different patterns so that a swapped pair would show up. As 7 is
        // odd, v * 7 modulo 256 also takes each byte value once.
        const video::SColor colour(v, 255 - v, v, (v * 7) & 0xFF);
        CColorAttribute built("b", colour, false);
        ASSERT_EQ(built.getColor(), colour) << v;
        c.setColor(colour);
        ASSERT_EQ(c.getColor(), colour) << v;
        // The wide form is the hex text; getString would give the float list, which this kind does
        // not write as hex.
        c.setString(core::stringc(c.getStringW()).c_str());
        ASSERT_EQ(c.getColor(), colour) << v;
    }
}

TEST(NumberAttributes, ColourChannelsFromOtherKindsKeepTheirLowByte)
{
    // The slots are read in the order red, green, blue, alpha and divided by 255, so 51 in the
    // last slot gives an alpha of 0.2.
    CRectAttribute r("r", core::recti(255, -5, 510, 51), false);
    const video::SColorf f = r.getColorf();
    EXPECT_EQ(f.r, 1.0f);
    EXPECT_FLOAT_EQ(f.a, 0.2f);
    // 510 / 255 * 255 = 510, whose low byte is 254; negatives give 0.
    EXPECT_EQ(r.getColor(), video::SColor(51, 255, 0, 254));

    // Going into int slots, channels are scaled by 255 and truncated but not clamped: 0.5 gives
    // 127, -1.0 gives -255 and 2.0 gives 510.
    r.setColor(video::SColorf(1.0f, 0.5f, -1.0f, 2.0f));
    EXPECT_EQ(intsOf(&r), std::vector<s32>({255, 127, -255, 510}));
    // Alpha is the first argument, 1, and moves to the last slot.
    r.setColor(video::SColor(1, 2, 3, 4));
    EXPECT_EQ(intsOf(&r), std::vector<s32>({2, 3, 4, 1}));

    CVector3DAttribute huge("h", core::vector3df(std::numeric_limits<f32>::infinity(),
                                                 std::numeric_limits<f32>::quiet_NaN(), 1e30f),
                            false);
    // Infinity comes out as a full channel and NaN as 0. The vector has no fourth value, so alpha
    // is 0 as well.
    const video::SColor hc = huge.getColor();
    EXPECT_EQ(hc.getRed(), 255u);
    EXPECT_EQ(hc.getGreen(), 0u);
    EXPECT_EQ(hc.getAlpha(), 0u);
}

TEST(NumberAttributes, KindSpecificConversions)
{
    CVector3DAttribute v("v", core::vector3df(1, 2, 3), false);
    // A vector becomes a translation in slots 12 to 14 of an identity matrix, whereas the 2D
    // position tested earlier fills slots 0 and 1.
    const core::matrix4 translation = v.getMatrix();
    EXPECT_FALSE(translation.getDefinitelyIdentityMatrix());
    EXPECT_EQ(translation[12], 1.0f);
    EXPECT_EQ(translation[13], 2.0f);
    EXPECT_EQ(translation[14], 3.0f);
    EXPECT_EQ(translation[0], 1.0f);
    EXPECT_EQ(translation[1], 0.0f);

    CMatrixAttribute identity("m", core::matrix4(), false);
    // This is a true rotation conversion: merely reading the first four matrix values would give
    // 1, 0, 0, 0.
    const core::quaternion iq = identity.getQuaternion();
    EXPECT_EQ(iq.X, 0.0f);
    EXPECT_EQ(iq.Y, 0.0f);
    EXPECT_EQ(iq.Z, 0.0f);
    EXPECT_EQ(iq.W, 1.0f);

    // A quaternion and its rotation matrix convert into each other.
    const core::quaternion turn(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    CQuaternionAttribute qa("q", turn, false);
    const core::matrix4 rot = qa.getMatrix();
    EXPECT_FALSE(rot.getDefinitelyIdentityMatrix());
    // Had the four numbers been copied in order, slot 3 would hold W, 0.707, and slot 15 would be
    // 0.
    EXPECT_EQ(rot[3], 0.0f);
    EXPECT_EQ(rot[12], 0.0f);
    EXPECT_EQ(rot[15], 1.0f);
    CMatrixAttribute ma("m", rot, false);
    const core::quaternion back = ma.getQuaternion();
    // A quaternion and its negation are the same rotation, so only the magnitudes of Y and W are
    // compared.
    EXPECT_NEAR(std::fabs(back.Y), 0.70710677f, 1e-5f);
    EXPECT_NEAR(std::fabs(back.W), 0.70710677f, 1e-5f);
    EXPECT_NEAR(back.X, 0.0f, 1e-6f);

    CTriangleAttribute t("t", core::triangle3df(core::vector3df(0, 0, 0), core::vector3df(1, 0, 0),
                                                 core::vector3df(0, 1, 0)),
                         false);
    // The plane is computed from the three points: edges along X and Y give a normal along Z, and
    // a plane through the origin has D = 0. Copying the first four values would give 0, 0, 0, 1.
    const core::plane3df plane = t.getPlane();
    EXPECT_EQ(plane.Normal, core::vector3df(0, 0, 1));
    EXPECT_EQ(plane.D, 0.0f);

    CTriangleAttribute flat("f", core::triangle3df(core::vector3df(2, 2, 2), core::vector3df(2, 2, 2),
                                                    core::vector3df(2, 2, 2)),
                            false);
    // Three equal points have no normal. Dividing by its zero length would give NaN, so this pins
    // a zero vector as the result.
    EXPECT_EQ(flat.getPlane().Normal, core::vector3df(0, 0, 0));
}

} // namespace
