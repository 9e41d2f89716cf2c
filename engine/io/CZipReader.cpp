#include "io/CZipReader.h"

#include "core/os.h"
#include "io/ArchiveNames.h"
#include "io/LittleEndian.h"

namespace vuz {
namespace io {

namespace {

const u32 LOCAL_HEADER_SIGNATURE = 0x04034b50;
const u32 CENTRAL_HEADER_SIGNATURE = 0x02014b50;
const u32 END_OF_CENTRAL_SIGNATURE = 0x06054b50;

const u32 LOCAL_HEADER_SIZE = 30;
const u32 CENTRAL_HEADER_SIZE = 46;
const u32 END_OF_CENTRAL_SIZE = 22;
const u32 MAX_COMMENT_LENGTH = 0xFFFF;

// Longer stored names are cut to fit; the rest of the name is skipped.
const u32 NAME_BUFFER_SIZE = 1024;

const u16 FLAG_DATA_DESCRIPTOR = 0x0008;

const u16 METHOD_STORED = 0;
const u16 METHOD_DEFLATED = 8;

void decodeLocalHeader(const u8* raw, SZIPFileHeader& header)
{
    header.signature = readLE32(raw + 0);
    header.versionToExtract = readLE16(raw + 4);
    header.generalBitFlag = readLE16(raw + 6);
    header.compressionMethod = readLE16(raw + 8);
    header.lastModFileTime = readLE16(raw + 10);
    header.lastModFileDate = readLE16(raw + 12);
    header.crc32 = readLE32(raw + 14);
    header.compressedSize = readLE32(raw + 18);
    header.uncompressedSize = readLE32(raw + 22);
    header.fileNameLength = readLE16(raw + 26);
    header.extraFieldLength = readLE16(raw + 28);
}

// The true sizes are in a Zip64 extra field, which this reader does not read:
// such an entry is listed but cannot be opened.
const u32 ZIP64_SIZE_MARK = 0xFFFFFFFF;

bool hasZip64Sizes(const SZIPFileHeader& header)
{
    return header.compressedSize == ZIP64_SIZE_MARK || header.uncompressedSize == ZIP64_SIZE_MARK;
}

s64 minimum(s64 a, s64 b) { return a < b ? a : b; }

} // namespace

CZipReader::CZipReader(IReadFile* file, bool foldCase, bool dropPaths)
    : File(file), foldCase(foldCase), dropPaths(dropPaths), centralDirectoryStart(-1), centralDirectoryRead(false)
{
    if (!File)
        return;
    File->grab();
    while (scanLocalHeader()) {
    }
    centralRecords.clear();
    entries.sort();
}

CZipReader::~CZipReader()
{
    if (File)
        File->drop();
}

const c8* CZipReader::getArchiveFileName() const { return File ? File->getFileName() : ""; }

bool CZipReader::scanLocalHeader()
{
    const s64 fileSize = File->getSize();
    const s64 headerStart = File->getPos();

    // A short read leaves zeros, which end the directory like any other
    // foreign signature.
    u8 raw[LOCAL_HEADER_SIZE] = {};
    File->read(raw, LOCAL_HEADER_SIZE);

    SZipFileEntry entry;
    decodeLocalHeader(raw, entry.header);
    if (entry.header.signature != LOCAL_HEADER_SIGNATURE)
        return false;

    c8 name[NAME_BUFFER_SIZE] = {};
    const u32 nameLength = entry.header.fileNameLength;
    const u32 kept = nameLength < NAME_BUFFER_SIZE ? nameLength : NAME_BUFFER_SIZE - 1;
    const s32 got = File->read(name, kept);
    name[got > 0 ? got : 0] = 0;
    entry.fullName = name;
    extractFilename(&entry);

    // Positions are worked out in 64 bits from the header's start rather than
    // by relative seeks, so a size with its top bit set cannot walk backwards.
    const s64 dataStart = headerStart + LOCAL_HEADER_SIZE + nameLength + entry.header.extraFieldLength;
    s64 next = dataStart + entry.header.compressedSize;
    bool more = true;

    const bool zip64 = hasZip64Sizes(entry.header);
    if (zip64 || (entry.header.generalBitFlag & FLAG_DATA_DESCRIPTOR)) {
        u32 compressedSize = 0;
        s64 nextHeader = 0;
        if (findCentralRecord(headerStart, compressedSize, nextHeader) && nextHeader >= dataStart) {
            if (!zip64)
                entry.header.compressedSize = compressedSize;
            next = nextHeader;
        } else if (zip64) {
            // Listed, so that it hides no loose file, but nothing after it can be found.
            more = false;
        } else {
            return false;
        }
    }

    // Data cut short by the end of the file still makes an entry (its reads
    // come up short), but no header can follow it.
    entry.dataPosition = static_cast<s32>(minimum(dataStart, fileSize));
    entries.push_back(entry);
    File->seek(static_cast<s32>(minimum(next, fileSize)));
    return more;
}

bool CZipReader::findCentralRecord(s64 localHeaderOffset, u32& compressedSize, s64& nextHeader)
{
    if (!centralDirectoryRead)
        readCentralDirectory();

    SCentralRecord probe = {static_cast<u32>(localHeaderOffset), 0};
    const s32 found = centralRecords.binary_search(probe);
    if (found < 0)
        return false;
    compressedSize = centralRecords[static_cast<u32>(found)].compressedSize;

    // The next entry starts at the next recorded header, the last one before
    // the central directory; this steps over descriptors of either width.
    u32 after = static_cast<u32>(found) + 1;
    while (after < centralRecords.size() && centralRecords[after].localHeaderOffset <= localHeaderOffset)
        ++after;
    nextHeader = after < centralRecords.size() ? centralRecords[after].localHeaderOffset : centralDirectoryStart;
    return true;
}

void CZipReader::readCentralDirectory()
{
    centralDirectoryRead = true;
    const s32 resume = File->getPos();
    const s64 fileSize = File->getSize();
    if (fileSize < END_OF_CENTRAL_SIZE)
        return;

    // The end record sits in the last 22 bytes plus at most a full comment.
    const s64 tailSize = minimum(fileSize, END_OF_CENTRAL_SIZE + MAX_COMMENT_LENGTH);
    core::array<u8> tail;
    tail.set_used(static_cast<u32>(tailSize));
    File->seek(static_cast<s32>(fileSize - tailSize));
    if (File->read(tail.pointer(), static_cast<u32>(tailSize)) != tailSize) {
        File->seek(resume);
        return;
    }

    s64 record = -1;
    for (s64 i = tailSize - END_OF_CENTRAL_SIZE; i >= 0; --i) {
        const u8* at = tail.pointer() + i;
        if (readLE32(at) == END_OF_CENTRAL_SIGNATURE && i + END_OF_CENTRAL_SIZE + readLE16(at + 20) <= tailSize) {
            record = i;
            break;
        }
    }
    if (record < 0) {
        File->seek(resume);
        return;
    }

    const u8* end = tail.pointer() + record;
    const u32 count = readLE16(end + 10);
    s64 pos = readLE32(end + 16);
    centralDirectoryStart = pos;
    for (u32 i = 0; i < count && pos + CENTRAL_HEADER_SIZE <= fileSize; ++i) {
        u8 raw[CENTRAL_HEADER_SIZE] = {};
        File->seek(static_cast<s32>(pos));
        if (File->read(raw, CENTRAL_HEADER_SIZE) != static_cast<s32>(CENTRAL_HEADER_SIZE)
            || readLE32(raw) != CENTRAL_HEADER_SIGNATURE)
            break;
        SCentralRecord entry = {readLE32(raw + 42), readLE32(raw + 20)};
        centralRecords.push_back(entry);
        pos += CENTRAL_HEADER_SIZE + readLE16(raw + 28) + readLE16(raw + 30) + readLE16(raw + 32);
    }
    centralRecords.sort();
    File->seek(resume);
}

void CZipReader::extractFilename(SZipFileEntry* entry)
{
    if (entry->header.fileNameLength == 0)
        return;
    archive::deriveNames(entry->fullName, foldCase, dropPaths, entry->lookupName, entry->directory);
}

void CZipReader::deletePathFromFilename(core::stringc& filename) { archive::cutPath(filename); }

s32 CZipReader::findFile(const c8* name) { return archive::findEntry(entries, name, foldCase, dropPaths); }

const SZipFileEntry* CZipReader::getFileInfo(s32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= entries.size())
        return nullptr;
    return &entries[static_cast<u32>(index)];
}

IReadFile* CZipReader::openFile(const c8* name)
{
    const s32 index = findFile(name);
    if (index < 0)
        return nullptr;
    return openFile(index);
}

IReadFile* CZipReader::openFile(s32 index)
{
    if (!File || index < 0 || static_cast<u32>(index) >= entries.size())
        return nullptr;
    const SZipFileEntry& entry = entries[static_cast<u32>(index)];

    switch (entry.header.compressionMethod) {
    case METHOD_STORED:
        // A window must end inside the 32-bit range its reads are addressed in.
        if (hasZip64Sizes(entry.header)
            || entry.dataPosition + static_cast<s64>(entry.header.compressedSize) > MAX_WINDOW_END
            || !File->seek(entry.dataPosition))
            return nullptr;
        return createLimitReadFile(entry.lookupName.c_str(), File, static_cast<s32>(entry.header.compressedSize));
    case METHOD_DEFLATED:
        // Archives are packed without compression; a deflated entry is left to
        // the next archive or the disk, silently.
        return nullptr;
    default:
        os::Printer::log("file has unsupported compression method.", entry.lookupName.c_str(), ELL_ERROR);
        return nullptr;
    }
}

CUnzipReadFile::CUnzipReadFile(const c8* realName, const c8* requestedName)
    : CReadFile(realName), requestedName(requestedName)
{
}

CUnZipReader::CUnZipReader(IFileSystem* parent, const c8* basename, bool foldCase, bool dropPaths)
    : CZipReader(nullptr, foldCase, dropPaths), fileSystem(parent), basePath(basename)
{
    const u32 length = basePath.size();
    if (length == 0 || (basePath[length - 1] != '/' && basePath[length - 1] != '\\'))
        basePath.append('/');
}

IReadFile* CUnZipReader::openFile(const c8* name)
{
    core::stringc path = basePath;
    path.append(name);
    CUnzipReadFile* file = new CUnzipReadFile(path.c_str(), name);
    if (file->isOpen())
        return file;
    file->drop();
    return nullptr;
}

s32 CUnZipReader::findFile(const c8* name)
{
    IReadFile* file = openFile(name);
    if (!file)
        return -1;
    file->drop();
    return 1;
}

} // namespace io
} // namespace vuz
