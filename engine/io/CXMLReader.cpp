#include "io/CXMLReaderImpl.h"
#include "io/IReadFile.h"

namespace vuz {
namespace io {

namespace {

// Feeds a reader from an engine file, holding a reference while it loads.
class CVuzXMLFileReadCallBack : public IFileReadCallBack
{
public:
    explicit CVuzXMLFileReadCallBack(IReadFile* file) : File(file) { File->grab(); }
    ~CVuzXMLFileReadCallBack() override { File->drop(); }

    s32 read(void* buffer, s32 sizeToRead) override { return File->read(buffer, static_cast<u32>(sizeToRead)); }
    s32 getSize() override { return File->getSize(); }

private:
    IReadFile* File;
};

} // namespace

IXMLReader* createIXMLReader(IReadFile* file)
{
    if (!file)
        return nullptr;
    return new CXMLReaderImpl<wchar_t, IReferenceCounted>(new CVuzXMLFileReadCallBack(file));
}

IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file)
{
    if (!file)
        return nullptr;
    return new CXMLReaderImpl<c8, IReferenceCounted>(new CVuzXMLFileReadCallBack(file));
}

} // namespace io
} // namespace vuz
