/*
 * Turns a chunked file into a CSkinnedMesh by recursive descent. createMesh sets up the state for
 * one file, load checks the file's header and walks its child chunks, and each chunk reader takes
 * its records and then leaves its chunk. They share ChunkStack, whose innermost entry gives the
 * tag to dispatch on and the end that reads must respect. Textures must be read before the brushes
 * that name them, because a brush's ids are checked against the texture table as it stands at that
 * moment.
 */
#include "scene/meshes/b3d/CB3DMeshFileLoader.h"

#include "core/os.h"
#include "io/IReadFile.h"
#include "io/LittleEndian.h"
#include "scene/skinned/CSkinnedMesh.h"
#include "scene/meshes/MeshFileValues.h"
#include "scene/ISceneManager.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cstring>

namespace vuz {
namespace scene {

namespace {

const c8* const NO_HEADER = "File is not a b3d file. Loading failed (No header found)";
const c8* const CHUNK_OUTSIDE = "B3dMeshLoader: chunk reaches outside its parent or the file";
const c8* const RECORD_OUTSIDE = "B3dMeshLoader: record reaches past the end of its chunk";
const c8* const TOO_DEEP = "B3dMeshLoader: chunks nested too deeply";
const c8* const BAD_TEXTURE_COUNT = "B3dMeshLoader: brush texture count is negative or larger than its chunk";
const c8* const TOO_MANY_TEXTURES = "Too many textures used in one material";

// Texture flags.
const s32 TEXTURE_ALPHA = 0x2;
const s32 TEXTURE_MASKED = 0x4;
const s32 TEXTURE_MIPMAPPED = 0x8;
const s32 TEXTURE_CLAMP_U = 0x10;
const s32 TEXTURE_CLAMP_V = 0x20;
// The test is for a nonzero result, so either bit alone marks a sphere map.
const s32 TEXTURE_SPHERE_MAP = 0x40 | 0x80;
// On a brush's first texture: it is the second layer's.
const s32 TEXTURE_SECOND_LAYER = 0x10000;
// Texture blend mode asking for the doubled light map.
const s32 BLEND_MULTIPLY_2 = 5;

// Brush effect bits.
const s32 FX_FULL_BRIGHT = 0x1;
const s32 FX_FLAT_SHADED = 0x4;
const s32 FX_TWO_SIDED = 0x10;

} // namespace

// SColor takes alpha first, while the brush records store it after blue. A channel of 0.5 gives
// 127.5, which is cut to 127.
video::SColor CB3DMeshFileLoader::colourOf(f32 red, f32 green, f32 blue, f32 alpha)
{
    return video::SColor(colourChannelByte(alpha), colourChannelByte(red), colourChannelByte(green), colourChannelByte(blue));
}

CB3DMeshFileLoader::CB3DMeshFileLoader(ISceneManager* manager)
    : SceneManager(manager), AnimatedMesh(nullptr), B3DFile(nullptr), FileSize(0), NormalsInFile(false),
      ShowWarning(true)
{
}

CB3DMeshFileLoader::~CB3DMeshFileLoader() { clearTables(); }

bool CB3DMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return namesFileExtension(fileName, ".b3d");
}

// The file is borrowed for the length of the call and no reference is taken on it. The caller
// receives the reference that new created; on failure that reference is dropped here instead.
IAnimatedMesh* CB3DMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    B3DFile = file;
    FileSize = file->getSize();
    AnimatedMesh = new CSkinnedMesh();
    ShowWarning = true;

    const bool loaded = load();
    // Runs on success and failure alike, so ids in the next file cannot reach this file's textures
    // or brushes.
    clearTables();
    CSkinnedMesh* mesh = AnimatedMesh;
    AnimatedMesh = nullptr;
    B3DFile = nullptr;
    if (!loaded) {
        mesh->drop();
        return nullptr;
    }
    mesh->finalize();
    return mesh;
}

bool CB3DMeshFileLoader::load()
{
    ChunkStack.clear();
    NormalsInFile = false;

    const s64 start = B3DFile->getPos();
    // This header is read directly, not through readBytes, so a short or foreign file is reported
    // as having no header rather than as a record past its chunk.
    u8 header[8];
    if (B3DFile->read(header, sizeof header) != static_cast<s32>(sizeof header)
        || std::memcmp(header, "BB3D", 4) != 0) {
        os::Printer::log(NO_HEADER, B3DFile->getFileName(), ELL_ERROR);
        return false;
    }
    if (!pushChunk(header, start))
        return false;
    // Four bytes stand between the file's header and its first child chunk; reading them puts the
    // position on that child's header.
    s32 version;
    if (!readS32(version))
        return false;
    if (!walkChildren("Unknown chunk found in mesh base - skipping", [this] { return readBaseChild(); }))
        return false;
    leaveChunk();
    return true;
}

void CB3DMeshFileLoader::clearTables()
{
    ChunkStack.clear();
    BaseVertices.clear();
    AnimatedVertices_VertexID.clear();
    AnimatedVertices_BufferID.clear();
    BufferVertexSources.clear();
    Materials.clear();
    Textures.clear();
}

// walkChildren has already entered the child, so its tag is on top of the stack. The readers
// called here leave the chunk themselves; for ECR_UNKNOWN skipChunk does it. A node at this level
// has no parent joint, hence the null.
CB3DMeshFileLoader::E_CHUNK_RESULT CB3DMeshFileLoader::readBaseChild()
{
    if (tagIs("TEXS"))
        return resultOf(readChunkTEXS());
    if (tagIs("BRUS"))
        return resultOf(readChunkBRUS());
    if (tagIs("NODE"))
        return resultOf(readChunkNODE(nullptr));
    return ECR_UNKNOWN;
}

// Chunks.

bool CB3DMeshFileLoader::enterChunk()
{
    const s64 start = B3DFile->getPos();
    u8 header[8];
    return readBytes(header, sizeof header) && pushChunk(header, start);
}

bool CB3DMeshFileLoader::pushChunk(const u8* header, s64 start)
{
    // With 128 chunks open the next one is refused, before anything is pushed.
    if (ChunkStack.size() >= MAX_CHUNK_DEPTH) {
        os::Printer::log(TOO_DEEP, B3DFile->getFileName(), ELL_ERROR);
        return false;
    }
    // A chunk must end inside what holds it, or its readers would run on
    // into the rest of the file, or stand at its end forever.
    const s64 length = io::readLE32s(header + 4);
    // The length does not count the 8-byte header: a chunk at 100 with length 20 ends at 128. The
    // sum is made in 64 bits, so a length near the s32 maximum does not wrap.
    const s64 end = start + 8 + length;
    const s64 limit = ChunkStack.empty() ? FileSize : ChunkStack.getLast().End;
    if (length < 0 || end > limit || end > FileSize) {
        os::Printer::log(CHUNK_OUTSIDE, B3DFile->getFileName(), ELL_ERROR);
        return false;
    }
    SB3dChunk chunk;
    std::memcpy(chunk.Tag, header, sizeof chunk.Tag);
    chunk.Start = start;
    chunk.End = end;
    ChunkStack.push_back(chunk);
    return true;
}

// Seeks to the recorded end, so the next sibling's header follows however much of this chunk was
// read. The end must be fetched before leaveChunk removes the entry.
void CB3DMeshFileLoader::skipChunk(const c8* message)
{
    os::Printer::log(message, ELL_INFORMATION);
    B3DFile->seek(static_cast<s32>(ChunkStack.getLast().End));
    leaveChunk();
}

bool CB3DMeshFileLoader::insideChunk() const { return B3DFile->getPos() < ChunkStack.getLast().End; }

bool CB3DMeshFileLoader::tagIs(const c8* tag) const { return std::memcmp(ChunkStack.getLast().Tag, tag, 4) == 0; }

s64 CB3DMeshFileLoader::bytesLeftInChunk() const
{
    const s64 left = ChunkStack.getLast().End - B3DFile->getPos();
    return left > 0 ? left : 0;
}

// Reads.

bool CB3DMeshFileLoader::readBytes(void* out, u32 bytes)
{
    // The bound is tested before the read, so a record that would cross the end is refused with
    // the position unmoved. A read that returns fewer bytes than asked fails too.
    const s64 end = ChunkStack.empty() ? FileSize : ChunkStack.getLast().End;
    if (B3DFile->getPos() + static_cast<s64>(bytes) > end
        || B3DFile->read(out, bytes) != static_cast<s32>(bytes)) {
        os::Printer::log(RECORD_OUTSIDE, B3DFile->getFileName(), ELL_ERROR);
        return false;
    }
    return true;
}

bool CB3DMeshFileLoader::readS32(s32& out)
{
    u8 bytes[4];
    if (!readBytes(bytes, sizeof bytes))
        return false;
    out = io::readLE32s(bytes);
    return true;
}

// Works in blocks of up to 16 floats: a count of 20 is read as 16 and then 4. If a later block
// fails, the earlier ones have already been written to out.
bool CB3DMeshFileLoader::readFloats(f32* out, u32 count)
{
    u8 bytes[4 * 16];
    while (count > 0) {
        const u32 now = count < 16 ? count : 16;
        if (!readBytes(bytes, now * 4))
            return false;
        for (u32 i = 0; i < now; ++i)
            *out++ = io::readLEf32(bytes + 4 * i);
        count -= now;
    }
    return true;
}

// Reports no failure: text cut short by the chunk's end or by a failed read is returned as far as
// it got. The zero byte is consumed but not stored.
core::stringc CB3DMeshFileLoader::readString()
{
    core::stringc text;
    while (insideChunk()) {
        c8 c = 0;
        if (B3DFile->read(&c, 1) != 1 || c == 0)
            break;
        text.append(c);
    }
    return text;
}

// Textures and brushes.

bool CB3DMeshFileLoader::readChunkTEXS()
{
    // Textures are looked for beside the model, under their bare names.
    const core::stringc folder = stripPathFromString(core::stringc(B3DFile->getFileName()), true);
    while (insideChunk()) {
        SB3dTexture texture;
        // For a model "models/a.b3d", a stored name "C:\tex\wood.png" becomes "models/wood.png".
        texture.Name = folder + stripPathFromString(readString(), false);
        f32 place[5];
        if (!readS32(texture.Flags) || !readS32(texture.Blend) || !readFloats(place, 5))
            return false;
        texture.Xpos = place[0];
        texture.Ypos = place[1];
        texture.Xscale = place[2];
        texture.Yscale = place[3];
        texture.Angle = place[4];
        Textures.push_back(texture);
    }
    leaveChunk();
    return true;
}

bool CB3DMeshFileLoader::readChunkBRUS()
{
    // A chunk that ends right after the count holds no brushes, so a large count passes there; a
    // negative one is refused either way.
    s32 textureCount;
    if (!readS32(textureCount))
        return false;
    // Every brush carries that many ids: a count its chunk cannot hold is
    // refused before any brush is read.
    if (textureCount < 0 || (insideChunk() && static_cast<s64>(textureCount) * 4 > bytesLeftInChunk())) {
        os::Printer::log(BAD_TEXTURE_COUNT, B3DFile->getFileName(), ELL_ERROR);
        return false;
    }
    while (insideChunk())
        if (!readBrush(static_cast<u32>(textureCount)))
            return false;
    leaveChunk();
    return true;
}

bool CB3DMeshFileLoader::readBrush(u32 textureCount)
{
    // The brush's name is read only to move past it; brushes are found by their position in the
    // table.
    readString();
    SB3dMaterial brush;
    f32 colour[5];
    if (!readFloats(colour, 5) || !readS32(brush.blend) || !readS32(brush.fx))
        return false;
    brush.red = colour[0];
    brush.green = colour[1];
    brush.blue = colour[2];
    brush.alpha = colour[3];
    brush.shininess = colour[4];

    if (!readBrushTextures(brush, textureCount))
        return false;
    // The first texture is looked up from the ids in file order, before the slots are rearranged.
    // chooseMaterial must come afterwards, because it judges by what ends up in slots 0 and 1.
    arrangeTextureSlots(brush, textureOf(brush, 0));
    chooseMaterial(brush);
    Materials.push_back(brush);
    return true;
}

bool CB3DMeshFileLoader::readBrushTextures(SB3dMaterial& brush, u32 textureCount)
{
    // Ids past the fourth are still read, or the next brush would start in the middle of this one.
    // The warning appears at most once per file.
    for (u32 i = 0; i < textureCount; ++i) {
        s32 id = -1;
        if (!readS32(id))
            return false;
        if (i < 4) {
            // The cast makes negative ids huge, so one comparison turns both them and ids past the
            // table into -1.
            brush.Textures[i] = static_cast<u32>(id) < Textures.size() ? id : -1;
        } else if (ShowWarning && id != -1) {
            os::Printer::log(TOO_MANY_TEXTURES, B3DFile->getFileName(), ELL_WARNING);
            ShowWarning = false;
        }
    }
    return true;
}

// Swaps the first two slots if the first texture belongs to the second layer, then closes gaps. If
// that texture is the only one, the swap empties slot 0 and the packing brings it back there.
void CB3DMeshFileLoader::arrangeTextureSlots(SB3dMaterial& brush, const SB3dTexture* first)
{
    if (first && (first->Flags & TEXTURE_SECOND_LAYER)) {
        const s32 swapped = brush.Textures[0];
        brush.Textures[0] = brush.Textures[1];
        brush.Textures[1] = swapped;
    }
    // Moves used slots to the front in order: {-1, 5, -1, 7} becomes {5, 7, -1, -1}.
    u32 next = 0;
    for (u32 slot = 0; slot < 4; ++slot) {
        const s32 id = brush.Textures[slot];
        if (id == -1)
            continue;
        // Cleared before the id is stored, so an id that is already in its place survives.
        brush.Textures[slot] = -1;
        brush.Textures[next++] = id;
    }
}

void CB3DMeshFileLoader::chooseMaterial(SB3dMaterial& brush)
{
    video::SMaterial& material = brush.Material;
    const SB3dTexture* first = textureOf(brush, 0);
    const SB3dTexture* second = textureOf(brush, 1);
    // An exact comparison: an alpha of 0.99 already counts as not opaque.
    const bool opaque = brush.alpha == 1.0f;
    // Types that blend by vertex alpha write no depth.
    const auto vertexAlpha = [&material] {
        material.setMaterialType(video::EMT_TRANS_VERTEX_ALPHA);
        material.setFlag(video::EMF_ZWRITE_ENABLE, false);
    };

    // The first match wins. A second texture outranks the first one's flags, and a first texture
    // with both the alpha and the masked bit (0x6) is treated as alpha.
    if (second) {
        if (opaque) {
            material.setMaterialType(second->Blend == BLEND_MULTIPLY_2 ? video::EMT_LIGHTMAP_M2 : video::EMT_LIGHTMAP);
            material.setFlag(video::EMF_LIGHTING, false);
        } else {
            vertexAlpha();
        }
    } else if (first && (first->Flags & TEXTURE_ALPHA)) {
        material.setMaterialType(video::EMT_TRANS_ALPHACH);
        material.setFlag(video::EMF_ZWRITE_ENABLE, false);
    } else if (first && (first->Flags & TEXTURE_MASKED)) {
        material.setMaterialType(video::EMT_TRANS_ALPHACH_REF);
    } else if (first && (first->Flags & TEXTURE_SPHERE_MAP)) {
        material.setMaterialType(video::EMT_SPHERE_MAP);
    } else if (opaque) {
        material.setMaterialType(video::EMT_SOLID);
    } else {
        vertexAlpha();
    }

    const video::SColor diffuse = colourOf(brush.red, brush.green, brush.blue, brush.alpha);
    material.setDiffuseColor(diffuse);
    // Applies to whichever type was chosen above; an opaque brush with two textures has lighting
    // off even without this bit.
    if (brush.fx & FX_FULL_BRIGHT) {
        material.setAmbientColor(video::SColor(255, 255, 255, 255));
        material.setFlag(video::EMF_LIGHTING, false);
    } else {
        material.setAmbientColor(diffuse);
    }
    if (brush.fx & FX_FLAT_SHADED)
        material.setFlag(video::EMF_GOURAUD_SHADING, false);
    if (brush.fx & FX_TWO_SIDED)
        material.setFlag(video::EMF_BACK_FACE_CULLING, false);
    material.setShininess(brush.shininess);
}

// The two driver options are shared with other users of the driver, so they are saved first and
// put back after the loop. Without a manager or driver the brush simply gets no textures.
void CB3DMeshFileLoader::loadTextures(SB3dMaterial& brush)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    const bool was32Bit = driver->getOption(video::OPTION_TEXTURE_32_BIT);
    const bool hadMipmaps = driver->getOption(video::OPTION_TEXTURE_MIPMAPS);
    driver->setOption(video::OPTION_TEXTURE_32_BIT, true);

    for (u32 layer = 0; layer < 4; ++layer) {
        const SB3dTexture* texture = textureOf(brush, layer);
        // A layer that already has its texture is passed over, so a second call for the same brush
        // does not load it again. A layer whose load gave null is tried again.
        if (!texture || texture->Name.size() == 0 || brush.Material.getTexture(layer))
            continue;
        // Set for each texture by its own flag, and before getTexture, which would otherwise work
        // under the previous layer's setting.
        driver->setOption(video::OPTION_TEXTURE_MIPMAPS, (texture->Flags & TEXTURE_MIPMAPPED) != 0);
        video::ITexture* loaded = driver->getTexture(texture->Name.c_str());
        brush.Material.setTexture(layer, loaded);
        if (!loaded)
            continue;
        if (texture->Flags & TEXTURE_CLAMP_U)
            loaded->setWrapU(video::ETWRAP_CLAMP);
        if (texture->Flags & TEXTURE_CLAMP_V)
            loaded->setWrapV(video::ETWRAP_CLAMP);
    }

    driver->setOption(video::OPTION_TEXTURE_MIPMAPS, hadMipmaps);
    driver->setOption(video::OPTION_TEXTURE_32_BIT, was32Bit);
}

// The result points into Materials, so it must not be kept while another brush chunk may grow that
// table.
CB3DMeshFileLoader::SB3dMaterial* CB3DMeshFileLoader::brushById(s32 id)
{
    return static_cast<u32>(id) < Materials.size() ? &Materials[static_cast<u32>(id)] : nullptr;
}

// The slot must be 0 to 3. Null covers both an empty slot and an id outside the table, so callers
// need only one test.
const CB3DMeshFileLoader::SB3dTexture* CB3DMeshFileLoader::textureOf(const SB3dMaterial& brush, u32 slot) const
{
    const s32 id = brush.Textures[slot];
    return id >= 0 && static_cast<u32>(id) < Textures.size() ? &Textures[static_cast<u32>(id)] : nullptr;
}

} // namespace scene
} // namespace vuz
