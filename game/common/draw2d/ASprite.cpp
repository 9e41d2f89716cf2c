/*
 * Loads a sprite file into one owned buffer and answers questions about its names, descriptions
 * and textures. Load reads the file, installs the buffer, widens the descriptions in place and
 * shifts the records' offsets to match; only then can the image names and the design size be read
 * from the text. Animation lookup needs a further call to SetHashTable, and texture slots stay
 * null until MapTex fills them. The path helpers at the end split and join the names used on the
 * way.
 */
#include "common/draw2d/ASprite.h"

#include "common/base/GameAssert.h"
#include "common/base/LoadFault.h"
#include "common/draw2d/Graphics.h"
#include "common/draw2d/TextureCache.h"
#include "common/files/CFileStream.h"
#include "common/files/CMemoryStream.h"
#include "common/runtime/GameGlobals.h"
#include "common/text/TextForms.h"
#include "io/LittleEndian.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

// The accessors report the checks in the words callers know them by.
#define SPRITE_ASSERT(expr, text) GAME_ASSERT_TEXT_AT(expr, text, __LINE__)

namespace {

// Fixed buffers for an image name and the sprite's folder.
const int BUFFER_SIZE = 256;
// Room for the report of a malformed file.
const std::size_t FAULT_SIZE = 200;
const char* const MISSING_FILE = "missing";
const char* const EMPTY_FILE = "empty or unreadable";

int s_liveCount = 0;

} // namespace

ASprite::ASprite()
    : m_designWidth(0), m_designHeight(0), m_dimScaleX(0), m_dimScaleY(0), m_defaultScaleX(1.0f),
      m_defaultScaleY(1.0f), m_data(nullptr), m_header(), m_defHashDivider(256), m_hashDivider(0),
      m_forcedTex(nullptr), m_autoManage(true), m_curTexId(-1), m_curTex(nullptr)
{
    ++s_liveCount;
}

// The textures belong to the driver: none is dropped here.
ASprite::~ASprite()
{
    delete[] m_data;
    --s_liveCount;
}

int ASprite::LiveCount() { return s_liveCount; }

bool ASprite::Load(const char* fileName)
{
    m_fileName = fileName;

    // Stays empty when the reader has no words of its own, as for a null name; the fallback text
    // is then chosen by whether there was a name at all.
    char fault[FAULT_SIZE] = "";
    std::uint8_t* data = ReadFile(fileName, fault, sizeof fault);
    if (!data) {
        // The game's data is damaged: it ends on the resource error, which
        // names this file, whoever asked for the sprite.
        const std::string what = fault[0] ? fault : fileName ? EMPTY_FILE : MISSING_FILE;
        LoadFault::Record(fileName, what);
        SetResourceError(std::string(fileName ? fileName : "(unnamed)") + ": " + what);
        return false;
    }

    // The order matters: SetPtr decodes the header that the later steps use, and the text must be
    // widened and the offsets moved, once each, before any description is read.
    SetPtr(data);
    WidenDescriptions();
    MoveDescOffsets();
    if (m_header.m_imageCount > 0)
        BuildImageNames(fileName);
    ReadDesignSize();
    return true;
}

std::uint8_t* ASprite::ReadFile(const char* fileName, char* fault, std::size_t faultSize)
{
    CFileStream file;
    std::string why;
    if (!fileName || !file.RequestRead(fileName, {MOST_FILE_BYTES, "a sprite holds"}, &why)) {
        std::snprintf(fault, faultSize, "%s", why.c_str());
        return nullptr;
    }
    CMemoryStream stream(nullptr, 0);
    stream.Attach(file);
    const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(stream.GetData());
    const std::uint32_t length = static_cast<std::uint32_t>(stream.GetLength());
    if (!CheckFile(bytes, length, fault, faultSize))
        return nullptr;

    // Checked: 0 <= nDesc <= length.
    const std::size_t nDesc = static_cast<std::uint32_t>(stream.ReadInt());
    // Widening doubles the descriptions, so the buffer grows by their length, rounded up to a
    // multiple of four: 1001 file bytes with 100 of descriptions give 1101, then 1104.
    const std::size_t size = (nDesc + length + 3) & ~static_cast<std::size_t>(3);
    std::uint8_t* data = new std::uint8_t[size]();
    std::memcpy(data, bytes, length);
    return data;
}

// Takes ownership: the destructor uses delete[], so the block must come from new std::uint8_t[].
// The header is kept as a decoded copy, which later writes to the buffer do not change.
void ASprite::SetPtr(void* data)
{
    SPRITE_ASSERT(reinterpret_cast<std::uintptr_t>(data) != 0xfeeefeee, "(unsigned int)ptr != 0xfeeefeee");
    GAME_ASSERT(m_data == __null);
    m_data = static_cast<std::uint8_t*>(data);
    m_header = ASpriteData::Read(m_data);
}

// From the last unit to the first, so that no unit is overwritten before it
// is read.
void ASprite::WidenDescriptions()
{
    std::uint8_t* area = m_data + m_header.m_descOffset;
    // Unit k moves from byte 2k to byte 4k, so unit 1 lands on bytes 4 to 7, where units 2 and 3
    // were. The stride relies on a wchar_t of four bytes.
    for (vuz::s32 k = m_header.m_descLen / 2 - 1; k >= 0; --k) {
        const wchar_t c = static_cast<vuz::s16>(vuz::io::readLE16(area + 2 * k));
        std::memcpy(area + 4 * k, &c, sizeof c);
    }
}

// The area's start stays put and distances from it double: with the area at 1000, offset 1010
// (unit 5) becomes 1020.
vuz::s32 ASprite::WidenedDescOffset(vuz::s32 desc) const
{
    return m_header.m_descOffset + 2 * (desc - m_header.m_descOffset);
}

// Patches the records inside the buffer, so GetModule, GetFrame and GetAnim decode offsets that
// are already widened. A second run would double the distances again.
void ASprite::MoveDescOffsets()
{
    const struct
    {
        vuz::s32 offset, count;
        vuz::u32 size;
        int descAt;
    } tables[] = {{m_header.m_moduleOffset, m_header.m_moduleCount, Module::SIZE, Module::DESC_AT},
                  {m_header.m_frameOffset, m_header.m_frameCount, Frame::SIZE, Frame::DESC_AT},
                  {m_header.m_animOffset, m_header.m_animCount, Anim::SIZE, Anim::DESC_AT}};
    for (const auto& table : tables)
        for (int i = 0; i < table.count; ++i) {
            std::uint8_t* desc = m_data + table.offset + static_cast<std::size_t>(i) * table.size + table.descAt;
            vuz::io::writeLE32(desc, static_cast<vuz::u32>(WidenedDescOffset(vuz::io::readLE32s(desc))));
        }
}

// Description 0 lists the slots' file names, each ended by ';', relative
// to the sprite's folder unless absolute. Text after the last ';' names
// nothing.
void ASprite::BuildImageNames(const char* fileName)
{
    // Leaves room for the terminator: a path of at most 255 characters has a folder part of at
    // most 255.
    GAME_ASSERT(strlen(fileName) < BUFFER_SIZE);
    char folder[BUFFER_SIZE];
    const int folderLength = GetPathLength(fileName);
    std::memcpy(folder, fileName, folderLength);
    folder[folderLength] = 0;

    // One entry per image slot. A slot the list does not reach keeps an empty name.
    m_texNameBuffer.assign(m_header.m_imageCount, vuz::core::stringc());
    m_texPtrBuffer.assign(m_header.m_imageCount, nullptr);

    char name[MAX_IMAGE_NAME + 1];
    int index = 0;
    int imageID = 0;
    for (const wchar_t* c = DescAt(m_header.m_descOffset); *c; ++c) {
        // The file's check has bounded the list, its names and characters.
        if (*c == L';') {
            GAME_ASSERT(imageID < m_header.m_imageCount);
            name[index] = 0;
            m_texNameBuffer[imageID++] = MergeFileName(folder, name);
            index = 0;
            continue;
        }
        // Keeps the last byte of the buffer for the terminator and refuses characters that do not
        // fit in one byte.
        GAME_ASSERT(index < MAX_IMAGE_NAME && 0 == (*c & 0x0FF00));
        name[index++] = static_cast<char>(*c & 0xFF);
    }
}

// Module 0's description "DIM_<width>_<height>" gives the size the sprite was
// drawn for; without one (or with no usable height) it was drawn for the
// design screen itself.
void ASprite::ReadDesignSize()
{
    const wchar_t* desc = GetModuleDesc(0);
    // "DIM_800_480" gives 800 by 480. A text that starts with DIM but yields no positive height
    // falls through to the screen size.
    if (desc[0] == L'D' && desc[1] == L'I' && desc[2] == L'M') {
        int width = 0, height = 0;
        simple_wscanf(desc, 0, L"DIM_%d_%d", &width, &height);
        if (height > 0) {
            m_designWidth = width;
            m_designHeight = height;
            m_dimScaleX = m_dimScaleY = Graphics::GetDimScale(vuz::core::dimension2d<int>(width, height));
            return;
        }
    }
    m_designWidth = SCREEN_WIDTH;
    m_designHeight = SCREEN_HEIGHT;
    m_dimScaleX = m_dimScaleY = 1.0f;
}

vuz::core::stringc ASprite::GetTexNameById(int id) const
{
    SPRITE_ASSERT(id >= 0 && id < static_cast<int>(m_texNameBuffer.size()), "id >= 0 && id < m_data->m_imageCount");
    return m_texNameBuffer[id];
}

// The pointer leads into the sprite's own buffer, so it is valid only while the sprite lives, and
// writing through it changes the text for every holder.
wchar_t* ASprite::DescAt(vuz::s32 offset) const
{
    return reinterpret_cast<wchar_t*>(m_data + offset);
}

wchar_t* ASprite::GetModuleDesc(int moduleIdx)
{
    SPRITE_ASSERT(moduleIdx >= 0 && moduleIdx < m_header.m_moduleCount,
                  "moduleIdx >= 0 && moduleIdx < m_data->m_moduleCount");
    return DescAt(GetModule(moduleIdx).desc);
}

wchar_t* ASprite::GetFrameDesc(int frameIdx)
{
    SPRITE_ASSERT(frameIdx >= 0 && frameIdx < m_header.m_frameCount,
                  "frameIdx >= 0 && frameIdx < m_data->m_frameCount");
    return DescAt(GetFrame(frameIdx).desc);
}

wchar_t* ASprite::GetAnimDesc(int animIdx)
{
    SPRITE_ASSERT(animIdx >= 0 && animIdx < m_header.m_animCount, "animIdx >= 0 && animIdx < m_data->m_animCount");
    return DescAt(GetAnim(animIdx).desc);
}

// The arithmetic is unsigned so that it wraps at 32 bits. The seed enters with each character, so
// a null or empty text hashes alike under every seed. Seed 0 picks the bucket; seeds 1 and 2 tell
// the names within it apart.
int ASprite::HashDesc(const wchar_t* text, int seed)
{
    std::uint32_t a = 0x7FED7FED;
    std::uint32_t b = 0xEEEEEEEE;
    for (; text && *text; ++text) {
        const std::uint32_t c = static_cast<std::uint32_t>(*text);
        a = (c + static_cast<std::uint32_t>(seed) * 256u) ^ (a + b);
        b = c + a + 33u * b + 3u;
    }
    return static_cast<int>(a);
}

namespace {

int Bucket(int hash, int divider)
{
    // The remainder keeps the hash's sign, so -7 with divider 5 gives -2 and bucket 2. Taking abs
    // of the hash first would overflow for the lowest int.
    return std::abs(hash % divider);
}

} // namespace

// The bucket count from 2 to m_defHashDivider - 1 that spreads the names
// best; each bucket then holds its names' second and third hashes.
void ASprite::SetHashTable()
{
    GAME_ASSERT(m_defHashDivider >= 256);
    const int animCount = m_header.m_animCount;
    std::vector<int> hashes(animCount);
    for (int a = 0; a < animCount; ++a)
        hashes[a] = HashDesc(GetAnimDesc(a), 0);

    // Tries every count, and a tie keeps the smaller one. Hashes 4, 7 and 10 collide once with 2
    // buckets, twice with 3 and not at all with 4, so 4 wins over any larger count.
    int fewest = -1;
    for (int d = 2; d < m_defHashDivider; ++d) {
        std::vector<bool> taken(d, false);
        int collisions = 0;
        for (int hash : hashes) {
            const int bucket = Bucket(hash, d);
            collisions += taken[bucket] ? 1 : 0;
            taken[bucket] = true;
        }
        if (fewest < 0 || collisions < fewest) {
            fewest = collisions;
            m_hashDivider = d;
        }
    }

    // Each animation first gets an empty entry in its bucket, so the filling loop below finds a
    // place for it. Animations of the same name share one entry, which ends up holding the last of
    // them.
    m_hashTable.assign(m_hashDivider, std::vector<HashEntry>());
    for (int hash : hashes)
        m_hashTable[Bucket(hash, m_hashDivider)].push_back(HashEntry{-1, -1, -1});
    for (int a = 0; a < animCount; ++a) {
        const int hash1 = HashDesc(GetAnimDesc(a), 1), hash2 = HashDesc(GetAnimDesc(a), 2);
        for (HashEntry& entry : m_hashTable[Bucket(hashes[a], m_hashDivider)])
            if (entry.anim == -1 || IsAnimNamed(entry, hash1, hash2, GetAnimDesc(a))) {
                entry = HashEntry{hash1, hash2, a};
                break;
            }
    }
}

// Distinct names can share all three hashes, so the name itself decides.
bool ASprite::IsAnimNamed(const HashEntry& entry, int hash1, int hash2, const wchar_t* name)
{
    // The test for an empty entry comes first, because GetAnimDesc is fatal for index -1. The
    // hashes spare most string comparisons.
    return entry.anim >= 0 && entry.hash1 == hash1 && entry.hash2 == hash2
        && std::wcscmp(GetAnimDesc(entry.anim), name) == 0;
}

// The name must exist and SetHashTable must have run: a null or unknown name, or a missing table,
// fails the check at the end.
int ASprite::GetAnimIdx(const wchar_t* name)
{
    int animIndex = -1;
    if (m_hashDivider > 0 && name) {
        const int hash1 = HashDesc(name, 1), hash2 = HashDesc(name, 2);
        for (const HashEntry& entry : m_hashTable[Bucket(HashDesc(name, 0), m_hashDivider)])
            if (IsAnimNamed(entry, hash1, hash2, name)) {
                animIndex = entry.anim;
                break;
            }
    }
    GAME_ASSERT(animIndex >= 0);
    return animIndex;
}

// A linear search in which the first match wins. Unlike the animation lookup, a null or unknown
// name simply gives -1.
int ASprite::GetFrameIdx(const wchar_t* name)
{
    for (int f = 0; name && f < m_header.m_frameCount; ++f)
        if (std::wcscmp(GetFrameDesc(f), name) == 0)
            return f;
    return -1;
}

// Modules are never looked up by name.
int ASprite::GetModuleIdx(const wchar_t* /*name*/)
{
    return -1;
}

bool ASprite::MapTex(int id, const vuz::core::stringc& name)
{
    SPRITE_ASSERT(id >= 0 && id < m_header.m_imageCount, "id < m_data->m_imageCount");
    GAME_ASSERT(m_texPtrBuffer[id]==__null);
    // The name is stored even if no texture comes back; the slot is then still null, so the call
    // may be repeated with another name.
    m_texNameBuffer[id] = name;
    m_texPtrBuffer[id] = TextureCache::GetSingleton()->getTexture(name.c_str());
    return m_texPtrBuffer[id] != nullptr;
}

vuz::video::ITexture* ASprite::GetTex(int id) const
{
    if (id < 0 || id >= static_cast<int>(m_texPtrBuffer.size()))
        return nullptr;
    return m_texPtrBuffer[id];
}

// "data/ui/hud.bsprite" gives 8, the length of "data/ui/". A null path gives 0.
int GetPathLength(const char* path)
{
    int length = 0;
    for (int i = 0; path && path[i]; ++i)
        if (path[i] == '/' || path[i] == '\\')
            length = i + 1;
    return length;
}

// The folder keeps its trailing separator, so MergeFileName can join the two parts again without
// adding one.
void SeperateFileName(const char* path, vuz::core::stringc* dir, vuz::core::stringc* name)
{
    const int length = GetPathLength(path);
    if (dir)
        *dir = vuz::core::stringc(path, static_cast<vuz::u32>(length));
    if (name)
        *name = path ? path + length : "";
}

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsAbsolute(const char* name)
{
    // Each character is read only after the one before it proved not to be the terminator, so
    // short names are not overrun. "C:hud" has no separator after the colon and counts as
    // relative.
    return IsSeparator(name[0]) || (name[0] && name[1] == ':' && IsSeparator(name[2]));
}

} // namespace

vuz::core::stringc MergeFileName(const char* dir, const char* name)
{
    if (!name)
        name = "";
    if (!dir)
        dir = "";
    if (IsAbsolute(name))
        return name;
    const std::size_t dirLength = std::strlen(dir);
    vuz::core::stringc out(dir);
    // "data/ui" and "a.tga" give "data/ui/a.tga". An empty folder adds no separator, which would
    // turn a relative name into an absolute one.
    if (dirLength > 0 && !IsSeparator(dir[dirLength - 1]))
        out += "/";
    out += name;
    return out;
}
