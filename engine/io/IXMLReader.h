#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace io {

class IReadFile;

enum EXML_NODE : u32
{
    XN_NONE = 0,
    XN_ELEMENT = 1,
    XN_ELEMENT_END = 2,
    XN_TEXT = 3,
    XN_COMMENT = 4,
    XN_CDATA = 5,
    XN_UNKNOWN = 6
};

enum ETEXT_FORMAT : u32
{
    TF_ASCII = 0,
    TF_UTF8 = 1,
    TF_UTF16_BE = 2,
    TF_UTF16_LE = 3,
    TF_UTF32_BE = 4,
    TF_UTF32_LE = 5
};

// Where a reader takes its bytes from; it is asked once for the size and once
// for the content.
class IFileReadCallBack
{
public:
    virtual ~IFileReadCallBack() {}
    virtual s32 read(void* buffer, s32 sizeToRead) = 0;
    virtual s32 getSize() = 0;
};

// Pull reader: each read() moves to the next node of the document. The returned
// texts stay valid until the next read() or the reader's release.
template <class char_type, class super_class>
class IVuzXMLReader : public super_class
{
public:
    virtual ~IVuzXMLReader() {}

    virtual bool read() = 0;
    virtual EXML_NODE getNodeType() const = 0;
    virtual s32 getAttributeCount() const = 0;
    virtual const char_type* getAttributeName(s32 idx) const = 0;
    virtual const char_type* getAttributeValue(s32 idx) const = 0;
    virtual const char_type* getAttributeValue(const char_type* name) const = 0;
    virtual const char_type* getAttributeValueSafe(const char_type* name) const = 0;
    virtual s32 getAttributeValueAsInt(const char_type* name) const = 0;
    virtual s32 getAttributeValueAsInt(s32 idx) const = 0;
    virtual f32 getAttributeValueAsFloat(const char_type* name) const = 0;
    virtual f32 getAttributeValueAsFloat(s32 idx) const = 0;
    virtual const char_type* getNodeName() const = 0;
    virtual const char_type* getNodeData() const = 0;
    virtual bool isEmptyElement() const = 0;
    virtual ETEXT_FORMAT getSourceFormat() const = 0;
    virtual ETEXT_FORMAT getParserFormat() const = 0;
};

typedef IVuzXMLReader<wchar_t, IReferenceCounted> IXMLReader;
typedef IVuzXMLReader<c8, IReferenceCounted> IXMLReaderUTF8;

// Both load the whole file at once and keep no reference to it; null for a null file.
IXMLReader* createIXMLReader(IReadFile* file);
IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file);

} // namespace io
} // namespace vuz
