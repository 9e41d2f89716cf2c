/*
 * Writes through a C stream; when the open fails, File stays null and the calls that follow report
 * failure or 0 instead of touching it.
 */
#include "io/CWriteFile.h"

#include "io/CFileSystem.h"

namespace vuz {
namespace io {

CWriteFile::CWriteFile(const c8* fileName, bool append) : Filename(fileName), File(nullptr)
{
    if (Filename.size() == 0)
        return;
    File = CFileSystem::open(Filename.c_str(), append ? "ab" : "wb");
    // In append mode the C library moves to the end before each write, so this seek cannot make
    // appended data overwrite the old.
    if (File)
        std::fseek(File, 0, SEEK_SET);
}

CWriteFile::~CWriteFile()
{
    if (File)
        std::fclose(File);
}

s32 CWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    if (!isOpen())
        return 0;
    return static_cast<s32>(std::fwrite(buffer, 1, sizeToWrite, File));
}

// The stream's error mark outlasts the fwrite that set it, so an earlier failed write also makes
// this return false.
bool CWriteFile::flush() { return isOpen() && std::fflush(File) == 0 && !std::ferror(File); }

bool CWriteFile::seek(s32 finalPos, bool relativeMovement)
{
    if (!isOpen())
        return false;
    return std::fseek(File, finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

s32 CWriteFile::getPos() const { return File ? static_cast<s32>(std::ftell(File)) : 0; }

IWriteFile* createWriteFile(const c8* fileName, bool append)
{
    CWriteFile* file = new CWriteFile(fileName, append);
    if (file->isOpen())
        return file;
    file->drop();
    return nullptr;
}

} // namespace io
} // namespace vuz
