/*
 * Keeps the whole trophy file as one byte image in memory and edits it in place. Load or Assign
 * fills the image, Reset or Bind stamps the header and account on it, SetFlag marks trophies, and
 * Save writes all 1024 bytes, however few were loaded. m_loadedSize remembers how many bytes were
 * really given, since the zeros after them look like content.
 */
#include "client/files/LumoraTrophyFile.h"

#include "client/files/LumoraDataFile.h"

#include "io/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace lumora {

const char LumoraTrophyFile::NAME[] = "trophy.sav";

namespace {
const char TROPHY_HEADER[] = "_Trophy_Header_";
static_assert(sizeof TROPHY_HEADER - 1 == LumoraTrophyFile::HEADER_SIZE, "the header has no terminator on disk");
} // namespace

LumoraTrophyFile::LumoraTrophyFile() : m_image{}, m_loadedSize(0) {}

bool LumoraTrophyFile::Load()
{
    std::memset(m_image, 0, SIZE);
    m_loadedSize = LumoraDataFile::Read(NAME, m_image, SIZE);
    if (m_loadedSize >= 0)
        return true;
    m_loadedSize = 0;
    return false;
}

void LumoraTrophyFile::Assign(const unsigned char* bytes, int size)
{
    std::memset(m_image, 0, SIZE);
    // A negative size counts as 0 and one above 1024 as 1024, so the copy stays inside the image.
    m_loadedSize = bytes ? std::clamp(size, 0, static_cast<int>(SIZE)) : 0;
    if (m_loadedSize > 0)
        std::memcpy(m_image, bytes, static_cast<size_t>(m_loadedSize));
}

bool LumoraTrophyFile::Save() const { return LumoraDataFile::Replace(NAME, m_image, SIZE); }

bool LumoraTrophyFile::IsDamaged(std::string& why)
{
    why.clear();
    if (!LumoraDataFile::Stands(NAME))
        return false;
    // One byte more than the file holds tells a longer file.
    unsigned char bytes[SIZE + 1];
    const int size = LumoraDataFile::Read(NAME, bytes, SIZE + 1);
    // It stands but does not open: named with why.
    if (size < 0) {
        why = LumoraDataFile::WhyUnreadable(NAME);
        return true;
    }
    // 1000 bytes gives "size 1000, not 1024". Of a longer file only 1025 bytes were read, so its
    // true size is unknown and the text says "over 1024".
    if (size != SIZE)
        why = "size " + (size > SIZE ? "over " + std::to_string(SIZE) : std::to_string(size)) + ", not "
              + std::to_string(SIZE);
    else if (std::memcmp(bytes, TROPHY_HEADER, HEADER_SIZE) != 0)
        why = "no trophy header";
    return !why.empty();
}

bool LumoraTrophyFile::HasHeader() const { return std::memcmp(m_image, TROPHY_HEADER, HEADER_SIZE) == 0; }

int LumoraTrophyFile::Account() const { return vuz::io::readLE32s(m_image + ACCOUNT_OFFSET); }

// m_loadedSize is not touched, so HoldsAccount goes on judging by the size of the last Load or
// Assign.
void LumoraTrophyFile::Reset(int account)
{
    std::memset(m_image, 0, SIZE);
    Bind(account);
}

void LumoraTrophyFile::Bind(int account)
{
    std::memcpy(m_image, TROPHY_HEADER, HEADER_SIZE);
    vuz::io::writeLE32(m_image + ACCOUNT_OFFSET, static_cast<vuz::u32>(account));
}

void LumoraTrophyFile::ClearFlags() { std::memset(m_image + FLAGS_OFFSET, 0, FLAG_COUNT); }

bool LumoraTrophyFile::SetFlag(int index)
{
    // Index 1004 is the last one, at byte 19 + 1004 = 1023, the end of the image.
    if (index < 0 || index >= FLAG_COUNT)
        return false;
    m_image[FLAGS_OFFSET + index] = 1;
    return true;
}

} // namespace lumora
