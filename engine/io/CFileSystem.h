#pragma once

#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/IFileSystem.h"
#include "io/ReadableFile.h"

#include <cstdio>

namespace vuz {
namespace io {

class CZipReader;
class CPakReader;
class CUnZipReader;

// Reads search the mounted ZIP archives, then the PAK archives, then the
// folder archives, each kind in mounting order, and only then the disk.
class CFileSystem : public IFileSystem
{
public:
    CFileSystem();
    ~CFileSystem() override;

    IReadFile* createAndOpenFile(const c8* filename) override;
    IReadFile* createMemoryReadFile(void* memory, s32 len, const c8* fileName, bool deleteMemoryWhenDropped) override;
    IWriteFile* createAndWriteFile(const c8* filename, bool append) override;

    bool addZipFileArchive(const c8* filename, bool foldCase, bool dropPaths) override;
    bool addFolderFileArchive(const c8* filename, bool foldCase, bool dropPaths) override;
    bool addPakFileArchive(const c8* filename, bool foldCase, bool dropPaths) override;

    const c8* getWorkingDirectory() override;
    bool changeWorkingDirectoryTo(const c8* newDirectory) override;

    core::stringc getAbsolutePath(const core::stringc& filename) const override;
    core::stringc getFileDir(const core::stringc& filename) const override;
    core::stringc getFileBasename(const core::stringc& filename, bool keepExtension) const override;

    IFileList* createFileList() const override;

    bool existFile(const c8* filename) const override;
    bool existFile(const core::stringc& filename) const override;

    IXMLReader* createXMLReader(const c8* filename) override;
    IXMLReader* createXMLReader(IReadFile* file) override;
    IXMLReaderUTF8* createXMLReaderUTF8(const c8* filename) override;
    IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) override;
    IXMLWriter* createXMLWriter(const c8* filename) override;
    IXMLWriter* createXMLWriter(IWriteFile* file) override;
    IXMLWriter* createXMLWriter(IWriteFile* file, ETEXT_FORMAT format) override;

    IAttributes* createEmptyAttributes(video::IVideoDriver* driver) override;

    core::stringc describeOpenFailure(const c8* filename) const override;

    // Unmounts the last-mounted archive whose file name (or folder path, which
    // always ends in a separator) equals filename exactly.
    virtual bool removeFileArchive(const c8* filename);

    // Every disk stream of the engine is opened here, exactly as fopen does.
    static std::FILE* open(const char* path, const char* mode) { return std::fopen(path, mode); }

    // A regular file for reading, sized in 64 bits when it opens; null for a
    // folder, a file of another kind (a pipe would block the open), or one
    // larger than the engine's 32-bit sizes and positions count.
    static std::FILE* openForReading(const char* path, s64* size);

    // The largest file the engine reads.
    static constexpr s64 MAX_READ_SIZE = io::MAX_READ_SIZE;

private:
    core::array<CZipReader*> ZipFileSystems;
    core::array<CPakReader*> PakFileSystems;
    core::array<CUnZipReader*> UnZipFileSystems;

    // Shared by every file system: getWorkingDirectory hands out this buffer.
    static c8 WorkingDirectory[1024];
};

} // namespace io
} // namespace vuz
