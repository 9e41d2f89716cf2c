#pragma once

// Shared by the XML reader and writer tests: readers over in-memory bytes, a
// printable form of the nodes they yield, and the byte form of written text.

#include "io/IReadFile.h"
#include "io/IXMLReader.h"

#include <string>
#include <vector>

namespace xmltest {

// The writer's form of a text: each character as a 32-bit little-endian unit.
inline std::string utf32le(const std::u32string& text)
{
    std::string bytes;
    for (char32_t c : text)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((c >> shift) & 0xFF);
    return bytes;
}

using WideReader = vuz::io::IXMLReader;
using NarrowReader = vuz::io::IXMLReaderUTF8;

// The reader copies what it needs; the memory file is released at once.
template <class Reader>
Reader* readerOver(const std::string& bytes, Reader* (*factory)(vuz::io::IReadFile*))
{
    vuz::io::IReadFile* file = vuz::io::createMemoryReadFile(const_cast<char*>(bytes.data()),
                                                             static_cast<vuz::s32>(bytes.size()), "test.xml", false);
    Reader* reader = factory(file);
    file->drop();
    return reader;
}

inline WideReader* wideReader(const std::string& bytes) { return readerOver(bytes, vuz::io::createIXMLReader); }
inline NarrowReader* narrowReader(const std::string& bytes) { return readerOver(bytes, vuz::io::createIXMLReaderUTF8); }

inline vuz::s32 codeOf(char c) { return static_cast<signed char>(c); }
inline vuz::s32 codeOf(wchar_t c) { return static_cast<vuz::s32>(c); }

// Printable ASCII as is; line breaks and tabs escaped; anything else as its
// signed value, so a sign-extended byte reads the same from both readers.
template <class T>
std::string describeText(const T* text)
{
    if (!text)
        return "(null)";
    std::string out;
    for (; *text; ++text) {
        const vuz::s32 code = codeOf(*text);
        if (code == '\n')
            out += "\\n";
        else if (code == '\r')
            out += "\\r";
        else if (code == '\t')
            out += "\\t";
        else if (code >= 0x20 && code < 0x7F && code != '\\')
            out += static_cast<char>(code);
        else
            out += "\\{" + std::to_string(code) + "}";
    }
    return out;
}

inline const char* nodeTypeName(vuz::io::EXML_NODE type)
{
    switch (type) {
    case vuz::io::XN_NONE: return "none";
    case vuz::io::XN_ELEMENT: return "element";
    case vuz::io::XN_ELEMENT_END: return "end";
    case vuz::io::XN_TEXT: return "text";
    case vuz::io::XN_COMMENT: return "comment";
    case vuz::io::XN_CDATA: return "cdata";
    case vuz::io::XN_UNKNOWN: return "unknown";
    }
    return "?";
}

// For example: element 'a' x='1' empty
template <class T>
std::string describeNode(const vuz::io::IVuzXMLReader<T, vuz::IReferenceCounted>& reader)
{
    std::string out = nodeTypeName(reader.getNodeType());
    out += " '" + describeText(reader.getNodeName()) + "'";
    for (vuz::s32 i = 0; i < reader.getAttributeCount(); ++i)
        out += " " + describeText(reader.getAttributeName(i)) + "='" + describeText(reader.getAttributeValue(i)) + "'";
    if (reader.isEmptyElement())
        out += " empty";
    return out;
}

// Reads to the end; a reader that never stops shows up as a final "HANG".
template <class T>
std::vector<std::string> describeAll(vuz::io::IVuzXMLReader<T, vuz::IReferenceCounted>* reader)
{
    std::vector<std::string> nodes;
    if (!reader)
        return {"(no reader)"};
    for (int guard = 0; reader->read(); ++guard) {
        if (guard == 100000) {
            nodes.push_back("HANG");
            break;
        }
        nodes.push_back(describeNode(*reader));
    }
    return nodes;
}

} // namespace xmltest
