/*
 * Loads a binary level file and turns its faces into mesh buffers. The header and lump directory
 * are checked first; then the lumps are copied into record arrays, scripts and textures are
 * resolved, and constructMesh walks the faces. Faces with a shader go to mesh 1, grouped by
 * material, and plain textured faces go to mesh 0, grouped by lightmap and texture. Later steps
 * index the arrays filled by earlier ones, so the order in loadFile matters. Face records are
 * untrusted until faceInsideLumps has passed them, and admitFace then limits how much geometry
 * they may build.
 */
#include "scene/level/CBspLevelMesh.h"

#include "core/os.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/LittleEndian.h"
#include "scene/ISceneManager.h"
#include "scene/meshes/SMesh.h"
#include "video/IImage.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace vuz {
namespace scene {

// File-local names stay apart from those of the library's other files
// compiled in the same batch.
namespace {
namespace levelfile {

const c8 BSP_MAGIC[4] = {'I', 'B', 'S', 'P'};
const s32 BSP_VERSION = 46;
const u32 BSP_HEADER_SIZE = 8;
// A directory entry is two 4-byte integers, offset and length.
const u32 BSP_LUMP_DIRECTORY_SIZE = kMaxLumps * 8;
const s32 BSP_DEFAULT_PATCH_LEVEL = 8;

// These are sizes in the file, not sizeof of the structs, because records are read field by field.
// A vertex is ten floats and four colour bytes, 40 + 4 = 44.
const u32 TEXTURE_RECORD_SIZE = 72;
const u32 VERTEX_RECORD_SIZE = 44;
const u32 FACE_RECORD_SIZE = 104;
// A 64-byte name and 8 more bytes, which are not read.
const u32 EFFECT_RECORD_SIZE = 72;
const u32 NAME_SIZE = 64;

// Face types.
const s32 FACE_POLYGON = 1;
const s32 FACE_PATCH = 2;
const s32 FACE_MESH = 3;
const s32 FACE_BILLBOARD = 4;

// Bits setShaderMaterial adds to a face's shader id.
const s32 SHADER_SOLID_STAGE = 0x20000;
// Both bits lie above the low 16. Shader 5 with both set becomes 0x30005, and constructMesh passes
// the id on to getShader with the bits still in it.
const s32 SHADER_FEW_GROUPS = 0x10000;

// What a level may build per byte of its file. A file of nothing but
// curved patches asks for about half a vertex and two indices a byte, so
// real levels stay well inside; faces sharing one vertex range could
// otherwise make a small file ask for gigabytes.
const u64 VERTICES_PER_FILE_BYTE = 1;
const u64 INDICES_PER_FILE_BYTE = 6;

typedef CMeshBuffer<video::S3DVertex2TCoords> LevelBuffer;

// The lumps a level is built from; the others are never read.
const eLumps READ_LUMPS[] = {kEntities, kTextures, kVertices, kMeshVerts, kShaders, kFaces, kLightmaps};

// Adds in 64 bits, since two large 32-bit values such as 2000000000 + 2000000000 would overflow. A
// lump may be empty or end exactly at the file's end.
bool lumpInsideFile(const tBSPLump& lump, s64 fileSize)
{
    return lump.offset >= 0 && lump.length >= 0 && s64(lump.offset) + lump.length <= fileSize;
}

// The whole records of a lump, as bytes; the lump lies inside the file.
u32 readRecords(io::IReadFile* file, const tBSPLump& lump, u32 recordSize, core::array<u8>& bytes)
{
    // A partial record at the end is dropped: 150 bytes of 72-byte records give 2. The length must
    // not be negative, which loadFile has checked.
    const u32 count = static_cast<u32>(lump.length) / recordSize;
    bytes.set_used(count * recordSize);
    if (count == 0)
        return 0;
    // A short read leaves the rest zero, as a fresh block is.
    std::memset(bytes.pointer(), 0, bytes.size());
    if (file->seek(lump.offset))
        file->read(bytes.pointer(), bytes.size());
    return count;
}

// A name field up to its NUL; a field without one loses its last byte to it.
void readName(c8 (&name)[NAME_SIZE], const u8* field)
{
    std::memcpy(name, field, NAME_SIZE);
    name[NAME_SIZE - 1] = 0;
}

void readFloats(f32* out, const u8* field, u32 count)
{
    for (u32 i = 0; i < count; ++i)
        out[i] = io::readLEf32(field + 4 * i);
}

void readInts(s32* out, const u8* field, u32 count)
{
    for (u32 i = 0; i < count; ++i)
        out[i] = io::readLE32s(field + 4 * i);
}

// Reads the fields at fixed byte offsets as little-endian values, so neither the host's byte order
// nor struct padding matters. The last field, two integers at 96, ends at 104, the record size.
tBSPFace parseFace(const u8* b)
{
    tBSPFace face;
    face.textureID = io::readLE32s(b);
    face.effect = io::readLE32s(b + 4);
    face.type = io::readLE32s(b + 8);
    face.vertexIndex = io::readLE32s(b + 12);
    face.numOfVerts = io::readLE32s(b + 16);
    face.meshVertIndex = io::readLE32s(b + 20);
    face.numMeshVerts = io::readLE32s(b + 24);
    face.lightmapID = io::readLE32s(b + 28);
    readInts(face.lMapCorner, b + 32, 2);
    readInts(face.lMapSize, b + 40, 2);
    readFloats(face.lMapPos, b + 48, 3);
    readFloats(face.lMapVecs[0], b + 60, 3);
    readFloats(face.lMapVecs[1], b + 72, 3);
    readFloats(face.vNormal, b + 84, 3);
    readInts(face.size, b + 96, 2);
    return face;
}

tBSPVertex parseVertex(const u8* b)
{
    tBSPVertex vertex;
    readFloats(vertex.vPosition, b, 3);
    readFloats(vertex.vTextureCoord, b + 12, 2);
    readFloats(vertex.vLightmapCoord, b + 20, 2);
    readFloats(vertex.vNormal, b + 28, 3);
    // Colours are single bytes and have no byte order to convert.
    std::memcpy(vertex.color, b + 40, 4);
    return vertex;
}

// Half units round up.
f32 roundToUnit(f32 value) { return std::floor(value + 0.5f); }

// The texture a shader's first stage names: its "map" without extension
// when that is the record's own name, the next stage's whole "map" when the
// first is the lightmap; otherwise none.
core::stringc stageTextureName(const bspshader::SShader& shader, const c8* recordName)
{
    // Stages start at group 2, after the two groups that come before them, so a shader with fewer
    // groups names no texture.
    if (!shader.Block || shader.Block->Groups.size() <= 2)
        return core::stringc();
    const core::array<bspshader::SVarGroup>& groups = shader.Block->Groups;
    const core::stringc& map = groups[2].get("map");
    const s32 dot = map.findLast('.');
    const core::stringc stem = dot < 0 ? map : map.subString(0, dot);
    // A record "textures/wall" matches a first stage whose map is "textures/wall.tga".
    if (stem == recordName)
        return stem;
    // The map is returned with its extension, which getTextures cuts off later.
    if (stem == "$lightmap" && groups.size() > 3)
        return groups[3].get("map");
    return core::stringc();
}

} // namespace levelfile
} // namespace

// Takes references to the driver and the file system, which the destructor gives back. The scene
// manager is kept without one.
CBspLevelMesh::CBspLevelMesh(io::IFileSystem* fileSystem, ISceneManager* manager)
    : FileSystem(fileSystem), SceneManager(manager)
{
    if (SceneManager) {
        Driver = SceneManager->getVideoDriver();
        if (Driver)
            Driver->grab();
    }
    if (FileSystem)
        FileSystem->grab();
    InitShader();
}

CBspLevelMesh::~CBspLevelMesh()
{
    delete[] Textures;
    delete[] LightMaps;
    delete[] Vertices;
    delete[] Faces;
    delete[] MeshVerts;
    if (Driver)
        Driver->drop();
    if (FileSystem)
        FileSystem->drop();
    // An entry may be null, either because no level was loaded or because releaseMesh has dropped
    // it.
    for (SMesh*& mesh : Meshes) {
        if (mesh)
            mesh->drop();
        mesh = nullptr;
    }
    ReleaseShader();
    ReleaseEntity();
}

// Returns false before any mesh is made when the header or directory is bad, so the object can
// still be given another file. Once a level is loaded, a second call is refused.
bool CBspLevelMesh::loadFile(io::IReadFile* file)
{
    // A level mesh holds one level.
    if (!file || Meshes[0])
        return false;
    LevelName = file->getFileName();

    // Starts zeroed, so a short read of the directory leaves zeros in the entries parsed below;
    // the length test after the loop then rejects the file.
    u8 header[levelfile::BSP_HEADER_SIZE + levelfile::BSP_LUMP_DIRECTORY_SIZE] = {};
    const s32 got = file->read(header, levelfile::BSP_HEADER_SIZE);
    if (got != static_cast<s32>(levelfile::BSP_HEADER_SIZE) || std::memcmp(header, levelfile::BSP_MAGIC, sizeof levelfile::BSP_MAGIC) != 0
        || io::readLE32s(header + 4) != levelfile::BSP_VERSION) {
        os::Printer::log("Could not load .bsp file, unknown header.", file->getFileName(), ELL_ERROR);
        return false;
    }
    const s32 directory = file->read(header + levelfile::BSP_HEADER_SIZE, levelfile::BSP_LUMP_DIRECTORY_SIZE);
    for (s32 i = 0; i < kMaxLumps; ++i) {
        Lumps[i].offset = io::readLE32s(header + levelfile::BSP_HEADER_SIZE + 8 * i);
        Lumps[i].length = io::readLE32s(header + levelfile::BSP_HEADER_SIZE + 8 * i + 4);
    }
    bool inside = directory == static_cast<s32>(levelfile::BSP_LUMP_DIRECTORY_SIZE);
    // All the lumps are checked before the first is read, because the load functions take offset
    // and length as valid.
    for (eLumps lump : levelfile::READ_LUMPS)
        inside = inside && levelfile::lumpInsideFile(Lumps[lump], file->getSize());
    if (!inside) {
        os::Printer::log("Could not load .bsp file, a lump lies outside the file.", file->getFileName(), ELL_ERROR);
        return false;
    }

    // constructMesh, cleanMesh and calcBoundingBoxes use all three meshes without testing for
    // null.
    for (SMesh*& mesh : Meshes)
        mesh = new SMesh();

    ReleaseEntity();
    // This overload copies the texture records; the one without arguments, called further down,
    // looks up their textures and shaders.
    loadTextures(&Lumps[kTextures], file);
    loadLightmaps(&Lumps[kLightmaps], file);
    loadVerts(&Lumps[kVertices], file);
    loadFaces(&Lumps[kFaces], file);
    loadEntities(&Lumps[kEntities], file);
    loadMeshVerts(&Lumps[kMeshVerts], file);
    // Scripts named by effects have to be in the library before loadTextures() asks it for
    // shaders.
    loadShaders(&Lumps[kShaders], file);

    PatchLevel = levelfile::BSP_DEFAULT_PATCH_LEVEL;

    loadTextures();
    // The file's size sets how many vertices and indices the faces may ask for.
    constructMesh(file->getSize());
    // Runs before the boxes are computed, so dropped buffers have no part in them.
    cleanMesh();
    calcBoundingBoxes();
    return true;
}

void CBspLevelMesh::loadTextures(tBSPLump* lump, io::IReadFile* file)
{
    core::array<u8> bytes;
    NumTextures = static_cast<s32>(levelfile::readRecords(file, *lump, levelfile::TEXTURE_RECORD_SIZE, bytes));
    Textures = new tBSPTextureEntry[NumTextures];
    for (s32 i = 0; i < NumTextures; ++i) {
        const u8* b = bytes.const_pointer() + i * levelfile::TEXTURE_RECORD_SIZE;
        // The name is closed with a zero even when the field has none, so it can be logged and
        // looked up as a C string.
        levelfile::readName(Textures[i].strName, b);
        Textures[i].flags = io::readLE32s(b + 64);
        Textures[i].contents = io::readLE32s(b + 68);
        os::Printer::log("Loaded texture", Textures[i].strName, ELL_INFORMATION);
    }
}

// A lightmap is plain bytes, so the whole lump is copied in one block instead of being parsed.
void CBspLevelMesh::loadLightmaps(tBSPLump* lump, io::IReadFile* file)
{
    core::array<u8> bytes;
    NumLightMaps = static_cast<s32>(levelfile::readRecords(file, *lump, sizeof(tBSPLightmap), bytes));
    LightMaps = new tBSPLightmap[NumLightMaps];
    if (NumLightMaps > 0)
        std::memcpy(LightMaps, bytes.const_pointer(), bytes.size());
}

void CBspLevelMesh::loadVerts(tBSPLump* lump, io::IReadFile* file)
{
    core::array<u8> bytes;
    NumVertices = static_cast<s32>(levelfile::readRecords(file, *lump, levelfile::VERTEX_RECORD_SIZE, bytes));
    Vertices = new tBSPVertex[NumVertices];
    for (s32 i = 0; i < NumVertices; ++i)
        Vertices[i] = levelfile::parseVertex(bytes.const_pointer() + i * levelfile::VERTEX_RECORD_SIZE);
}

// Nothing in a record is checked here. constructMesh runs faceInsideLumps on a face before using
// its indices.
void CBspLevelMesh::loadFaces(tBSPLump* lump, io::IReadFile* file)
{
    core::array<u8> bytes;
    NumFaces = static_cast<s32>(levelfile::readRecords(file, *lump, levelfile::FACE_RECORD_SIZE, bytes));
    Faces = new tBSPFace[NumFaces];
    for (s32 i = 0; i < NumFaces; ++i)
        Faces[i] = levelfile::parseFace(bytes.const_pointer() + i * levelfile::FACE_RECORD_SIZE);
}

// These are offsets from a face's first vertex, so their range can be judged only together with
// the face that uses them.
void CBspLevelMesh::loadMeshVerts(tBSPLump* lump, io::IReadFile* file)
{
    core::array<u8> bytes;
    NumMeshVerts = static_cast<s32>(levelfile::readRecords(file, *lump, 4, bytes));
    MeshVerts = new s32[NumMeshVerts];
    levelfile::readInts(MeshVerts, bytes.const_pointer(), static_cast<u32>(NumMeshVerts));
}

// Effects name script files; each is read into the library.
void CBspLevelMesh::loadShaders(tBSPLump* lump, io::IReadFile* file)
{
    core::array<u8> bytes;
    const u32 count = levelfile::readRecords(file, *lump, levelfile::EFFECT_RECORD_SIZE, bytes);
    for (u32 i = 0; i < count; ++i) {
        tBSPEffect effect;
        levelfile::readName(effect.strName, bytes.const_pointer() + i * levelfile::EFFECT_RECORD_SIZE);
        getShader(effect.strName, true);
    }
}

// Fills Lightmaps and TextureShaders, which faces index by lightmapID and textureID. Without a
// driver both stay empty, and constructMesh then skips polygons, meshes and patches, as they have
// neither shader nor texture.
void CBspLevelMesh::loadTextures()
{
    if (!Driver)
        return;

    Lightmaps.set_used(0);
    for (s32 i = 0; i < NumLightMaps; ++i) {
        video::IImage* image = Driver->createImageFromData(video::ECF_R8G8B8, core::dimension2d<s32>(128, 128),
                                                           LightMaps[i].imageBits, true, false);
        // The level's name keeps lightmaps of different levels apart: "a.bsp" gives
        // "a.bsp.lightmap.0", "a.bsp.lightmap.1" and so on.
        core::stringc name = LevelName;
        name += ".lightmap.";
        name += static_cast<u32>(i);
        Lightmaps.push_back(Driver->addTexture(name.c_str(), image));
        image->drop();
    }
    Lightmaps.push_back(nullptr);

    // Every script the textures name is read before any texture is resolved.
    for (s32 j = 0; j < NumTextures; ++j)
        getShader(Textures[j].strName, false);

    TextureShaders.set_used(0);
    core::array<video::ITexture*> found;
    for (s32 j = 0; j < NumTextures; ++j) {
        STexShader entry;
        core::stringc textureName;
        const bspshader::SShader* shader = getShader(Textures[j].strName, false);
        // A record with a shader takes its texture from the shader's stages; without one, the
        // record's own name is the texture's name.
        if (shader) {
            entry.ShaderID = static_cast<s32>(shader->id);
            textureName = levelfile::stageTextureName(*shader, Textures[j].strName);
        } else {
            textureName = Textures[j].strName;
        }
        u32 pos = 0;
        bspshader::getTextures(found, textureName, pos, FileSystem, Driver);
        entry.Texture = found.empty() ? nullptr : found[0];
        // One entry is added per record, even when no texture was found, so that entry j belongs
        // to texture j.
        TextureShaders.push_back(entry);
    }
    TextureShaders.push_back(STexShader());
}

// Builds the material from the face's textureID and lightmapID alone and returns the shader id
// with its extra bits, or -1 without a shader. Defaults come first, then texture and lightmap,
// then whatever the shader's groups change.
s32 CBspLevelMesh::setShaderMaterial(video::SMaterial& material, const tBSPFace* face) const
{
    // constructMesh reuses one material for all faces, so whatever an earlier face may have set is
    // reset here.
    material.setMaterialType(video::EMT_SOLID);
    material.setFlag(video::EMF_WIREFRAME, false);
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, true);
    for (u32 layer = 0; layer < video::MATERIAL_MAX_TEXTURES; ++layer)
        material.setTexture(layer, nullptr);
    material.setFlag(video::EMF_ZBUFFER, true);
    material.setZBufferFunc(video::ECFN_LESSEQUAL);
    material.setFlag(video::EMF_ZWRITE_ENABLE, true);
    material.setParam1(0.0f);

    // Without a driver the tables stay empty: faces have neither texture nor lightmap.
    s32 result = -1;
    // A textureID of -1 means no texture; it leaves layer 0 null and the result at -1.
    if (face->textureID >= 0 && static_cast<u32>(face->textureID) < TextureShaders.size()) {
        const STexShader& entry = TextureShaders[static_cast<u32>(face->textureID)];
        material.setTexture(0, entry.Texture);
        result = entry.ShaderID;
    }
    if (face->lightmapID >= 0 && static_cast<u32>(face->lightmapID) < Lightmaps.size()) {
        material.setTexture(1, Lightmaps[static_cast<u32>(face->lightmapID)]);
        material.setMaterialType(video::EMT_LIGHTMAP_M4);
    }
    material.setParam2(static_cast<f32>(result));

    const bspshader::SShader* shader = result < 0 ? nullptr : getShader(static_cast<u32>(result));
    if (!shader || !shader->Block)
        return result;
    const core::array<bspshader::SVarGroup>& groups = shader->Block->Groups;

    if (groups.size() > 1) {
        const bspshader::SVarGroup& body = groups[1];
        // "cull none" or "cull disable" makes isDisabled return false, which turns culling off.
        material.setFlag(video::EMF_BACK_FACE_CULLING, bspshader::isDisabled(body.get("cull")));
        // A body can hold several "surfaceparm" entries and get() would see just the first, so all
        // variables are walked.
        for (u32 i = 0; i < body.Variables.size(); ++i) {
            if (body.Variables[i].name == "surfaceparm" && body.Variables[i].content == "nolightmap") {
                material.setMaterialType(video::EMT_SOLID);
                material.setTexture(1, nullptr);
                break;
            }
        }
    }

    // The first two stages; the second decides when both exist.
    for (u32 g = 2; g <= 3 && g < groups.size(); ++g) {
        const bspshader::SVarGroup& stage = groups[g];
        if (stage.getIndex("depthwrite") >= 0)
            material.setFlag(video::EMF_ZWRITE_ENABLE, true);
        // The defaults matter: a stage that names no known blend keeps type 0 and counts as solid.
        // Modulate 4 goes into the packed parameter of factor pairs.
        bspshader::SBlendFunc blend;
        blend.type = 0;
        blend.modulate = 4;
        blend.param0 = 0.0f;
        bspshader::getBlendFunc(stage.get("blendfunc"), blend);
        // Comes second so that a recognised alpha test overrides the stage's blend function.
        bspshader::getBlendFunc(stage.get("alphafunc"), blend);
        material.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(blend.type));
        material.setParam1(blend.param0);
        // The bit is added and not cleared again, so one solid stage of the two is enough to set
        // it.
        if (blend.type == 0)
            result |= levelfile::SHADER_SOLID_STAGE;
    }

    // Four groups or fewer means at most two stages, the ones looked at above.
    if (groups.size() <= 4)
        result |= levelfile::SHADER_FEW_GROUPS;
    // A float holds whole numbers up to 16777216 exactly, so an id below 65536 with both bits, at
    // most 262143, is stored without rounding.
    material.setParam2(static_cast<f32>(result));
    return result;
}

// Tells whether a face's texture and vertex references stay inside the loaded arrays. faceSize,
// addPolygon and the patch code rely on it and do not check again. Sums are taken in 64 bits so
// that huge counts cannot wrap into range.
bool CBspLevelMesh::faceInsideLumps(const tBSPFace& face) const
{
    if (face.textureID < -1 || face.textureID >= NumTextures)
        return false;
    switch (face.type) {
    case levelfile::FACE_POLYGON:
    case levelfile::FACE_MESH: {
        if (face.vertexIndex < 0 || face.numOfVerts < 0 || s64(face.vertexIndex) + face.numOfVerts > NumVertices)
            return false;
        if (face.meshVertIndex < 0 || face.numMeshVerts < 0
            || s64(face.meshVertIndex) + face.numMeshVerts > NumMeshVerts)
            return false;
        // Mesh vertices count from the face's first vertex and stay among its own.
        for (s32 i = 0; i < face.numMeshVerts; ++i) {
            // The limit is the face's own vertex count, because addPolygon copies just those
            // vertices and keeps these numbers as indices.
            const s32 m = MeshVerts[face.meshVertIndex + i];
            if (m < 0 || m >= face.numOfVerts)
                return false;
        }
        return true;
    }
    case levelfile::FACE_PATCH:
        // A patch is made of 3 x 3 sub-patches.
        return face.size[0] >= 3 && face.size[1] >= 3 && face.vertexIndex >= 0
            && s64(face.vertexIndex) + s64(face.size[0]) * face.size[1] <= NumVertices;
    // Other types take no vertices from the lumps, so there is nothing more to check.
    default:
        return true;
    }
}

// Works out what a face will add, before anything is allocated. A 5 x 3 patch has 2 x 1
// sub-patches; at level 8 that is 2 x 81 = 162 vertices and 2 x 6 x 64 = 768 indices. The face
// must have passed faceInsideLumps, or negative counts would turn into huge ones.
CBspLevelMesh::SFaceSize CBspLevelMesh::faceSize(const tBSPFace& face) const
{
    switch (face.type) {
    case levelfile::FACE_POLYGON:
    case levelfile::FACE_MESH:
        return {static_cast<u64>(face.numOfVerts), static_cast<u64>(face.numMeshVerts)};
    case levelfile::FACE_PATCH: {
        // Inside the vertex lump, so the products are far from overflowing.
        const u64 subPatches = u64((face.size[0] - 1) / 2) * u64((face.size[1] - 1) / 2);
        const u64 level = static_cast<u64>(PatchLevel);
        return {subPatches * (level + 1) * (level + 1), subPatches * 6 * level * level};
    }
    default:
        return {0, 0};
    }
}

// Charges a face to the budget only if it fits. With 900 of 1000 vertices used, a face of 200 is
// refused and costs nothing, so a later face of 50 still gets in.
bool CBspLevelMesh::admitFace(const tBSPFace& face, SBuildBudget& budget) const
{
    const SFaceSize size = faceSize(face);
    // Indices are 16 bits wide: no buffer holds a face past 65536 vertices.
    if (size.Vertices > levelfile::LevelBuffer::MAX_VERTICES) {
        ++budget.Oversized;
        return false;
    }
    if (budget.Vertices + size.Vertices > budget.VertexBudget || budget.Indices + size.Indices > budget.IndexBudget) {
        ++budget.OverBudget;
        return false;
    }
    budget.Vertices += size.Vertices;
    budget.Indices += size.Indices;
    return true;
}

// One line for the whole level, however many faces it left out.
void CBspLevelMesh::logSkippedFaces(const SBuildBudget& budget) const
{
    // A level with no skipped faces logs nothing.
    if (budget.Outside == 0 && budget.Oversized == 0 && budget.OverBudget == 0)
        return;
    core::stringc text = "Skipped level faces: ";
    text += budget.Outside;
    text += " leaving their lumps, ";
    text += budget.Oversized;
    text += " past 65536 vertices, ";
    text += budget.OverBudget;
    text += " past what the file's size allows";
    os::Printer::log(text.c_str(), LevelName.c_str(), ELL_WARNING);
}

// Returns a buffer of mesh 1 with this material and room for the given vertices. With 65000 in the
// found buffer, 1000 more would pass 65536, so a new one is started.
CMeshBuffer<video::S3DVertex2TCoords>* CBspLevelMesh::shaderBuffer(const video::SMaterial& material, u64 vertices)
{
    // The last buffer of the material is the one still filling.
    IMeshBuffer* found = Meshes[1]->getMeshBuffer(material);
    if (found && found->getVertexCount() + vertices <= levelfile::LevelBuffer::MAX_VERTICES)
        return static_cast<levelfile::LevelBuffer*>(found);
    levelfile::LevelBuffer* buffer = new levelfile::LevelBuffer();
    buffer->Material = material;
    Meshes[1]->addMeshBuffer(buffer);
    // The mesh now holds the buffer; the reference from new is given up and the returned pointer
    // is borrowed.
    buffer->drop();
    return buffer;
}

// Copies the face's vertices and its mesh vertices, which count from the face's first vertex. They
// fit 16 bits because faceInsideLumps keeps them below the vertex count and admitFace caps that at
// 65536.
void CBspLevelMesh::addPolygon(CMeshBuffer<video::S3DVertex2TCoords>* buffer, const tBSPFace& face,
                               s32 takeVertexColor) const
{
    core::array<video::S3DVertex2TCoords> vertices;
    vertices.set_used(static_cast<u32>(face.numOfVerts));
    for (s32 i = 0; i < face.numOfVerts; ++i)
        copy(&vertices[static_cast<u32>(i)], &Vertices[face.vertexIndex + i], takeVertexColor);
    core::array<u16> indices;
    indices.set_used(static_cast<u32>(face.numMeshVerts));
    for (s32 i = 0; i < face.numMeshVerts; ++i)
        indices[static_cast<u32>(i)] = static_cast<u16>(MeshVerts[face.meshVertIndex + i]);
    appendFace(buffer, vertices, indices);
}

void CBspLevelMesh::appendFace(CMeshBuffer<video::S3DVertex2TCoords>* buffer,
                               const core::array<video::S3DVertex2TCoords>& vertices, const core::array<u16>& indices)
{
    // The buffer would reserve exactly each face's elements: growing by
    // doubling keeps a level of many faces from copying its buffer per face.
    makeRoom(buffer->Vertices, vertices.size());
    makeRoom(buffer->Indices, indices.size());
    buffer->append(vertices.const_pointer(), vertices.size(), indices.const_pointer(), indices.size());
}

void CBspLevelMesh::copy(video::S3DVertex2TCoords* dest, const tBSPVertex* source, s32 takeVertexColor) const
{
    // The file's second and third axes change places, and positions are rounded to whole units:
    // (10.4, 20.5, -3.5) becomes (10, -3, 21).
    dest->Pos.set(levelfile::roundToUnit(source->vPosition[0]), levelfile::roundToUnit(source->vPosition[2]),
                  levelfile::roundToUnit(source->vPosition[1]));
    dest->Normal.set(source->vNormal[0], source->vNormal[2], source->vNormal[1]);
    // A zero normal has no direction and stays zero.
    if (dest->Normal.getLengthSQ() != 0.0f)
        dest->Normal.normalize();
    dest->TCoords.set(source->vTextureCoord[0], source->vTextureCoord[1]);
    dest->TCoords2.set(source->vLightmapCoord[0], source->vLightmapCoord[1]);
    if (takeVertexColor) {
        u8 bytes[4];
        // Colours are brightened four times and capped, the fourth channel included: 40 becomes
        // 160, and 100 becomes 255 instead of wrapping.
        for (u32 c = 0; c < 4; ++c)
            bytes[c] = static_cast<u8>(core::min_(4u * source->color[c], 255u));
        dest->Color = video::SColor(bytes[3], bytes[0], bytes[1], bytes[2]);
    } else {
        // White leaves the texture and lightmap untinted.
        dest->Color = video::SColor(255, 255, 255, 255);
    }
}

// Sorts the faces into buffers. For each face the order is: bounds check, material, texture test,
// budget, then geometry. The bounds check comes first because the steps after it index the lumps.
void CBspLevelMesh::constructMesh(s64 fileSize)
{
    SBuildBudget budget;
    // A file of 1000000 bytes may build 1000000 vertices and 6000000 indices.
    budget.VertexBudget = static_cast<u64>(fileSize) * levelfile::VERTICES_PER_FILE_BYTE;
    budget.IndexBudget = static_cast<u64>(fileSize) * levelfile::INDICES_PER_FILE_BYTE;

    // Mesh 0's buffers of lightmap l and texture t are number
    // (l + 1) x (NumTextures + 1) + (t + 1), in 64 bits. Only the numbers
    // faces reach are made, and they join the mesh in number order, each
    // number's buffers in the order they filled.
    std::map<u64, std::vector<levelfile::LevelBuffer*>> lightmapped;
    video::SMaterial material;

    for (s32 i = 0; i < NumFaces; ++i) {
        tBSPFace& face = Faces[i];
        // A bad lightmap number does not cost the face; it is drawn without a lightmap. The value
        // is written back, so the buffer number below starts from at least -1.
        if (face.lightmapID < -1 || face.lightmapID > NumLightMaps - 1)
            face.lightmapID = -1;
        if (!faceInsideLumps(face)) {
            ++budget.Outside;
            continue;
        }

        const s32 shaderID = setShaderMaterial(material, &face);
        const bool shaded = shaderID >= 0 && getShader(static_cast<u32>(shaderID));

        if (face.type == levelfile::FACE_BILLBOARD) {
            shaderBuffer(material, 0);
            continue;
        }
        if (face.type != levelfile::FACE_POLYGON && face.type != levelfile::FACE_PATCH && face.type != levelfile::FACE_MESH)
            continue;
        // Mesh 0 keeps only textured buffers: the cleaning would drop these.
        if (!shaded && !material.getTexture(0))
            continue;
        // Asked after the texture test, so faces that are left out anyway use up no budget.
        if (!admitFace(face, budget))
            continue;

        const u64 vertices = faceSize(face).Vertices;
        levelfile::LevelBuffer* buffer = nullptr;
        s32 takeVertexColor = 1;
        if (shaded) {
            buffer = shaderBuffer(material, vertices);
        } else {
            // With 10 textures, lightmap 2 and texture 4 give 3 x 11 + 5 = 38. The added ones make
            // room for -1, meaning none.
            const u64 number = u64(face.lightmapID + 1) * u64(NumTextures + 1) + u64(face.textureID + 1);
            std::vector<levelfile::LevelBuffer*>& slot = lightmapped[number];
            // Faces go into the slot's last buffer until one does not fit; then another is
            // started, as indices are 16 bits wide.
            if (slot.empty() || slot.back()->Vertices.size() + vertices > levelfile::LevelBuffer::MAX_VERTICES)
                slot.push_back(new levelfile::LevelBuffer());
            buffer = slot.back();
            // Faces of one number share lightmap and texture, from which the material is built, so
            // setting it again does not change it.
            buffer->Material = material;
            // Vertex colours are used when there is no lightmap. With both texture and lightmap
            // present the vertices are white.
            takeVertexColor = !(material.getTexture(0) && material.getTexture(1));
        }

        if (face.type == levelfile::FACE_PATCH)
            createCurvedSurface2(buffer, i, PatchLevel, takeVertexColor);
        else
            addPolygon(buffer, face, takeVertexColor);
    }

    // The map is ordered by key, which gives the number order. Once the mesh has a buffer, the
    // reference from new is dropped.
    for (auto& entry : lightmapped) {
        for (levelfile::LevelBuffer* buffer : entry.second) {
            Meshes[0]->addMeshBuffer(buffer);
            buffer->drop();
        }
    }
    logSkippedFaces(budget);
}

// Removes buffers that would draw nothing, and in mesh 0 also those without a first texture. Mesh
// 1 is spared that second test, as a shader's face may have no texture in layer 0.
void CBspLevelMesh::cleanMesh()
{
    for (u32 m = 0; m < 3; ++m) {
        core::array<IMeshBuffer*>& buffers = Meshes[m]->MeshBuffers;
        for (u32 i = 0; i < buffers.size();) {
            IMeshBuffer* buffer = buffers[i];
            const bool untextured = m == 0 && !buffer->getMaterial().getTexture(0);
            if (buffer->getVertexCount() == 0 || buffer->getIndexCount() == 0 || untextured) {
                // Gives up the mesh's reference before the entry goes. The index stays put,
                // because erase moves the next buffer into this place.
                buffer->drop();
                buffers.erase(i);
            } else {
                ++i;
            }
        }
    }
}

void CBspLevelMesh::calcBoundingBoxes()
{
    // Buffer boxes come first, since the mesh's box is built from them.
    for (SMesh* mesh : Meshes) {
        for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
            mesh->getMeshBuffer(i)->recalculateBoundingBox();
        mesh->recalculateBoundingBox();
    }
}

// Covers mesh 0 alone. Before a level is loaded, or after releaseMesh(0), it returns a box of zero
// size at the origin.
const core::aabbox3df& CBspLevelMesh::getBoundingBox() const
{
    static const core::aabbox3df none(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return Meshes[0] ? Meshes[0]->getBoundingBox() : none;
}

// Has no effect while mesh 0 does not exist.
void CBspLevelMesh::setBoundingBox(const core::aabbox3df& box)
{
    if (Meshes[0])
        Meshes[0]->setBoundingBox(box);
}

// The frame picks one of the three meshes and the other arguments are ignored. The pointer is
// borrowed, and is null before loading or after releaseMesh.
IMesh* CBspLevelMesh::getMesh(s32 frame, s32, s32, s32)
{
    if (frame < 0 || frame > 2)
        return nullptr;
    return Meshes[frame];
}

// Gives up one mesh early. The entry is set to null so that the destructor does not drop it a
// second time.
void CBspLevelMesh::releaseMesh(s32 index)
{
    if (index < 0 || index > 2 || !Meshes[index])
        return;
    Meshes[index]->drop();
    Meshes[index] = nullptr;
}

} // namespace scene
} // namespace vuz
