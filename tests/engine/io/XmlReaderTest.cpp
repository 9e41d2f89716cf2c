/*
 * Feeds XML text as raw bytes to a pull parser in its wide and its 8-bit form and compares the
 * nodes it yields with expected ones written as strings. Tables of inputs go through one helper
 * that runs both readers; encode() turns the same text into marked UTF-16 and UTF-32 bytes, and a
 * typed fixture repeats the attribute tests for both character types. The last tests replace the
 * file or callback behind the reader to check loading, refusal and logging. Node name and
 * attributes are state that survives from one read() to the next, which explains many of the
 * expected strings. describeAll() walks a reader to its end, so it can be used once per reader,
 * and the test then drops the reader itself.
 */
#include "io/CXMLReaderImpl.h"
#include "io/IReadFile.h"
#include "io/IXMLReader.h"

#include "RecordingLogger.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;
using namespace std::string_literals;
using xmltest::describeAll;
using xmltest::narrowReader;
using xmltest::wideReader;

using Nodes = std::vector<std::string>;

// One input and the nodes it must give. The label goes into the failure message, since a table
// loop otherwise would not tell which row failed.
struct ReaderCase
{
    const char* what;
    // Held as std::string, not as a C string, because some inputs contain zero bytes that belong
    // to the data.
    std::string input;
    // One string per successful read(), in order; an empty list means the very first read() finds
    // nothing.
    Nodes nodes;
};

// Both readers must yield exactly these nodes for these ASCII inputs.
void expectBothReaders(const ReaderCase& c)
{
    IXMLReader* wide = wideReader(c.input);
    EXPECT_EQ(describeAll(wide), c.nodes) << "wide reader: " << c.what;
    // The factories can answer null, as the tests on size and NUL show, so a missing reader must
    // fail the comparison above without being dereferenced here.
    if (wide) {
        // Past the end, read() stays false.
        EXPECT_FALSE(wide->read()) << c.what;
        wide->drop();
    }

    IXMLReaderUTF8* narrow = narrowReader(c.input);
    EXPECT_EQ(describeAll(narrow), c.nodes) << "8-bit reader: " << c.what;
    if (narrow) {
        EXPECT_FALSE(narrow->read()) << c.what;
        narrow->drop();
    }
}

// Some expectations follow from fixed character counts. White space alone is a text node from
// three characters on: "\n\t" vanishes, "\n\t\t" stays, while a single visible character is
// enough. A comment skips two characters after "<!" and cuts two before the closing '>', whatever
// they are: "<!DOCTYPE x>" loses "DO" and " x" and leaves "CTYPE". CDATA text starts nine
// characters after the '<', so "<![XXXXXX" is skipped and "]x" is left.
const ReaderCase WELL_FORMED[] = {
    {"empty element synthesises its end", "<a/>", {"element 'a' empty", "end 'a'"}},
    {"empty element with attribute", "<a x='1'/>", {"element 'a' x='1' empty", "end 'a'"}},
    {"space before the slash", "<a x='1' />", {"element 'a' x='1' empty", "end 'a'"}},
    {"tab and line break inside the tag", "<a\tx='1'\r\n/>", {"element 'a' x='1' empty", "end 'a'"}},
    {"line break and one tab is dropped", "<a>\n\t<b/></a>",
     {"element 'a'", "element 'b' empty", "end 'b'", "end 'a'"}},
    {"line break and two tabs is text", "<a>\n\t\t<b/></a>",
     {"element 'a'", "text '\\n\\t\\t'", "element 'b' empty", "end 'b'", "end 'a'"}},
    {"CR LF is dropped", "<a>\r\n</a>", {"element 'a'", "end 'a'"}},
    {"two spaces are dropped", "<a>  </a>", {"element 'a'", "end 'a'"}},
    {"three spaces are text", "<a>   </a>", {"element 'a'", "text '   '", "end 'a'"}},
    {"one visible character is text", "<a>x</a>", {"element 'a'", "text 'x'", "end 'a'"}},
    {"space and visible character is text", "<a> x</a>", {"element 'a'", "text ' x'", "end 'a'"}},
    {"text is not trimmed", "<a> x y </a>", {"element 'a'", "text ' x y '", "end 'a'"}},
    {"text before the first tag", "head<a/>", {"text 'head'", "element 'a' empty", "end 'a'"}},
    {"text after the last tag is dropped", "<a/>tail", {"element 'a' empty", "end 'a'"}},
    {"end tag name is not trimmed", "<a></a >", {"element 'a'", "end 'a '"}},
    {"all five entities", "<t>x&amp;y&lt;&gt;&quot;&apos;</t>", {"element 't'", "text 'x&y<>\"''", "end 't'"}},
    {"lone ampersand stays", "<t>a&b</t>", {"element 't'", "text 'a&b'", "end 't'"}},
    {"entity without semicolon stays", "<t>x&amp</t>", {"element 't'", "text 'x&amp'", "end 't'"}},
    {"unknown and numeric entities stay", "<t>&copy;&#65;</t>", {"element 't'", "text '&copy;&#65;'", "end 't'"}},
    {"ampersand among the last two stays", "<t>&amp;&amp;&</t>", {"element 't'", "text '&&&'", "end 't'"}},
    {"short entity at the end", "<t>x&lt;</t>", {"element 't'", "text 'x<'", "end 't'"}},
    {"truncated entity at the end", "<t>&lt</t>", {"element 't'", "text '&lt'", "end 't'"}},
    {"run of ampersands", "<t>&&&&&</t>", {"element 't'", "text '&&&&&'", "end 't'"}},
    {"single ampersand is a text node", "<t>&</t>", {"element 't'", "text '&'", "end 't'"}},
    {"double and single quotes", "<a x=\"1\" y='two' q='say \"hi\"' r=\"it's\"/>",
     {"element 'a' x='1' y='two' q='say \"hi\"' r='it's' empty", "end 'a'"}},
    {"spaces around the equals sign", "<a z = \"3\" w= '4'/>", {"element 'a' z='3' w='4' empty", "end 'a'"}},
    {"values are entity-replaced, names are not", "<a v='&lt;&amp;' &amp;='n'/>",
     {"element 'a' v='<&' &amp;='n' empty", "end 'a'"}},
    {"unquoted value takes the next quoted one", "<a x=1 y='2'/>", {"element 'a' x='2' empty", "end 'a'"}},
    {"comment", "<!--note-->", {"comment 'note'"}},
    {"empty comment", "<!---->", {"comment ''"}},
    {"greater-than ends a comment early", "<!-- a > b --><x/>",
     {"comment ' '", "text ' b -->'", "element 'x' empty", "end 'x'"}},
    {"tags nest inside a comment", "<!-- <b> -->", {"comment ' <b> '"}},
    {"doctype comes out as a comment", "<!DOCTYPE x><a/>", {"comment 'CTYPE'", "element 'a' empty", "end 'a'"}},
    {"CDATA is not entity-replaced", "<![CDATA[a<b>&amp;]]>", {"cdata 'a<b>&amp;'"}},
    {"empty CDATA", "<![CDATA[]]><a/>", {"cdata ''", "element 'a' empty", "end 'a'"}},
    {"CDATA keyword is not checked", "<![XXXXXX]x]]>", {"cdata ']x'"}},
    {"header keeps the empty name", "<?xml version=\"1.0\"?><a/>", {"unknown ''", "element 'a' empty", "end 'a'"}},
    {"processing instruction keeps the last name", "<b></b><?pi x?>", {"element 'b'", "end 'b'", "unknown 'b'"}},
    {"attributes survive text and comments", "<a x='1'>text<!--c--><![CDATA[d]]><?p?></a>",
     {"element 'a' x='1'", "text 'text' x='1'", "comment 'c' x='1'", "cdata 'd' x='1'", "unknown 'd' x='1'",
      "end 'a'"}},
    {"nested document",
     "<?xml version=\"1.0\"?>\r\n<attributes>\r\n\t<int name=\"n\" value=\"5\" />\r\n</attributes>\r\n",
     {"unknown ''", "element 'attributes'", "text '\\r\\n\\t'", "element 'int' name='n' value='5' empty", "end 'int'",
      "end 'attributes'"}},
};

TEST(XmlReader, WellFormedInputsYieldTheirNodes)
{
    for (const ReaderCase& c : WELL_FORMED)
        expectBothReaders(c);
}

// Each of these once risked a scan past the end of the text; they must end
// the document cleanly.
const ReaderCase MALFORMED[] = {
    {"empty file", "", {}},
    {"lone less-than", "<", {"element ''"}},
    {"runs of less-than", "<<<<", {"element ''"}},
    {"unterminated start tag", "<a", {"element ''"}},
    {"unterminated start tag with space", "<a ", {"element ''"}},
    {"unterminated attribute name", "<a x", {"element ''"}},
    {"attribute without value", "<a x=", {"element ''"}},
    {"unterminated opening quote", "<a x='", {"element ''"}},
    {"unterminated value", "<a x='1", {"element ''"}},
    {"second value unterminated", "<a x='1' y=\"2", {"element '' x='1'"}},
    {"quote kinds do not close each other", "<a x='1\"/>", {"element ''"}},
    {"text ends after the slash", "<a /", {"element 'a' empty", "end 'a'"}},
    {"text ends inside name with slash", "<a/", {"element ''"}},
    {"text ends right after a start", "<a x='1'><", {"element 'a' x='1'", "element 'a'"}},
    {"unterminated end tag", "</", {"end ''"}},
    {"unterminated end tag with name", "</a", {"end 'a'"}},
    {"unterminated processing instruction", "<?xml", {"unknown ''"}},
    {"bare comment opener", "<!", {"comment ''"}},
    {"comment opener with dash", "<!-", {"comment ''"}},
    {"comment without text", "<!--", {"comment ''"}},
    {"unterminated comment", "<!-- abc", {"comment ' abc'"}},
    {"unclosed nesting in comment", "<!-- <b -->", {"comment ' <b -->'"}},
    {"comment of one character", "<!>", {"comment ''"}},
    {"CDATA ends in its keyword", "<![", {"cdata ''"}},
    {"CDATA keyword cut keeps the last name", "<b/><![CDA", {"element 'b' empty", "end 'b'", "cdata 'b'"}},
    {"unterminated CDATA", "<![CDATA[abc", {"cdata ''"}},
    {"CDATA with half a terminator", "<![CDATA[abc]]", {"cdata ''"}},
    {"lone ampersand", "&", {}},
    {"ampersand in a value", "<a v='&'/>", {"element 'a' v='&' empty", "end 'a'"}},
    {"runaway entity", "<t>&amp&amp&amp;&&lt&quot</t>", {"element 't'", "text '&amp&amp&&&lt&quot'", "end 't'"}},
    {"runaway entity at the end of the text", "<a v='&quo", {"element ''"}},
    {"long unterminated value", "<a x='" + std::string(5000, 'y'), {"element ''"}},
    {"long unterminated comment", "<!--" + std::string(5000, '-'), {"comment '" + std::string(5000, '-') + "'"}},
    {"UTF-16 of odd size", "\xFF\xFE<\0a\0/\0>\0x"s, {"element 'a' empty", "end 'a'"}},
    {"UTF-16 BE of odd size", "\xFE\xFF\0<\0"s, {"element ''"}},
    {"UTF-16 mark only", "\xFE\xFF\0"s, {}},
    {"UTF-32 of five bytes", "\xFF\xFE\0\0<"s, {"element ''"}},
    {"UTF-32 ending in a partial unit", "\xFF\xFE\0\0<\0\0\0a"s, {"element ''"}},
    {"UTF-32 BE ending in a partial unit", "\0\0\xFE\xFF\0\0\0<\0"s, {"element ''"}},
    {"two-byte UTF-16 mark reads as UTF-32", "\xFF\xFE", {}},
    {"one byte", "\xFE", {}},
};

// Many expected names here are leftovers. A start tag takes its name once its attributes are
// parsed, so "<a x='1' y=\"2" gives an empty name but already holds x, and the cut tag in "<a
// x='1'><" still shows the 'a' of the tag before. An end tag differs: "</a" does give 'a'. Inputs
// with zero bytes carry the s suffix, because a plain literal would be cut at its first zero when
// turned into a std::string.
TEST(XmlReader, MalformedInputsEndCleanly)
{
    for (const ReaderCase& c : MALFORMED)
        expectBothReaders(c);
}

// --- encodings ---

std::string encode(const std::u32string& text, ETEXT_FORMAT format)
{
    // Expects one of the four UTF-16 and UTF-32 formats; any other value would silently be written
    // as four-byte little-endian units.
    const bool utf16 = format == TF_UTF16_BE || format == TF_UTF16_LE;
    const bool bigEndian = format == TF_UTF16_BE || format == TF_UTF32_BE;
    const int unitSize = utf16 ? 2 : 4;

    // The byte order mark goes in as the first unit and through the same loop as the text, so its
    // bytes come out in the right order for the format: FE FF for UTF-16 BE, FF FE 00 00 for
    // UTF-32 LE.
    std::u32string units = U"\uFEFF";
    for (char32_t c : text) {
        // UTF-16 needs two units above U+FFFF. For U+1F600 the offset is 0xF600: its upper bits
        // are 0x3D, giving 0xD83D (55357), and its lower ten bits are 0x200, giving 0xDE00
        // (56832). These are the numbers the wide reader is expected to show below.
        if (utf16 && c > 0xFFFF) {
            units += static_cast<char32_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char32_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += c;
        }
    }

    std::string bytes;
    for (char32_t unit : units)
        for (int i = 0; i < unitSize; ++i) {
            // Big-endian sends the highest byte first. '<' (0x3C) as a UTF-16 BE unit uses shift
            // 8, then 0, and gives 00 3C; little-endian uses 0, then 8, and gives 3C 00.
            const int shift = bigEndian ? (unitSize - 1 - i) * 8 : i * 8;
            bytes += static_cast<char>((unit >> shift) & 0xFF);
        }
    return bytes;
}

struct EncodingCase
{
    ETEXT_FORMAT format;
    const char* what;
};

const EncodingCase ENCODINGS[] = {
    {TF_UTF16_BE, "UTF-16 BE"},
    {TF_UTF16_LE, "UTF-16 LE"},
    {TF_UTF32_BE, "UTF-32 BE"},
    {TF_UTF32_LE, "UTF-32 LE"},
};

// An array and not a pointer, so that sizeof gives the length of the text. It mixes both quote
// kinds, entities in a value and in text, and white space of three characters, which is just long
// enough to become a node.
const char ASCII_DOCUMENT[] =
    "<?xml version=\"1.0\"?>\n<doc a=\"x&amp;y\" b='2'>\n\t\t<item v=\"1\"/>text &lt;here&gt;<!--c--></doc>";

TEST(XmlReader, EveryMarkedEncodingYieldsTheSameNodesAsEightBitText)
{
    // The text after the doc tag repeats a and b because attributes stay until another tag
    // replaces or clears them. After the end of item they are gone, so the later text and the
    // comment show none.
    const Nodes expected = {"unknown ''",
                            "element 'doc' a='x&y' b='2'",
                            "text '\\n\\t\\t' a='x&y' b='2'",
                            "element 'item' v='1' empty",
                            "end 'item'",
                            "text 'text <here>'",
                            "comment 'c'",
                            "end 'doc'"};
    expectBothReaders({"no mark", ASCII_DOCUMENT, expected});

    // The last array element is left out: it is the terminating zero, which would be encoded as a
    // NUL character, and the factories return no reader for text that holds one.
    const std::u32string text(ASCII_DOCUMENT, ASCII_DOCUMENT + sizeof(ASCII_DOCUMENT) - 1);
    for (const EncodingCase& e : ENCODINGS) {
        const std::string bytes = encode(text, e.format);

        IXMLReader* wide = wideReader(bytes);
        // The source format depends on the bytes of the file, the parser format on the character
        // type of the reader: the first changes with the loop, the second does not.
        EXPECT_EQ(wide->getSourceFormat(), e.format) << e.what;
        EXPECT_EQ(wide->getParserFormat(), TF_UTF32_LE);
        EXPECT_EQ(describeAll(wide), expected) << e.what;
        wide->drop();

        IXMLReaderUTF8* narrow = narrowReader(bytes);
        EXPECT_EQ(narrow->getSourceFormat(), e.format) << e.what;
        EXPECT_EQ(narrow->getParserFormat(), TF_UTF8);
        EXPECT_EQ(describeAll(narrow), expected) << e.what;
        narrow->drop();
    }
}

TEST(XmlReader, UnmarkedAndShortFilesTakeTheirFormatFromTheFirstBytes)
{
    // The UTF-32 LE mark FF FE 00 00 begins with the UTF-16 LE mark FF FE, so the two bytes after
    // it decide: with '<' and 0 it is UTF-16, with two zeros UTF-32. A file of FF FE alone also
    // counts as UTF-32 LE, whereas FE FF alone is UTF-16 BE. A UTF-8 mark has no format of its own
    // and is reported as TF_ASCII.
    struct
    {
        std::string bytes;
        ETEXT_FORMAT format;
    } cases[] = {
        {"<a/>", TF_ASCII},
        {"\xEF\xBB\xBF<a/>", TF_ASCII},
        {"\xFF\xFE", TF_UTF32_LE},
        {"\xFF\xFE\0\0<\0\0\0"s, TF_UTF32_LE},
        {"\xFF\xFE<\0"s, TF_UTF16_LE},
        {"\xFE\xFF", TF_UTF16_BE},
        {"\0\0\xFE\xFF"s, TF_UTF32_BE},
        {"\xFE", TF_ASCII},
    };
    for (const auto& c : cases) {
        IXMLReader* wide = wideReader(c.bytes);
        EXPECT_EQ(wide->getSourceFormat(), c.format) << xmltest::describeText(c.bytes.c_str());
        wide->drop();
        IXMLReaderUTF8* narrow = narrowReader(c.bytes);
        EXPECT_EQ(narrow->getSourceFormat(), c.format);
        narrow->drop();
    }
}

// Characters outside ASCII: no surrogate decoding, zero extension of 16-bit
// units, the low byte in the 8-bit reader.
TEST(XmlReader, NonAsciiCharactersFollowTheConversionRules)
{
    const std::u32string wideDoc = U"<t>\u00E9\u20AC\U0001F600</t>";
    // Has '!' where the wide text has U+1F600. The 8-bit reader keeps the low byte of a unit, and
    // that is 0 both for 0x1F600 and for its second surrogate 0xDE00, so the text would end there.
    const std::u32string narrowDoc = U"<t>\u00E9\u20AC!</t>";
    struct
    {
        ETEXT_FORMAT format;
        // U+20AC is 8364. The UTF-16 rows show two numbers for the last character, since the
        // surrogates are passed on as they stand; the UTF-32 rows show the one value 128512, which
        // needs a wchar_t of more than 16 bits.
        const char* wideText;
        // The low bytes read as signed characters: 0xE9 is 233 - 256 = -23, and 0x20AC keeps 0xAC,
        // 172 - 256 = -84.
        const char* narrowText;
    } cases[] = {
        {TF_UTF16_BE, "text '\\{233}\\{8364}\\{55357}\\{56832}'", "text '\\{-23}\\{-84}!'"},
        {TF_UTF16_LE, "text '\\{233}\\{8364}\\{55357}\\{56832}'", "text '\\{-23}\\{-84}!'"},
        {TF_UTF32_BE, "text '\\{233}\\{8364}\\{128512}'", "text '\\{-23}\\{-84}!'"},
        {TF_UTF32_LE, "text '\\{233}\\{8364}\\{128512}'", "text '\\{-23}\\{-84}!'"},
    };
    for (const auto& c : cases) {
        IXMLReader* wide = wideReader(encode(wideDoc, c.format));
        EXPECT_EQ(describeAll(wide), (Nodes{"element 't'", c.wideText, "end 't'"})) << c.format;
        wide->drop();
        IXMLReaderUTF8* narrow = narrowReader(encode(narrowDoc, c.format));
        EXPECT_EQ(describeAll(narrow), (Nodes{"element 't'", c.narrowText, "end 't'"})) << c.format;
        narrow->drop();
    }

    // 8-bit text: the wide reader sign-extends, and a UTF-8 mark is just text.
    expectBothReaders({"byte 0xE9", "<t>\xE9!</t>", {"element 't'", "text '\\{-23}!'", "end 't'"}});
    // The three mark bytes EF BB BF become -17, -69 and -65. They stand before the first tag, and
    // text there is a node of its own, so the document starts with a text node.
    expectBothReaders({"UTF-8 mark", "\xEF\xBB\xBF<a/>", {"text '\\{-17}\\{-69}\\{-65}'", "element 'a' empty", "end 'a'"}});
}

TEST(XmlReader, UtfSixteenUnitWithZeroLowByteEndsTheEightBitText)
{
    // U+0100 keeps the byte 0 in the 8-bit reader, which ends the text there.
    const std::string bytes = encode(U"<a>x\u0100y</a><b/>", TF_UTF16_LE);
    IXMLReaderUTF8* narrow = narrowReader(bytes);
    // What is left for this reader is "<a>x". The x is lost too, because text that no further tag
    // follows gives no node.
    EXPECT_EQ(describeAll(narrow), (Nodes{"element 'a'"}));
    narrow->drop();
    IXMLReader* wide = wideReader(bytes);
    // U+0100 is 256 and not a NUL, so the factory accepts the bytes and the wide reader goes on
    // past it.
    EXPECT_EQ(describeAll(wide), (Nodes{"element 'a'", "text 'x\\{256}y'", "end 'a'", "element 'b' empty", "end 'b'"}));
    wide->drop();
}

// --- attribute access ---

template <class T>
std::basic_string<T> text(const char* ascii)
{
    // Converts character by character through the iterator constructor, which serves both
    // character types. Meant for ASCII: a byte above 0x7F would be sign-extended in the wide
    // string where char is signed.
    return std::basic_string<T>(ascii, ascii + std::strlen(ascii));
}

template <class T>
class XmlReaderAttributes : public testing::Test
{
public:
    using Reader = IVuzXMLReader<T, IReferenceCounted>;

    // The two helpers return different pointer types, so the choice must be made with if
    // constexpr: in a plain if, the branch for the other character type would not compile. The
    // caller has to drop the result.
    Reader* open(const std::string& bytes)
    {
        if constexpr (sizeof(T) == 1)
            return narrowReader(bytes);
        else
            return wideReader(bytes);
    }

    // The converted name is a temporary that lives until the end of the whole expression, so the
    // pointer handed to the lookup stays valid during the call.
    std::string value(const Reader* r, const char* name) { return xmltest::describeText(r->getAttributeValue(text<T>(name).c_str())); }
};

using CharTypes = testing::Types<c8, wchar_t>;
// Each TYPED_TEST below runs once per type in the list, as TypeParam. Members of the fixture need
// this-> there, because the base class depends on that type.
TYPED_TEST_SUITE(XmlReaderAttributes, CharTypes);

TYPED_TEST(XmlReaderAttributes, LookupByIndexAndByName)
{
    auto* r = this->open("<a x='1' Y='2' x='3' long_attribute_name='a value longer than fourteen'>t</a>");
    ASSERT_TRUE(r->read());
    // A repeated name is not merged: both x attributes count and keep their places, which makes
    // the long one index 3.
    ASSERT_EQ(r->getAttributeCount(), 4);

    EXPECT_EQ(xmltest::describeText(r->getAttributeName(0)), "x");
    EXPECT_EQ(xmltest::describeText(r->getAttributeValue(3)), "a value longer than fourteen");
    // Valid indexes run from 0 to count - 1, so 4 is the first one past the end. Out of range
    // gives null, as does an unknown name.
    EXPECT_EQ(r->getAttributeName(4), nullptr);
    EXPECT_EQ(r->getAttributeName(-1), nullptr);
    EXPECT_EQ(r->getAttributeValue(4), nullptr);
    EXPECT_EQ(r->getAttributeValue(-1), nullptr);

    // First match in document order, whole names, case-sensitive.
    EXPECT_EQ(this->value(r, "x"), "1");
    EXPECT_EQ(this->value(r, "Y"), "2");
    EXPECT_EQ(r->getAttributeValue(text<TypeParam>("y").c_str()), nullptr);
    // "long" is only the beginning of a stored name and "xx" is longer than the stored "x"; a
    // comparison that stopped at the end of the shorter string would accept both.
    EXPECT_EQ(r->getAttributeValue(text<TypeParam>("long").c_str()), nullptr);
    EXPECT_EQ(r->getAttributeValue(text<TypeParam>("xx").c_str()), nullptr);
    EXPECT_EQ(r->getAttributeValue(static_cast<const TypeParam*>(nullptr)), nullptr);

    // Unlike the plain lookup, this one answers a missing or null name with an empty string, so
    // the result can be read without a null check.
    const TypeParam* safe = r->getAttributeValueSafe(text<TypeParam>("missing").c_str());
    ASSERT_NE(safe, nullptr);
    EXPECT_EQ(safe[0], 0);
    EXPECT_NE(r->getAttributeValueSafe(nullptr), nullptr);
    EXPECT_EQ(xmltest::describeText(r->getAttributeValueSafe(text<TypeParam>("x").c_str())), "1");

    // Compares the pointers, not the characters: name and data are one and the same storage. That
    // is why a node that sets no text of its own shows the last name or data instead.
    EXPECT_EQ(r->getNodeData(), r->getNodeName());
    EXPECT_FALSE(r->isEmptyElement());
    r->drop();
}

TYPED_TEST(XmlReaderAttributes, NumbersGoThroughFastAtofAndTruncate)
{
    // Twelve attributes, a to l at indexes 0 to 11, which the lookups by index below rely on. The
    // '1' in k is written as \x31 because a hex escape takes in as many hex digits as follow, and
    // a plain 1 would be read as part of \xC1.
    auto* r = this->open("<n a='-2.7' b='16777217' c='1e3' d='1.5e2' e='abc' f='3000000000' g='-3000000000' "
                         "h='1.0e40' i='0.0e99' j='7' k='\xC1\x31' l='0.30000000001'/>");
    ASSERT_TRUE(r->read());
    const auto asInt = [&](const char* n) { return r->getAttributeValueAsInt(text<TypeParam>(n).c_str()); };
    const auto asFloat = [&](const char* n) { return r->getAttributeValueAsFloat(text<TypeParam>(n).c_str()); };

    // The fraction is cut off toward zero, not rounded: -2.7 becomes -2 and not -3.
    EXPECT_EQ(asInt("a"), -2);
    EXPECT_FLOAT_EQ(asFloat("a"), -2.7f);
    // Integers pass through a float, which has 24 bits of precision. 16777217 is 2^24 + 1 and
    // cannot be held, so the neighbour 16777216 comes out.
    EXPECT_EQ(asInt("b"), 16777216);
    // The exponent of '1e3' is not applied and leaves 1, while that of '1.5e2' is and gives 150:
    // it takes a decimal point before it.
    EXPECT_EQ(asInt("c"), 1);
    EXPECT_EQ(asInt("d"), 150);
    EXPECT_EQ(asInt("e"), 0);
    EXPECT_EQ(asInt("missing"), 0);
    EXPECT_EQ(asFloat("missing"), 0.f);
    EXPECT_EQ(r->getAttributeValueAsInt(static_cast<const TypeParam*>(nullptr)), 0);
    // Beyond s32 the conversion saturates; a zero mantissa stays zero.
    EXPECT_EQ(asInt("f"), 2147483647);
    // Written as a subtraction because 2147483648 alone does not fit an int, so -2147483648 would
    // not be an int constant.
    EXPECT_EQ(asInt("g"), -2147483647 - 1);
    EXPECT_EQ(asInt("h"), 2147483647);
    // Scaling by 10^99 overflows a float to infinity, and zero times infinity is not a number. The
    // zero must therefore come out as zero before any scaling can spoil it.
    EXPECT_EQ(asFloat("i"), 0.f);
    EXPECT_EQ(asInt("i"), 0);
    // Digits are read from the low byte only: 0xC1 is not a digit.
    EXPECT_EQ(asInt("k"), 0);
    // Eleven digits after the point: taken as a whole number, 30000000001 is beyond 32 bits, so
    // gathering them in such an integer would wrap and give a wrong fraction.
    EXPECT_FLOAT_EQ(asFloat("l"), 0.3f);

    // Index 9 is j. Index 12 is one past the last attribute and, like -1, reads as zero.
    EXPECT_EQ(r->getAttributeValueAsInt(9), 7);
    EXPECT_FLOAT_EQ(r->getAttributeValueAsFloat(0), -2.7f);
    EXPECT_EQ(r->getAttributeValueAsInt(12), 0);
    EXPECT_EQ(r->getAttributeValueAsFloat(-1), 0.f);
    r->drop();
}

TEST(XmlReader, WideValuesAreNarrowedToTheLowByteForNumbers)
{
    // U+0135 has the low byte '5'.
    IXMLReader* r = wideReader(encode(U"<n v='1\u0135'/>", TF_UTF32_LE));
    ASSERT_TRUE(r->read());
    // 0x0135 keeps 0x35, so the value is read as "15".
    EXPECT_EQ(r->getAttributeValueAsInt(L"v"), 15);
    r->drop();
}

// One empty tag takes two reads. The second produces the end node without a tag of its own in the
// text, clears the attributes and the empty flag, and leaves the name in place, so that an end
// node can still be matched to its start.
TEST(XmlReader, EmptyElementEndHasNoAttributesAndKeepsTheName)
{
    IXMLReader* r = wideReader("<a x='1'/><b/>");
    ASSERT_TRUE(r->read());
    EXPECT_EQ(r->getNodeType(), XN_ELEMENT);
    EXPECT_TRUE(r->isEmptyElement());
    EXPECT_EQ(r->getAttributeCount(), 1);
    ASSERT_TRUE(r->read());
    EXPECT_EQ(r->getNodeType(), XN_ELEMENT_END);
    EXPECT_FALSE(r->isEmptyElement());
    EXPECT_EQ(r->getAttributeCount(), 0);
    EXPECT_STREQ(r->getNodeName(), L"a");
    r->drop();
}

// --- creation and loading ---

// A file whose size or content cannot be had.
class BrokenFile : public IReadFile
{
public:
    // The size is whatever the test claims; read() never delivers a byte of it, so any positive
    // size stands for a file that comes up short.
    explicit BrokenFile(s32 size) : Size(size) {}
    s32 read(void*, u32) override { return 0; }
    bool seek(s32, bool) override { return false; }
    s32 getSize() const override { return Size; }
    s32 getPos() const override { return 0; }
    const c8* getFileName() const override { return "broken"; }

private:
    s32 Size;
};

TEST(XmlReader, FactoriesNeedAFileAndKeepNoReferenceToIt)
{
    EXPECT_EQ(createIXMLReader(nullptr), nullptr);
    EXPECT_EQ(createIXMLReaderUTF8(nullptr), nullptr);

    std::string bytes = "<a>x</a>";
    IReadFile* file = createMemoryReadFile(bytes.data(), static_cast<s32>(bytes.size()), "m.xml", false);
    IXMLReader* wide = createIXMLReader(file);
    IXMLReaderUTF8* narrow = createIXMLReaderUTF8(file);
    // Still the one reference from its creation: the readers took what they needed while being
    // created and hold nothing of the file, so the drop below is the last one and returns true.
    EXPECT_EQ(file->getReferenceCount(), 1);
    EXPECT_TRUE(file->drop());

    // Loaded once: changing the source afterwards changes nothing. The second
    // reader started where the first left the file, at its end, and got nothing.
    bytes.assign(bytes.size(), '!');
    EXPECT_EQ(describeAll(wide), (Nodes{"element 'a'", "text 'x'", "end 'a'"}));
    EXPECT_EQ(describeAll(narrow), (Nodes{}));
    EXPECT_TRUE(wide->drop());
    EXPECT_TRUE(narrow->drop());
}

TEST(XmlReader, FilesThatFailToLoadGiveAnEmptyReader)
{
    // A size that is an error, an empty file, and ten promised bytes that never arrive.
    for (s32 size : {-1, 0, 10}) {
        BrokenFile* file = new BrokenFile(size);
        IXMLReader* wide = createIXMLReader(file);
        IXMLReaderUTF8* narrow = createIXMLReaderUTF8(file);
        // A load that fails still gives a reader, one without nodes. Null is kept for a missing
        // file and for files that are refused, as in the tests below.
        ASSERT_NE(wide, nullptr);
        ASSERT_NE(narrow, nullptr);
        EXPECT_FALSE(wide->read()) << size;
        EXPECT_FALSE(narrow->read()) << size;
        EXPECT_EQ(wide->getNodeType(), XN_NONE);
        // Before any node is read the name is an empty string and not null, so callers can compare
        // it at once.
        EXPECT_STREQ(wide->getNodeName(), L"");
        EXPECT_EQ(wide->getAttributeCount(), 0);
        wide->drop();
        narrow->drop();
        file->drop();
    }
}

// The reader holds the whole text, each character in four bytes: a file
// larger than 64 MiB gives no reader, named in the log, and none of it is
// read (2 GiB took 70 s and 10 GB of memory).
TEST(XmlReader, AFileLargerThanAnXmlFileHoldsGivesNoReaderAndIsNotRead)
{
    // Counts the read calls, to prove that the refusal rests on getSize() alone and comes before
    // any content is fetched.
    class CountingFile : public BrokenFile
    {
    public:
        using BrokenFile::BrokenFile;
        s32 read(void*, u32) override
        {
            ++Reads;
            return 0;
        }
        int Reads = 0;
    };
    // 64 * 1048576 = 67108864, the number the log message repeats. The loop takes the first size
    // above it and the largest an s32 can hold.
    const s32 most = 64 << 20;
    for (s32 size : {most + 1, s32(0x7FFFFFFF)}) {
        SCOPED_TRACE(size);
        // Made anew for each size, so the count of two lines below covers just the two factory
        // calls of this round.
        test::AttachedLogger log;
        CountingFile* file = new CountingFile(size);
        EXPECT_EQ(createIXMLReader(file), nullptr);
        EXPECT_EQ(createIXMLReaderUTF8(file), nullptr);
        EXPECT_EQ(file->Reads, 0);
        file->drop();
        // Must be an ASSERT: the lines after it index into the list and would run past its end if
        // nothing had been logged.
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].text, "too large: " + std::to_string(size) + " bytes, more than the 67108864 an XML "
                                                                              "file holds");
        // The hint carries the name the file gives for itself.
        EXPECT_EQ(log.lines()[0].hint, "broken");
    }
    // At its most the file is read.
    CountingFile* file = new CountingFile(most);
    IXMLReader* reader = createIXMLReader(file);
    ASSERT_NE(reader, nullptr);
    // The limit itself is still allowed. The one read returns nothing, and the reader comes out
    // without nodes but not null.
    EXPECT_EQ(file->Reads, 1);
    reader->drop();
    file->drop();
}

// The reader also works from any callback, which it may leave to its owner.
class StringCallBack : public IFileReadCallBack
{
public:
    explicit StringCallBack(std::string bytes) : Bytes(std::move(bytes)) {}
    s32 read(void* buffer, s32 size) override
    {
        // Copies from the start of the string on every call and keeps no position, so size must
        // not exceed what getSize() reports.
        std::memcpy(buffer, Bytes.data(), static_cast<size_t>(size));
        ++Reads;
        return size;
    }
    s32 getSize() override { return static_cast<s32>(Bytes.size()); }
    int Reads = 0;

private:
    std::string Bytes;
};

TEST(XmlReader, ReadsItsCallBackOnceAtCreation)
{
    StringCallBack callback("<a/>");
    // The callback lives on the stack of the test, so the reader must not delete it; the false
    // leaves it to the test.
    CXMLReaderImpl<wchar_t, IReferenceCounted>* r = new CXMLReaderImpl<wchar_t, IReferenceCounted>(&callback, false);
    EXPECT_EQ(callback.Reads, 1);
    EXPECT_EQ(describeAll(r), (Nodes{"element 'a' empty", "end 'a'"}));
    // Still one after the whole document was walked: the nodes come from the text in memory, not
    // from further reads.
    EXPECT_EQ(callback.Reads, 1);
    r->drop();
}

// A NUL in the text would end the document there and leave the rest unread
// (a file of four elements loaded two): in every format the file gives no
// reader, named with where the NUL stands. A zero byte within a wider unit
// is no NUL.
TEST(XmlReader, ANulInTheTextGivesNoReaderNamingWhereItStands)
{
    // The s suffix keeps the NUL and the part behind it; without it the string would end after
    // "<b/>". The NUL has index 7, right after the seven characters of "<a><b/>".
    const std::u32string text = U"<a><b/>\0<c/></a>"s;
    const struct
    {
        const char* what;
        std::string bytes;
        // Offset in bytes from the start of the file, mark included: in UTF-16 that is 2 + 7 * 2 =
        // 16, in UTF-32 4 + 7 * 4 = 32. -1 marks input that must be accepted: its zero bytes at
        // the end do not fill a whole unit and so are no character.
        int at;
    } cases[] = {
        {"UTF-8", std::string(text.begin(), text.end()), 7},
        {"UTF-16 LE", encode(text, TF_UTF16_LE), 2 + 7 * 2},
        {"UTF-16 BE", encode(text, TF_UTF16_BE), 2 + 7 * 2},
        {"UTF-32 LE", encode(text, TF_UTF32_LE), 4 + 7 * 4},
        {"UTF-32 BE", encode(text, TF_UTF32_BE), 4 + 7 * 4},
        {"UTF-16 after a last whole unit", encode(U"<a/>", TF_UTF16_LE) + "\0"s, -1},
        {"UTF-32 after a last whole unit", encode(U"<a/>", TF_UTF32_BE) + "\0\0\0"s, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::AttachedLogger log;
        IXMLReader* wide = wideReader(c.bytes);
        IXMLReaderUTF8* narrow = narrowReader(c.bytes);
        if (c.at < 0) {
            EXPECT_EQ(describeAll(wide), (Nodes{"element 'a' empty", "end 'a'"}));
            EXPECT_EQ(describeAll(narrow), (Nodes{"element 'a' empty", "end 'a'"}));
            EXPECT_TRUE(log.lines().empty());
            wide->drop();
            narrow->drop();
            continue;
        }
        EXPECT_EQ(wide, nullptr);
        EXPECT_EQ(narrow, nullptr);
        // One line from each of the two factories.
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].text, "holds a NUL at byte " + std::to_string(c.at) + ", which no XML text holds");
        EXPECT_EQ(log.lines()[0].hint, "test.xml");
        EXPECT_EQ(log.lines()[0].level, ELL_ERROR);
    }

    // A reader made over the bytes by hand reads none of them.
    StringCallBack callback(std::string(text.begin(), text.end()));
    // Goes past the factories, which answer null for such text. A constructor cannot do that, so
    // the object itself reports the byte offset through nulAt() and has no nodes to read.
    CXMLReaderImpl<wchar_t, IReferenceCounted>* reader = new CXMLReaderImpl<wchar_t, IReferenceCounted>(&callback, false);
    EXPECT_EQ(reader->nulAt(), 7);
    EXPECT_FALSE(reader->read());
    reader->drop();
}

} // namespace
