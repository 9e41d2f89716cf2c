/*
 * Finds files by name across the mounted archives and the disk, and makes the readers and writers
 * that work on them. Opening goes through createAndOpenFile, which ZIP and PAK mounting and the
 * XML readers also use, so they can take their input from an archive already mounted. existFile
 * and describeOpenFailure walk the same order but hand out no file. A mounted archive reader is
 * kept until removeFileArchive or the destructor drops it. The path helpers work on the text
 * alone, except getAbsolutePath, which asks the disk.
 */
#include "io/CFileSystem.h"

#include "core/os.h"
#include "io/CAttributes.h"
#include "io/CFileList.h"
#include "io/CPakReader.h"
#include "io/CXMLWriter.h"
#include "io/CZipReader.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/ReadableFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vuz {
namespace io {

namespace {

// Both kinds of slash count, and the one further right wins: "a/b\c" gives 3. The result is -1
// only when the name holds neither.
s32 lastSeparator(const core::stringc& name)
{
    const s32 slash = name.findLast('/');
    const s32 backslash = name.findLast('\\');
    return slash > backslash ? slash : backslash;
}

} // namespace

std::FILE* CFileSystem::openForReading(const char* path, s64* size)
{
    // A local of the opener's own type takes the length, since s64 need not be the same type as
    // std::int64_t and a pointer to one would not pass for the other. The size must not be null:
    // it is written even when the stream is null.
    std::int64_t length = 0;
    std::FILE* stream = openReadableFile(path, &length);
    *size = length;
    return stream;
}

// Repeats the search of createAndOpenFile and turns its outcome into words. An empty answer means
// the file opens. Each file opened on the way is dropped at once, because only the fact that it
// opened matters.
core::stringc CFileSystem::describeOpenFailure(const c8* filename) const
{
    if (!filename || !*filename)
        return "no file name";
    // The archives first, as createAndOpenFile asks them.
    bool held = false;
    for (u32 i = 0; i < ZipFileSystems.size(); ++i) {
        // Remembers that some ZIP archive lists the name, even if the open below fails. Once held
        // is true, the later archives are no longer asked for the entry's index.
        held = held || ZipFileSystems[i]->findFile(filename) != -1;
        if (IReadFile* file = ZipFileSystems[i]->openFile(filename)) {
            file->drop();
            return "";
        }
    }
    for (u32 i = 0; i < PakFileSystems.size(); ++i) {
        if (IReadFile* file = PakFileSystems[i]->openFile(filename)) {
            file->drop();
            return "";
        }
    }
    for (u32 i = 0; i < UnZipFileSystems.size(); ++i) {
        if (IReadFile* file = UnZipFileSystems[i]->openFile(filename)) {
            file->drop();
            return "";
        }
    }
    SFileOpenError why;
    const int fd = openRegularFile(filename, nullptr, &why);
    if (fd >= 0) {
        ::close(fd);
        return "";
    }
    // When the disk merely lacks the file, the archive's entry is the better explanation. Other
    // disk errors are reported as they are, even if an archive lists the name.
    if (held && isMissing(why))
        return "an archive's entry that cannot be opened";
    return describeFileOpenError(why).c_str();
}

c8 CFileSystem::WorkingDirectory[1024] = {};

CFileSystem::CFileSystem() {}

CFileSystem::~CFileSystem()
{
    for (u32 i = 0; i < ZipFileSystems.size(); ++i)
        ZipFileSystems[i]->drop();
    for (u32 i = 0; i < PakFileSystems.size(); ++i)
        PakFileSystems[i]->drop();
    for (u32 i = 0; i < UnZipFileSystems.size(); ++i)
        UnZipFileSystems[i]->drop();
}

// The first archive that opens the name wins, so an earlier mount hides a later one of the same
// kind. The caller owns the returned reference and must drop it.
IReadFile* CFileSystem::createAndOpenFile(const c8* filename)
{
    // An archive that holds the name but cannot open it (a compressed entry)
    // answers null, and the search goes on.
    for (u32 i = 0; i < ZipFileSystems.size(); ++i)
        if (IReadFile* file = ZipFileSystems[i]->openFile(filename))
            return file;
    for (u32 i = 0; i < PakFileSystems.size(); ++i)
        if (IReadFile* file = PakFileSystems[i]->openFile(filename))
            return file;
    for (u32 i = 0; i < UnZipFileSystems.size(); ++i)
        if (IReadFile* file = UnZipFileSystems[i]->openFile(filename))
            return file;
    return createReadFile(filename);
}

IReadFile* CFileSystem::createMemoryReadFile(void* memory, s32 len, const c8* fileName, bool deleteMemoryWhenDropped)
{
    if (!memory)
        return nullptr;
    // The io:: is needed: without it the name would find this method itself, which hides the free
    // function.
    return io::createMemoryReadFile(memory, len, fileName, deleteMemoryWhenDropped);
}

IWriteFile* CFileSystem::createAndWriteFile(const c8* filename, bool append)
{
    return createWriteFile(filename, append);
}

bool CFileSystem::addZipFileArchive(const c8* filename, bool foldCase, bool dropPaths)
{
    // Opened through the search, so an archive may come from inside another.
    IReadFile* file = createAndOpenFile(filename);
    if (!file) {
        os::Printer::log("Could not open file. Zipfile not added", filename, ELL_ERROR);
        return false;
    }
    ZipFileSystems.push_back(new CZipReader(file, foldCase, dropPaths));
    // Gives up the reference from the open, so from here the file lives by whatever reference the
    // reader holds.
    file->drop();
    return true;
}

bool CFileSystem::addPakFileArchive(const c8* filename, bool foldCase, bool dropPaths)
{
    IReadFile* file = createAndOpenFile(filename);
    if (!file) {
        os::Printer::log("Could not open file. Pakfile not added", filename, ELL_ERROR);
        return false;
    }
    PakFileSystems.push_back(new CPakReader(file, foldCase, dropPaths));
    file->drop();
    return true;
}

bool CFileSystem::addFolderFileArchive(const c8* filename, bool foldCase, bool dropPaths)
{
    // The folder is not looked at now: each request tries the disk then.
    UnZipFileSystems.push_back(new CUnZipReader(this, filename, foldCase, dropPaths));
    return true;
}

// Removes at most one archive per call. ZIP archives are compared first, then PAK, then folders,
// so a ZIP match ends the search before the other kinds are looked at.
bool CFileSystem::removeFileArchive(const c8* filename)
{
    if (!filename)
        return false;

    // Counts down so that the later of two mounts with one name goes first. The test comes before
    // the decrement, which lets the unsigned index stop at 0 and skips an empty list.
    for (u32 i = ZipFileSystems.size(); i-- > 0;) {
        if (std::strcmp(filename, ZipFileSystems[i]->getArchiveFileName()) == 0) {
            ZipFileSystems[i]->drop();
            ZipFileSystems.erase(i);
            return true;
        }
    }
    for (u32 i = PakFileSystems.size(); i-- > 0;) {
        if (std::strcmp(filename, PakFileSystems[i]->getArchiveFileName()) == 0) {
            PakFileSystems[i]->drop();
            PakFileSystems.erase(i);
            return true;
        }
    }
    for (u32 i = UnZipFileSystems.size(); i-- > 0;) {
        if (std::strcmp(filename, UnZipFileSystems[i]->getBasePath().c_str()) == 0) {
            UnZipFileSystems[i]->drop();
            UnZipFileSystems.erase(i);
            return true;
        }
    }
    return false;
}

// The returned pointer stays the same from call to call while the text behind it changes, so a
// caller that wants to restore a directory later must copy the text first.
const c8* CFileSystem::getWorkingDirectory()
{
    // A directory that does not fit must leave the previous text in place,
    // which getcwd on the shared buffer itself would not promise.
    c8 current[sizeof(WorkingDirectory)];
    if (::getcwd(current, sizeof(current)))
        std::memcpy(WorkingDirectory, current, std::strlen(current) + 1);
    return WorkingDirectory;
}

// The directory belongs to the whole process, so relative disk names mean something else after a
// successful call.
bool CFileSystem::changeWorkingDirectoryTo(const c8* newDirectory)
{
    return newDirectory && ::chdir(newDirectory) == 0;
}

// realpath follows symbolic links and needs the path to exist. When it fails, the name comes back
// as given and may still be relative.
core::stringc CFileSystem::getAbsolutePath(const core::stringc& filename) const
{
    c8 resolved[PATH_MAX];
    if (::realpath(filename.c_str(), resolved))
        return core::stringc(resolved);
    return filename;
}

// "a/b.txt" gives "a" and "b.txt" gives ".". A name whose only separator is its first character,
// such as "/b.txt", gives an empty string.
core::stringc CFileSystem::getFileDir(const core::stringc& filename) const
{
    const s32 s = lastSeparator(filename);
    if (s == -1)
        return core::stringc(".");
    if (s <= 0)
        return core::stringc();
    return filename.subString(0, s);
}

// Cuts the directory from the front and, unless keepExtension is set, everything from the last dot
// on from the end.
core::stringc CFileSystem::getFileBasename(const core::stringc& filename, bool keepExtension) const
{
    const s32 length = static_cast<s32>(filename.size());
    const s32 s = lastSeparator(filename);

    // The last dot counts even when it lies in a directory name.
    s32 e = 0;
    if (!keepExtension) {
        const s32 dot = filename.findLast('.');
        if (dot >= 0)
            e = length - dot;
    }

    if (s >= 0) {
        // For "dir/name.txt", length is 12, s is 3 and e is 4, which leaves 4 characters: "name".
        // For "a.b/c" the dot lies before the separator, so e is 4, n is -3 and the result is
        // empty.
        const s32 n = (length - 1 - s) - e;
        return n <= 0 ? core::stringc() : filename.subString(static_cast<u32>(s + 1), n);
    }
    if (e != 0) {
        const s32 n = length - e;
        return n <= 0 ? core::stringc() : filename.subString(0, n);
    }
    return filename;
}

IFileList* CFileSystem::createFileList() const { return new CFileList(); }

bool CFileSystem::existFile(const c8* filename) const
{
    // A compressed ZIP entry counts as present although it cannot be opened.
    for (u32 i = 0; i < ZipFileSystems.size(); ++i)
        if (ZipFileSystems[i]->findFile(filename) != -1)
            return true;
    for (u32 i = 0; i < PakFileSystems.size(); ++i)
        if (PakFileSystems[i]->findFile(filename) != -1)
            return true;
    for (u32 i = 0; i < UnZipFileSystems.size(); ++i) {
        if (IReadFile* file = UnZipFileSystems[i]->openFile(filename)) {
            file->drop();
            return true;
        }
    }

    // Through the opener: a pipe's open would wait for a writer for ever.
    const int fd = filename ? openRegularFile(filename, nullptr, nullptr) : -1;
    // A null name also ends here, as its descriptor was set to -1 without asking the disk.
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool CFileSystem::existFile(const core::stringc& filename) const { return existFile(filename.c_str()); }

IXMLReader* CFileSystem::createXMLReader(const c8* filename)
{
    IReadFile* file = createAndOpenFile(filename);
    if (!file)
        return nullptr;
    IXMLReader* reader = createXMLReader(file);
    // Only the local reference goes; the reader has been made from the file by now, and may be
    // null.
    file->drop();
    return reader;
}

IXMLReader* CFileSystem::createXMLReader(IReadFile* file)
{
    if (!file)
        return nullptr;
    return createIXMLReader(file);
}

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(const c8* filename)
{
    IReadFile* file = createAndOpenFile(filename);
    if (!file)
        return nullptr;
    IXMLReaderUTF8* reader = createIXMLReaderUTF8(file);
    file->drop();
    return reader;
}

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(IReadFile* file)
{
    if (!file)
        return nullptr;
    return createIXMLReaderUTF8(file);
}

IXMLWriter* CFileSystem::createXMLWriter(const c8* filename)
{
    // Opened without append, as the writer starts a new document.
    IWriteFile* file = createAndWriteFile(filename, false);
    if (!file)
        return nullptr;
    IXMLWriter* writer = createXMLWriter(file);
    file->drop();
    return writer;
}

IXMLWriter* CFileSystem::createXMLWriter(IWriteFile* file) { return new CXMLWriter(file); }

IXMLWriter* CFileSystem::createXMLWriter(IWriteFile* file, ETEXT_FORMAT format) { return new CXMLWriter(file, format); }

IAttributes* CFileSystem::createEmptyAttributes(video::IVideoDriver* driver) { return new CAttributes(driver); }

IFileSystem* createFileSystem() { return new CFileSystem(); }

} // namespace io
} // namespace vuz
