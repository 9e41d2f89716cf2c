/*
 * Builds a static mesh from a text object file and the material libraries it names. createMesh
 * loads the text into a zero-terminated buffer and walks it line by line: readLine fills the
 * position, normal and texture lists and picks the current material, while readFace looks corners
 * up in those lists, welds them and appends triangles to that material's buffer. A corner or
 * material can only be found once the lines defining it have been read. Materials hold their
 * buffers until assembleMesh has handed the drawable ones to the result; cleanUp then empties
 * everything for the next file.
 */
#include "scene/meshes/obj/COBJMeshFileLoader.h"

#include "core/fast_atof.h"
#include "core/os.h"
#include "core/vuzMath.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/ISceneManager.h"
#include "scene/meshes/IMeshManipulator.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <cstring>

namespace vuz {
namespace scene {

namespace {

// Word buffers, terminator included: longer words are cut.
constexpr u32 WORD_LENGTH = 512;
// Also bounds the digit copy in readNumber, which cuts once more because readTextures passes it
// words of up to WORD_LENGTH.
constexpr u32 COORDINATE_LENGTH = 256;
constexpr u32 VALUE_LENGTH = 16;
constexpr u32 SWITCH_LENGTH = 8;
// A corner's index number; the digits past it are dropped.
constexpr u32 INDEX_LENGTH = 16;

constexpr c8 IGNORE_GROUPS_PARAMETER[] = "OBJ_IgnoreGroups";
constexpr c8 DEFAULT_GROUP[] = "default";
// A file value of 1000 comes out as 128, one of 250 as 32.
constexpr f32 SHININESS_SCALE = 0.128f;
constexpr f32 NORMAL_MAP_AMPLITUDE = 6.0f;
constexpr f32 PARALLAX_HEIGHT = 0.035f;

// Fixed ASCII tests, so no locale setting can change where words end.
bool isSeparator(c8 c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(c8 c) { return c >= '0' && c <= '9'; }
// A short prefix also matches longer words: "-texres" passes the test for "-t". Where several are
// tried in turn, the longer ones must come first, as in readTextures.
bool startsWith(const c8* text, const c8* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The word at p, cut to length - 1 characters.
void copyWord(c8* out, const c8* p, const c8* end, u32 length)
{
    // The test n + 1 < length keeps a place for the terminator: a length of 16 copies at most 15
    // characters. At a separator or at the end of the text the result is the empty word, which
    // callers take as the end of the line.
    u32 n = 0;
    for (; p < end && n + 1 < length && *p && !isSeparator(*p); ++p)
        out[n++] = *p;
    out[n] = 0;
}

// Past the current word and the blanks after it, stopping at a line feed, so
// that an argument missing on its line reads as the empty word.
const c8* goNextWord(const c8* p, const c8* end)
{
    while (p < end && !isSeparator(*p))
        ++p;
    // A carriage return counts as a blank here, so a line closed by both characters still halts at
    // its line feed. Called again at that line feed, neither loop moves, so repeated calls cannot
    // slip into the next line.
    while (p < end && isSeparator(*p) && *p != '\n')
        ++p;
    return p;
}

// The first character of the next line that is not blank.
const c8* goNextLine(const c8* p, const c8* end)
{
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    // Empty lines and the next line's indent go too, so the callers can switch on the first
    // character. While text remains, the position moves by at least one character, which is what
    // ends their loops.
    while (p < end && isSeparator(*p))
        ++p;
    return p;
}

// Numbers as exporters write them: a sign of either kind, the digits and
// fraction fast_atof reads, and an exponent ('e' or 'E', signed) with or
// without a fraction before it.
f32 readNumber(const c8* word)
{
    // Traced for "-1.5e-2": the sign is noted and passed, the mantissa "1.5" gives 1.5, the
    // exponent gives 2 with its own sign negative, and 1.5 times 10 to the power of -2 is returned
    // negated as -0.015.
    const bool negative = *word == '-';
    if (*word == '+' || *word == '-')
        ++word;
    const c8* end = word;
    while (isDigit(*end))
        ++end;
    if (*end == '.')
        for (++end; isDigit(*end); ++end) {
        }
    // The mantissa is copied out so that fast_atof never sees the exponent; it would otherwise be
    // open to being applied twice.
    c8 mantissa[COORDINATE_LENGTH];
    const u32 length = core::min_(static_cast<u32>(end - word), COORDINATE_LENGTH - 1);
    std::memcpy(mantissa, word, length);
    mantissa[length] = 0;
    f32 value = core::fast_atof(mantissa);

    if (*end == 'e' || *end == 'E') {
        const c8* p = end + 1;
        const bool negativeExponent = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        // Past a few hundred every float is zero or infinite already.
        s32 exponent = 0;
        // Capping after every digit keeps the product within 10009, so a long run of digits cannot
        // overflow. At 1000 the power itself is infinite, and zero times infinity would not be a
        // number, hence the test for zero below.
        for (; isDigit(*p); ++p)
            exponent = core::min_(exponent * 10 + (*p - '0'), 1000);
        // Zero stays zero, whatever the exponent.
        if (value != 0.0f)
            value = core::narrowToF32(value * std::pow(10.0, negativeExponent ? -exponent : exponent));
    }
    return negative ? -value : value;
}

// Colour components are scaled to bytes and keep the low 8 bits.
u32 colorByte(f32 value) { return static_cast<u32>(core::truncateSaturated<s32>(value * 255.0)) & 0xFF; }

} // namespace

// Compares exactly, without a tolerance: the first component that differs decides, so two corners
// equal but for Normal.Y are settled at i = 4. A tolerance would make the order inconsistent, and
// the table could then miss vertices it holds.
bool COBJMeshFileLoader::SWeldKey::operator<(const SWeldKey& other) const
{
    const video::S3DVertex& a = Vertex;
    const video::S3DVertex& b = other.Vertex;
    const f32 left[] = {a.Pos.X, a.Pos.Y, a.Pos.Z, a.Normal.X, a.Normal.Y, a.Normal.Z, a.TCoords.X, a.TCoords.Y};
    const f32 right[] = {b.Pos.X, b.Pos.Y, b.Pos.Z, b.Normal.X, b.Normal.Y, b.Normal.Z, b.TCoords.X, b.TCoords.Y};
    for (u32 i = 0; i < 8; ++i)
        if (left[i] != right[i])
            return left[i] < right[i];
    return a.Color.color < b.Color.color;
}

// The look of faces that come before any material is chosen, and the starting point of each
// material in a library, whose lines then overwrite single values.
COBJMeshFileLoader::SObjMtl::SObjMtl()
    : Meshbuffer(new CMeshBuffer<video::S3DVertex>()), Illumination(0), RecalculateNormals(false)
{
    video::SMaterial& material = Meshbuffer->Material;
    // The two greys are 0.2 and 0.8 of 255.
    material.setAmbientColor(video::SColor(255, 51, 51, 51));
    material.setDiffuseColor(video::SColor(255, 204, 204, 204));
    material.setSpecularColor(video::SColor(255, 255, 255, 255));
    material.setShininess(0.0f);
}

// Takes the material's values as they are now but none of the geometry: the copy starts with an
// empty buffer, an empty welding table and no filled buffers, even if the other material has faces
// already.
COBJMeshFileLoader::SObjMtl::SObjMtl(const SObjMtl& other, const core::stringc& group)
    : Meshbuffer(new CMeshBuffer<video::S3DVertex>()), Name(other.Name), Group(group),
      Illumination(other.Illumination), RecalculateNormals(false)
{
    Meshbuffer->Material = other.Meshbuffer->Material;
}

// Gives up only this object's references. Buffers that assembleMesh added to a mesh live on
// through the reference the mesh took.
COBJMeshFileLoader::SObjMtl::~SObjMtl()
{
    for (u32 i = 0; i < Filled.size(); ++i)
        Filled[i].Buffer->drop();
    Meshbuffer->drop();
}

void COBJMeshFileLoader::SObjMtl::startBuffer()
{
    // The reference passes from Meshbuffer to Filled together with the buffer's own normals flag,
    // so that one face without normals does not cause the normals of every buffer of the material
    // to be recalculated.
    Filled.push_back({Meshbuffer, RecalculateNormals});
    Meshbuffer = new CMeshBuffer<video::S3DVertex>();
    // Read back from Filled, since Meshbuffer already points at the new, blank buffer.
    Meshbuffer->Material = Filled.getLast().Buffer->Material;
    RecalculateNormals = false;
    // The new buffer counts its vertices from 0 again; an entry kept here would send a corner to
    // an index that belonged to the old buffer.
    VertMap.clear();
}

COBJMeshFileLoader::COBJMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : Manager(manager), FileSystem(fileSystem)
{
}

COBJMeshFileLoader::~COBJMeshFileLoader() { cleanUp(); }

bool COBJMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return namesFileExtension(fileName, ".obj");
}

// The mesh returned carries the reference made by new, which the caller has to drop.
IAnimatedMesh* COBJMeshFileLoader::createMesh(io::IReadFile* file)
{
    // A missing file counts as size 0 and returns null without a message, as there is no name to
    // report.
    const s32 size = file ? file->getSize() : 0;
    if (size <= 0) {
        if (file)
            os::Printer::log("OBJ file is empty", file->getFileName(), ELL_WARNING);
        return nullptr;
    }

    // One zero byte more, so that a cut word always finds an end.
    c8* buffer = new c8[static_cast<u32>(size) + 1];
    std::memset(buffer, 0, static_cast<u32>(size) + 1);
    // The read may deliver fewer bytes than asked for. The text ends at what arrived, and a
    // negative result counts as nothing read.
    const s32 read = file->read(buffer, size);
    SText text{buffer, buffer + (read > 0 ? read : 0)};

    // Ends in a slash so that library and texture names can simply be appended.
    const core::stringc folder =
        (FileSystem ? FileSystem->getFileDir(file->getFileName()) : core::stringc(".")) + "/";
    io::IAttributes* parameters = Manager ? Manager->getParameters() : nullptr;
    const bool ignoreGroups = parameters && parameters->getAttributeAsBool(IGNORE_GROUPS_PARAMETER);

    // A nameless material without a group comes first, so that current is never null and faces
    // ahead of any material line have a buffer. If none use it, it stays without indices and
    // addBuffer leaves it out.
    SObjMtl* current = new SObjMtl();
    addMaterial(current);
    core::stringc group;
    while (text.Pos < text.End) {
        if (*text.Pos == 'f')
            readFace(text, current);
        else
            readLine(text, current, group, ignoreGroups, folder);
        text.Pos = goNextLine(text.Pos, text.End);
    }
    // Possible this early because words are copied out as they are read; nothing kept in the lists
    // or materials points into the text.
    delete[] buffer;

    // Has to come before cleanUp, which sets the count back to 0.
    if (OversizedFaces > 0)
        os::Printer::log("OBJ faces with more corners than one mesh buffer holds were left out",
                         file->getFileName(), ELL_WARNING);
    IAnimatedMesh* result = nullptr;
    if (SMesh* mesh = assembleMesh()) {
        SAnimatedMesh* animated = new SAnimatedMesh(nullptr, EAMT_OBJ);
        // The animated mesh takes its own reference, so ours is dropped below.
        animated->addMesh(mesh);
        animated->recalculateBoundingBox();
        mesh->drop();
        result = animated;
    } else {
        os::Printer::log("OBJ file has no face to draw", file->getFileName(), ELL_WARNING);
    }
    // Deletes the materials that assembleMesh reads from, so it must follow it.
    cleanUp();
    return result;
}

// Keywords are told apart by their first character, vertex lines by their second as well. The
// position may be left anywhere on the line, since createMesh moves on to the next line itself.
void COBJMeshFileLoader::readLine(SText& text, SObjMtl*& current, core::stringc& group, bool ignoreGroups,
                                  const core::stringc& folder)
{
    c8 word[WORD_LENGTH];
    switch (*text.Pos) {
    case 'v': {
        const c8 kind = text.Pos + 1 < text.End ? text.Pos[1] : 0;
        if (kind != ' ' && kind != 'n' && kind != 't')
            break;
        // Numbers missing from the line are read from the empty word, so each kind of line still
        // appends exactly one entry. Skipping the entry instead would shift the index of every
        // later one.
        f32 values[3] = {0, 0, 0};
        // With the mirroring below, "v 1 2 3" is stored as (-1, 2, 3) and "vt 0.25 0.75" as (0.25,
        // -0.75).
        const u32 count = kind == 't' ? 2 : 3;
        c8 number[COORDINATE_LENGTH];
        for (u32 i = 0; i < count; ++i) {
            text.Pos = goNextWord(text.Pos, text.End);
            copyWord(number, text.Pos, text.End, COORDINATE_LENGTH);
            values[i] = readNumber(number);
        }
        // Mirrored in x (and v) to turn the file's right-handed space into ours.
        if (kind == ' ')
            Positions.push_back(core::vector3df(-values[0], values[1], values[2]));
        else if (kind == 'n')
            Normals.push_back(core::vector3df(-values[0], values[1], values[2]));
        else
            TCoords.push_back(core::vector2df(values[0], -values[1]));
        break;
    }
    // Only records the name. Faces keep going to the current material until the next material
    // line, where findMtl looks the name up together with this group.
    case 'g':
        text.Pos = goNextWord(text.Pos, text.End);
        copyWord(word, text.Pos, text.End, WORD_LENGTH);
        if (!ignoreGroups)
            group = word[0] ? word : DEFAULT_GROUP;
        break;
    case 'u':
        text.Pos = goNextWord(text.Pos, text.End);
        copyWord(word, text.Pos, text.End, WORD_LENGTH);
        // An unknown name leaves the current material in place, so its faces are still drawn, with
        // the look chosen before.
        if (SObjMtl* found = findMtl(word, group))
            current = found;
        break;
    case 'm':
        text.Pos = goNextWord(text.Pos, text.End);
        copyWord(word, text.Pos, text.End, WORD_LENGTH);
        // The library is read completely at this point, so the material lines that follow can find
        // its entries.
        readMTL(word, folder);
        break;
    default:
        // Comments, object names, lines, smoothing groups.
        break;
    }
}

// Corners are checked first, then turned into whole vertices, then fitted into a buffer, and only
// then welded and cut into triangles. A face with a bad corner therefore returns before anything
// in the material has changed.
void COBJMeshFileLoader::readFace(SText& text, SObjMtl* material)
{
    // The diffuse colour goes into every vertex. Where a texture was loaded, readTextures has
    // already turned it white.
    const video::SColor color = material->Meshbuffer->Material.getDiffuseColor();
    core::array<SCorner> corners;
    corners.reallocate(32);
    bool valid = true;
    c8 word[WORD_LENGTH];
    for (;;) {
        // The first call passes the keyword. At the line feed the word comes out empty, which ends
        // the corners.
        text.Pos = goNextWord(text.Pos, text.End);
        copyWord(word, text.Pos, text.End, WORD_LENGTH);
        if (!word[0])
            break;
        SCorner corner;
        valid = parseCorner(word, corner) && valid;
        corners.push_back(corner);
    }
    // A corner outside its lists would read past them: the face is left out.
    if (!valid)
        return;

    core::array<video::S3DVertex> vertices;
    vertices.reallocate(corners.size());
    bool withoutNormal = false;
    for (u32 i = 0; i < corners.size(); ++i) {
        const SCorner& c = corners[i];
        video::S3DVertex vertex;
        // No test for -1 is needed here: parseCorner accepts a corner only if its position was
        // given and lies within the list. The other two may be absent and fall back to zero.
        vertex.Pos = Positions[static_cast<u32>(c.Position)];
        vertex.TCoords = c.TCoord < 0 ? core::vector2df(0, 0) : TCoords[static_cast<u32>(c.TCoord)];
        vertex.Normal = c.Normal < 0 ? core::vector3df(0, 0, 0) : Normals[static_cast<u32>(c.Normal)];
        withoutNormal = withoutNormal || c.Normal < 0;
        vertex.Color = color;
        vertices.push_back(vertex);
    }

    // A face keeps its corners in one buffer: when they do not fit the
    // current one, the material goes on in another.
    if (!fitsBuffer(material, vertices)) {
        // Asked before startBuffer, so that a face that is left out anyway does not close a buffer
        // that still has room.
        if (vertices.size() > CMeshBuffer<video::S3DVertex>::MAX_VERTICES) {
            ++OversizedFaces;
            return;
        }
        material->startBuffer();
    }
    // Set only now because startBuffer clears the flag; set earlier, it would mark the filled
    // buffer instead of the one this face goes into.
    material->RecalculateNormals = material->RecalculateNormals || withoutNormal;

    // Fetched after the possible switch, since startBuffer replaces the pointer.
    CMeshBuffer<video::S3DVertex>* buffer = material->Meshbuffer;
    core::array<u16> indices;
    indices.reallocate(vertices.size());
    for (u32 i = 0; i < vertices.size(); ++i) {
        // Each new vertex enters the table at once, so a corner repeated within the same face is
        // found too.
        const SWeldKey key{vertices[i]};
        if (const auto* known = material->VertMap.find(key)) {
            indices.push_back(static_cast<u16>(known->getValue()));
            continue;
        }
        buffer->Vertices.push_back(vertices[i]);
        // fitsBuffer has kept the count within MAX_VERTICES, the limit on which the narrowing to
        // u16 relies.
        const s32 index = static_cast<s32>(buffer->Vertices.size()) - 1;
        material->VertMap.insert(key, index);
        indices.push_back(static_cast<u16>(index));
    }

    // A fan around the first corner, turned against the file's order as the
    // mirrored x axis demands.
    for (u32 i = 1; i + 1 < indices.size(); ++i) {
        // Corners 0, 1, 2, 3 give the triangles 2, 1, 0 and 3, 2, 0; n corners give n - 2. Fewer
        // than three give none, and writing the condition as i + 1 < size keeps the unsigned
        // arithmetic from wrapping for an empty face.
        buffer->Indices.push_back(indices[i + 1]);
        buffer->Indices.push_back(indices[i]);
        buffer->Indices.push_back(indices[0]);
    }
}

// Corners the table knows cost nothing; the others are counted as new even
// when they repeat within the face, which can only start a buffer early.
bool COBJMeshFileLoader::fitsBuffer(const SObjMtl* material, const core::array<video::S3DVertex>& vertices)
{
    // Cannot wrap below zero, since readFace adds vertices only after this check. With room for 2,
    // a quad with 3 unknown corners is refused, and the count stops as soon as it passes the room.
    const u32 room = CMeshBuffer<video::S3DVertex>::MAX_VERTICES - material->Meshbuffer->Vertices.size();
    u32 unknown = 0;
    for (u32 i = 0; i < vertices.size() && unknown <= room; ++i)
        if (!material->VertMap.find(SWeldKey{vertices[i]}))
            ++unknown;
    return unknown <= room;
}

// Reads one corner such as "7//3": slot 0 gets 7 and becomes index 6, slot 1 stays empty at -1,
// slot 2 gets 3 and becomes index 2.
bool COBJMeshFileLoader::parseCorner(const c8* word, SCorner& corner) const
{
    // Position, texture coordinates, normal; a fourth number is a position again.
    const u32 listSizes[3] = {Positions.size(), TCoords.size(), Normals.size()};
    s32 values[3] = {-1, -1, -1};
    bool given[3] = {false, false, false};
    bool inRange = true;

    c8 number[INDEX_LENGTH];
    u32 length = 0;
    u32 slot = 0;
    // Closes the number collected so far. An empty slot keeps its -1 and is no error by itself.
    const auto finish = [&]() {
        number[length] = 0;
        if (length == 0)
            return;
        const bool relative = number[0] == '-';
        // INDEX_LENGTH lets at most 15 digits through, so the 64-bit sum cannot overflow.
        s64 n = 0;
        for (const c8* d = number + (relative ? 1 : 0); isDigit(*d); ++d)
            n = n * 10 + (*d - '0');
        // Numbers from the file count from 1, negative ones back from the end of the list as read
        // so far: with 8 positions, "8" and "-1" both give index 7, and "-0" gives 8, which is out
        // of range.
        const s64 index = relative ? static_cast<s64>(listSizes[slot]) - n : n - 1;
        given[slot] = true;
        // Index 0 in the file, or one past the list, names nothing that was read.
        if (index < 0 || index >= static_cast<s64>(listSizes[slot]))
            inRange = false;
        else
            values[slot] = static_cast<s32>(index);
        length = 0;
    };

    for (const c8* p = word;; ++p) {
        // The terminator is handled inside the loop so that the last number, which no slash
        // follows, is closed as well.
        if (*p == 0) {
            finish();
            break;
        }
        if (*p == '/') {
            finish();
            slot = (slot + 1) % 3;
        } else if ((isDigit(*p) || *p == '-') && length + 1 < INDEX_LENGTH) {
            number[length++] = *p;
        }
    }

    corner.Position = values[0];
    corner.TCoord = values[1];
    corner.Normal = values[2];
    // An index out of range refuses the corner in any slot, whereas a missing one does so only for
    // the position.
    return inRange && given[0];
}

// A library that cannot be opened or is empty is passed over without a message; its names are then
// not found and faces stay with the current material.
void COBJMeshFileLoader::readMTL(const c8* fileName, const core::stringc& folder)
{
    if (!FileSystem || !fileName[0])
        return;
    // The name is tried as written first, then relative to the object file's folder.
    io::IReadFile* file = FileSystem->existFile(fileName)
                              ? FileSystem->createAndOpenFile(fileName)
                              : FileSystem->createAndOpenFile((folder + fileName).c_str());
    if (!file)
        return;
    const s32 size = file->getSize();
    if (size <= 0) {
        file->drop();
        return;
    }

    c8* buffer = new c8[static_cast<u32>(size) + 1];
    std::memset(buffer, 0, static_cast<u32>(size) + 1);
    const s32 read = file->read(buffer, size);
    // The whole text is in memory, so the file is not needed while parsing.
    file->drop();
    SText text{buffer, buffer + (read > 0 ? read : 0)};

    SObjMtl* current = nullptr;
    while (text.Pos < text.End) {
        readMaterialLine(text, current, folder);
        text.Pos = goNextLine(text.Pos, text.End);
    }
    // A material is registered when the next one begins, and the last has no successor to do that.
    // Registering late means that lookups and copies see it with all of its lines applied.
    if (current)
        addMaterial(current);
    delete[] buffer;
}

void COBJMeshFileLoader::readMaterialLine(SText& text, SObjMtl*& current, const core::stringc& folder)
{
    const c8 first = *text.Pos;
    const c8 second = text.Pos + 1 < text.End ? text.Pos[1] : 0;
    if (first == 'n') {
        if (current)
            addMaterial(current);
        c8 name[WORD_LENGTH];
        text.Pos = goNextWord(text.Pos, text.End);
        copyWord(name, text.Pos, text.End, WORD_LENGTH);
        current = new SObjMtl();
        current->Name = name;
        return;
    }
    // Lines ahead of the first material have nothing to apply to.
    if (!current)
        return;

    video::SMaterial& material = current->Meshbuffer->Material;
    c8 value[VALUE_LENGTH];
    // Every call moves the text on by one word, so the order of the calls is the order of the
    // numbers on the line.
    const auto nextValue = [&]() {
        text.Pos = goNextWord(text.Pos, text.End);
        copyWord(value, text.Pos, text.End, VALUE_LENGTH);
        return readNumber(value);
    };
    // Dissolve: the diffuse alpha, and blending by it below full opacity.
    const auto setOpacity = [&](f32 opacity) {
        video::SColor diffuse = material.getDiffuseColor();
        diffuse.setAlpha(colorByte(opacity));
        material.setDiffuseColor(diffuse);
        // Full opacity changes only the alpha and leaves the material type as it is, so it does
        // not undo a type set by an earlier line.
        if (opacity < 1.0f)
            material.setMaterialType(video::EMT_TRANS_VERTEX_ALPHA);
    };

    if (first == 'K' && (second == 'a' || second == 'd' || second == 's' || second == 'e')) {
        // Read in separate statements because C++ does not fix the order in which function
        // arguments are evaluated; inside the constructor call the components could change places.
        const u32 r = colorByte(nextValue());
        const u32 g = colorByte(nextValue());
        const u32 b = colorByte(nextValue());
        const video::SColor color(255, r, g, b);
        if (second == 'a')
            material.setAmbientColor(color);
        else if (second == 'd')
            material.setDiffuseColor(color);
        else if (second == 's')
            material.setSpecularColor(color);
        else
            material.setEmissiveColor(color);
    } else if (first == 'N' && second == 's') {
        material.setShininess(nextValue() * SHININESS_SCALE);
    } else if (first == 'i') {
        current->Illumination = static_cast<c8>(core::truncateSaturated<s32>(nextValue()));
    } else if (first == 'd') {
        setOpacity(nextValue());
    } else if (first == 'T' && second == 'f') {
        const f32 r = nextValue();
        const f32 g = nextValue();
        const f32 b = nextValue();
        // One opacity stands for all three filter values: 1, 0.5 and 0 average to 0.5, an alpha of
        // 127.
        setOpacity((r + g + b) / 3.0f);
    } else if (first == 'b' || first == 'm') {
        readTextures(text, current, folder);
    }
}

void COBJMeshFileLoader::readTextures(SText& text, SObjMtl* material, const core::stringc& folder)
{
    enum ETextureKind { DIFFUSE, BUMP, OPACITY, REFLECTION };
    c8 word[WORD_LENGTH];
    copyWord(word, text.Pos, text.End, WORD_LENGTH);
    // Keywords matching none of the tests below, "map_Kd" among them, count as diffuse.
    ETextureKind kind = DIFFUSE;
    if (startsWith(word, "map_bump") || startsWith(word, "bump"))
        kind = BUMP;
    else if (startsWith(word, "map_d"))
        kind = OPACITY;
    else if (startsWith(word, "map_refl"))
        kind = REFLECTION;

    video::SMaterial& target = material->Meshbuffer->Material;
    const auto next = [&]() {
        text.Pos = goNextWord(text.Pos, text.End);
        copyWord(word, text.Pos, text.End, WORD_LENGTH);
    };
    bool clamp = false;
    next();
    // Each option consumes its own arguments, and the call at the end of the loop fetches the next
    // option or the file name. A line that ends early yields the empty word, which stops the loop.
    while (word[0] == '-') {
        if (startsWith(word, "-bm")) {
            next();
            target.setParam1(readNumber(word));
        } else if (startsWith(word, "-clamp")) {
            c8 onOff[SWITCH_LENGTH];
            text.Pos = goNextWord(text.Pos, text.End);
            copyWord(onOff, text.Pos, text.End, SWITCH_LENGTH);
            // Only the word "off" switches clamping off.
            clamp = std::strcmp(onOff, "off") != 0;
        } else if (startsWith(word, "-blendu") || startsWith(word, "-blendv") || startsWith(word, "-cc") ||
                   startsWith(word, "-texres") || startsWith(word, "-type")) {
            next();
        } else if (startsWith(word, "-mm")) {
            next();
            next();
        } else if (startsWith(word, "-o") || startsWith(word, "-s") || startsWith(word, "-t")) {
            next();
            // Up to two more numbers, while they look like numbers.
            for (u32 i = 0; i < 2; ++i) {
                // Looks ahead without moving, since the next word may already be the file name.
                // For "-o 1 0.5 wood.png" the 0.5 is taken, "wood.png" ends the loop and is left
                // for the call that closes the option.
                const c8* ahead = goNextWord(text.Pos, text.End);
                if (ahead >= text.End || !isDigit(*ahead))
                    break;
                next();
            }
        }
        next();
    }
    if (kind == BUMP && isDigit(word[0])) {
        target.setParam1(readNumber(word));
        next();
    }

    for (c8* c = word; *c; ++c)
        if (*c == '\\')
            *c = '/';
    video::IVideoDriver* driver = Manager ? Manager->getVideoDriver() : nullptr;
    if (!word[0] || !driver)
        return;
    // The same order as for libraries: the name as written, then within the object file's folder.
    video::ITexture* texture = FileSystem && FileSystem->existFile(word) ? driver->getTexture(word)
                                                                          : driver->getTexture(folder + word);
    if (!texture)
        return;

    // Wrapping is set on the texture object, not on the material, so it holds wherever this object
    // is used.
    if (clamp) {
        texture->setWrapU(video::ETWRAP_CLAMP);
        texture->setWrapV(video::ETWRAP_CLAMP);
    }
    switch (kind) {
    case DIFFUSE:
        target.setTexture(0, texture);
        break;
    case BUMP:
        driver->makeNormalMapTexture(texture, NORMAL_MAP_AMPLITUDE);
        target.setTexture(1, texture);
        // addBuffer recognises this type and converts the buffer to vertices with tangents.
        target.setMaterialType(video::EMT_PARALLAXMAP_SOLID);
        target.setParam1(PARALLAX_HEIGHT);
        break;
    case OPACITY:
        target.setTexture(0, texture);
        target.setMaterialType(video::EMT_TRANS_ADD);
        break;
    case REFLECTION:
        break;
    }
    // White keeps the vertex colours, which readFace takes from here, from tinting the texture;
    // the alpha stays because it carries the opacity. A line whose texture failed to load has
    // returned above and keeps its colour.
    video::SColor diffuse = target.getDiffuseColor();
    diffuse.set(diffuse.getAlpha(), 255, 255, 255);
    target.setDiffuseColor(diffuse);
}

// Using "wood" in group "door" for the first time misses the exact lookup, copies the library's
// "wood" and registers it for that group; the second use finds the copy directly. Null means that
// no library read so far has the name.
COBJMeshFileLoader::SObjMtl* COBJMeshFileLoader::findMtl(const core::stringc& name, const core::stringc& group)
{
    const auto exact = MaterialsByGroup.find({name.c_str(), group.c_str()});
    if (exact != MaterialsByGroup.end())
        return exact->second;
    const auto library = LibraryMaterials.find(name.c_str());
    if (library == LibraryMaterials.end())
        return nullptr;
    // Each group using a library material draws from a buffer of its own.
    SObjMtl* copy = new SObjMtl(*library->second, group);
    addMaterial(copy);
    return copy;
}

// The lookups follow the list: the first material of a name and group
// answers for both, the last of a name without a group is the library's.
void COBJMeshFileLoader::addMaterial(SObjMtl* material)
{
    // The list owns the materials and cleanUp deletes them through it; both maps merely point at
    // them.
    Materials.push_back(material);
    MaterialsByGroup.emplace(std::make_pair(material->Name.c_str(), material->Group.c_str()), material);
    if (material->Group.empty())
        LibraryMaterials[material->Name.c_str()] = material;
}

SMesh* COBJMeshFileLoader::assembleMesh() const
{
    SMesh* mesh = new SMesh();
    for (u32 i = 0; i < Materials.size(); ++i) {
        const SObjMtl* m = Materials[i];
        // Filled buffers go in before the current one, which keeps the faces of a material in the
        // file's order.
        for (u32 f = 0; f < m->Filled.size(); ++f)
            addBuffer(mesh, m->Filled[f].Buffer, m->Filled[f].RecalculateNormals);
        addBuffer(mesh, m->Meshbuffer, m->RecalculateNormals);
    }
    // Reached when no material has a triangle; createMesh then reports the file and returns null.
    if (mesh->getMeshBufferCount() == 0) {
        mesh->drop();
        return nullptr;
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

void COBJMeshFileLoader::addBuffer(SMesh* mesh, CMeshBuffer<video::S3DVertex>* buffer, bool recalculateNormals) const
{
    // Drops the unused default material and library materials that no face refers to.
    if (buffer->Indices.empty())
        return;
    IMeshManipulator* manipulator = Manager ? Manager->getMeshManipulator() : nullptr;
    buffer->recalculateBoundingBox();
    // One corner without a normal marks its whole buffer. This has to run before the conversion
    // below, which takes over the buffer as it stands.
    if (recalculateNormals && manipulator)
        manipulator->recalculateNormals(buffer, false, false);
    if (buffer->Material.getMaterialType() != video::EMT_PARALLAXMAP_SOLID || !manipulator) {
        mesh->addMeshBuffer(buffer);
        return;
    }
    // Parallax needs tangents: the buffer goes in converted.
    SMesh* single = new SMesh();
    // The manipulator converts whole meshes, so the buffer is wrapped in a temporary one. The
    // converted buffer survives the drop of its mesh through the reference the result has taken.
    single->addMeshBuffer(buffer);
    if (SMesh* converted = manipulator->createMeshWithTangents(single, false, false, false)) {
        if (converted->getMeshBufferCount() > 0)
            mesh->addMeshBuffer(converted->getMeshBuffer(0));
        converted->drop();
    }
    single->drop();
}

void COBJMeshFileLoader::cleanUp()
{
    // Both maps point at deleted materials after this loop, so they must be cleared along with the
    // list.
    for (u32 i = 0; i < Materials.size(); ++i)
        delete Materials[i];
    Materials.clear();
    MaterialsByGroup.clear();
    LibraryMaterials.clear();
    OversizedFaces = 0;
    // Indices count from the start of these lists; entries left behind would shift every index of
    // the next file.
    Positions.clear();
    Normals.clear();
    TCoords.clear();
}

} // namespace scene
} // namespace vuz
