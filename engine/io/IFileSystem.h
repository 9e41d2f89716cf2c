#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzString.h"
#include "io/IXMLReader.h"

namespace vuz {
namespace video {
class IVideoDriver;
} // namespace video

namespace io {

class IReadFile;
class IWriteFile;
class IFileList;
class IAttributes;
class IXMLWriter;

// The engine's one door to files: mounted archives are searched before the
// disk. Every object a create-operation returns carries one reference owned by
// the caller.
class IFileSystem : public virtual IReferenceCounted
{
public:
    virtual ~IFileSystem() {}

    virtual IReadFile* createAndOpenFile(const c8* filename) = 0;
    virtual IReadFile* createMemoryReadFile(void* memory, s32 len, const c8* fileName,
                                            bool deleteMemoryWhenDropped) = 0;
    virtual IWriteFile* createAndWriteFile(const c8* filename, bool append) = 0;

    virtual bool addZipFileArchive(const c8* filename, bool foldCase, bool dropPaths) = 0;
    virtual bool addFolderFileArchive(const c8* filename, bool foldCase, bool dropPaths) = 0;
    virtual bool addPakFileArchive(const c8* filename, bool foldCase, bool dropPaths) = 0;

    // The text lives in one buffer shared by every file system and is
    // overwritten by the next call: copy it to keep it.
    virtual const c8* getWorkingDirectory() = 0;
    virtual bool changeWorkingDirectoryTo(const c8* newDirectory) = 0;

    virtual core::stringc getAbsolutePath(const core::stringc& filename) const = 0;
    virtual core::stringc getFileDir(const core::stringc& filename) const = 0;
    virtual core::stringc getFileBasename(const core::stringc& filename, bool keepExtension) const = 0;

    virtual IFileList* createFileList() const = 0;

    virtual bool existFile(const c8* filename) const = 0;
    virtual bool existFile(const core::stringc& filename) const = 0;

    virtual IXMLReader* createXMLReader(const c8* filename) = 0;
    virtual IXMLReader* createXMLReader(IReadFile* file) = 0;
    virtual IXMLReaderUTF8* createXMLReaderUTF8(const c8* filename) = 0;
    virtual IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) = 0;
    virtual IXMLWriter* createXMLWriter(const c8* filename) = 0;
    virtual IXMLWriter* createXMLWriter(IWriteFile* file) = 0;
    // A writer of the given text format, e.g. that of the file it replaces.
    virtual IXMLWriter* createXMLWriter(IWriteFile* file, ETEXT_FORMAT format) = 0;

    virtual IAttributes* createEmptyAttributes(video::IVideoDriver* driver) = 0;

    // Why createAndOpenFile gives no file for this name, in a few words:
    // "missing", "permission denied", "a folder", "not a regular file",
    // "too large: N bytes, ..." or the system's own reason; empty when the
    // file opens (whatever is wrong is then in its bytes).
    virtual core::stringc describeOpenFailure(const c8* filename) const = 0;
};

IFileSystem* createFileSystem();

} // namespace io
} // namespace vuz
