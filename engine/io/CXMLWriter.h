#pragma once

#include "core/vuzArray.h"
#include "io/IWriteFile.h"
#include "io/IXMLReader.h"
#include "io/IXMLWriter.h"

namespace vuz {
namespace io {

// UTF-32 little-endian output unless another text format is asked for, one
// unit per character, indented with one tab per open element. Every piece
// goes to the file as soon as it is ready, in one write unless it is longer
// than the writer's buffer of 64 KB; a writer without a file writes nothing.
class CXMLWriter : public IXMLWriter
{
public:
    // UTF-8 (and ASCII, written as UTF-8) gets no byte-order mark but names
    // its encoding in the header; the UTF-16 and UTF-32 forms start with the
    // mark. A character the byte reader made of a byte above 127 (a negative
    // one, as widened names hold too) goes back as that byte in the byte
    // forms and as the character of its number in the wide ones. A
    // surrogate pair is written as the character it stands for; what no
    // format encodes (past U+10FFFF, a surrogate without its partner) as
    // U+FFFD, so that nothing written ends the file early.
    explicit CXMLWriter(IWriteFile* file, ETEXT_FORMAT format = TF_UTF32_LE);
    ~CXMLWriter() override;

    void writeXMLHeader() override;
    void writeElement(const wchar_t* name, bool empty = false,
                      const wchar_t* attr1Name = nullptr, const wchar_t* attr1Value = nullptr,
                      const wchar_t* attr2Name = nullptr, const wchar_t* attr2Value = nullptr,
                      const wchar_t* attr3Name = nullptr, const wchar_t* attr3Value = nullptr,
                      const wchar_t* attr4Name = nullptr, const wchar_t* attr4Value = nullptr,
                      const wchar_t* attr5Name = nullptr, const wchar_t* attr5Value = nullptr) override;
    void writeElement(const wchar_t* name, bool empty, const core::array<core::stringw>& names,
                      const core::array<core::stringw>& values) override;
    void writeComment(const wchar_t* comment) override;
    void writeClosingTag(const wchar_t* name) override;
    void writeText(const wchar_t* text) override;
    void writeLineBreak() override;

private:
    void encode(const wchar_t* text, u32 count);
    void writeOut();
    void writeUnits(const wchar_t* text, u32 count);
    void writeUnits(const wchar_t* text);
    void writeAttribute(const wchar_t* name, const wchar_t* value);
    void writeTabs(s32 count);
    void writeEscaped(const wchar_t* text);
    void openElement(const wchar_t* name);
    void finishElement(bool empty);

    IWriteFile* File;
    ETEXT_FORMAT Format;
    // The bytes of the piece being written.
    core::array<u8> Out;
    s32 Tabs;
    bool TextWrittenLast;
};

} // namespace io
} // namespace vuz
