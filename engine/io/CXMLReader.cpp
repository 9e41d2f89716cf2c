#include "io/CXMLReaderImpl.h"

#include "core/os.h"
#include "io/FileSizeLimit.h"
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

// A file larger than the most is refused, named, before any of it is read:
// the reader holds the whole of it before the first node is read.
bool isTooLarge(IReadFile* file)
{
    const SFileSizeLimit limit = xmlFileLimit();
    if (file->getSize() <= limit.most)
        return false;
    const std::string why = describeTooLarge(file->getSize(), limit.most, limit.holds);
    os::Printer::log(why.c_str(), file->getFileName(), ELL_ERROR);
    return true;
}

// The reader of the whole file; null, the file named, when it is too large
// or holds a NUL, which no XML text does (it would end the document there).
template <class char_type>
IVuzXMLReader<char_type, IReferenceCounted>* readWhole(IReadFile* file)
{
    if (!file || isTooLarge(file))
        return nullptr;
    auto* reader = new CXMLReaderImpl<char_type, IReferenceCounted>(new CVuzXMLFileReadCallBack(file));
    if (reader->nulAt() < 0)
        return reader;
    const std::string why = "holds a NUL at byte " + std::to_string(reader->nulAt()) + ", which no XML text holds";
    os::Printer::log(why.c_str(), file->getFileName(), ELL_ERROR);
    reader->drop();
    return nullptr;
}

} // namespace

IXMLReader* createIXMLReader(IReadFile* file) { return readWhole<wchar_t>(file); }

IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file) { return readWhole<c8>(file); }

} // namespace io
} // namespace vuz
