/*
 * Reads a PAK archive's directory once, at construction, into an array of entries sorted by lookup
 * name, then answers searches and opens files from that array. The same two flags go to the
 * archive helpers when names are stored and when they are searched for, so both sides follow one
 * set of rules. Each opened file is a window over the one archive file, which the reader holds a
 * reference to until it is destroyed.
 */
#include "io/CPakReader.h"

#include "io/ArchiveNames.h"
#include "io/LittleEndian.h"

namespace vuz {
namespace io {

namespace {

const u32 HEADER_SIZE = 12;
const u32 RECORD_SIZE = 64;
const u32 NAME_SIZE = 56;

} // namespace

CPakReader::CPakReader(IReadFile* file, bool foldCase, bool dropPaths)
    : File(file), foldCase(foldCase), dropPaths(dropPaths)
{
    if (!File)
        return;
    File->grab();
    scanLocalHeader();
    // Sorting waits until every lookupName is filled in, because operator< compares nothing else.
    entries.sort();
}

CPakReader::~CPakReader()
{
    if (File)
        File->drop();
}

const c8* CPakReader::getArchiveFileName() const { return File ? File->getFileName() : ""; }

bool CPakReader::scanLocalHeader()
{
    u8 raw[HEADER_SIZE] = {};
    File->read(raw, HEADER_SIZE);
    header = SPakFileHeader();
    for (u32 i = 0; i < 4; ++i)
        header.tag[i] = static_cast<c8>(raw[i]);
    header.directoryPosition = readLE32s(raw + 4);
    header.directoryLength = readLE32s(raw + 8);

    if (header.tag[0] != 'P' || header.tag[1] != 'A')
        return false;

    // The count comes from the header, but only records that lie whole inside
    // the file are read: a hostile length must not drive the loop.
    const s64 available = static_cast<s64>(File->getSize()) - header.directoryPosition;
    // A negative length turns into a huge count here and is cut by the clamp below. With a
    // 1000-byte file and the directory at 800, 200 bytes are available, so at most 3 records are
    // read and the last 8 bytes are ignored.
    u32 count = static_cast<u32>(header.directoryLength) / RECORD_SIZE;
    if (header.directoryPosition < 0 || available < RECORD_SIZE || !File->seek(header.directoryPosition))
        count = 0;
    else if (count > available / RECORD_SIZE)
        count = static_cast<u32>(available / RECORD_SIZE);

    for (u32 i = 0; i < count; ++i) {
        u8 record[RECORD_SIZE] = {};
        if (File->read(record, RECORD_SIZE) != static_cast<s32>(RECORD_SIZE))
            break;

        // The extra byte stays zero, so a name that fills all 56 bytes is still terminated.
        c8 name[NAME_SIZE + 1] = {};
        for (u32 k = 0; k < NAME_SIZE; ++k)
            name[k] = static_cast<c8>(record[k]);

        SPakFileEntry entry;
        entry.fullName = name;
        extractFilename(&entry);
        entry.position = readLE32s(record + NAME_SIZE);
        entry.length = readLE32s(record + NAME_SIZE + 4);
        entries.push_back(entry);
    }
    return true;
}

void CPakReader::extractFilename(SPakFileEntry* entry)
{
    archive::deriveNames(entry->fullName, foldCase, dropPaths, entry->lookupName, entry->directory);
}

void CPakReader::deletePathFromFilename(core::stringc& filename) { archive::cutPath(filename); }

s32 CPakReader::findFile(const c8* name) { return archive::findEntry(entries, name, foldCase, dropPaths); }

const SPakFileEntry* CPakReader::getFileInfo(s32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= entries.size())
        return nullptr;
    return &entries[static_cast<u32>(index)];
}

IReadFile* CPakReader::openFile(const c8* name)
{
    const s32 index = findFile(name);
    if (index < 0)
        return nullptr;
    return openFile(index);
}

IReadFile* CPakReader::openFile(s32 index)
{
    if (!File || index < 0 || static_cast<u32>(index) >= entries.size())
        return nullptr;
    const SPakFileEntry& entry = entries[static_cast<u32>(index)];
    // A window must start at 0 or after and end inside the 32-bit range its
    // reads are addressed in.
    if (entry.position < 0 || entry.length < 0 || static_cast<s64>(entry.position) + entry.length > MAX_WINDOW_END
        || !File->seek(entry.position))
        return nullptr;
    // No offset is passed, so the seek that ends the test above has to come right before this
    // call: it puts the archive file at the entry's first byte.
    return createLimitReadFile(entry.lookupName.c_str(), File, entry.length);
}

} // namespace io
} // namespace vuz
