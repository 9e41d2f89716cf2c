/*
 * Exercises CAttributes, an ordered list of named, typed values, through its adders, setters,
 * getters and its XML reading and writing. The fixture gives each test a new empty list; the XML
 * tests send it through a real writer into memory, and read those bytes or handwritten XML back
 * into the same list. Access by name goes to the first attribute of that name, while access by
 * index goes by position, so a removal changes what later indexes mean. The last test wraps the
 * reader in one that counts compared names and checks two file sizes, to keep reading and lookup
 * from growing with the square of the list.
 */
#include "io/CAttributes.h"

#include "AttributeTestSupport.h"
#include "InStep.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;
using attrtest::writtenBytes;
using xmltest::utf32le;

// Holds one reference-counted list for the length of a test. Google Test builds a new fixture
// object for each test, so nothing a test adds reaches the next one. The helpers all work on this
// same list, so reading replaces whatever the test had put in it.
class Attributes : public testing::Test
{
protected:
    // The list is created with a null argument, so it has no driver to load textures with; that is
    // why the texture in the round-trip test comes back as null. It is released with drop() and
    // not with delete, because it is reference counted.
    Attributes() : list(new CAttributes(nullptr)) {}
    ~Attributes() override { list->drop(); }

    // Returns the bytes of the list in the default format of writtenBytes, UTF-32 little endian.
    // Without a header the result has neither a byte order mark nor an XML declaration. A null
    // block gives the element name "attributes". A failed write is reported as a test failure
    // here, but the bytes are still returned.
    std::string written(bool header = false, const wchar_t* block = nullptr)
    {
        return writtenBytes([&](IXMLWriter* writer) { EXPECT_TRUE(list->write(writer, header, block)); });
    }

    // Reads XML text (8-bit) into the list.
    bool readText(const std::string& xml, bool currentOnly = false, const wchar_t* block = nullptr,
                  bool moveToFirstElement = false)
    {
        // The reader is made from the raw bytes, so this helper takes handwritten 8-bit XML as
        // well as output of the writer in its wider formats. The outputs these tests read back are
        // written with the header, whose byte order mark tells the encoding.
        IXMLReader* reader = xmltest::wideReader(xml);
        // With currentOnly the list looks at the node the reader stands on, so the reader has to
        // be moved to an element first. The loop steps over declarations, comments and text, and
        // also ends when read() reports the end of the document.
        if (moveToFirstElement)
            while (reader->read() && reader->getNodeType() != XN_ELEMENT) {
            }
        const bool result = list->read(reader, currentOnly, block);
        // The result is kept in a variable so that the reader can be released before returning;
        // the list has taken what it needs by then.
        reader->drop();
        return result;
    }

    // Writes the list (with the header, as files are written) and reads it back.
    void roundTrip()
    {
        // The bytes must be taken before clear(), or there would be nothing left to read. The
        // ASSERT below leaves only this helper when it fails, not the test that called it, so the
        // test goes on with whatever the list holds.
        const std::string bytes = written(true);
        list->clear();
        ASSERT_TRUE(readText(bytes));
    }

    CAttributes* list;
};

// The closing null marks the end of the literals, as no count is passed along with the list. The
// tests rely on the order: "a" is index 0 and "b" is index 1.
const char* const AB[] = {"a", "b", nullptr};

// The add operations append even when the name is taken, so duplicates can exist and the later
// ones are reachable only by index. Names are compared with case and as a whole: "A" is a
// different attribute from "a", and "aa" does not match by its prefix.
TEST_F(Attributes, NamesAreNotUniqueAndLookupsTakeTheFirst)
{
    list->addInt("a", 1, false);
    list->addInt("a", 2, true);
    list->addInt("A", 3, false);
    EXPECT_EQ(list->getAttributeCount(), 3u);
    EXPECT_EQ(list->getAttributeAsInt("a"), 1);
    EXPECT_EQ(list->findAttribute("a"), 0);
    EXPECT_EQ(list->getAttributeAsInt(1), 2);
    EXPECT_EQ(list->getAttributeAsInt("A"), 3);
    EXPECT_EQ(list->findAttribute("A"), 2);
    EXPECT_FALSE(list->existsAttribute("b"));
    EXPECT_EQ(list->findAttribute("aa"), -1);
    EXPECT_STREQ(list->getAttributeName(1), "a");

}

// Mixes lookups with changes to the list, so that a position remembered from before a change would
// give a wrong answer. Any index kept for fast lookup has to follow appends, removals, clear() and
// read().
TEST_F(Attributes, LookupsFollowAppendsRemovalsAndReads)
{
    list->addInt("a", 1, false);
    EXPECT_EQ(list->findAttribute("a"), 0);
    list->addInt("b", 2, false);
    list->addInt("a", 3, false);
    EXPECT_EQ(list->findAttribute("b"), 1);
    EXPECT_EQ(list->getAttributeAsInt("a"), 1);

    // The next of a name takes the place of the first removed, and every
    // later attribute moves one place up.
    list->setAttribute("a", static_cast<const char*>(nullptr));
    // The list was a=1, b=2, a=3. Removing the first "a" leaves b at 0 and the second a at 1, so
    // the name now finds the value 3, and "c" is appended at 2.
    EXPECT_EQ(list->findAttribute("b"), 0);
    EXPECT_EQ(list->findAttribute("a"), 1);
    EXPECT_EQ(list->getAttributeAsInt("a"), 3);
    list->addInt("c", 4, false);
    EXPECT_EQ(list->findAttribute("c"), 2);

    list->clear();
    EXPECT_EQ(list->findAttribute("b"), -1);
    // "b" was in the list before clear(), so this also checks that the name can be added again and
    // found with its new value, not its old one.
    list->addInt("b", 5, false);
    EXPECT_EQ(list->getAttributeAsInt("b"), 5);

    // Reading replaces what was found by what the file holds.
    ASSERT_TRUE(readText("<attributes><int name=\"z\" value=\"9\" /><int name=\"z\" value=\"8\" /></attributes>"));
    EXPECT_EQ(list->findAttribute("b"), -1);
    EXPECT_EQ(list->getAttributeAsInt("z"), 9);
}

TEST_F(Attributes, NullNamesFindNothingButSettersStillAppend)
{
    // A null name is stored as the empty name, so it can be found with "" but not with null. As a
    // lookup by null finds nothing, the second set with a null name appends another attribute
    // instead of changing the first, which gives two.
    list->setAttribute(static_cast<const char*>(nullptr), 5);
    ASSERT_EQ(list->getAttributeCount(), 1u);
    EXPECT_STREQ(list->getAttributeName(0), "");
    EXPECT_EQ(list->getAttributeAsInt(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(list->getAttributeAsInt(""), 5);
    EXPECT_FALSE(list->existsAttribute(nullptr));
    EXPECT_EQ(list->findAttribute(nullptr), -1);
    list->setAttribute(static_cast<const char*>(nullptr), 6);
    EXPECT_EQ(list->getAttributeCount(), 2u);
}

// A getter that finds nothing returns a fixed value for its kind instead of failing. Callers
// depend on these values, and not all of them are zero: the float colour has alpha 1, the matrix
// is the identity, and the plane points along Y.
TEST_F(Attributes, AbsentNamesAndIndexesGiveEachFamilysDefault)
{
    list->addInt("present", 7, false);
    list->addString("text", "hello", false);
    // The list holds two attributes, so 2 is the first index past the end; -1 and INT_MIN cover
    // the negative side, where a check of the upper bound alone would let them through. The two
    // setters must neither append nor change the count.
    for (s32 index : {-1, 2, 99, INT_MIN}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(list->getAttributeName(index), nullptr);
        EXPECT_EQ(list->getAttributeType(index), EAT_UNKNOWN);
        EXPECT_STREQ(list->getAttributeTypeString(index), L"unknown");
        EXPECT_EQ(list->getAttributeAsInt(index), 0);
        EXPECT_EQ(list->getAttributeAsEnumeration(index), nullptr);
        EXPECT_EQ(list->getAttributeAsEnumeration(index, AB), -1);
        EXPECT_TRUE(list->getAttributeAsString(index).empty());
        list->setAttribute(index, 3);
        list->setAttribute(index, "7");
        EXPECT_EQ(list->getAttributeCount(), 2u);
    }

    const char* missing = "missing";
    EXPECT_EQ(list->getAttributeType(missing), EAT_UNKNOWN);
    EXPECT_STREQ(list->getAttributeTypeString(missing), L"unknown");
    EXPECT_EQ(list->getAttributeAsInt(missing), 0);
    EXPECT_EQ(list->getAttributeAsFloat(missing), 0.0f);
    EXPECT_FALSE(list->getAttributeAsBool(missing));
    EXPECT_TRUE(list->getAttributeAsString(missing).empty());
    EXPECT_TRUE(list->getAttributeAsStringW(missing).empty());
    EXPECT_TRUE(list->getAttributeAsArray(missing).empty());
    EXPECT_EQ(list->getAttributeAsEnumeration(missing), nullptr);
    EXPECT_EQ(list->getAttributeAsColor(missing), video::SColor(0, 0, 0, 0));
    EXPECT_EQ(list->getAttributeAsColorf(missing), video::SColorf(0, 0, 0, 1));
    EXPECT_EQ(list->getAttributeAsVector3d(missing), core::vector3df(0, 0, 0));
    EXPECT_EQ(list->getAttributeAsPosition2d(missing), core::position2di(0, 0));
    EXPECT_EQ(list->getAttributeAsRect(missing), core::recti(0, 0, 0, 0));
    // Checks the flag that marks the matrix as identity as well as one of its elements, since the
    // flag alone would not show that the elements are filled in.
    EXPECT_TRUE(list->getAttributeAsMatrix(missing).getDefinitelyIdentityMatrix());
    EXPECT_EQ(list->getAttributeAsMatrix(missing)[0], 1.0f);
    // Kept: a missing quaternion is (0, 1, 0, 0).
    const core::quaternion q = list->getAttributeAsQuaternion(missing);
    EXPECT_EQ(q.X, 0.0f);
    EXPECT_EQ(q.Y, 1.0f);
    EXPECT_EQ(q.Z, 0.0f);
    EXPECT_EQ(q.W, 0.0f);
    EXPECT_EQ(list->getAttributeAsBox3d(missing), core::aabbox3df(0, 0, 0, 0, 0, 0));
    const core::plane3df plane = list->getAttributeAsPlane3d(missing);
    EXPECT_EQ(plane.Normal, core::vector3df(0, 1, 0));
    // The sign bit is tested because negative zero compares equal to zero, so EXPECT_EQ could not
    // tell the two apart.
    EXPECT_TRUE(std::signbit(plane.D));
    EXPECT_EQ(list->getAttributeAsTriangle3d(missing), core::triangle3df());
    EXPECT_EQ(list->getAttributeAsLine2d(missing), core::line2df(0, 0, 0, 0));
    EXPECT_EQ(list->getAttributeAsLine3d(missing), core::line3df(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(list->getAttributeAsTexture(missing), nullptr);
    EXPECT_EQ(list->getAttributeAsUserPointer(missing), nullptr);

    // The bytes are filled with a marker first, so that any write would show. A missing attribute
    // leaves the buffer as it is, while an attribute shorter than the request has the rest filled
    // with zeros, so a caller has to set its own default beforehand.
    u8 out[3] = {0xEE, 0xEE, 0xEE};
    list->getAttributeAsBinaryData(missing, out, 3);
    list->getAttributeAsBinaryData(5, out, 3);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(out[2], 0xEE);

    // Text behaves differently from binary data: for a missing attribute the terminator is still
    // written, so the target becomes the empty string, and nothing after the first character is
    // touched.
    char target[8];
    std::memset(target, 'x', sizeof(target));
    list->getAttributeAsString(missing, target);
    EXPECT_EQ(target[0], 0);
    EXPECT_EQ(target[1], 'x');
}

// Setting a name that does not exist creates an attribute whose kind follows from the overload
// chosen. That makes the static type of the argument matter: a void pointer with a size makes a
// binary attribute, and the same pointer type without a size makes a user pointer, which is why
// the casts are spelled out.
TEST_F(Attributes, CreatingSettersMakeTheKindOfTheirValue)
{
    // Both variables are captured by reference in the lambdas below, so they must be declared
    // before the table and live as long as it.
    u8 bytes[2] = {1, 2};
    int anchor = 0;
    const struct {
        const char* name;
        std::function<void(IAttributes*)> set;
        const wchar_t* kind;
    } cases[] = {
        {"int", [](IAttributes* l) { l->setAttribute("x", 5); }, L"int"},
        {"float", [](IAttributes* l) { l->setAttribute("x", 1.5f); }, L"float"},
        {"bool", [](IAttributes* l) { l->setAttribute("x", true); }, L"bool"},
        {"narrow", [](IAttributes* l) { l->setAttribute("x", "t"); }, L"string"},
        {"wide", [](IAttributes* l) { l->setAttribute("x", L"t"); }, L"string"},
        {"binary", [&](IAttributes* l) { l->setAttribute("x", static_cast<void*>(bytes), 2); }, L"binary"},
        {"array", [](IAttributes* l) { l->setAttribute("x", core::array<core::stringw>()); }, L"stringwarray"},
        {"enum", [](IAttributes* l) { l->setAttribute("x", "a", AB); }, L"enum"},
        {"color", [](IAttributes* l) { l->setAttribute("x", video::SColor(1)); }, L"color"},
        {"colorf", [](IAttributes* l) { l->setAttribute("x", video::SColorf()); }, L"colorf"},
        {"vector", [](IAttributes* l) { l->setAttribute("x", core::vector3df()); }, L"vector3d"},
        {"position", [](IAttributes* l) { l->setAttribute("x", core::position2di()); }, L"position"},
        {"rect", [](IAttributes* l) { l->setAttribute("x", core::recti()); }, L"rect"},
        {"matrix", [](IAttributes* l) { l->setAttribute("x", core::matrix4()); }, L"matrix"},
        {"quaternion", [](IAttributes* l) { l->setAttribute("x", core::quaternion()); }, L"quaternion"},
        {"box", [](IAttributes* l) { l->setAttribute("x", core::aabbox3df()); }, L"box3d"},
        {"plane", [](IAttributes* l) { l->setAttribute("x", core::plane3df()); }, L"plane"},
        {"triangle", [](IAttributes* l) { l->setAttribute("x", core::triangle3df()); }, L"triangle"},
        {"line2d", [](IAttributes* l) { l->setAttribute("x", core::line2df()); }, L"line2d"},
        {"line3d", [](IAttributes* l) { l->setAttribute("x", core::line3df()); }, L"line3d"},
        {"texture", [](IAttributes* l) { l->setAttribute("x", static_cast<video::ITexture*>(nullptr)); }, L"texture"},
        {"pointer", [&](IAttributes* l) { l->setAttribute("x", static_cast<void*>(&anchor)); }, L"userPointer"},
    };
    // The list is cleared for each case so that the first set has to create the attribute. Without
    // that, "x" would keep the kind of the first case, int, and later values would be converted
    // into it or ignored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->clear();
        c.set(list);
        ASSERT_EQ(list->getAttributeCount(), 1u);
        EXPECT_STREQ(list->getAttributeTypeString("x"), c.kind);
        // A second set converts into the existing attribute.
        c.set(list);
        EXPECT_EQ(list->getAttributeCount(), 1u);
    }
}

// The add operations append in call order, so the index of an attribute is the place of its call.
// The expected kinds are listed in that same order, and a new call needs its entry at the matching
// place.
TEST_F(Attributes, AddOperationsMakeTheSameKinds)
{
    u8 bytes[1] = {9};
    list->addInt("i", 1, false);
    list->addFloat("f", 1, false);
    list->addString("s", "s", false);
    list->addString("w", L"w", false);
    list->addBinary("b", bytes, 1, false);
    list->addArray("a", core::array<core::stringw>(), false);
    list->addBool("o", true, false);
    list->addEnum("e", "a", AB, false);
    list->addColor("c", video::SColor(0), false);
    list->addColorf("cf", video::SColorf(), false);
    list->addVector3d("v", core::vector3df(), false);
    list->addPosition2d("p", core::position2di(), false);
    list->addRect("r", core::recti(), false);
    list->addMatrix("m", core::matrix4(), false);
    list->addQuaternion("q", core::quaternion(), false);
    list->addBox3d("x", core::aabbox3df(), false);
    list->addPlane3d("pl", core::plane3df(), false);
    list->addTriangle3d("t", core::triangle3df(), false);
    list->addLine2d("l2", core::line2df(), false);
    list->addLine3d("l3", core::line3df(), false);
    list->addTexture("tx", nullptr, false);
    list->addUserPointer("u", nullptr, false);
    // Narrow and wide strings share one kind, so EAT_STRING stands here twice in a row, for "s"
    // and "w".
    const E_ATTRIBUTE_TYPE expected[] = {
        EAT_INT, EAT_FLOAT, EAT_STRING, EAT_STRING, EAT_BINARY, EAT_STRINGWARRAY, EAT_BOOL, EAT_ENUM,
        EAT_COLOR, EAT_COLORF, EAT_VECTOR3D, EAT_POSITION2D, EAT_RECT, EAT_MATRIX, EAT_QUATERNION, EAT_BBOX,
        EAT_PLANE, EAT_TRIANGLE3D, EAT_LINE2D, EAT_LINE3D, EAT_TEXTURE, EAT_USER_POINTER,
    };
    // This has to be an ASSERT, as the loop below indexes the expected kinds by the count of the
    // list and would run past the array if the list were longer.
    ASSERT_EQ(list->getAttributeCount(), sizeof(expected) / sizeof(expected[0]));
    for (s32 i = 0; i < static_cast<s32>(list->getAttributeCount()); ++i)
        EXPECT_EQ(list->getAttributeType(i), expected[i]) << i;
}

// Once an attribute exists its kind stays, and a set of another type is converted into it. Going
// into an int, 2.7 is cut to 2, and "  -12abc" gives -12, since leading blanks are skipped and the
// number ends at the first character that does not belong to it.
TEST_F(Attributes, SettersConvertIntoTheExistingKind)
{
    list->setAttribute("x", 5);
    list->setAttribute("x", 2.7f);
    EXPECT_EQ(list->getAttributeAsInt("x"), 2);
    EXPECT_EQ(list->getAttributeType("x"), EAT_INT);
    list->setAttribute("x", "  -12abc");
    EXPECT_EQ(list->getAttributeAsInt("x"), -12);
    list->setAttribute("x", L"41");
    EXPECT_EQ(list->getAttributeAsInt("x"), 41);
    EXPECT_STREQ(list->getAttributeAsString("x").c_str(), "41");

    // An int cannot take a vector: the value is ignored.
    list->setAttribute("x", core::vector3df(1, 2, 3));
    EXPECT_EQ(list->getAttributeAsInt("x"), 41);

    // A single number fills all components of a vector, so 4 becomes (4, 4, 4). Text with too few
    // numbers leaves the rest at zero, so "5 6" becomes (5, 6, 0). As text, each component has six
    // decimals.
    list->addVector3d("v", core::vector3df(1, 2, 3), false);
    list->setAttribute("v", 4);
    EXPECT_EQ(list->getAttributeAsVector3d("v"), core::vector3df(4, 4, 4));
    list->setAttribute("v", "5 6");
    EXPECT_EQ(list->getAttributeAsVector3d("v"), core::vector3df(5, 6, 0));
    EXPECT_STREQ(list->getAttributeAsString("v").c_str(), "5.000000, 6.000000, 0.000000");

    // Getters convert as well, without changing the stored kind: a position read as a rectangle
    // gives the point as both corners, and a vector read as a quaternion fills X, Y and Z and
    // leaves W at 0.
    list->addPosition2d("p", core::position2di(7, 8), false);
    EXPECT_EQ(list->getAttributeAsRect("p"), core::recti(7, 8, 7, 8));
    list->addVector3d("q", core::vector3df(1, 2, 3), false);
    const core::quaternion q = list->getAttributeAsQuaternion("q");
    EXPECT_EQ(q.X, 1.0f);
    EXPECT_EQ(q.Z, 3.0f);
    EXPECT_EQ(q.W, 0.0f);
}

TEST_F(Attributes, NullTextRemovesTheAttributeByName)
{
    list->addInt("a", 1, false);
    list->addString("s", "text", false);
    list->addInt("c", 3, false);
    // Null text by name is a removal, not an empty value. Taking out "s" at index 1 moves "c" from
    // index 2 to 1, so indexes a caller kept from before are no longer valid.
    list->setAttribute("s", static_cast<const char*>(nullptr));
    ASSERT_EQ(list->getAttributeCount(), 2u);
    EXPECT_STREQ(list->getAttributeName(1), "c");
    EXPECT_EQ(list->getAttributeAsInt(1), 3);

    // Any kind goes, and the wide form does the same.
    list->setAttribute("a", static_cast<const wchar_t*>(nullptr));
    ASSERT_EQ(list->getAttributeCount(), 1u);
    EXPECT_STREQ(list->getAttributeName(0), "c");

    // Nothing to remove: nothing changes, nothing is added.
    list->setAttribute("none", static_cast<const char*>(nullptr));
    list->setAttribute("none", static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(list->getAttributeCount(), 1u);

    // By index a null text is the empty text.
    list->addString("keep", "x", false);
    // Only "c" is left in front, so index 1 is "keep". Unlike the set by name, this one must leave
    // the attribute in the list.
    list->setAttribute(1, static_cast<const char*>(nullptr));
    EXPECT_EQ(list->getAttributeCount(), 2u);
    EXPECT_TRUE(list->getAttributeAsString("keep").empty());
    list->setAttribute(1, L"wide");
    EXPECT_STREQ(list->getAttributeAsStringW(1).c_str(), L"wide");
    list->setAttribute(1, static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(list->getAttributeAsStringW("keep").empty());
}

// A set by index has no name to create an attribute with, so an index outside the list is ignored:
// 3 is the first past the end of these three, and -1 lies before the start. Inside the list it
// converts just like a set by name, "7" to 7 and 1.9 to 1.
TEST_F(Attributes, SettersByIndexNeverAppend)
{
    list->addInt("a", 1, false);
    list->addInt("b", 2, false);
    list->addInt("c", 3, false);
    list->setAttribute(0, "7");
    EXPECT_EQ(list->getAttributeAsInt("a"), 7);
    list->setAttribute(5, "9");
    list->setAttribute(3, 9);
    list->setAttribute(-1, core::vector3df());
    EXPECT_EQ(list->getAttributeCount(), 3u);
    list->setAttribute(2, 1.9f);
    EXPECT_EQ(list->getAttributeAsInt(2), 1);
    // An int has no bool conversion, so a bool is ignored.
    list->setAttribute(1, true);
    EXPECT_EQ(list->getAttributeAsInt(1), 2);
}

// The getters take no size for the target, so the caller has to provide room for the text and its
// terminator. Filling the buffers with x beforehand shows how far the writes go.
TEST_F(Attributes, TextCopiesIntoTheCallersBuffer)
{
    list->addString("s", "hello", false);
    list->addString("w", L"wide", false);
    char target[16];
    std::memset(target, 'x', sizeof(target));
    list->getAttributeAsString("s", target);
    EXPECT_STREQ(target, "hello");
    // Exactly the text and its terminator are written.
    EXPECT_EQ(target[6], 'x');

    wchar_t wide[16];
    std::wmemset(wide, L'x', 16);
    list->getAttributeAsStringW("w", wide);
    EXPECT_STREQ(wide, L"wide");
    EXPECT_EQ(wide[5], L'x');
    // The buffer still holds "wide" from the copy above. The missing name puts a terminator at
    // index 0 only, so the i at index 1 stays.
    list->getAttributeAsStringW("missing", wide);
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(wide[1], L'i');

    // A null target is ignored.
    list->getAttributeAsString("s", nullptr);
    list->getAttributeAsStringW("w", nullptr);
}

TEST_F(Attributes, BinaryDataThroughTheList)
{
    u8 data[] = {0x00, 0x7F, 0xA5};
    list->addBinary("b", data, 3, false);
    // Read as text, binary data is two lowercase hex digits per byte with no separators, in the
    // order of the bytes: 0x00, 0x7F, 0xA5 gives "007fa5".
    EXPECT_STREQ(list->getAttributeAsString("b").c_str(), "007fa5");

    u8 out[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // Three bytes are stored and five are asked for, so two zeros are added after them. The sixth
    // byte lies outside the request and has to keep its marker.
    list->getAttributeAsBinaryData("b", out, 5);
    EXPECT_EQ(std::vector<u8>(out, out + 6), std::vector<u8>({0x00, 0x7F, 0xA5, 0x00, 0x00, 0xEE}));

    u8 more[] = {1, 2, 3, 4};
    list->setAttribute("b", more, 4);
    // Now four bytes are stored and two are asked for, so only two are written; the third byte of
    // the buffer is still 0xA5 from the call before.
    list->getAttributeAsBinaryData(0, out, 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 0xA5);
    // A set replaces the content with its length, so the attribute shrinks from four bytes to one.
    list->setAttribute(0, data, 1);
    EXPECT_STREQ(list->getAttributeAsString(0).c_str(), "00");
}

// The list keeps its own copy of the array: pushing "two" into the caller's array after the add
// leaves the stored one at size 1 until it is set again. A set replaces the strings and does not
// append to them, so an empty array empties the attribute.
TEST_F(Attributes, StringArraysAreCopied)
{
    core::array<core::stringw> strings;
    strings.push_back(L"one");
    list->addArray("a", strings, false);
    strings.push_back(L"two");
    EXPECT_EQ(list->getAttributeAsArray("a").size(), 1u);
    list->setAttribute("a", strings);
    EXPECT_EQ(list->getAttributeAsArray(0).size(), 2u);
    list->setAttribute(0, core::array<core::stringw>());
    EXPECT_TRUE(list->getAttributeAsArray("a").empty());
}

TEST_F(Attributes, EnumerationsByTextAndIndex)
{
    // An index is turned into its literal when the attribute is added, so 1 gives "b". An index
    // outside the literals, such as 9 or -1, gives an empty text, which is not the null returned
    // for attributes that are no enumeration.
    list->addEnum("e", 1, AB, false);
    EXPECT_STREQ(list->getAttributeAsEnumeration("e"), "b");
    list->addEnum("f", 9, AB, false);
    EXPECT_STREQ(list->getAttributeAsEnumeration("f"), "");
    list->addEnum("g", -1, AB, false);
    EXPECT_STREQ(list->getAttributeAsEnumeration(2), "");

    // Matching against a given list is exact.
    const char* const upper[] = {"A", "b", nullptr};
    // The result is the place of the attribute's text in the list passed in, not in its own
    // literals. The text "b" is at place 1 of this list; after the set below it is "B", which
    // matches neither "A" nor "b" and gives -1.
    EXPECT_EQ(list->getAttributeAsEnumeration("e", upper), 1);
    list->setAttribute("e", "B", AB);
    EXPECT_EQ(list->getAttributeAsEnumeration("e", upper), -1);
    EXPECT_EQ(list->getAttributeAsEnumeration("e", nullptr), -1);
    // While the attribute itself folds case.
    EXPECT_EQ(list->getAttributeAsInt("e"), 1);

    // Anything but an enumeration has no enumeration text.
    list->addInt("i", 0, false);
    EXPECT_EQ(list->getAttributeAsEnumeration("i"), nullptr);
    EXPECT_EQ(list->getAttributeAsEnumeration("i", AB), -1);

    // Literal lists are copied out of enumerations only, replacing the content.
    core::array<core::stringc> literals;
    // The old entry shows whether the call touches the array. For an attribute that is an int or
    // is missing it must stay; for "f" it must be gone, leaving just the two literals.
    literals.push_back("old");
    list->getAttributeEnumerationLiteralsOfEnumeration("i", literals);
    ASSERT_EQ(literals.size(), 1u);
    list->getAttributeEnumerationLiteralsOfEnumeration("missing", literals);
    ASSERT_EQ(literals.size(), 1u);
    list->getAttributeEnumerationLiteralsOfEnumeration("f", literals);
    ASSERT_EQ(literals.size(), 2u);
    EXPECT_EQ(literals[0], "a");
    EXPECT_EQ(literals[1], "b");

    // Setting with a list on an existing enumeration appends the literals.
    list->setAttribute("f", "a", AB);
    // "f" is at index 1 and already had "a" and "b". Setting it with AB adds both again, which
    // makes four. Looking up a literal still gives the first match, so the doubles do not change
    // the number.
    list->getAttributeEnumerationLiteralsOfEnumeration(1, literals);
    EXPECT_EQ(literals.size(), 4u);
    EXPECT_EQ(list->getAttributeAsEnumeration(1, AB), 0);

    // Creating by name copies the literals, then sets the text.
    list->setAttribute("new", "b", AB);
    // The literals have to be in place for the text to be turned into a number, so a result of 1
    // for "b" shows that creating the attribute also stored them.
    EXPECT_EQ(list->getAttributeAsInt("new"), 1);
    list->setAttribute(list->findAttribute("new"), "a", nullptr);
    EXPECT_EQ(list->getAttributeAsEnumeration("new", AB), 0);
}

TEST_F(Attributes, ClearEmptiesTheList)
{
    list->addInt("a", 1, false);
    list->addString("b", "x", false);
    list->clear();
    EXPECT_EQ(list->getAttributeCount(), 0u);
    EXPECT_FALSE(list->existsAttribute("a"));
    list->addInt("a", 2, false);
    EXPECT_EQ(list->getAttributeAsInt(0), 2);
}

// Fixes the output byte for byte, including the CRLF line ends. An empty list still writes the
// opening and the closing tag, not one empty element.
TEST_F(Attributes, EmptyListWritesExactlyTheBlock)
{
    EXPECT_EQ(written(), utf32le(U"<attributes>\r\n</attributes>\r\n"));
    EXPECT_EQ(written(false, L"node"), utf32le(U"<node>\r\n</node>\r\n"));
    // The length 4 is given because the byte order mark FF FE 00 00 contains zero bytes; built
    // from the literal alone, the string would end after two. The EXPECT_FALSE that follows shows
    // that a null writer is reported by the result.
    EXPECT_EQ(written(true),
              std::string("\xFF\xFE\0\0", 4) + utf32le(U"<?xml version=\"1.0\"?>\r\n<attributes>\r\n</attributes>\r\n"));
    EXPECT_FALSE(list->write(nullptr));
}

// The element name is the kind, and name and value are attributes of it. A string array has no
// single value, so it writes its count and then value0, value1 and so on. The colour is eight hex
// digits with alpha first, literals of the enumeration are not written, and a pointer is written
// with an empty value.
TEST_F(Attributes, EachAttributeIsOneEmptyElement)
{
    list->addInt("Id", -1, false);
    list->addString("s", "a<\"b\"&", false);
    core::array<core::stringw> strings;
    strings.push_back(L"x");
    strings.push_back(L"");
    list->addArray("arr", strings, false);
    list->addEnum("e", "b", AB, false);
    list->addColor("c", video::SColor(255, 255, 0, 0), false);
    list->addUserPointer("u", list, false);
    EXPECT_EQ(written(), utf32le(U"<attributes>\r\n"
                                 U"\t<int name=\"Id\" value=\"-1\" />\r\n"
                                 U"\t<string name=\"s\" value=\"a&lt;&quot;b&quot;&amp;\" />\r\n"
                                 U"\t<stringwarray name=\"arr\" count=\"2\" value0=\"x\" value1=\"\" />\r\n"
                                 U"\t<enum name=\"e\" value=\"b\" />\r\n"
                                 U"\t<color name=\"c\" value=\"ffff0000\" />\r\n"
                                 U"\t<userPointer name=\"u\" value=\"\" />\r\n"
                                 U"</attributes>\r\n"));
}

// Covers the kinds the reader can restore and two it cannot: binary data and user pointers are
// written, but skipped when read. The other numbers are chosen to be exact in six decimals, so
// that they can be compared with EXPECT_EQ.
TEST_F(Attributes, RoundTripRestoresTheKindsThatReadBack)
{
    u8 bytes[] = {1, 2};
    int anchor = 0;
    core::array<core::stringw> strings;
    strings.push_back(L"first");
    strings.push_back(L"");
    strings.push_back(L"third & last");
    core::matrix4 matrix;
    // The matrix starts as the identity. Only two elements off the diagonal are changed, so the
    // later check of element 15 shows that the untouched ones come back too.
    matrix[12] = 5.0f;
    matrix[1] = -0.25f;

    list->addInt("int", -17, false);
    // One third cannot be written exactly; the text holds 0.333333, and the value read back equals
    // that decimal and not the original float.
    list->addFloat("float", 1.0f / 3.0f, false);
    list->addString("narrow", "text with \"quotes\" & <tags>", false);
    list->addString("wide", L"wide", false);
    list->addBool("bool", true, false);
    list->addEnum("enum", "b", AB, false);
    list->addColor("color", video::SColor(0x80, 0x10, 0x20, 0x30), false);
    list->addColorf("colorf", video::SColorf(0.5f, 0.25f, 1.0f, 0.75f), false);
    list->addVector3d("vector", core::vector3df(1.5f, -2, 3), false);
    list->addPosition2d("position", core::position2di(-4, 5), false);
    list->addRect("rect", core::recti(1, 2, 3, 4), false);
    list->addMatrix("matrix", matrix, false);
    list->addQuaternion("quaternion", core::quaternion(0.5f, 0.5f, 0.5f, 0.5f), false);
    list->addBox3d("box", core::aabbox3df(-1, -2, -3, 4, 5, 6), false);
    list->addPlane3d("plane", core::plane3df(core::vector3df(0, 0, 1), 2.5f), false);
    list->addTriangle3d("triangle", core::triangle3df(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6),
                                                      core::vector3df(7, 8, 9)),
                        false);
    list->addLine2d("line2d", core::line2df(1, 2, 3, 4), false);
    list->addLine3d("line3d", core::line3df(1, 2, 3, 4, 5, 6), false);
    list->addArray("array", strings, false);
    list->addBinary("binary", bytes, 2, false);
    list->addUserPointer("pointer", &anchor, false);
    list->addTexture("texture", nullptr, false);

    // The checks from here on see only what came out of the XML, as the list is cleared in
    // between.
    roundTrip();

    const struct {
        const char* name;
        E_ATTRIBUTE_TYPE type;
    } back[] = {
        {"int", EAT_INT}, {"float", EAT_FLOAT}, {"narrow", EAT_STRING}, {"wide", EAT_STRING},
        {"bool", EAT_BOOL}, {"enum", EAT_ENUM}, {"color", EAT_COLOR}, {"colorf", EAT_COLORF},
        {"vector", EAT_VECTOR3D}, {"position", EAT_POSITION2D}, {"rect", EAT_RECT}, {"matrix", EAT_MATRIX},
        {"quaternion", EAT_QUATERNION}, {"box", EAT_BBOX}, {"plane", EAT_PLANE}, {"triangle", EAT_TRIANGLE3D},
        {"line2d", EAT_LINE2D}, {"line3d", EAT_LINE3D}, {"array", EAT_STRINGWARRAY}, {"texture", EAT_TEXTURE},
    };
    // Of the 22 attributes added, 20 come back, in the order they were added. The texture was
    // added after the two that drop out, so it moves from index 21 to 19.
    ASSERT_EQ(list->getAttributeCount(), sizeof(back) / sizeof(back[0]));
    for (u32 i = 0; i < sizeof(back) / sizeof(back[0]); ++i) {
        SCOPED_TRACE(back[i].name);
        EXPECT_STREQ(list->getAttributeName(static_cast<s32>(i)), back[i].name);
        EXPECT_EQ(list->getAttributeType(static_cast<s32>(i)), back[i].type);
    }
    EXPECT_FALSE(list->existsAttribute("binary"));
    EXPECT_FALSE(list->existsAttribute("pointer"));

    EXPECT_EQ(list->getAttributeAsInt("int"), -17);
    // Six decimals survive.
    EXPECT_EQ(list->getAttributeAsFloat("float"), 0.333333f);
    EXPECT_STREQ(list->getAttributeAsString("narrow").c_str(), "text with \"quotes\" & <tags>");
    EXPECT_STREQ(list->getAttributeAsStringW("wide").c_str(), L"wide");
    EXPECT_TRUE(list->getAttributeAsBool("bool"));
    EXPECT_STREQ(list->getAttributeAsEnumeration("enum"), "b");
    // Enumerations come back without their literals.
    core::array<core::stringc> literals;
    list->getAttributeEnumerationLiteralsOfEnumeration("enum", literals);
    EXPECT_TRUE(literals.empty());
    // The text "b" survives, but without literals there is nothing to match it with, so its number
    // is -1. Code that needs the number after loading has to supply the literals again.
    EXPECT_EQ(list->getAttributeAsInt("enum"), -1);
    EXPECT_EQ(list->getAttributeAsColor("color"), video::SColor(0x80, 0x10, 0x20, 0x30));
    EXPECT_EQ(list->getAttributeAsColorf("colorf"), video::SColorf(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_EQ(list->getAttributeAsVector3d("vector"), core::vector3df(1.5f, -2, 3));
    EXPECT_EQ(list->getAttributeAsPosition2d("position"), core::position2di(-4, 5));
    EXPECT_EQ(list->getAttributeAsRect("rect"), core::recti(1, 2, 3, 4));
    const core::matrix4 m = list->getAttributeAsMatrix("matrix");
    EXPECT_EQ(m[12], 5.0f);
    EXPECT_EQ(m[1], -0.25f);
    EXPECT_EQ(m[15], 1.0f);
    const core::quaternion q = list->getAttributeAsQuaternion("quaternion");
    EXPECT_EQ(q, core::quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(list->getAttributeAsBox3d("box"), core::aabbox3df(-1, -2, -3, 4, 5, 6));
    const core::plane3df plane = list->getAttributeAsPlane3d("plane");
    EXPECT_EQ(plane.Normal, core::vector3df(0, 0, 1));
    EXPECT_EQ(plane.D, 2.5f);
    EXPECT_EQ(list->getAttributeAsTriangle3d("triangle").pointB, core::vector3df(4, 5, 6));
    EXPECT_EQ(list->getAttributeAsLine2d("line2d"), core::line2df(1, 2, 3, 4));
    EXPECT_EQ(list->getAttributeAsLine3d("line3d"), core::line3df(1, 2, 3, 4, 5, 6));
    const core::array<core::stringw> arr = list->getAttributeAsArray("array");
    ASSERT_EQ(arr.size(), 3u);
    EXPECT_EQ(arr[0], L"first");
    EXPECT_TRUE(arr[1].empty());
    EXPECT_EQ(arr[2], L"third & last");
    // Without a driver the texture comes back empty.
    EXPECT_EQ(list->getAttributeAsTexture("texture"), nullptr);

    // Writing what was read gives the same document again.
    const std::string once = written(true);
    // The document to compare with was written after the first round trip, when the binary and
    // pointer attributes were already gone. The very first output would not do, as it still has
    // their elements.
    roundTrip();
    EXPECT_EQ(written(true), once);
}

// Names and texts with bytes past 127 (a user's folder, in UTF-8 or not) are
// written as valid UTF-32, each such byte as the character of its number,
// and read back to the same bytes; a file of earlier builds, where each was
// a sign-extended unit that no other tool reads, still reads the same.
TEST_F(Attributes, BytesPast127AreValidTextAndReadBackTheSame)
{
    // Zero is left out because the texts are passed as C strings, which would end there.
    std::string everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte += static_cast<char>(b);
    const std::string texts[] = {
        "/home/J\xC3\xBCrgen/Caf\xC3\xA9/tex.png", // UTF-8
        "maps/\xE9t\xE9.bsp",                     // Latin-1
        "bad \xC3\x28 \xFF\xFE \x80",               // no UTF-8 at all
        everyByte,
    };
    const std::string name = "Na\xC3\xAFve";
    // How earlier builds wrote a text: every byte sign-extended to its unit.
    const auto oldUnits = [](const std::string& text) {
        // The cast through s8 carries the sign into the upper bits: byte 0xE9 becomes -23 and then
        // the unit 0xFFFFFFE9. That is above 0x10FFFF, the last code point, while bytes up to 127
        // keep their number.
        std::u32string units;
        for (char c : text)
            units += static_cast<char32_t>(static_cast<s32>(static_cast<s8>(c)));
        return units;
    };
    // Replaces the four characters the writer escapes in a value. The expected text and the
    // handwritten old document both go through it, since the raw characters would not match the
    // output or would break the markup.
    const auto escaped = [](const std::u32string& text) {
        std::u32string out;
        for (char32_t c : text)
            out += c == U'&' ? U"&amp;" : c == U'<' ? U"&lt;" : c == U'>' ? U"&gt;" : c == U'"' ? U"&quot;"
                                                                                              : std::u32string(1, c);
        return out;
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        list->clear();
        list->addString(name.c_str(), text.c_str(), false);
        const std::string bytes = written(true);
        ASSERT_EQ(bytes.size() % 4, 0u);
        // Starts at 4 to step over the byte order mark and puts each unit together from its lowest
        // byte up. A unit is a character when it is below 0x110000 and not in the surrogate range
        // 0xD800 to 0xDFFF.
        for (size_t i = 4; i < bytes.size(); i += 4) {
            u32 unit = 0;
            for (int k = 0; k < 4; ++k)
                unit |= static_cast<u32>(static_cast<u8>(bytes[i + k])) << (8 * k);
            ASSERT_TRUE(unit < 0xD800 || (unit > 0xDFFF && unit < 0x110000)) << "no character: " << unit;
        }
        std::u32string expected;
        // The cast to u8 comes first so that a signed char is not sign-extended: byte 0xE9 becomes
        // U+00E9. UTF-8 is not decoded on the way, so the two bytes C3 A9 are expected as the two
        // characters U+00C3 and U+00A9.
        for (char c : text)
            expected += static_cast<char32_t>(static_cast<u8>(c));
        EXPECT_NE(bytes.find(utf32le(escaped(expected))), std::string::npos);

        list->clear();
        ASSERT_TRUE(readText(bytes));
        ASSERT_EQ(list->getAttributeCount(), 1u);
        EXPECT_EQ(std::string(list->getAttributeName(0)), name);
        EXPECT_EQ(std::string(list->getAttributeAsString(0).c_str()), text);

        // Builds the old document by hand, as the writer no longer produces such units. Only the
        // value is escaped; the name contains none of the characters that need it.
        const std::string old = std::string("\xFF\xFE\0\0", 4) +
            utf32le(U"<?xml version=\"1.0\"?>\r\n<attributes>\r\n\t<string name=\"" + oldUnits(name) + U"\" value=\"" +
                    escaped(oldUnits(text)) + U"\" />\r\n</attributes>\r\n");
        list->clear();
        ASSERT_TRUE(readText(old));
        ASSERT_EQ(list->getAttributeCount(), 1u);
        EXPECT_EQ(std::string(list->getAttributeName(0)), name);
        EXPECT_EQ(std::string(list->getAttributeAsString(0).c_str()), text);
        // Written again, the old file is valid text too.
        EXPECT_EQ(written(true), bytes);
    }
}

// A text past U+007F comes back whole from a file of every text format the
// writer has, and a name with bytes past 127 byte for byte, while a value
// set afterwards is held as any other.
TEST_F(Attributes, TextsComeBackWholeAndNamesByteForByteFromEveryWriterFormat)
{
    // Has characters of one to four UTF-8 bytes. U+1F600 lies past U+FFFF, so the UTF-16 formats
    // have to write it as a surrogate pair, and the end of the text needs escaping.
    const wchar_t* const text = L"T\u00E9\u0416\u4E2D\U0001F600 \u0100 <&>";
    // Mixes a valid UTF-8 sequence, C3 A8, with single E9 bytes that are not valid UTF-8, so it
    // comes back unchanged only if the bytes are never decoded as UTF-8.
    const std::string fileName = "Mod\xC3\xA8les/\xE9t\xE9.png";
    core::array<core::stringw> lines;
    lines.push_back(L"\u00E9\u00E8");
    lines.push_back(L"\U00020BB7\u4E00");
    for (const ETEXT_FORMAT format : {TF_UTF8, TF_UTF16_LE, TF_UTF16_BE, TF_UTF32_LE, TF_UTF32_BE}) {
        SCOPED_TRACE(format);
        list->clear();
        list->addString("text", text, false);
        list->addString("file", fileName.c_str(), false);
        list->addArray("lines", lines, false);
        // Calls writtenBytes directly because written() always uses the default format. The header
        // is needed here, as its byte order mark lets the reader tell the formats apart.
        const std::string bytes =
            writtenBytes([&](IXMLWriter* writer) { EXPECT_TRUE(list->write(writer, true)); }, format);
        list->clear();
        ASSERT_TRUE(readText(bytes));

        EXPECT_EQ(list->getAttributeType("text"), EAT_STRING);
        EXPECT_EQ(list->getAttributeAsStringW("text"), text);
        EXPECT_EQ(std::string(list->getAttributeAsString("file").c_str()), fileName);
        const core::array<core::stringw> read = list->getAttributeAsArray("lines");
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0], lines[0]);
        EXPECT_EQ(read[1], lines[1]);

        // Both attributes still hold what came from the file. The sets must replace it completely,
        // for the wide text and for the narrow one, so that no getter returns the old content.
        list->setAttribute("text", "plain");
        EXPECT_EQ(list->getAttributeAsStringW("text"), L"plain");
        list->setAttribute("file", 7);
        EXPECT_EQ(list->getAttributeAsStringW("file"), L"7");
    }
}

TEST_F(Attributes, ReadingSkipsWhatIsNotAnAttribute)
{
    // The element name must match a kind exactly, so "Int" is skipped along with kinds that cannot
    // be read and unknown ones. A missing name or value does not disqualify an element: the float
    // gets an empty name, the bool gets false. Reading stops at the closing tag, so "after" is not
    // taken.
    ASSERT_TRUE(readText("<?xml version=\"1.0\"?>\n"
                         "<!-- a comment -->\n"
                         "<attributes>\n"
                         "  some text between\n"
                         "  <int name=\"a\" value=\"1\" />\n"
                         "  <binary name=\"b\" value=\"0102\" />\n"
                         "  <intlist name=\"il\" value=\"1, 2\" />\n"
                         "  <floatlist name=\"fl\" value=\"1, 2\" />\n"
                         "  <userPointer name=\"u\" value=\"0x10\" />\n"
                         "  <unknownKind name=\"k\" value=\"1\" />\n"
                         "  <float value=\"2.5\" />\n"
                         "  <bool name=\"missing value\" />\n"
                         "  <Int name=\"case\" value=\"1\" />\n"
                         "</attributes>\n"
                         "<int name=\"after\" value=\"9\" />\n"));
    // The three are "a", the float without a name and the bool without a value, in the order of
    // the document.
    ASSERT_EQ(list->getAttributeCount(), 3u);
    EXPECT_STREQ(list->getAttributeName(0), "a");
    EXPECT_STREQ(list->getAttributeName(1), "");
    EXPECT_EQ(list->getAttributeAsFloat(1), 2.5f);
    EXPECT_STREQ(list->getAttributeName(2), "missing value");
    EXPECT_FALSE(list->getAttributeAsBool(2));

    // Reading starts by clearing.
    ASSERT_TRUE(readText("<attributes><int name=\"only\" value=\"1\"/></attributes>"));
    EXPECT_EQ(list->getAttributeCount(), 1u);

    // A document that ends inside the block is still read.
    ASSERT_TRUE(readText("<attributes><int name=\"x\" value=\"4\"/>"));
    EXPECT_EQ(list->getAttributeAsInt("x"), 4);

    EXPECT_FALSE(list->read(nullptr));
}

TEST_F(Attributes, ReadingTheCurrentElementOnly)
{
    // The stale attribute shows that the list is cleared even when read() fails because the
    // element has the wrong name. A caller cannot count on its old content after a false result.
    list->addInt("stale", 1, false);
    EXPECT_FALSE(readText("<other><int name=\"a\" value=\"1\"/></other>", true, nullptr, true));
    EXPECT_EQ(list->getAttributeCount(), 0u);

    // An empty element has no closing tag to stop at, so it has to be recognised as finished at
    // once; otherwise reading would run on and take its neighbour "after".
    EXPECT_TRUE(readText("<attributes/><int name=\"after\" value=\"1\"/>", true, nullptr, true));
    EXPECT_EQ(list->getAttributeCount(), 0u);

    // With a block name given, that name takes the place of "attributes" both for the element the
    // reader must stand on and for the closing tag that ends the reading, so "out" stays outside.
    EXPECT_TRUE(readText("<node><int name=\"in\" value=\"2\"/></node><int name=\"out\" value=\"3\"/>", true,
                         L"node", true));
    EXPECT_EQ(list->getAttributeCount(), 1u);
    EXPECT_EQ(list->getAttributeAsInt("in"), 2);

    // A reader that has not moved yet stands on no element.
    EXPECT_FALSE(readText("<attributes/>", true));
}

// Bad values must not make read() fail or write past a buffer of fixed size; each is converted as
// far as possible. The lengths of 20000 and 5000 characters are far beyond what a sensible value
// needs.
TEST_F(Attributes, MalformedValuesConvertAsFarAsTheyGo)
{
    const std::string longDigits(20000, '7');
    const std::string longHex(20000, 'f');
    const std::string xml = "<attributes>"
                            "<int name=\"big\" value=\"99999999999\" />"
                            "<int name=\"small\" value=\"-99999999999\" />"
                            "<int name=\"junk\" value=\"x12\" />"
                            "<float name=\"f\" value=\"" + longDigits + "\" />"
                            "<color name=\"c\" value=\"" + longHex + "\" />"
                            "<rect name=\"r\" value=\"" + longDigits + "," + longDigits + "\" />"
                            "<vector3d name=\"v\" value=\"1;;;;2" + std::string(5000, ';') + "3\" />"
                            "<string name=\"s\" value=\"" + longDigits + "\" />"
                            "<bool name=\"b\" value=\"TRUE\" />"
                            "</attributes>";
    ASSERT_TRUE(readText(xml));
    // Integers out of range stop at the nearest limit instead of wrapping around, and text that
    // does not start with a number gives 0.
    EXPECT_EQ(list->getAttributeAsInt("big"), INT_MAX);
    EXPECT_EQ(list->getAttributeAsInt("small"), INT_MIN);
    EXPECT_EQ(list->getAttributeAsInt("junk"), 0);
    EXPECT_TRUE(std::isfinite(list->getAttributeAsFloat("f")));
    EXPECT_EQ(list->getAttributeAsColor("c"), video::SColor(255, 255, 255, 255));
    // A run of separators counts as one, however long it is, so the 5000 semicolons between 2 and
    // 3 do not produce empty components.
    EXPECT_EQ(list->getAttributeAsVector3d("v"), core::vector3df(1, 2, 3));
    EXPECT_EQ(list->getAttributeAsString("s").size(), longDigits.size());
    // The string keeps all its digits; only the conversion to an int is limited. Below, "TRUE"
    // gives false, as the text of a bool is compared with case.
    EXPECT_EQ(list->getAttributeAsInt("s"), INT_MAX);
    EXPECT_FALSE(list->getAttributeAsBool("b"));
}

TEST_F(Attributes, StringArrayHonoursItsCountUpToALimit)
{
    // The names are built from the constant so that the test follows a change of the limit. Values
    // are numbered from zero: the last one a full array can hold is limit - 1, and the value
    // numbered limit must be dropped.
    const s32 limit = CAttributes::MAX_STRING_ARRAY_COUNT;
    const std::string last = "value" + std::to_string(limit - 1);
    const std::string beyond = "value" + std::to_string(limit);
    ASSERT_TRUE(readText("<attributes>"
                         "<stringwarray name=\"gaps\" count=\"4\" value0=\"a\" value2=\"c\" value3=\"d\" />"
                         "<stringwarray name=\"short\" count=\"5\" value0=\"a\" />"
                         "<stringwarray name=\"far\" count=\"7\" value6=\"g\" />"
                         "<stringwarray name=\"full\" count=\"" + std::to_string(limit) + "\" "
                         + last + "=\"end\" />"
                         "<stringwarray name=\"over\" count=\"" + std::to_string(limit + 1) + "\" "
                         + beyond + "=\"x\" />"
                         "<stringwarray name=\"huge\" count=\"2000000000\" value0=\"only\" />"
                         "<stringwarray name=\"negative\" count=\"-5\" value0=\"x\" />"
                         "<stringwarray name=\"none\" />"
                         "<stringwarray name=\"odd\" count=\"3\" value01=\"x\" value1=\"b\" value1=\"dup\" "
                         "value=\"x\" value2x=\"x\" value-2=\"x\" value+2=\"x\" value3=\"x\" value0=\"a\" />"
                         "</attributes>"));

    // Missing values read as empty strings; the count decides the size.
    struct Case
    {
        // One array to check: its name, its expected size, and pairs of an index and the text
        // expected there. The pairs with an empty text are checked as well; they stand for values
        // the element does not have.
        const char* name;
        u32 size;
        std::vector<std::pair<u32, const wchar_t*>> present;
    };
    const Case cases[] = {
        {"gaps", 4, {{0, L"a"}, {1, L""}, {2, L"c"}, {3, L"d"}}},
        {"short", 5, {{0, L"a"}, {1, L""}, {4, L""}}},
        {"far", 7, {{0, L""}, {5, L""}, {6, L"g"}}},
        {"full", static_cast<u32>(limit), {{0, L""}, {static_cast<u32>(limit - 1), L"end"}}},
        // Counts past the limit are cut to it; a hostile one allocates no more.
        {"over", static_cast<u32>(limit), {{static_cast<u32>(limit - 1), L""}}},
        {"huge", static_cast<u32>(limit), {{0, L"only"}, {1, L""}}},
        {"negative", 0, {}},
        {"none", 0, {}},
        // Only names as written count, the first of each; the order is free.
        {"odd", 3, {{0, L"a"}, {1, L"b"}, {2, L""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list->getAttributeType(c.name), EAT_STRINGWARRAY);
        const core::array<core::stringw> strings = list->getAttributeAsArray(c.name);
        // The size has to be asserted before the loop, which indexes the array with the places
        // listed in the case.
        ASSERT_EQ(strings.size(), c.size);
        for (const auto& p : c.present)
            EXPECT_EQ(strings[p.first], p.second) << "at " << p.first;
    }
}

// Counts the names the reader it wraps compares for what it is asked: a
// name looked up is compared with the element's attributes up to the one
// found; an attribute asked for by its place is one name read.
class NameCountingReader : public IXMLReader
{
public:
    // Takes over the caller's reference to the wrapped reader and drops it in the destructor, so
    // the caller must drop only the wrapper.
    explicit NameCountingReader(IXMLReader* real) : Real(real) {}
    ~NameCountingReader() override { Real->drop(); }

    bool read() override { return Real->read(); }
    EXML_NODE getNodeType() const override { return Real->getNodeType(); }
    s32 getAttributeCount() const override { return Real->getAttributeCount(); }
    const wchar_t* getAttributeName(s32 idx) const override
    {
        ++Compared;
        return Real->getAttributeName(idx);
    }
    const wchar_t* getAttributeValue(s32 idx) const override { return Real->getAttributeValue(idx); }
    const wchar_t* getAttributeValue(const wchar_t* name) const override
    {
        // The real reader does not report its comparisons, so they are counted by a scan of its
        // attributes before the call is passed on. The other lookups by name do the same; access
        // to a value by its index compares no name and is not counted.
        scan(name);
        return Real->getAttributeValue(name);
    }
    const wchar_t* getAttributeValueSafe(const wchar_t* name) const override
    {
        scan(name);
        return Real->getAttributeValueSafe(name);
    }
    s32 getAttributeValueAsInt(const wchar_t* name) const override
    {
        scan(name);
        return Real->getAttributeValueAsInt(name);
    }
    s32 getAttributeValueAsInt(s32 idx) const override { return Real->getAttributeValueAsInt(idx); }
    f32 getAttributeValueAsFloat(const wchar_t* name) const override
    {
        scan(name);
        return Real->getAttributeValueAsFloat(name);
    }
    f32 getAttributeValueAsFloat(s32 idx) const override { return Real->getAttributeValueAsFloat(idx); }
    const wchar_t* getNodeName() const override { return Real->getNodeName(); }
    const wchar_t* getNodeData() const override { return Real->getNodeData(); }
    bool isEmptyElement() const override { return Real->isEmptyElement(); }
    ETEXT_FORMAT getSourceFormat() const override { return Real->getSourceFormat(); }
    ETEXT_FORMAT getParserFormat() const override { return Real->getParserFormat(); }

    // Mutable because the counted methods are const in the reader interface.
    mutable unsigned long long Compared = 0;

private:
    // Adds what a search from the front would cost: a name at index 2 costs three, and a name that
    // is absent, or null, costs as many as the element has attributes.
    void scan(const wchar_t* name) const
    {
        for (s32 i = 0; i < Real->getAttributeCount(); ++i) {
            ++Compared;
            if (name && std::wcscmp(Real->getAttributeName(i), name) == 0)
                return;
        }
    }

    IXMLReader* Real;
};

// A list read from a file is looked up once for each of its attributes, and
// a string array's values come in any order: the names compared, by the
// list and by the reader, grow in step with the file.
TEST_F(Attributes, ReadingAndLookingUpAreInStepWithTheList)
{
    // The second round uses ten times as many attributes, 4000. Both sizes must stay within
    // CAttributes::MAX_STRING_ARRAY_COUNT, or the array would be cut and the check of its size
    // would fail.
    const u32 small = 400;
    unsigned long long listWork[2];
    unsigned long long readerWork[2];
    for (u32 k = 0; k < 2; ++k) {
        const u32 n = k == 0 ? small : 10 * small;
        std::string xml = "<attributes>";
        for (u32 i = 0; i < n; ++i)
            xml += "<int name=\"a" + std::to_string(i) + "\" value=\"" + std::to_string(i) + "\" />";
        xml += "<stringwarray name=\"s\" count=\"" + std::to_string(n) + "\"";
        // Counts down from n - 1 to 0; the decrement in the condition keeps the unsigned index
        // from wrapping. In this order a search for value0, value1 and so on finds each one late:
        // for 400 values that is 81000 comparisons, for 4000 about 8 million, a hundredfold for
        // ten times the file.
        for (u32 i = n; i-- > 0;)
            xml += " value" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
        xml += " /></attributes>";

        // The list is the same in both rounds and its counter keeps running, so only the
        // difference belongs to this round. The reader is new each time and starts at zero.
        const unsigned long long before = list->getNamesCompared();
        NameCountingReader* reader = new NameCountingReader(xmltest::wideReader(xml));
        ASSERT_TRUE(list->read(reader));
        // Looks up each name once. If each lookup searched from the front, 400 names would cost
        // 80200 comparisons and 4000 would cost about 8 million.
        for (u32 i = 0; i < n; ++i)
            ASSERT_EQ(list->getAttributeAsInt(("a" + std::to_string(i)).c_str()), static_cast<s32>(i));
        const core::array<core::stringw> strings = list->getAttributeAsArray("s");
        ASSERT_EQ(strings.size(), n);
        EXPECT_EQ(strings[0], L"v0");
        EXPECT_EQ(strings[n - 1], core::stringw((L"v" + std::to_wstring(n - 1)).c_str()));
        listWork[k] = list->getNamesCompared() - before;
        // The count has to be taken before drop(), which releases the reader and the counter with
        // it.
        readerWork[k] = reader->Compared;
        reader->drop();
    }
    // Both totals are compared between the two rounds, so the test measures growth and not time,
    // and gives the same result on a slow machine.
    EXPECT_TRUE(test::inStep("looking up what was read: names compared", listWork[0], listWork[1]));
    EXPECT_TRUE(test::inStep("reading a string array: names compared", readerWork[0], readerWork[1]));
}

} // namespace
