#include "io/CReadFile.h"

#include "io/CFileSystem.h"
#include "io/ReadableFile.h"

namespace vuz {
namespace io {

CReadFile::CReadFile(const c8* fileName) : File(nullptr), FileSize(0), Filename(fileName)
{
    if (Filename.size() == 0)
        return;
    // Sized in 64 bits when it opens: a file past what an s32 counts does not
    // open, rather than read as empty or as its tail.
    s64 size = 0;
    File = CFileSystem::openForReading(Filename.c_str(), &size);
    if (File)
        FileSize = static_cast<s32>(size);
}

CReadFile::~CReadFile()
{
    if (File)
        std::fclose(File);
}

s32 CReadFile::read(void* buffer, u32 sizeToRead)
{
    if (!isOpen())
        return 0;
    return static_cast<s32>(readInPieces(File, buffer, sizeToRead));
}

s32 CReadFile::read(void* buffer, u32 sizeToRead, s32 position)
{
    if (!isOpen())
        return 0;
    const s32 saved = getPos();
    seek(position, false);
    const s32 count = read(buffer, sizeToRead);
    seek(saved, false);
    return count;
}

bool CReadFile::seek(s32 finalPos, bool relativeMovement)
{
    if (!isOpen())
        return false;
    return std::fseek(File, finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

s32 CReadFile::getPos() const { return File ? static_cast<s32>(std::ftell(File)) : 0; }

IReadFile* createReadFile(const c8* fileName)
{
    CReadFile* file = new CReadFile(fileName);
    if (file->isOpen())
        return file;
    file->drop();
    return nullptr;
}

} // namespace io
} // namespace vuz
