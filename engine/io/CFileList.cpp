#include "io/CFileList.h"

#include <climits>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vuz {
namespace io {

namespace {

// getcwd is tried with 256, 512, ... 32768 bytes before giving up.
const u32 FIRST_CWD_CAPACITY = 256;
const u32 CWD_ATTEMPTS = 8;

// The value readdir's type field gives a folder.
const unsigned char DIRENT_TYPE_DIRECTORY = 4;

s32 foldedKey(c8 c)
{
    if (c >= 'A' && c <= 'Z')
        c = static_cast<c8>(c + ('a' - 'A'));
    return static_cast<s8>(c);
}

core::stringc currentDirectory()
{
    u32 capacity = FIRST_CWD_CAPACITY;
    for (u32 attempt = 0; attempt < CWD_ATTEMPTS; ++attempt, capacity *= 2) {
        c8* buffer = new c8[capacity];
        const bool ok = ::getcwd(buffer, capacity) != nullptr;
        core::stringc result;
        if (ok)
            result = buffer;
        delete[] buffer;
        if (ok)
            return result;
    }
    return core::stringc();
}

s32 clampedSize(off_t size)
{
    return size > INT_MAX ? INT_MAX : static_cast<s32>(size);
}

} // namespace

bool CFileList::FileEntry::operator<(const FileEntry& other) const
{
    if (IsDirectory != other.IsDirectory)
        return IsDirectory;

    const c8* a = Name.c_str();
    const c8* b = other.Name.c_str();
    for (; *a && *b; ++a, ++b) {
        const s32 ka = foldedKey(*a);
        const s32 kb = foldedKey(*b);
        if (ka != kb)
            return ka < kb;
    }
    // A name that is a prefix of the other comes first.
    return *a == 0 && *b != 0;
}

CFileList::CFileList()
{
    FileEntry up;
    up.Name = "..";
    up.IsDirectory = true;
    Entries.push_back(up);

    Directory = currentDirectory();
    readCurrentDirectory();
    Entries.sort();
}

CFileList::~CFileList() {}

void CFileList::readCurrentDirectory()
{
    DIR* dir = ::opendir(Directory.c_str());
    if (!dir)
        return;

    while (const dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;

        FileEntry entry;
        entry.Name = d->d_name;

        // The bare name is enough: the listed folder is the current one.
        struct stat status;
        if (::stat(d->d_name, &status) == 0) {
            entry.Size = clampedSize(status.st_size);
            entry.IsDirectory = S_ISDIR(status.st_mode);
        } else {
            entry.IsDirectory = d->d_type == DIRENT_TYPE_DIRECTORY;
        }
        Entries.push_back(entry);
    }
    ::closedir(dir);
}

u32 CFileList::getFileCount() const { return Entries.size(); }

const c8* CFileList::getFileName(u32 index) const
{
    if (index >= Entries.size())
        return nullptr;
    return Entries[index].Name.c_str();
}

const c8* CFileList::getFullFileName(u32 index)
{
    if (index >= Entries.size())
        return nullptr;

    FileEntry& entry = Entries[index];
    if (entry.FullName.size() < entry.Name.size()) {
        entry.FullName = Directory;
        // Any directory not ending in a separator gets one, short ones like
        // "/ab" included; the root "/" already ends in one.
        if (!Directory.empty() && Directory[Directory.size() - 1] != '/')
            entry.FullName += '/';
        entry.FullName += entry.Name;
    }
    return entry.FullName.c_str();
}

bool CFileList::isDirectory(u32 index) const
{
    if (index >= Entries.size())
        return false;
    return Entries[index].IsDirectory;
}

} // namespace io
} // namespace vuz
