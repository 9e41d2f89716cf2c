#include "io/CXMLWriter.h"

namespace vuz {
namespace io {

namespace {

const wchar_t BYTE_ORDER_MARK = 0xFEFF;
const wchar_t XML_HEADER[] = L"<?xml version=\"1.0\"?>";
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

} // namespace

CXMLWriter::CXMLWriter(IWriteFile* file) : File(file), Tabs(0), TextWrittenLast(false)
{
    if (File)
        File->grab();
}

CXMLWriter::~CXMLWriter()
{
    if (File)
        File->drop();
}

// Each character becomes one 32-bit little-endian unit, whatever the host's order.
void CXMLWriter::writeUnits(const wchar_t* text, u32 count)
{
    core::array<u8> bytes;
    bytes.set_used(count * 4);
    for (u32 i = 0; i < count; ++i) {
        const u32 unit = static_cast<u32>(text[i]);
        bytes[i * 4 + 0] = static_cast<u8>(unit & 0xFFu);
        bytes[i * 4 + 1] = static_cast<u8>((unit >> 8) & 0xFFu);
        bytes[i * 4 + 2] = static_cast<u8>((unit >> 16) & 0xFFu);
        bytes[i * 4 + 3] = static_cast<u8>((unit >> 24) & 0xFFu);
    }
    // An empty text is still handed over, as a write of no bytes.
    u8 nothing = 0;
    File->write(count ? bytes.const_pointer() : &nothing, count * 4);
}

void CXMLWriter::writeUnits(const wchar_t* text)
{
    writeUnits(text, textLength(text));
}

void CXMLWriter::writeXMLHeader()
{
    if (!File)
        return;
    writeUnits(&BYTE_ORDER_MARK, 1);
    writeUnits(XML_HEADER);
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
    writeEscaped(comment);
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

void CXMLWriter::writeEscaped(const wchar_t* text)
{
    core::stringw escaped;
    for (const wchar_t* c = text; *c; ++c) {
        const wchar_t* entity = nullptr;
        for (const SEscape& e : ESCAPES)
            if (*c == e.Character)
                entity = e.Entity;
        if (entity)
            escaped.append(entity);
        else
            escaped.append(*c);
    }
    writeUnits(escaped.c_str(), escaped.size());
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
