#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"

namespace vuz {
namespace io {

// Writes XML as wide text. Null names, values and texts are ignored; no call
// reports failure.
class IXMLWriter : public virtual IReferenceCounted
{
public:
    virtual ~IXMLWriter() {}

    // Byte-order mark, the XML declaration and a line break.
    virtual void writeXMLHeader() = 0;

    // A pair is written only when both its name and its value are given.
    virtual void writeElement(const wchar_t* name, bool empty = false,
                              const wchar_t* attr1Name = nullptr, const wchar_t* attr1Value = nullptr,
                              const wchar_t* attr2Name = nullptr, const wchar_t* attr2Value = nullptr,
                              const wchar_t* attr3Name = nullptr, const wchar_t* attr3Value = nullptr,
                              const wchar_t* attr4Name = nullptr, const wchar_t* attr4Value = nullptr,
                              const wchar_t* attr5Name = nullptr, const wchar_t* attr5Value = nullptr) = 0;

    // Pairs index by index, as many as the shorter array holds.
    virtual void writeElement(const wchar_t* name, bool empty, const core::array<core::stringw>& names,
                              const core::array<core::stringw>& values) = 0;

    virtual void writeComment(const wchar_t* comment) = 0;
    virtual void writeClosingTag(const wchar_t* name) = 0;
    virtual void writeText(const wchar_t* text) = 0;
    virtual void writeLineBreak() = 0;
};

} // namespace io
} // namespace vuz
