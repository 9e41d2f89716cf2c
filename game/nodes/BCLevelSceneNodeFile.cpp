// Reading the level background file. Every count, index and cell is checked
// against what the file and its tables hold before anything is read or
// indexed with it, so that a damaged file fails the load instead of reading
// past its end.

#include "nodes/BCLevelSceneNode.h"

#include "common/base/DebugSwitches.h"
#include "common/base/EngineErrorCapture.h"
#include "common/base/GameAssert.h"
#include "common/base/LoadFault.h"
#include "core/os.h"
#include "io/FileSizeLimit.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/LittleEndian.h"
#include "nodes/TVQMaterials.h"
#include "scene/ISceneManager.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <cstring>
#include <string>

using vuz::f32;
using vuz::s32;
using vuz::u16;
using vuz::u32;
using vuz::u64;
using vuz::u8;
using vuz::video::S3DVertex;
using vuz::video::SMaterial;

namespace {
// A quad is 4 vertices of x, y, z, u, v.
const s32 FLOATS_PER_QUAD = 20;
const u32 QUAD_BYTES = FLOATS_PER_QUAD * 4;
// Material index and float count.
const u32 BLOCK_HEADER_BYTES = 8;
// Columns, rows, origin x and y, cell width and height.
const u32 GRID_BYTES = 24;
const char* const UNLOADABLE_PICTURE = "not a picture the driver can load";
} // namespace

// Little-endian values in order from the file's bytes. Callers ask Need for
// the bytes of what they read next; the reads themselves are checked again.
class BCLevelSceneNode::FileReader
{
public:
    FileReader(const u8* data, u32 size, const char* path) : m_Data(data), m_Size(size), m_At(0), m_Path(path) {}

    u64 Left() const { return m_Size - m_At; }

    // Whether `bytes` more are there; logs why the file is refused when not.
    bool Need(u64 bytes, const char* what)
    {
        return bytes <= Left() || Refuse(what);
    }

    bool Refuse(const char* why) const
    {
        vuz::core::stringc text("Level background refused: ");
        text += why;
        vuz::os::Printer::log(text.c_str(), m_Path, vuz::ELL_ERROR);
        LoadFault::Record(m_Path, why);
        return false;
    }

    s32 ReadS32() { return vuz::io::readLE32s(Take(4)); }
    u16 ReadU16() { return vuz::io::readLE16(Take(2)); }

    f32 ReadF32()
    {
        const u32 bits = vuz::io::readLE32(Take(4));
        f32 value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const u8* Take(u32 bytes)
    {
        GAME_ASSERT(bytes <= Left());
        const u8* at = m_Data + m_At;
        m_At += bytes;
        return at;
    }

    const u8* m_Data;
    u32 m_Size;
    u32 m_At;
    const char* m_Path;
};

namespace {

// The largest background read: some 400 thousand textured quads, each drawn
// from the level's mesh buffers. The largest background made is some 200 KB.
const vuz::s64 MOST_FILE_BYTES = 32 << 20;

// The whole file, read in one piece; false, with the fault recorded, for a
// file that is missing, too large, empty or cannot be read whole.
bool ReadWholeFile(vuz::io::IFileSystem* fileSystem, const char* path, vuz::core::array<u8>& bytes)
{
    std::string fault;
    vuz::io::IReadFile* file =
        vuz::io::openWithinLimit(fileSystem, path, {MOST_FILE_BYTES, "a level background holds"}, &fault);
    if (!file) {
        vuz::os::Printer::log(("Level background refused: " + fault).c_str(), path, vuz::ELL_ERROR);
        LoadFault::Record(path, fault);
        return false;
    }
    const s32 size = file->getSize();
    bytes.set_used(size > 0 ? static_cast<u32>(size) : 0);
    const s32 read = size > 0 ? file->read(bytes.pointer(), static_cast<u32>(size)) : 0;
    file->drop();
    if (size <= 0 || read != size) {
        vuz::os::Printer::log("Level background refused: empty or unreadable", path, vuz::ELL_ERROR);
        LoadFault::Record(path, "empty or unreadable");
        return false;
    }
    return true;
}

// The game's own files start "data/"; a capital first letter is lowered so
// that names written "Data/..." still find them.
void LowerLeadingD(char* name)
{
    if (name[0] == 'D')
        name[0] = 'd';
}

} // namespace

bool BCLevelSceneNode::LoadLevelData(const char* path)
{
    if (!path || !*path)
        return true;

    // A second load replaces the first rather than adding to it.
    ClearMeshBuffers();
    ReleaseBuffers();
    m_MaterialCount = 0;
    m_BlockCount = 0;

    vuz::core::array<u8> bytes;
    if (!ReadWholeFile(SceneManager ? SceneManager->getFileSystem() : nullptr, path, bytes))
        return false;
    FileReader file(bytes.const_pointer(), bytes.size(), path);
    if (!ReadBackground(file)) {
        ClearMeshBuffers();
        m_MaterialCount = 0;
        m_BlockCount = 0;
        m_GridColumns = 0;
        m_GridRows = 0;
        return false;
    }
    return true;
}

bool BCLevelSceneNode::ReadBackground(FileReader& file)
{
    if (!file.Need(12, "no header"))
        return false;
    m_HeaderValue = file.ReadS32();
    m_MaterialCount = file.ReadS32();
    m_BlockCount = file.ReadS32();
    // Each material and block takes at least 4 and 8 bytes, which bounds what
    // the counts may claim before anything is allocated for them.
    if (m_MaterialCount < 0 || static_cast<u64>(m_MaterialCount) * 4 > file.Left())
        return file.Refuse("material count beyond the file");
    if (m_BlockCount < 0 || static_cast<u64>(m_BlockCount) * BLOCK_HEADER_BYTES > file.Left())
        return file.Refuse("block count beyond the file");

    vuz::core::array<SMaterial> materials;
    if (!ReadMaterials(file, materials) || !ReadBlocks(file, materials))
        return false;
    if (!file.Need(16, "no extent"))
        return false;
    for (f32& value : m_Extent)
        value = file.ReadF32();
    return ReadLayers(file) && ReadGrid(file) && ReadCellLists(file);
}

bool BCLevelSceneNode::ReadMaterials(FileReader& file, vuz::core::array<SMaterial>& materials)
{
    vuz::video::IVideoDriver* driver = Driver();
    materials.set_used(static_cast<u32>(m_MaterialCount));
    char name[MAX_TEXTURE_PATH + 1];
    for (s32 m = 0; m < m_MaterialCount; ++m) {
        if (!file.Need(4, "material cut short"))
            return false;
        const s32 length = file.ReadS32();
        if (length < 0 || length > MAX_TEXTURE_PATH)
            return file.Refuse("texture path length outside 0 to 2047");
        if (!file.Need(static_cast<u64>(length) * 2, "texture path cut short"))
            return false;
        std::memset(name, 0, sizeof name);
        for (s32 c = 0; c < length; ++c) {
            // The low byte of each character is taken. The game's paths are
            // printable ASCII: any other byte is damage to this file, not a
            // picture missing.
            const u16 low = file.ReadU16() & 0xFF;
            if (low < 0x20 || low >= 0x7F)
                return file.Refuse("texture path holds a character that is not printable ASCII");
            name[c] = static_cast<char>(low);
        }
        LowerLeadingD(name);

        EngineErrorCapture capture(name);
        vuz::video::ITexture* texture = driver ? driver->getTexture(name) : nullptr;
        if (!texture) {
            // The picture is named, not this file, with what the driver found
            // wrong with it.
            vuz::io::IFileSystem* files = SceneManager ? SceneManager->getFileSystem() : nullptr;
            const vuz::core::stringc fault = files ? files->describeOpenFailure(name) : "";
            LoadFault::Record(name, fault.size() > 0 ? fault.c_str() : capture.FirstError(UNLOADABLE_PICTURE));
            return false;
        }
        SMaterial& material = materials[m];
        material.setTexture(0, texture);
        // Backgrounds are pixel art cut into tiles: no blending across texels
        // or tile edges.
        texture->setMinFilter(vuz::video::ETFILTER_NEAREST);
        texture->setMagFilter(vuz::video::ETFILTER_NEAREST);
        texture->setWrapU(vuz::video::ETWRAP_CLAMP_TO_EDGE);
        texture->setWrapV(vuz::video::ETWRAP_CLAMP_TO_EDGE);
        material.setFlag(vuz::video::EMF_WIREFRAME, g_bWireMode);
    }
    return true;
}

bool BCLevelSceneNode::ReadBlocks(FileReader& file, vuz::core::array<SMaterial>& materials)
{
    for (s32 b = 0; b < m_BlockCount; ++b) {
        if (!file.Need(BLOCK_HEADER_BYTES, "block cut short"))
            return false;
        const s32 materialIndex = file.ReadS32();
        const s32 floatCount = file.ReadS32();
        if (materialIndex < 0 || materialIndex >= m_MaterialCount)
            return file.Refuse("block names a material the file does not have");
        // Floats beyond whole quads are not part of the block: the next
        // block starts right after the last quad.
        const s32 quadCount = floatCount / FLOATS_PER_QUAD;
        if (quadCount <= 0)
            continue;
        if (!file.Need(static_cast<u64>(quadCount) * QUAD_BYTES, "block quads cut short"))
            return false;
        SMaterial& material = materials[static_cast<u32>(materialIndex)];
        for (s32 q = 0; q < quadCount; ++q) {
            S3DVertex corners[4];
            for (S3DVertex& corner : corners) {
                corner.Pos.X = file.ReadF32();
                corner.Pos.Y = file.ReadF32();
                corner.Pos.Z = file.ReadF32();
                corner.TCoords.X = file.ReadF32();
                corner.TCoords.Y = file.ReadF32();
            }
            material.setMaterialType(static_cast<vuz::video::E_MATERIAL_TYPE>(GMT_VERTEX_ALPHA_TRANS));
            material.setParam1(0.0f);
            AppendQuad(material, corners, 4, nullptr, 0, b);
        }
    }
    return true;
}

// Flags and layers are there when anything follows the extent; each block's
// layer byte must name one of the groups its run of blocks makes.
bool BCLevelSceneNode::ReadLayers(FileReader& file)
{
    const u32 blocks = static_cast<u32>(m_BlockCount);
    m_BlockFlags.set_used(blocks);
    m_BlockLayers.set_used(blocks);
    const bool present = file.Left() > 0;
    if (present && !file.Need(static_cast<u64>(blocks) * 8, "block flags and layers cut short"))
        return false;
    for (u32 b = 0; b < blocks; ++b)
        m_BlockFlags[b] = present ? static_cast<u8>(file.ReadS32()) : 0;
    for (u32 b = 0; b < blocks; ++b)
        m_BlockLayers[b] = present ? static_cast<u8>(file.ReadS32()) : 0;

    m_LayerViewStatus.set_used(0);
    m_LayerViewStatus.push_back(1);
    for (u32 b = 1; b < blocks; ++b)
        if (m_BlockLayers[b] != m_BlockLayers[b - 1])
            m_LayerViewStatus.push_back(1);
    for (u32 b = 0; b < blocks; ++b)
        if (m_BlockLayers[b] >= m_LayerViewStatus.size())
            return file.Refuse("block layer beyond its layer groups");
    return true;
}

bool BCLevelSceneNode::ReadGrid(FileReader& file)
{
    if (!file.Need(GRID_BYTES, "no grid"))
        return false;
    m_GridColumns = file.ReadS32();
    m_GridRows = file.ReadS32();
    m_GridOriginX = file.ReadF32();
    m_GridOriginY = file.ReadF32();
    m_CellWidth = file.ReadF32();
    m_CellHeight = file.ReadF32();
    if (m_GridColumns < 0 || m_GridRows < 0)
        return file.Refuse("negative grid size");
    if (!std::isfinite(m_GridOriginX) || !std::isfinite(m_GridOriginY) || !(m_CellWidth > 0.0f)
        || !(m_CellHeight > 0.0f) || !std::isfinite(m_CellWidth) || !std::isfinite(m_CellHeight))
        return file.Refuse("grid origin or cell size not a usable number");
    // Cells are numbered with s32, and every cell of every block takes at
    // least its 2-byte count.
    const u64 cells = static_cast<u64>(m_GridColumns) * static_cast<u64>(m_GridRows);
    if (cells > 0x7FFFFFFF)
        return file.Refuse("more grid cells than can be numbered");
    if (cells * static_cast<u64>(m_BlockCount) * 2 > file.Left())
        return file.Refuse("grid cells beyond the file");
    return true;
}

bool BCLevelSceneNode::ReadCellLists(FileReader& file)
{
    const u32 cells = static_cast<u32>(m_GridColumns) * static_cast<u32>(m_GridRows);
    m_CellQuads.clear();
    m_CellQuads.reallocate(static_cast<u32>(m_BlockCount));
    for (s32 b = 0; b < m_BlockCount; ++b) {
        const u32 quads = GetBlockQuadCount(b);
        m_CellQuads.push_back(vuz::core::array<vuz::core::array<u16>>());
        vuz::core::array<vuz::core::array<u16>>& lists = m_CellQuads.getLast();
        lists.reallocate(cells);
        for (u32 c = 0; c < cells; ++c) {
            if (!file.Need(2, "cell list cut short"))
                return false;
            const u16 count = file.ReadU16();
            if (!file.Need(static_cast<u64>(count) * 2, "cell list cut short"))
                return false;
            lists.push_back(vuz::core::array<u16>());
            vuz::core::array<u16>& list = lists.getLast();
            list.reallocate(count);
            for (u16 i = 0; i < count; ++i) {
                const u16 quad = file.ReadU16();
                if (quad >= quads)
                    return file.Refuse("cell lists a quad its block does not have");
                list.push_back(quad);
            }
        }
    }

    // One scratch buffer serves every cell, so the busiest one sizes it.
    u32 busiest = 0;
    for (u32 c = 0; c < cells && m_BlockCount > 0; ++c) {
        u32 sum = 0;
        for (u32 b = 0; b < m_CellQuads.size(); ++b)
            sum += m_CellQuads[b][c].size();
        busiest = sum > busiest ? sum : busiest;
    }
    if (busiest > MAX_CELL_QUADS)
        return file.Refuse("a cell holds more quads than 16-bit indices reach");
    MakeBuffers(busiest);
    return true;
}
