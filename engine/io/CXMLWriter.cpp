#include "io/CXMLWriter.h"

#include "io/TextFormats.h"

#include <string>
#include <vector>

namespace vuz {
namespace io {

namespace {

const wchar_t BYTE_ORDER_MARK = 0xFEFF;
// What no format can encode (past the last character, a lone surrogate) is
// written as this: U+110000 in UTF-16 was a NUL unit that ended the file.
const u32 REPLACEMENT_CHARACTER = 0xFFFD;
const u32 LAST_CHARACTER = 0x10FFFF;
// The most the writer holds before it hands bytes to the file.
const u32 OUT_BUFFER_BYTES = 64 * 1024;
const wchar_t XML_HEADER[] = L"<?xml version=\"1.0\"?>";
const wchar_t XML_HEADER_UTF8[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const wchar_t LINE_BREAK[] = L"\r\n";

struct SEscape
{
    wchar_t Character;
    const wchar_t* Entity;
};

// The apostrophe is deliberately left alone.
const SEscape ESCAPES[] = {
    {L'&', L"&amp;"},
    {L'<', L"&lt;"},
    {L'>', L"&gt;"},
    {L'"', L"&quot;"},
};

u32 textLength(const wchar_t* text)
{
    u32 length = 0;
    while (text[length])
        ++length;
    return length;
}

const wchar_t* entityOf(wchar_t c)
{
    for (const SEscape& e : ESCAPES)
        if (c == e.Character)
            return e.Entity;
    return nullptr;
}

bool isByteFormat(ETEXT_FORMAT format) { return format == TF_ASCII || format == TF_UTF8; }

bool isHighSurrogate(u32 unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(u32 unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUnit(core::array<u8>& bytes, u32 unit, u32 size, bool bigEndian)
{
    for (u32 k = 0; k < size; ++k) {
        const u32 shift = 8 * (bigEndian ? size - 1 - k : k);
        bytes.push_back(static_cast<u8>((unit >> shift) & 0xFFu));
    }
}

// A '>' that the reader would take for the comment's end, or a '<' that
// would keep it from ending, is escaped; its line ends, whichever they were,
// become the writer's own; every other character, and a comment the reader
// read, goes out as it is.
std::wstring commentText(const wchar_t* text)
{
    const u32 length = textLength(text);
    // Only a '<' whose '>' follows is kept: the brackets are matched in one
    // pass, innermost first, as the reader nests them.
    std::vector<bool> closed(length, false);
    std::vector<u32> open;
    for (u32 i = 0; i < length; ++i) {
        if (text[i] == L'<') {
            open.push_back(i);
        } else if (text[i] == L'>' && !open.empty()) {
            closed[open.back()] = true;
            open.pop_back();
        }
    }

    std::wstring kept;
    kept.reserve(length);
    s32 depth = 0;
    for (u32 i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && text[i + 1] == L'\n')
                ++i;
            kept.append(LINE_BREAK);
        } else if (c == L'<') {
            if (closed[i]) {
                ++depth;
                kept.push_back(c);
            } else {
                kept.append(L"&lt;");
            }
        } else if (c == L'>') {
            if (depth > 0) {
                --depth;
                kept.push_back(c);
            } else {
                kept.append(L"&gt;");
            }
        } else {
            kept.push_back(c);
        }
    }
    return kept;
}

} // namespace

CXMLWriter::CXMLWriter(IWriteFile* file, ETEXT_FORMAT format)
    : File(file), Format(format), Tabs(0), TextWrittenLast(false)
{
    if (File)
        File->grab();
    Out.reallocate(OUT_BUFFER_BYTES);
}

CXMLWriter::~CXMLWriter()
{
    if (File)
        File->drop();
}

// Each character in the writer's format, whatever the host's order, into
// the buffer; a full buffer goes to the file first, so that a long text
// never takes a block of its own size.
void CXMLWriter::encode(const wchar_t* text, u32 count)
{
    const bool bigEndian = Format == TF_UTF16_BE || Format == TF_UTF32_BE;
    for (u32 i = 0; i < count; ++i) {
        // The longest character takes four bytes.
        if (Out.size() + 4 > OUT_BUFFER_BYTES)
            writeOut();
        const bool signExtendedByte = text[i] < 0 && text[i] >= -128;
        if (signExtendedByte && isByteFormat(Format)) {
            // The byte the byte reader read: a UTF-8 file read and written again keeps its text.
            Out.push_back(static_cast<u8>(text[i]));
            continue;
        }
        // In the wide forms such a byte becomes the character of its number
        // (0xE9 is U+00E9), which other tools read and the readers narrow
        // back to the same byte; the sign-extended unit was no character.
        u32 unit = signExtendedByte ? static_cast<u8>(text[i]) : static_cast<u32>(text[i]);
        const bool pair = isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(static_cast<u32>(text[i + 1]));
        if (pair && (Format == TF_UTF16_LE || Format == TF_UTF16_BE)) {
            // A pair is its character already, as UTF-16 writes it.
            appendUnit(Out, unit, 2, bigEndian);
            appendUnit(Out, static_cast<u32>(text[++i]), 2, bigEndian);
            continue;
        }
        if (pair)
            unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<u32>(text[++i]) - 0xDC00);
        else if (unit > LAST_CHARACTER || isHighSurrogate(unit) || isLowSurrogate(unit))
            unit = REPLACEMENT_CHARACTER;

        if (Format == TF_UTF32_LE || Format == TF_UTF32_BE) {
            appendUnit(Out, unit, 4, bigEndian);
        } else if (isByteFormat(Format)) {
            appendUtf8(Out, unit);
        } else if (unit >= 0x10000) {
            appendUnit(Out, 0xD800 + ((unit - 0x10000) >> 10), 2, bigEndian);
            appendUnit(Out, 0xDC00 + ((unit - 0x10000) & 0x3FF), 2, bigEndian);
        } else {
            appendUnit(Out, unit, 2, bigEndian);
        }
    }
}

// What the buffer holds goes to the file; an empty text is still handed
// over, as a write of no bytes.
void CXMLWriter::writeOut()
{
    u8 nothing = 0;
    File->write(Out.size() ? Out.const_pointer() : &nothing, Out.size());
    Out.set_used(0);
}

void CXMLWriter::writeUnits(const wchar_t* text, u32 count)
{
    encode(text, count);
    writeOut();
}

void CXMLWriter::writeUnits(const wchar_t* text)
{
    writeUnits(text, textLength(text));
}

void CXMLWriter::writeXMLHeader()
{
    if (!File)
        return;
    if (isByteFormat(Format)) {
        writeUnits(XML_HEADER_UTF8);
    } else {
        writeUnits(&BYTE_ORDER_MARK, 1);
        writeUnits(XML_HEADER);
    }
    writeLineBreak();
    TextWrittenLast = false;
}

void CXMLWriter::writeTabs(s32 count)
{
    for (s32 i = 0; i < count; ++i)
        writeUnits(L"\t", 1);
}

void CXMLWriter::openElement(const wchar_t* name)
{
    writeTabs(Tabs);
    writeUnits(L"<", 1);
    writeUnits(name);
}

void CXMLWriter::finishElement(bool empty)
{
    if (empty) {
        writeUnits(L" />", 3);
    } else {
        writeUnits(L">", 1);
        ++Tabs;
    }
    TextWrittenLast = false;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const wchar_t* attr1Name,
                              const wchar_t* attr1Value, const wchar_t* attr2Name, const wchar_t* attr2Value,
                              const wchar_t* attr3Name, const wchar_t* attr3Value, const wchar_t* attr4Name,
                              const wchar_t* attr4Value, const wchar_t* attr5Name, const wchar_t* attr5Value)
{
    if (!File || !name)
        return;

    openElement(name);
    writeAttribute(attr1Name, attr1Value);
    writeAttribute(attr2Name, attr2Value);
    writeAttribute(attr3Name, attr3Value);
    writeAttribute(attr4Name, attr4Value);
    writeAttribute(attr5Name, attr5Value);
    finishElement(empty);
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const core::array<core::stringw>& names,
                              const core::array<core::stringw>& values)
{
    if (!File || !name)
        return;

    openElement(name);
    const u32 count = names.size() < values.size() ? names.size() : values.size();
    for (u32 i = 0; i < count; ++i)
        writeAttribute(names[i].c_str(), values[i].c_str());
    finishElement(empty);
}

void CXMLWriter::writeAttribute(const wchar_t* name, const wchar_t* value)
{
    if (!name || !value)
        return;

    writeUnits(L" ", 1);
    writeUnits(name);
    writeUnits(L"=\"", 2);
    writeEscaped(value);
    writeUnits(L"\"", 1);
}

void CXMLWriter::writeComment(const wchar_t* comment)
{
    if (!File || !comment)
        return;

    writeUnits(L"<!--", 4);
    const std::wstring text = commentText(comment);
    writeUnits(text.c_str(), static_cast<u32>(text.size()));
    writeUnits(L"-->", 3);
    TextWrittenLast = true;
}

void CXMLWriter::writeClosingTag(const wchar_t* name)
{
    if (!File || !name)
        return;

    --Tabs;
    // Text closes on its own line's end: <a>text</a>.
    if (Tabs > 0 && !TextWrittenLast)
        writeTabs(Tabs);

    writeUnits(L"</", 2);
    writeUnits(name);
    writeUnits(L">", 1);
    TextWrittenLast = false;
}

// Runs between escaped characters are encoded where they lie: a copy of the
// text, escaped, would take a block of its size.
void CXMLWriter::writeEscaped(const wchar_t* text)
{
    const wchar_t* run = text;
    const wchar_t* c = text;
    for (; *c; ++c) {
        if (const wchar_t* entity = entityOf(*c)) {
            encode(run, static_cast<u32>(c - run));
            encode(entity, textLength(entity));
            run = c + 1;
        }
    }
    encode(run, static_cast<u32>(c - run));
    writeOut();
}

void CXMLWriter::writeText(const wchar_t* text)
{
    if (!File || !text)
        return;

    writeEscaped(text);
    TextWrittenLast = true;
}

void CXMLWriter::writeLineBreak()
{
    if (!File)
        return;
    writeUnits(LINE_BREAK, 2);
}

} // namespace io
} // namespace vuz
