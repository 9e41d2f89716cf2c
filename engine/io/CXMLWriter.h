#pragma once

#include "io/IWriteFile.h"
#include "io/IXMLWriter.h"

namespace vuz {
namespace io {

// UTF-32 little-endian output, one 4-byte unit per character, indented with
// one tab per open element. Every piece goes to the file as soon as it is
// ready; a writer without a file writes nothing.
class CXMLWriter : public IXMLWriter
{
public:
    explicit CXMLWriter(IWriteFile* file);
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
    void writeUnits(const wchar_t* text, u32 count);
    void writeUnits(const wchar_t* text);
    void writeAttribute(const wchar_t* name, const wchar_t* value);
    void writeTabs(s32 count);
    void writeEscaped(const wchar_t* text);
    void openElement(const wchar_t* name);
    void finishElement(bool empty);

    IWriteFile* File;
    s32 Tabs;
    bool TextWrittenLast;
};

} // namespace io
} // namespace vuz
