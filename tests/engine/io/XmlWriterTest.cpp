#include "io/CXMLWriter.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/IXMLReader.h"
#include "io/TextFormats.h"

#include "TempDir.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;
using xmltest::describeAll;
using xmltest::utf32le;

using Nodes = std::vector<std::string>;

// Keeps every byte and the size of every write call.
class RecordingWriteFile : public IWriteFile
{
public:
    s32 write(const void* buffer, u32 sizeToWrite) override
    {
        Writes.push_back(sizeToWrite);
        Bytes.append(static_cast<const char*>(buffer), sizeToWrite);
        return static_cast<s32>(sizeToWrite);
    }
    bool seek(s32, bool) override { return false; }
    s32 getPos() const override { return static_cast<s32>(Bytes.size()); }
    const c8* getFileName() const override { return "recorded.xml"; }

    std::string Bytes;
    std::vector<u32> Writes;
};

// The writer's output decoded unit by unit, for readable comparisons.
std::u32string decoded(const std::string& bytes)
{
    EXPECT_EQ(bytes.size() % 4, 0u);
    std::u32string text;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        char32_t unit = 0;
        for (int k = 0; k < 4; ++k)
            unit |= static_cast<char32_t>(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
        text += unit;
    }
    return text;
}

std::string readable(const std::string& bytes)
{
    const std::u32string text = decoded(bytes);
    const std::wstring wide(text.begin(), text.end());
    return xmltest::describeText(wide.c_str());
}

class XmlWriter : public testing::Test
{
protected:
    XmlWriter() : file(new RecordingWriteFile), writer(new CXMLWriter(file)) {}
    ~XmlWriter() override
    {
        writer->drop();
        file->drop();
    }

    std::string output() const { return readable(file->Bytes); }

    RecordingWriteFile* file;
    CXMLWriter* writer;
};

TEST_F(XmlWriter, AttributeBlockIsByteExact)
{
    writer->writeXMLHeader();
    writer->writeElement(L"attributes");
    writer->writeLineBreak();
    writer->writeElement(L"int", true, L"name", L"count", L"value", L"5");
    writer->writeLineBreak();
    writer->writeClosingTag(L"attributes");
    writer->writeLineBreak();

    const std::string expected = std::string("\xFF\xFE\0\0", 4)
        + utf32le(U"<?xml version=\"1.0\"?>\r\n<attributes>\r\n\t<int name=\"count\" value=\"5\" />\r\n</attributes>\r\n");
    EXPECT_EQ(file->Bytes, expected);
}

TEST_F(XmlWriter, TextIsEscapedAndWrittenInOneCall)
{
    writer->writeText(L"a<b&c>d\"e'f");
    EXPECT_EQ(output(), "a&lt;b&amp;c&gt;d&quot;e'f");
    ASSERT_EQ(file->Writes.size(), 1u);
    EXPECT_EQ(file->Writes[0], 26u * 4);

    // An empty text is still one write, of no bytes.
    writer->writeText(L"");
    ASSERT_EQ(file->Writes.size(), 2u);
    EXPECT_EQ(file->Writes[1], 0u);
}

// A text longer than the writer's buffer goes out in pieces of at most
// 64 KB, which together are the text: the writer holds no block of the
// text's size, in any format.
TEST_F(XmlWriter, ALongTextGoesOutInPiecesOfTheBuffer)
{
    std::wstring text;
    for (int i = 0; i < 100000; ++i)
        text += i % 7 == 0 ? L'&' : static_cast<wchar_t>(L'a' + i % 26);
    writer->writeText(text.c_str());
    ASSERT_GT(file->Writes.size(), 1u);
    u32 total = 0;
    for (u32 size : file->Writes) {
        EXPECT_LE(size, 64u * 1024);
        total += size;
    }
    std::wstring escaped;
    for (wchar_t c : text)
        escaped += c == L'&' ? std::wstring(L"&amp;") : std::wstring(1, c);
    EXPECT_EQ(total, escaped.size() * 4);
    EXPECT_EQ(output(), std::string(escaped.begin(), escaped.end()));
}

// Every class of character goes out as it always did, in text and in
// attribute values, alone and within a text of 100,000 characters (long
// enough that a copy grown one character at a time took tens of seconds). A
// byte the byte reader sign-extended is the one class that changed: it goes
// out as the character of its number, so the file is valid UTF-32.
TEST(XmlWriterEscaping, EachClassOfCharacterIsWrittenAsBefore)
{
    const struct
    {
        const char* what;
        std::wstring text;
        std::u32string written;
    } cases[] = {
        {"letters and digits", L"aZ09", U"aZ09"},
        {"ampersand", L"&", U"&amp;"},
        {"less-than", L"<", U"&lt;"},
        {"greater-than", L">", U"&gt;"},
        {"double quote", L"\"", U"&quot;"},
        {"apostrophe", L"'", U"'"},
        {"white space", L" \t\r\n", U" \t\r\n"},
        {"control characters", L"\x01\x1F\x7F", U"\x01\x1F\x7F"},
        {"Latin-1", L"\u0085\u00E9\u00FF", U"\u0085\u00E9\u00FF"},
        {"the rest of the basic plane", L"\u20AC\uFFFD", U"\u20AC\uFFFD"},
        {"beyond the basic plane", L"\U0001F600", U"\U0001F600"},
        {"entities stay text", L"&amp;&#65;", U"&amp;amp;&amp;#65;"},
        {"sign-extended bytes", std::wstring{wchar_t(-23), wchar_t(-128), wchar_t(-1)}, U"\u00E9\u0080\u00FF"},
    };
    std::wstring all;
    std::u32string allWritten;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingWriteFile* out = new RecordingWriteFile();
        CXMLWriter* w = new CXMLWriter(out);
        w->writeText(c.text.c_str());
        w->writeElement(L"e", true, L"v", c.text.c_str());
        EXPECT_EQ(out->Bytes, utf32le(c.written + U"<e v=\"" + c.written + U"\" />"));
        w->drop();
        out->drop();
        all += c.text;
        allWritten += c.written;
    }

    std::wstring text;
    std::u32string written;
    while (text.size() < 100000) {
        text += all;
        written += allWritten;
    }
    RecordingWriteFile* out = new RecordingWriteFile();
    CXMLWriter* w = new CXMLWriter(out);
    w->writeText(text.c_str());
    w->writeElement(L"e", true, L"v", text.c_str());
    EXPECT_TRUE(out->Bytes == utf32le(written + U"<e v=\"" + written + U"\" />"));
    w->drop();
    out->drop();
}

// A byte the byte reader sign-extended is one whole unit of the wide forms
// (in UTF-16 it was one lone byte, which shifted every unit after it), and
// the byte itself in the byte forms, where the byte reader reads it back.
TEST(XmlWriterFormats, ASignExtendedByteIsOneCharacterInEveryForm)
{
    const struct
    {
        ETEXT_FORMAT format;
        std::string written;
    } cases[] = {
        {TF_UTF8, "a\xE9" "b"},
        {TF_UTF16_LE, std::string("a\0\xE9\0b\0", 6)},
        {TF_UTF16_BE, std::string("\0a\0\xE9\0b", 6)},
        {TF_UTF32_LE, std::string("a\0\0\0\xE9\0\0\0b\0\0\0", 12)},
        {TF_UTF32_BE, std::string("\0\0\0a\0\0\0\xE9\0\0\0b", 12)},
    };
    const wchar_t text[] = {L'a', wchar_t(-23), L'b', 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        RecordingWriteFile* out = new RecordingWriteFile();
        CXMLWriter* w = new CXMLWriter(out, c.format);
        w->writeText(text);
        EXPECT_EQ(out->Bytes, c.written);
        w->drop();
        out->drop();
    }
}

TEST_F(XmlWriter, CommentEscapesItsText)
{
    writer->writeComment(L"a-->b");
    EXPECT_EQ(output(), "<!--a--&gt;b-->");
}

// A comment goes out as the reader gave it: entities and quotes are not
// escaped (they would pile up on every save), only a '>' or '<' that would
// end the comment early for the reader, or keep it from ending.
TEST_F(XmlWriter, CommentKeepsWhatTheReaderCanReadBack)
{
    const struct
    {
        const wchar_t* text;
        const char* written;
    } cases[] = {
        {L"R&D \"one\" it's", "<!--R&D \"one\" it's-->"},
        {L"a <b> c", "<!--a <b> c-->"},
        {L"a > b", "<!--a &gt; b-->"},
        {L"a < b", "<!--a &lt; b-->"},
        {L"<<x>", "<!--&lt;<x>-->"},
        {L"", "<!---->"},
    };
    for (const auto& c : cases) {
        RecordingWriteFile* out = new RecordingWriteFile();
        CXMLWriter* w = new CXMLWriter(out);
        w->writeElement(L"r");
        w->writeComment(c.text);
        w->writeClosingTag(L"r");
        EXPECT_EQ(readable(out->Bytes), std::string("<r>") + c.written + "</r>") << xmltest::describeText(c.text);
        // Read back, a comment the reader ends where the writer ended it.
        IXMLReader* reader = xmltest::wideReader(std::string("\xFF\xFE\0\0", 4) + out->Bytes);
        ASSERT_NE(reader, nullptr);
        const Nodes nodes = describeAll(reader);
        ASSERT_EQ(nodes.size(), 3u) << xmltest::describeText(c.text);
        EXPECT_EQ(nodes[1].rfind("comment ", 0), 0u) << nodes[1];
        EXPECT_EQ(nodes[2], "end 'r'");
        reader->drop();
        w->drop();
        out->drop();
    }
    // What the reader read, written again, is the same text.
    RecordingWriteFile* out = new RecordingWriteFile();
    CXMLWriter* w = new CXMLWriter(out);
    w->writeComment(L"keep <b>&amp;</b> \"as\" is");
    IXMLReader* reader = xmltest::wideReader(std::string("\xFF\xFE\0\0", 4) + out->Bytes);
    ASSERT_TRUE(reader->read());
    EXPECT_EQ(std::wstring(reader->getNodeData()), L"keep <b>&amp;</b> \"as\" is");
    reader->drop();
    w->drop();
    out->drop();
}

// A comment's own line ends, whichever a file had, become the writer's line
// break, as its other lines end; read back, it is the same comment.
TEST_F(XmlWriter, ACommentsLinesEndAsTheWritersDo)
{
    const struct
    {
        const wchar_t* text;
        const char* written;
    } cases[] = {
        {L"one\ntwo\n", "<!--one\r\ntwo\r\n-->"},
        {L"one\r\ntwo", "<!--one\r\ntwo-->"},
        {L"one\rtwo", "<!--one\r\ntwo-->"},
        {L"\n\r\n\r", "<!--\r\n\r\n\r\n-->"},
        {L"a\n\nb\r\r\nc", "<!--a\r\n\r\nb\r\n\r\nc-->"},
    };
    for (const auto& c : cases) {
        RecordingWriteFile* out = new RecordingWriteFile();
        CXMLWriter* w = new CXMLWriter(out, TF_UTF8);
        w->writeComment(c.text);
        w->writeLineBreak();
        EXPECT_EQ(out->Bytes, std::string(c.written) + "\r\n") << xmltest::describeText(c.text);
        IXMLReader* reader = xmltest::wideReader(out->Bytes);
        ASSERT_TRUE(reader->read());
        EXPECT_EQ(reader->getNodeType(), XN_COMMENT);
        std::string read;
        for (const wchar_t* r = reader->getNodeData(); *r; ++r)
            read += static_cast<char>(*r);
        const std::string written(c.written);
        EXPECT_EQ(read, written.substr(4, written.size() - 7));
        reader->drop();
        w->drop();
        out->drop();
    }
}

// What no format encodes, a number past U+10FFFF or a surrogate without its
// partner, is written as U+FFFD, and a pair as its character: U+110000 was
// a NUL unit in UTF-16, which ended the file there. Every form reads back
// whole, the element after the text included, to the same characters.
TEST(XmlWriterFormats, WhatNoFormatEncodesIsWrittenAsTheReplacementCharacter)
{
    const wchar_t text[] = {L'a', wchar_t(0x110000), L'b', wchar_t(0xD800), L'c', wchar_t(0xDC00), L'd',
                            wchar_t(0xD83D), wchar_t(0xDE00), L'e', wchar_t(0x80000000u), 0};
    const std::wstring expected = {L'a', 0xFFFD, L'b', 0xFFFD, L'c', 0xFFFD, L'd', 0x1F600, L'e', 0xFFFD};
    for (const ETEXT_FORMAT format : {TF_UTF8, TF_UTF16_LE, TF_UTF16_BE, TF_UTF32_LE, TF_UTF32_BE}) {
        SCOPED_TRACE(static_cast<int>(format));
        RecordingWriteFile* out = new RecordingWriteFile();
        CXMLWriter* w = new CXMLWriter(out, format);
        w->writeXMLHeader();
        w->writeElement(L"t", false, L"v", text);
        w->writeElement(L"after", true);
        w->writeClosingTag(L"t");
        IXMLReader* reader = xmltest::wideReader(out->Bytes);
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(reader->read() && reader->read());
        ASSERT_STREQ(reader->getNodeName(), L"t");
        core::stringw value = reader->getAttributeValueSafe(L"v");
        decodeAsWritten(value, reader->getSourceFormat());
        EXPECT_EQ(std::wstring(value.c_str()), expected);
        ASSERT_TRUE(reader->read() && reader->read());
        EXPECT_STREQ(reader->getNodeName(), L"after");
        reader->drop();
        w->drop();
        out->drop();
    }
}

// Each text format the reader knows: its mark, its header, its units; the
// reader reads the output back to the same nodes and names its format.
TEST(XmlWriterFormats, EachFormatWritesItsMarkAndUnitsAndReadsBack)
{
    const std::u32string body = U"<a k=\"caf\u00E9 \U0001F600\">x</a>";
    auto utf16 = [](const std::u32string& text, bool big) {
        std::string bytes;
        auto unit = [&](unsigned u) {
            bytes += static_cast<char>(big ? (u >> 8) & 0xFF : u & 0xFF);
            bytes += static_cast<char>(big ? u & 0xFF : (u >> 8) & 0xFF);
        };
        for (char32_t c : text)
            if (c >= 0x10000) {
                unit(0xD800 + ((c - 0x10000) >> 10));
                unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                unit(static_cast<unsigned>(c));
            }
        return bytes;
    };
    auto utf32be = [](const std::u32string& text) {
        std::string bytes;
        for (char32_t c : text)
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes += static_cast<char>((c >> shift) & 0xFF);
        return bytes;
    };
    const std::u32string header = U"<?xml version=\"1.0\"?>\r\n";
    const struct
    {
        ETEXT_FORMAT format;
        std::string expected;
        ETEXT_FORMAT readAs;
        // The attribute as the reader gives it: bytes from the byte forms, a
        // pair of surrogates from UTF-16.
        const char* attribute;
    } cases[] = {
        {TF_UTF8,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a k=\"caf\xC3\xA9 \xF0\x9F\x98\x80\">x</a>", TF_ASCII,
         "caf\\{-61}\\{-87} \\{-16}\\{-97}\\{-104}\\{-128}"},
        {TF_ASCII,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a k=\"caf\xC3\xA9 \xF0\x9F\x98\x80\">x</a>", TF_ASCII,
         "caf\\{-61}\\{-87} \\{-16}\\{-97}\\{-104}\\{-128}"},
        {TF_UTF16_LE, "\xFF\xFE" + utf16(header + body, false), TF_UTF16_LE, "caf\\{233} \\{55357}\\{56832}"},
        {TF_UTF16_BE, "\xFE\xFF" + utf16(header + body, true), TF_UTF16_BE, "caf\\{233} \\{55357}\\{56832}"},
        {TF_UTF32_LE, std::string("\xFF\xFE\0\0", 4) + xmltest::utf32le(header + body), TF_UTF32_LE,
         "caf\\{233} \\{128512}"},
        {TF_UTF32_BE, std::string("\0\0\xFE\xFF", 4) + utf32be(header + body), TF_UTF32_BE,
         "caf\\{233} \\{128512}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        RecordingWriteFile* out = new RecordingWriteFile();
        CXMLWriter* w = new CXMLWriter(out, c.format);
        w->writeXMLHeader();
        w->writeElement(L"a", false, L"k", L"caf\u00E9 \U0001F600");
        w->writeText(L"x");
        w->writeClosingTag(L"a");
        EXPECT_EQ(out->Bytes, c.expected);
        IXMLReader* reader = xmltest::wideReader(out->Bytes);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->getSourceFormat(), c.readAs);
        const Nodes nodes = describeAll(reader);
        ASSERT_GE(nodes.size(), 2u);
        EXPECT_EQ(nodes[nodes.size() - 2], std::string("text 'x' k='") + c.attribute + "'");
        reader->drop();
        w->drop();
        out->drop();
    }
}

// The byte reader makes a character of each byte of a UTF-8 file, those
// above 127 negative: they go back as the same bytes, so a UTF-8 file read
// and written again keeps its text.
TEST(XmlWriterFormats, BytesTheByteReaderReadGoBackUnchanged)
{
    const std::string source = "<!-- caf\xC3\xA9 \xE2\x80\x94 done -->\n<a/>";
    IXMLReader* reader = xmltest::wideReader(source);
    ASSERT_TRUE(reader->read());
    ASSERT_EQ(reader->getNodeType(), XN_COMMENT);
    RecordingWriteFile* out = new RecordingWriteFile();
    CXMLWriter* w = new CXMLWriter(out, reader->getSourceFormat());
    w->writeComment(reader->getNodeData());
    EXPECT_EQ(out->Bytes, "<!-- caf\xC3\xA9 \xE2\x80\x94 done -->");
    w->drop();
    out->drop();
    reader->drop();
}

TEST_F(XmlWriter, AttributePairsNeedBothHalves)
{
    writer->writeElement(L"e", true, L"a", nullptr, nullptr, L"v", L"b", L"x<\"y\"", L"c", L"", L"d", L"it's");
    EXPECT_EQ(output(), "<e b=\"x&lt;&quot;y&quot;\" c=\"\" d=\"it's\" />");
}

TEST_F(XmlWriter, ArrayFormTakesAsManyPairsAsTheShorterArray)
{
    core::array<core::stringw> names;
    core::array<core::stringw> values;
    names.push_back(L"a");
    names.push_back(L"b");
    names.push_back(L"c");
    values.push_back(L"1");
    values.push_back(L"&");
    writer->writeElement(L"e", false, names, values);
    writer->writeElement(L"f", true, core::array<core::stringw>(), values);
    EXPECT_EQ(output(), "<e a=\"1\" b=\"&amp;\">\\t<f />");
}

TEST_F(XmlWriter, IndentationFollowsDepthAndText)
{
    struct
    {
        const char* what;
        void (*write)(IXMLWriter*);
        const char* expected;
    } cases[] = {
        {"text keeps the end tag on its line",
         [](IXMLWriter* w) {
             w->writeElement(L"a");
             w->writeElement(L"b");
             w->writeText(L"t");
             w->writeClosingTag(L"b");
         },
         "<a>\\t<b>t</b>"},
        {"no text: the end tag is indented",
         [](IXMLWriter* w) {
             w->writeElement(L"a");
             w->writeElement(L"b");
             w->writeClosingTag(L"b");
         },
         "<a>\\t<b>\\t</b>"},
        {"a comment counts as text",
         [](IXMLWriter* w) {
             w->writeElement(L"a");
             w->writeElement(L"b");
             w->writeComment(L"c");
             w->writeClosingTag(L"b");
         },
         "<a>\\t<b><!--c--></b>"},
        {"a line break does not reset the text flag",
         [](IXMLWriter* w) {
             w->writeElement(L"a");
             w->writeElement(L"b");
             w->writeText(L"t");
             w->writeLineBreak();
             w->writeClosingTag(L"b");
         },
         "<a>\\t<b>t\\r\\n</b>"},
        {"nested elements indent by depth",
         [](IXMLWriter* w) {
             w->writeElement(L"a");
             w->writeLineBreak();
             w->writeElement(L"b");
             w->writeLineBreak();
             w->writeElement(L"c", true);
             w->writeLineBreak();
             w->writeClosingTag(L"b");
             w->writeLineBreak();
             w->writeClosingTag(L"a");
         },
         "<a>\\r\\n\\t<b>\\r\\n\\t\\t<c />\\r\\n\\t</b>\\r\\n</a>"},
        {"depth below zero writes no tabs",
         [](IXMLWriter* w) {
             w->writeClosingTag(L"x");
             w->writeClosingTag(L"y");
             w->writeElement(L"a");
             w->writeElement(L"b", true);
         },
         "</x></y><a><b />"},
        {"the header resets the text flag",
         [](IXMLWriter* w) {
             w->writeElement(L"a");
             w->writeElement(L"b");
             w->writeText(L"t");
             w->writeXMLHeader();
             w->writeClosingTag(L"b");
         },
         "<a>\\t<b>t\\{65279}<?xml version=\"1.0\"?>\\r\\n\\t</b>"},
        {"null names and texts write nothing and keep the depth",
         [](IXMLWriter* w) {
             w->writeElement(L"a");
             w->writeElement(nullptr);
             w->writeText(nullptr);
             w->writeComment(nullptr);
             w->writeClosingTag(nullptr);
             w->writeElement(L"b", true);
         },
         "<a>\\t<b />"},
    };
    for (const auto& c : cases) {
        RecordingWriteFile* f = new RecordingWriteFile;
        CXMLWriter* w = new CXMLWriter(f);
        c.write(w);
        EXPECT_EQ(readable(f->Bytes), c.expected) << c.what;
        w->drop();
        f->drop();
    }
}

TEST(XmlWriterWithoutFile, AcceptsEveryCallAndWritesNothing)
{
    CXMLWriter* w = new CXMLWriter(nullptr);
    w->writeXMLHeader();
    w->writeElement(L"a", false, L"x", L"1");
    w->writeElement(L"a", false, core::array<core::stringw>(), core::array<core::stringw>());
    w->writeText(L"t");
    w->writeComment(L"c");
    w->writeLineBreak();
    w->writeClosingTag(L"a");
    EXPECT_TRUE(w->drop());
}

TEST(XmlWriterFile, WriterHoldsAReferenceUntilDropped)
{
    RecordingWriteFile* f = new RecordingWriteFile;
    CXMLWriter* w = new CXMLWriter(f);
    EXPECT_EQ(f->getReferenceCount(), 2);
    w->writeElement(L"open");
    EXPECT_TRUE(w->drop());
    // Nothing is added for elements still open.
    EXPECT_EQ(readable(f->Bytes), "<open>");
    EXPECT_EQ(f->getReferenceCount(), 1);
    f->drop();
}

// What the writer produces, the wide reader reads back unchanged.
TEST_F(XmlWriter, OutputReadsBackThroughTheWideReader)
{
    writer->writeXMLHeader();
    writer->writeElement(L"level", false, L"name", L"R&D <\"one\">", L"id", L"7");
    writer->writeLineBreak();
    writer->writeElement(L"actor", true, L"kind", L"caf\u00E9 \u20AC \U0001F600");
    writer->writeLineBreak();
    writer->writeElement(L"note");
    writer->writeText(L"a<b&c>d\"e'f");
    writer->writeClosingTag(L"note");
    writer->writeComment(L"c");
    writer->writeLineBreak();
    writer->writeClosingTag(L"level");
    writer->writeLineBreak();

    IXMLReader* reader = xmltest::wideReader(file->Bytes);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getSourceFormat(), TF_UTF32_LE);
    EXPECT_EQ(describeAll(reader),
              (Nodes{"unknown ''",
                     "element 'level' name='R&D <\"one\">' id='7'",
                     "text '\\r\\n\\t' name='R&D <\"one\">' id='7'",
                     "element 'actor' kind='caf\\{233} \\{8364} \\{128512}' empty",
                     "end 'actor'",
                     "text '\\r\\n\\t'",
                     "element 'note'",
                     "text 'a<b&c>d\"e'f'",
                     "end 'note'",
                     "comment 'c'",
                     "end 'level'"}));
    reader->drop();
}

TEST(XmlWriterFile, RoundTripThroughADiskFile)
{
    test::TempDir dir;
    const std::string path = dir.path("out.xml");

    IWriteFile* out = createWriteFile(path.c_str(), false);
    ASSERT_NE(out, nullptr);
    CXMLWriter* w = new CXMLWriter(out);
    out->drop();
    w->writeXMLHeader();
    w->writeElement(L"attributes");
    w->writeLineBreak();
    w->writeElement(L"float", true, L"name", L"speed", L"value", L"-2.5");
    w->writeLineBreak();
    w->writeClosingTag(L"attributes");
    w->drop();

    IReadFile* in = createReadFile(path.c_str());
    ASSERT_NE(in, nullptr);
    IXMLReader* r = createIXMLReader(in);
    in->drop();
    ASSERT_TRUE(r->read());
    ASSERT_TRUE(r->read());
    EXPECT_STREQ(r->getNodeName(), L"attributes");
    ASSERT_TRUE(r->read());
    EXPECT_EQ(r->getNodeType(), XN_TEXT);
    ASSERT_TRUE(r->read());
    EXPECT_STREQ(r->getNodeName(), L"float");
    EXPECT_FLOAT_EQ(r->getAttributeValueAsFloat(L"value"), -2.5f);
    EXPECT_STREQ(r->getAttributeValueSafe(L"name"), L"speed");
    r->drop();
}

} // namespace
