#include "io/CXMLReaderImpl.h"

#include "core/os.h"
#include "io/IReadFile.h"
#include "io/ReadableFile.h"

#include <string>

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

// The largest text read: the reader holds the whole of it, each character in
// four bytes (256 MiB), before the first node is read.
const s32 MOST_TEXT_BYTES = 64 << 20;

// A file larger than the most is refused, named, before any of it is read.
bool isTooLarge(IReadFile* file)
{
    if (file->getSize() <= MOST_TEXT_BYTES)
        return false;
    const std::string why = describeTooLarge(file->getSize(), MOST_TEXT_BYTES, "an XML file holds");
    os::Printer::log(why.c_str(), file->getFileName(), ELL_ERROR);
    return true;
}

} // namespace

IXMLReader* createIXMLReader(IReadFile* file)
{
    if (!file || isTooLarge(file))
        return nullptr;
    return new CXMLReaderImpl<wchar_t, IReferenceCounted>(new CVuzXMLFileReadCallBack(file));
}

IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file)
{
    if (!file || isTooLarge(file))
        return nullptr;
    return new CXMLReaderImpl<c8, IReferenceCounted>(new CVuzXMLFileReadCallBack(file));
}

} // namespace io
} // namespace vuz
