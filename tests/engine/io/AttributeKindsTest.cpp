/*
 * Pins down how each kind of attribute turns texts, numbers, byte data and pointers into one
 * another, including odd, null and out-of-range input. The tests build an attribute, set a value
 * in one form through the IAttribute interface, read it back in another and drop it at the end.
 * Most run one attribute through a table of inputs, so where a leftover value could pass for a
 * result, a different one is set first. A cast to the concrete kind is used only for what the
 * interface does not show, such as the stored literals.
 */
#include "io/CAttributeImpl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;

// These two give the engine's strings a standard type that the assertions can compare and print.
// They copy up to the first zero character.
std::string text(const core::stringc& s) { return s.c_str(); }
std::wstring text(const core::stringw& s) { return s.c_str(); }

// Every kind is reached through the interface, as the list reaches it.
template <class Kind, class... Args>
IAttribute* make(Args... args)
{
    // The name is "a" and the flag is false for all attributes made here. The caller holds the one
    // reference and has to drop it.
    return new Kind("a", args..., false);
}

TEST(AttributeKinds, KindsReportTheirNumberAndTypeString)
{
    // The null pointer ends the list; an enum attribute gets no count with its literals.
    const char* literals[] = {"x", nullptr};
    struct Case {
        IAttribute* attribute;
        E_ATTRIBUTE_TYPE type;
        const wchar_t* typeString;
    };
    u8 byte = 1;
    // The string kind appears twice because narrow and wide text share one class, one type number
    // and one type string.
    const Case cases[] = {
        {make<CIntAttribute>(1), EAT_INT, L"int"},
        {make<CFloatAttribute>(1.0f), EAT_FLOAT, L"float"},
        {make<CStringAttribute>("s"), EAT_STRING, L"string"},
        {make<CStringAttribute>(L"s"), EAT_STRING, L"string"},
        {make<CBoolAttribute>(true), EAT_BOOL, L"bool"},
        {make<CEnumAttribute>("x", static_cast<const char* const*>(literals)), EAT_ENUM, L"enum"},
        {make<CStringWArrayAttribute>(core::array<core::stringw>()), EAT_STRINGWARRAY, L"stringwarray"},
        {make<CBinaryAttribute>(static_cast<void*>(&byte), 1), EAT_BINARY, L"binary"},
        {new CTextureAttribute("a", nullptr, nullptr, false), EAT_TEXTURE, L"texture"},
        {make<CUserPointerAttribute>(static_cast<void*>(nullptr)), EAT_USER_POINTER, L"userPointer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(core::stringc(c.typeString).c_str()));
        EXPECT_EQ(c.attribute->getType(), c.type);
        EXPECT_STREQ(c.attribute->getTypeString(), c.typeString);
        EXPECT_EQ(c.attribute->Name, "a");
        EXPECT_FALSE(c.attribute->ExtraFlag);
        // A new attribute has exactly one reference, so the drop below is the last one and ends
        // its life.
        EXPECT_EQ(c.attribute->getReferenceCount(), 1);
        c.attribute->drop();
    }

    // The add operations' flag is kept as given.
    IAttribute* flagged = new CIntAttribute("f", 1, true);
    EXPECT_TRUE(flagged->ExtraFlag);
    flagged->drop();
}

TEST(AttributeKinds, BaseDefaultsAnswerWhatAKindCannotConvert)
{
    // A bool converts to none of these, so it answers the defaults.
    IAttribute* a = make<CBoolAttribute>(true);

    const video::SColorf colorf = a->getColorf();
    EXPECT_EQ(colorf, video::SColorf(1, 1, 1, 1));
    EXPECT_EQ(a->getColor(), video::SColor(255, 255, 255, 255));
    EXPECT_TRUE(a->getArray().empty());
    EXPECT_EQ(a->getVector(), core::vector3df(0, 0, 0));
    EXPECT_EQ(a->getPosition(), core::position2di(0, 0));
    EXPECT_EQ(a->getRect(), core::recti(0, 0, 0, 0));
    const core::quaternion q = a->getQuaternion();
    EXPECT_EQ(q, core::quaternion(0, 0, 0, 1));
    // This asks for the flag that says the matrix is known to be an identity, which is stricter
    // than comparing its elements.
    EXPECT_TRUE(a->getMatrix().getDefinitelyIdentityMatrix());
    EXPECT_EQ(a->getTriangle(), core::triangle3df());
    EXPECT_EQ(a->getVector2d(), core::vector2df(0, 0));
    EXPECT_EQ(a->getVector2di(), core::vector2di(0, 0));
    EXPECT_EQ(a->getLine2d(), core::line2df(0, 0, 1, 1));
    EXPECT_EQ(a->getLine2di(), core::line2di(0, 0, 1, 1));
    EXPECT_EQ(a->getLine3d(), core::line3df(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(a->getLine3di(), core::line3di(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(a->getDimension2d(), core::dimension2di(0, 0));
    EXPECT_EQ(a->getBBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    const core::plane3df plane = a->getPlane();
    EXPECT_EQ(plane.Normal, core::vector3df(0, 1, 0));
    EXPECT_EQ(plane.D, 0.0f);
    // The default distance is negative zero. It compares equal to 0.0f, so the line above cannot
    // tell the two apart and the sign bit is checked on its own.
    EXPECT_TRUE(std::signbit(plane.D));
    EXPECT_EQ(a->getTexture(), nullptr);
    EXPECT_EQ(a->getEnum(), nullptr);
    EXPECT_EQ(a->getUserPointer(), nullptr);

    // The 0xEE filling shows that a kind without byte data leaves the caller's buffer alone rather
    // than clearing it.
    u8 out[2] = {0xEE, 0xEE};
    a->getBinary(out, 2);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(out[1], 0xEE);

    // Value types a kind cannot take are ignored.
    a->setVector(core::vector3df(0, 0, 0));
    // The values passed are all zero or null, so a setter that did take one would turn the true
    // into false and the check of getBool would catch it.
    a->setColor(video::SColor(0));
    a->setUserPointer(nullptr);
    a->setTexture(nullptr);
    EXPECT_TRUE(a->getBool());
    a->drop();
}

// Case and surrounding spaces count here, and "1" is not true either. The string kind is more
// lenient and accepts "TrUe".
TEST(AttributeKinds, BoolReadsOnlyTheExactTextTrue)
{
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"true", true}, {"TRUE", false}, {" true", false}, {"true ", false},
        {"True", false}, {"1", false}, {"", false}, {nullptr, false},
    };
    IAttribute* a = make<CBoolAttribute>(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // Starting from the opposite value shows that each text really sets the bool. Null is no
        // exception: it sets false instead of being ignored.
        a->setBool(!c.expected);
        a->setString(c.text);
        EXPECT_EQ(a->getBool(), c.expected);
    }

    a->setString(L"true");
    EXPECT_TRUE(a->getBool());
    EXPECT_EQ(text(a->getString()), "true");
    EXPECT_EQ(text(a->getStringW()), L"true");
    EXPECT_EQ(a->getInt(), 1);
    EXPECT_EQ(a->getFloat(), 1.0f);

    a->setInt(0);
    EXPECT_EQ(text(a->getString()), "false");
    EXPECT_EQ(a->getFloat(), 0.0f);
    // Any integer but zero is true, negative ones included.
    a->setInt(-7);
    EXPECT_TRUE(a->getBool());
    a->setFloat(0.0f);
    EXPECT_FALSE(a->getBool());
    // 0.25 would become 0 if it went through an integer first, so the float itself has to be
    // compared with zero.
    a->setFloat(0.25f);
    EXPECT_TRUE(a->getBool());
    a->drop();
}

// Leading white space and a sign are accepted, and reading stops at the first character that is no
// decimal digit: "12.9" gives 12 and "0x1f" gives 0. Values out of range are clamped, not wrapped:
// 4294967297 is 2^32 + 1 and would wrap to 1, but gives INT_MAX.
TEST(AttributeKinds, IntReadsTextAsA32BitStrtol)
{
    const struct {
        const char* text;
        s32 expected;
    } cases[] = {
        {"  -12abc", -12},
        {"abc", 0},
        {"", 0},
        {nullptr, 0},
        {"+7", 7},
        {"\t\n 42", 42},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"4294967297", INT_MAX},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
        {"0x1f", 0},
        {"12.9", 12},
    };
    IAttribute* a = make<CIntAttribute>(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // With 99 set first, a result of 0 proves that text without digits, or null, is stored as
        // 0 and does not keep the old value.
        a->setInt(99);
        a->setString(c.text);
        EXPECT_EQ(a->getInt(), c.expected);
    }

    a->setString(L"  -31x");
    EXPECT_EQ(a->getInt(), -31);
    EXPECT_EQ(a->getFloat(), -31.0f);
    EXPECT_TRUE(a->getBool());
    EXPECT_EQ(text(a->getString()), "-31");
    a->setInt(0);
    EXPECT_EQ(text(a->getStringW()), L"0");
    EXPECT_FALSE(a->getBool());
    // INT_MIN has no positive counterpart in 32 bits, so turning it into text by negating it first
    // would overflow.
    a->setInt(INT_MIN);
    EXPECT_EQ(text(a->getString()), "-2147483648");
    a->drop();
}

// C++ leaves a float to int conversion undefined when the value does not fit, so the range has to
// be checked before the cast. 2147483520 is the largest float below 2^31 and must pass unclamped,
// while NaN becomes 0.
TEST(AttributeKinds, FloatsTruncateTowardZeroAndSaturateIntoInts)
{
    const struct {
        f32 value;
        s32 expected;
    } cases[] = {
        {-2.9f, -2},
        {2.9f, 2},
        {-0.5f, 0},
        {2147483520.0f, 2147483520},
        {3e10f, INT_MAX},
        {-3e10f, INT_MIN},
        {std::numeric_limits<f32>::infinity(), INT_MAX},
        {-std::numeric_limits<f32>::infinity(), INT_MIN},
        {std::numeric_limits<f32>::quiet_NaN(), 0},
    };
    IAttribute* asInt = make<CIntAttribute>(0);
    IAttribute* asFloat = make<CFloatAttribute>(0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The int attribute converts when the float is set, the float attribute when the int is
        // read. Both paths have to give the same answer.
        asInt->setFloat(c.value);
        EXPECT_EQ(asInt->getInt(), c.expected);
        asFloat->setFloat(c.value);
        EXPECT_EQ(asFloat->getInt(), c.expected);
    }
    asInt->drop();
    asFloat->drop();
}

// An exponent is read only after a decimal point: "1.5e2" gives 150, but "15e3" stops at the e and
// gives 15. Unlike the integer reader, this one takes neither a leading plus nor a leading space,
// so "+2" and " 1" give 0.
TEST(AttributeKinds, FloatReadsTextWithTheEngineNumberReader)
{
    const struct {
        const char* text;
        f32 expected;
    } cases[] = {
        {"1.5e2", 150.0f},
        {"15e3", 15.0f},
        {"+2", 0.0f},
        {"-0.25", -0.25f},
        {" 1", 0.0f},
        {"abc", 0.0f},
        {"", 0.0f},
        {nullptr, 0.0f},
        {"3.5kg", 3.5f},
        {"2.5e-1", 0.25f},
    };
    IAttribute* a = make<CFloatAttribute>(9.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // 9 is none of the expected results, so a text that was ignored would show up as 9.
        a->setFloat(9.0f);
        a->setString(c.text);
        EXPECT_FLOAT_EQ(a->getFloat(), c.expected);
    }

    const struct {
        f32 value;
        const char* expected;
    } formats[] = {
        {0.1f, "0.100000"},
        {-1.5f, "-1.500000"},
        {0.0f, "0.000000"},
        {150.0f, "150.000000"},
        {-0.0000004f, "-0.000000"},
    };
    // Texts have six decimals, so smaller parts are lost: -0.0000004 is rounded to zero but keeps
    // its minus sign.
    for (const auto& f : formats) {
        a->setFloat(f.value);
        EXPECT_EQ(text(a->getString()), f.expected);
    }

    // The widest float text still fits.
    a->setFloat(-std::numeric_limits<f32>::max());
    const core::stringc widest = a->getString();
    // A minus sign, 39 digits, the point and six decimals make 47 characters. A buffer for this
    // text also needs room for the terminating zero.
    EXPECT_EQ(widest.size(), 47u);
    EXPECT_EQ(widest[0], '-');
    a->setString(L"-7.75");
    EXPECT_EQ(a->getFloat(), -7.75f);
    a->setInt(-3);
    EXPECT_EQ(a->getFloat(), -3.0f);
    EXPECT_TRUE(a->getBool());
    a->drop();
}

TEST(AttributeKinds, StringsKeepTheirWidthAndConvertFromIt)
{
    // The text given at construction decides whether the attribute is wide or narrow, and later
    // sets of either width are converted to that. "True" counts as true here because string
    // attributes ignore case.
    IAttribute* wide = make<CStringAttribute>(L"True");
    EXPECT_TRUE(wide->getBool());
    wide->setString(L"42");
    EXPECT_EQ(wide->getInt(), 42);
    // Numbers are stored as text, in the same format as the int and float kinds produce, so the
    // getters have to parse them back.
    wide->setInt(7);
    EXPECT_EQ(text(wide->getStringW()), L"7");
    wide->setFloat(0.5f);
    EXPECT_EQ(text(wide->getStringW()), L"0.500000");
    EXPECT_EQ(wide->getFloat(), 0.5f);

    // Wide characters survive in a wide string and keep their low byte when narrowed.
    const wchar_t smiley[] = {0x263A, L'x', 0};
    wide->setString(smiley);
    EXPECT_EQ(text(wide->getStringW()), std::wstring(smiley));
    // Narrowing keeps the low byte of each character: 0x263A becomes 0x3A, while x stays x.
    EXPECT_EQ(text(wide->getString()), std::string("\x3A" "x"));
    CStringAttribute* wideKind = static_cast<CStringAttribute*>(wide);
    EXPECT_TRUE(wideKind->NarrowText.empty());

    IAttribute* narrow = make<CStringAttribute>("true");
    EXPECT_TRUE(narrow->getBool());
    narrow->setString("TrUe");
    EXPECT_TRUE(narrow->getBool());
    narrow->setString("yes");
    EXPECT_FALSE(narrow->getBool());
    narrow->setString(" true");
    EXPECT_FALSE(narrow->getBool());
    narrow->setString("  -12abc");
    EXPECT_EQ(narrow->getInt(), -12);
    narrow->setString("99999999999");
    EXPECT_EQ(narrow->getInt(), INT_MAX);
    narrow->setString("1.5e2");
    EXPECT_EQ(narrow->getFloat(), 150.0f);

    // Bytes above 0x7F widen sign-extended.
    narrow->setString("\xE9");
    // 0xE9 is -23 as a signed char, and the sign is carried into the wide character. The result is
    // therefore not the character with code 0xE9.
    EXPECT_EQ(narrow->getStringW()[0], static_cast<wchar_t>(-23));
    // Null empties the text; it does not leave the old one in place.
    narrow->setString(static_cast<const char*>(nullptr));
    EXPECT_TRUE(narrow->getString().empty());
    narrow->setString(L"wide in");
    EXPECT_EQ(text(narrow->getString()), "wide in");
    // The wide text must have been converted on the way in, with nothing left in the wide member.
    CStringAttribute* narrowKind = static_cast<CStringAttribute*>(narrow);
    EXPECT_TRUE(narrowKind->WideText.empty());

    wide->drop();
    narrow->drop();
}

// Each byte becomes two digits, with a leading zero where needed, so the text is always twice as
// long as the data.
TEST(AttributeKinds, BinaryDataIsLowerCaseHexText)
{
    u8 bytes[] = {0x00, 0x7F, 0xA5};
    IAttribute* binary = make<CBinaryAttribute>(static_cast<void*>(bytes), 3);
    EXPECT_EQ(text(binary->getString()), "007fa5");
    EXPECT_EQ(text(binary->getStringW()), L"007fa5");

    // Sizes of zero and below give an empty text even though the pointer is valid.
    binary->setBinary(bytes, 0);
    EXPECT_TRUE(binary->getString().empty());
    binary->setBinary(bytes, -4);
    EXPECT_TRUE(binary->getString().empty());

    // A wide string still keeps byte data narrow.
    IAttribute* wide = make<CStringAttribute>(L"w");
    wide->setBinary(bytes, 2);
    EXPECT_EQ(text(static_cast<CStringAttribute*>(wide)->NarrowText), "007f");
    EXPECT_EQ(text(wide->getStringW()), L"w");
    wide->drop();

    // Room beyond the text is filled with zeros and text beyond the room is cut off. Each
    // character gives four bits, the high half first, and one that is no lower-case hex digit
    // counts as 0: "zz1g" gives 0x00 and 0x10, and "ABCD" only zeros. A missing last digit counts
    // as 0 too, so "abc" ends in 0xC0.
    const struct {
        const char* hex;
        s32 maxSize;
        std::vector<u8> expected;
    } cases[] = {
        {"007fa5", 5, {0x00, 0x7F, 0xA5, 0x00, 0x00}},
        {"007fa5", 2, {0x00, 0x7F}},
        {"ABCD", 2, {0x00, 0x00}},
        {"abc", 4, {0xAB, 0xC0, 0x00, 0x00}},
        {"a", 1, {0xA0}},
        {"", 3, {0x00, 0x00, 0x00}},
        {"zz1g", 2, {0x00, 0x10}},
        {"ffffffffffffffffffffffffffffffff", 3, {0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        binary->setString(c.hex);
        // Guard bytes after the allowed size must stay untouched.
        std::vector<u8> out(c.expected.size() + 4, 0xEE);
        binary->getBinary(out.data(), c.maxSize);
        EXPECT_EQ(std::vector<u8>(out.begin(), out.begin() + c.maxSize), c.expected);
        for (size_t i = c.expected.size(); i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xEE) << "byte " << i;
    }

    // No room: nothing is written at all.
    u8 guard[2] = {0xEE, 0xEE};
    binary->getBinary(guard, 0);
    binary->getBinary(guard, -1);
    // A null target is accepted even with a size above zero, and must not be written through.
    binary->getBinary(nullptr, 4);
    EXPECT_EQ(guard[0], 0xEE);
    EXPECT_EQ(guard[1], 0xEE);
    binary->drop();
}

TEST(AttributeKinds, EnumMatchesLiteralsIgnoringCase)
{
    const char* literals[] = {"box", "frustum_box", "frustum_sphere", nullptr};
    // The text is kept as it was given, in upper case, and is matched against the literals only
    // when a number is asked for.
    IAttribute* e = make<CEnumAttribute>("FRUSTUM_BOX", static_cast<const char* const*>(literals));
    EXPECT_STREQ(e->getEnum(), "FRUSTUM_BOX");
    EXPECT_EQ(e->getInt(), 1);
    EXPECT_EQ(e->getFloat(), 1.0f);
    EXPECT_TRUE(e->getBool());

    e->setString("box");
    EXPECT_EQ(e->getInt(), 0);
    EXPECT_FALSE(e->getBool());

    // Not a literal: -1, which counts as true.
    e->setString("none");
    EXPECT_EQ(e->getInt(), -1);
    EXPECT_TRUE(e->getBool());
    // A literal has to match as a whole; "boxes" merely begins with one.
    e->setString("boxes");
    EXPECT_EQ(e->getInt(), -1);

    // With three literals, index 3 is the first one past the end. It gives an empty text, just
    // like negative and huge indexes.
    const struct {
        s32 index;
        const char* expected;
    } cases[] = {{2, "frustum_sphere"}, {3, ""}, {-1, ""}, {0, "box"}, {INT_MAX, ""}};
    for (const auto& c : cases) {
        e->setInt(c.index);
        EXPECT_EQ(text(e->getString()), c.expected) << c.index;
    }
    // The float is cut to an integer, not rounded, so 1.9 selects literal 1.
    e->setFloat(1.9f);
    EXPECT_EQ(text(e->getStringW()), L"frustum_box");
    e->setString(static_cast<const char*>(nullptr));
    EXPECT_STREQ(e->getEnum(), "");

    // A second literal list is appended; lookups still find the first match.
    e->setEnum("frustum_sphere", literals);
    CEnumAttribute* kind = static_cast<CEnumAttribute*>(e);
    // Three literals were there and three are added; the null at the end of the list is not
    // stored. "frustum_sphere" now stands at 2 and 5, and the lookup gives 2.
    EXPECT_EQ(kind->Literals.size(), 6u);
    EXPECT_EQ(e->getInt(), 2);
    // A null list keeps the literals and sets the text.
    e->setEnum("box", nullptr);
    EXPECT_EQ(kind->Literals.size(), 6u);
    EXPECT_EQ(e->getInt(), 0);
    e->drop();

    // Without any literals no text can match, and no index can name one.
    IAttribute* bare = make<CEnumAttribute>("x", static_cast<const char* const*>(nullptr));
    EXPECT_EQ(bare->getInt(), -1);
    bare->setInt(0);
    EXPECT_STREQ(bare->getEnum(), "");
    bare->drop();
}

// Looking a texture up by name takes a driver. Without one, setting a name changes nothing, and
// the attribute goes on answering as one with no texture.
TEST(AttributeKinds, TextureWithoutADriverIgnoresNames)
{
    IAttribute* t = new CTextureAttribute("t", nullptr, nullptr, false);
    t->setString("some/texture.png");
    EXPECT_EQ(t->getTexture(), nullptr);
    EXPECT_FALSE(t->getBool());
    EXPECT_TRUE(t->getString().empty());
    EXPECT_TRUE(t->getStringW().empty());
    // The filling shows that an empty text writes its terminating zero and nothing after it.
    char target[4] = {'x', 'x', 'x', 'x'};
    static_cast<CTextureAttribute*>(t)->getString(target);
    EXPECT_EQ(target[0], 0);
    EXPECT_EQ(target[1], 'x');
    t->drop();
}

TEST(AttributeKinds, StringArraysAreCopiedInAndOut)
{
    core::array<core::stringw> strings;
    strings.push_back(L"one");
    strings.push_back(L"two");
    IAttribute* a = make<CStringWArrayAttribute>(strings);
    // The attribute holds a copy made at construction, so adding to the caller's array afterwards
    // does not reach it.
    strings.push_back(L"three");
    EXPECT_EQ(a->getArray().size(), 2u);

    a->setArray(strings);
    core::array<core::stringw> out = a->getArray();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2], L"three");
    out[0] = L"changed";
    EXPECT_EQ(a->getArray()[0], L"one");

    // Its texts keep the defaults: the list writes it specially.
    EXPECT_TRUE(a->getStringW().empty());
    EXPECT_EQ(a->getInt(), 0);
    a->drop();
}

TEST(AttributeKinds, UserPointerReadsOnlyHexWithThePrefix)
{
    int anchor = 0;
    // The address of a local serves as a pointer that no text in the tables spells out, so it can
    // show whether a text was taken or ignored.
    IAttribute* p = make<CUserPointerAttribute>(static_cast<void*>(&anchor));
    EXPECT_EQ(p->getUserPointer(), &anchor);
    EXPECT_TRUE(p->getBool());

    // Digits count in either case, unlike in binary data, and reading stops at the first other
    // character, so "0x1fzz" gives 0x1F. The last entry needs more than 32 bits and shows that a
    // pointer is not read through a 32-bit integer.
    const struct {
        const char* text;
        uintptr_t expected;
    } cases[] = {
        {"0x1f", 0x1F},
        {"0xABCdef", 0xABCDEF},
        {"0x0", 0},
        {"0x1fzz", 0x1F},
        {"0x123456789abc", 0x123456789ABCull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        p->setUserPointer(&anchor);
        p->setString(c.text);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p->getUserPointer()), c.expected);
    }

    // The prefix must be "0x" in lower case, right at the start, with at least one hex digit after
    // it. Otherwise the old pointer stays, whereas the number kinds would fall back to 0.
    const char* ignored[] = {"31", "0x", "0xg", "", "x1f", "0X1f", " 0x1f"};
    for (const char* t : ignored) {
        SCOPED_TRACE(t);
        p->setUserPointer(&anchor);
        p->setString(t);
        EXPECT_EQ(p->getUserPointer(), &anchor);
    }
    p->setString(static_cast<const char*>(nullptr));
    EXPECT_EQ(p->getUserPointer(), &anchor);

    // The integer form is the pointer's low 32 bits.
    p->setUserPointer(reinterpret_cast<void*>(static_cast<uintptr_t>(0x1234567FEDCBA98ull)));
    EXPECT_EQ(static_cast<u32>(p->getInt()), 0xFEDCBA98u);

    // The text form names the whole pointer, and reads back into it.
    char written[32];
    // With the buffer full of x, the comparison can only succeed if getString writes the
    // terminating zero itself. The text has 17 characters, as the pointer's 15 digits are not
    // padded with zeros to 16.
    std::memset(written, 'x', sizeof(written));
    static_cast<CUserPointerAttribute*>(p)->getString(written);
    EXPECT_STREQ(written, "0x1234567fedcba98");
    // The pointer is cleared first, so the value read back can only come from the text.
    p->setUserPointer(nullptr);
    EXPECT_FALSE(p->getBool());
    p->setString(written);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p->getUserPointer()), static_cast<uintptr_t>(0x1234567FEDCBA98ull));

    // Its list texts are the defaults.
    EXPECT_TRUE(p->getStringW().empty());
    p->drop();
}

} // namespace
