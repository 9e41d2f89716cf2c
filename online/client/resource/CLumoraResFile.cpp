/*
 * Loads a pack's directory into memory and serves its records by name. Open keeps the stream and
 * the directory until Close; FindRecord hashes a name, searches the directory and hands out a
 * pointer into it, which GetRecordSize and ReadRecord turn into a size and bytes. Both work
 * through the pack's one stream and move its cursor, so they seek before reading and calls on the
 * same pack must not overlap. A fault found once the directory is loaded is kept as text while the
 * pack stays open.
 */
#include "client/resource/CLumoraResFile.h"

#include "client/resource/CLumoraFileStream.h"
#include "client/resource/PackHash.h"

#include <zlib.h>

#include <algorithm>

namespace lumora {

namespace {
const int HEADER_SIZE = 8;
const int ENTRY_SIZE = 8;
const int SIZE_WORD = 4;
} // namespace

bool CLumoraResFile::Open(const char* name)
{
    Close();
    m_name = name ? name : "";
    m_fault.clear();
    m_openFailure.clear();
    m_stream = new CLumoraFileStream();
    if (!m_stream->Open(name, kLumoraFileRead)) {
        // Copied first, because Close deletes the stream that gives the reason.
        m_openFailure = m_stream->OpenFailure();
        Close();
        return false;
    }
    m_fileLength = m_stream->GetLength();
    const int count = m_stream->ReadIntLE();
    m_mode = m_stream->ReadIntLE();
    const std::int64_t rest = m_fileLength - m_stream->GetPosition();
    // Worked out in 64 bits so that a huge count cannot wrap: 3 records need 4 * 8 = 32 bytes,
    // while a count of 2147483647 asks for 17179869184 and is refused before the vector is sized.
    const std::int64_t directorySize = (static_cast<std::int64_t>(count) + 1) * ENTRY_SIZE;
    // A negative count would read a directory of no entries at all.
    if (count < 0 || m_fileLength < HEADER_SIZE || rest < directorySize) {
        NoteFault(m_fileLength < HEADER_SIZE ? "shorter than its header"
                  : count < 0                ? "negative record count"
                                             : "directory beyond the end of the file");
        Close();
        return false;
    }
    m_count = count;
    m_directory.resize(static_cast<std::size_t>(count) + 1);
    for (Entry& entry : m_directory) {
        entry.hash = static_cast<std::uint32_t>(m_stream->ReadUIntLE());
        entry.offset = static_cast<std::uint32_t>(m_stream->ReadUIntLE());
    }
    // Still opened: the records that can be read are served as before.
    if (const char* fault = directoryFault())
        NoteFault(fault);
    return true;
}

// Judges the directory without touching the records. Index i + 1 is valid even for the last record
// because of the extra end entry. Equal hashes count as disorder; equal offsets pass here and are
// left to recordFits.
const char* CLumoraResFile::directoryFault() const
{
    if (m_mode != MODE_STORED && m_mode != MODE_ZLIB && m_mode != MODE_SKIPPED)
        return "unknown storage mode";
    const std::int64_t directoryEnd = HEADER_SIZE + (static_cast<std::int64_t>(m_count) + 1) * ENTRY_SIZE;
    for (int i = 0; i < m_count; ++i) {
        // The search relies on the order; a record's size on the next offset.
        if (i > 0 && m_directory[i - 1].hash >= m_directory[i].hash)
            return "directory out of order";
        if (m_directory[i].offset < directoryEnd || m_directory[i].offset > m_directory[i + 1].offset)
            return "directory out of order";
    }
    // The offsets are known to ascend by now, so testing the end entry covers those before it.
    if (m_directory[m_count].offset > m_fileLength)
        return "cut short: records beyond the end of the file";
    return nullptr;
}

void CLumoraResFile::NoteFault(const std::string& what)
{
    if (m_fault.empty())
        m_fault = m_name + ": " + what;
}

bool CLumoraResFile::ListsRecord(const char* name) const
{
    std::uint32_t hash;
    return m_stream && ComputeHash(name, hash) && search(hash);
}

// Entries handed out by FindRecord dangle after this. The name, the fault and the open failure
// stay, so that a failed Open can still be explained. Calling it again is harmless.
void CLumoraResFile::Close()
{
    m_directory.clear();
    m_directory.shrink_to_fit();
    delete m_stream;
    m_stream = nullptr;
    m_count = 0;
    m_fileLength = 0;
}

bool CLumoraResFile::ComputeHash(const char* name, std::uint32_t& hash) { return ComputePackHash(name, hash); }

// Binary search with count / 2 as its first probe. With hashes 10, 20, 30, 40 and 20 wanted, it
// compares 30, narrows to 0..1, compares 10, narrows to 1..1 and finds 20.
const CLumoraResFile::Entry* CLumoraResFile::search(std::uint32_t hash) const
{
    if (m_count <= 0)
        return nullptr;
    int i = m_count / 2;
    if (m_directory[i].hash == hash)
        return &m_directory[i];
    int lo = 0, hi = m_count - 1;
    while (lo < hi) {
        if (hash < m_directory[i].hash)
            hi = i - 1;
        else
            lo = i + 1;
        // Probing right after narrowing lets a range of one entry be compared before lo < hi ends
        // the loop.
        i = (lo + hi) / 2;
        if (i >= 0 && i < m_count && m_directory[i].hash == hash)
            return &m_directory[i];
    }
    return nullptr;
}

// With 3 records the directory ends at 40: a record from 40 to 44 is a size word without data and
// fits, one from 40 to 43 does not.
bool CLumoraResFile::recordFits(const Entry* entry) const
{
    const std::int64_t directoryEnd = HEADER_SIZE + (static_cast<std::int64_t>(m_count) + 1) * ENTRY_SIZE;
    const std::int64_t start = entry->offset;
    const std::int64_t end = entry[1].offset;
    return start >= directoryEnd && start + SIZE_WORD <= end && end <= m_fileLength;
}

const CLumoraResFile::Entry* CLumoraResFile::FindRecord(const char* name) const
{
    std::uint32_t hash;
    if (!m_stream || !ComputeHash(name, hash))
        return nullptr;
    const Entry* entry = search(hash);
    return entry && recordFits(entry) ? entry : nullptr;
}

// Counts the size word too. The entry must have passed recordFits, or the unsigned difference can
// wrap.
int CLumoraResFile::GetRecordPackedSize(const Entry* entry) const
{
    return static_cast<int>(entry[1].offset - entry->offset);
}

int CLumoraResFile::GetRecordSize(const Entry* entry)
{
    if (!m_stream || !m_stream->SetPosition(static_cast<int>(entry->offset)))
        return -1;
    // ReadUIntLE returns a signed int; cast back, 0xFFFFFFFF lies above the limit and gives -1.
    const std::uint32_t size = static_cast<std::uint32_t>(m_stream->ReadUIntLE());
    return size > static_cast<std::uint32_t>(MAX_RECORD_SIZE) ? -1 : static_cast<int>(size);
}

bool CLumoraResFile::readAt(std::uint32_t offset, std::vector<unsigned char>& data, int count)
{
    data.resize(static_cast<std::size_t>(count));
    return m_stream->SetPosition(static_cast<int>(offset)) && m_stream->Read(data.data(), count) == count;
}

int CLumoraResFile::ReadRecord(const Entry* entry, void* destination, unsigned destinationLength)
{
    if (!m_stream || !recordFits(entry))
        return -1;
    const int dataSize = GetRecordPackedSize(entry) - SIZE_WORD;
    std::vector<unsigned char> packed;
    switch (m_mode) {
    case MODE_STORED:
        // Too long for the destination: left out, the destination untouched.
        if (static_cast<unsigned>(dataSize) > destinationLength)
            return 0;
        // Read into a scratch buffer, so a short read leaves the destination as it was.
        if (!readAt(entry->offset + SIZE_WORD, packed, dataSize))
            return -1;
        std::copy(packed.begin(), packed.end(), static_cast<unsigned char*>(destination));
        return 0;
    case MODE_ZLIB: {
        const int size = GetRecordSize(entry);
        if (size < 0 || static_cast<unsigned>(size) > destinationLength
            || !readAt(entry->offset + SIZE_WORD, packed, dataSize))
            return -1;
        // uncompress takes the room from this variable and puts the length written into it.
        // Passing the recorded size makes a stream that holds more fail; the comparison below
        // catches one that holds less.
        uLongf inflated = static_cast<uLongf>(size);
        const int result = uncompress(static_cast<Bytef*>(destination), &inflated, packed.data(),
                                      static_cast<uLong>(packed.size()));
        return result == Z_OK && inflated == static_cast<uLongf>(size) ? 0 : -1;
    }
    case MODE_SKIPPED:
        // Read and dropped, as these packs always have been.
        if (static_cast<unsigned>(dataSize) <= destinationLength)
            readAt(entry->offset + SIZE_WORD, packed, dataSize);
        return 0;
    // Open lets a pack of unknown mode through with a fault noted; its records fail here.
    default:
        return -1;
    }
}

} // namespace lumora
