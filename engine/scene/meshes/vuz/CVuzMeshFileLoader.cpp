/*
 * Reads a mesh from an XML file in one forward pass. createMesh finds the first mesh element,
 * readMesh collects its buffers, and readMeshBuffer notes which text a vertices or indices tag
 * announces, then has NumberText parse it when the text node arrives. What the file claims is
 * checked against what it holds: reservations are bounded by the length of the text, and a buffer
 * whose indices pass its vertices is dropped. readMesh and readMeshBuffer stop at their own end
 * tags, from where the caller reads on.
 */
#include "scene/meshes/vuz/CVuzMeshFileLoader.h"

#include "core/fast_atof.h"
#include "core/os.h"
#include "core/vuzMath.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/ISceneManager.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

namespace {

constexpr u32 MAX_VERTICES = CMeshBuffer<video::S3DVertex>::MAX_VERTICES;
constexpr u32 MAX_INDEX = 0xFFFF;

// Element names and the vertex type compare by the low byte of each character.
bool nameIs(const wchar_t* name, const c8* wanted)
{
    // An absent attribute arrives as null and matches nothing.
    if (!name)
        return false;
    for (; *wanted; ++name, ++wanted)
        if (static_cast<c8>(*name) != *wanted)
            return false;
    // The name must end here as well, or "meshes" would pass for "mesh". A shorter name has
    // already failed in the loop, where its terminator differs from the wanted character.
    return *name == 0;
}

bool isElement(io::IXMLReader* reader, const c8* name)
{
    return reader->getNodeType() == io::XN_ELEMENT && nameIs(reader->getNodeName(), name);
}

bool isElementEnd(io::IXMLReader* reader, const c8* name)
{
    return reader->getNodeType() == io::XN_ELEMENT_END && nameIs(reader->getNodeName(), name);
}

// Past the current element and everything inside it.
void skipSection(io::IXMLReader* reader)
{
    // An empty element has no end tag; waiting for one would swallow the elements after it.
    if (reader->isEmptyElement())
        return;
    u32 depth = 1;
    while (depth > 0 && reader->read()) {
        // Empty elements inside are not counted for the same reason. For a holding b (empty) and
        // c, the depth goes 1, 1, 2, 1, 0. A text that breaks off ends the loop through read.
        if (reader->getNodeType() == io::XN_ELEMENT && !reader->isEmptyElement())
            ++depth;
        else if (reader->getNodeType() == io::XN_ELEMENT_END)
            --depth;
    }
}

// The numbers of a vertex or index text, one after another. Values missing
// at the end read as 0; text that holds no number where one is due stops the
// reading, which would otherwise never move on.
class NumberText
{
public:
    explicit NumberText(const wchar_t* data) : Text(data), Pos(Text.c_str()) {}

    u32 size() const { return Text.size(); }
    bool atEnd()
    {
        skipWhiteSpace();
        return *Pos == 0;
    }

    bool number(f32& out)
    {
        skipWhiteSpace();
        out = 0;
        if (!*Pos)
            return true;
        // The returned pointer tells whether anything was read; if it has not moved, the text
        // holds no number here.
        const c8* next = core::fast_atof_move(Pos, out);
        if (next == Pos)
            return false;
        Pos = next;
        return true;
    }

    bool numbers(f32* out, u32 count)
    {
        // On failure the remaining values stay unset, so a caller must not use the array.
        for (u32 i = 0; i < count; ++i)
            if (!number(out[i]))
                return false;
        return true;
    }

    // Eight hexadecimal digits AARRGGBB; the rest of the word is passed over.
    bool color(video::SColor& out)
    {
        skipWhiteSpace();
        out = video::SColor(0);
        if (!*Pos)
            return true;
        u32 value = 0;
        u32 digits = 0;
        // Eight digits fill the 32 bits exactly. "80FF0000" gives alpha 128 and red 255; a shorter
        // word fills from the low end, so "FF" is blue 255 with alpha 0.
        for (; digits < 8 && hexDigit(*Pos) >= 0; ++digits, ++Pos)
            value = value << 4 | static_cast<u32>(hexDigit(*Pos));
        if (digits == 0)
            return false;
        while (*Pos && !isWhiteSpace(*Pos))
            ++Pos;
        out = video::SColor(value >> 24, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        return true;
    }

private:
    static bool isWhiteSpace(c8 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static s32 hexDigit(c8 c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        // The terminator lands here too, which stops the digit loop in color at the end of the
        // text.
        return -1;
    }
    void skipWhiteSpace()
    {
        while (isWhiteSpace(*Pos))
            ++Pos;
    }

    // Each wide character cut to its low byte.
    const core::stringc Text;
    // Points into Text and must stay declared after it, as members are initialised in the order of
    // their declaration. A copied object would still point into the text of the original.
    const c8* Pos;
};

// What follows the colour in each vertex type.
template <class T>
struct VertexTail;
template <>
struct VertexTail<video::S3DVertex>
{
    // readVertices sizes its array by COUNT, so it must cover every element that set reads.
    static constexpr u32 COUNT = 2;
    static void set(video::S3DVertex& v, const f32* f) { v.TCoords.set(f[0], f[1]); }
};
template <>
struct VertexTail<video::S3DVertex2TCoords>
{
    static constexpr u32 COUNT = 4;
    static void set(video::S3DVertex2TCoords& v, const f32* f)
    {
        v.TCoords.set(f[0], f[1]);
        v.TCoords2.set(f[2], f[3]);
    }
};
template <>
struct VertexTail<video::S3DVertexTangents>
{
    static constexpr u32 COUNT = 8;
    static void set(video::S3DVertexTangents& v, const f32* f)
    {
        v.TCoords.set(f[0], f[1]);
        v.Tangent.set(f[2], f[3], f[4]);
        v.Binormal.set(f[5], f[6], f[7]);
    }
};

// Reserves no more than the text can hold, whatever the count claims: every
// value takes a character and a separator.
u32 reserveFor(u32 count, u32 textSize, u32 valuesEach)
{
    // A standard vertex has 9 values and so takes about 18 characters: a text of 180 reserves 11
    // places even if the count says a million. The 1 added allows for the last value, which needs
    // no separator.
    return core::min_(core::min_(count, textSize / (2 * valuesEach) + 1), MAX_VERTICES + 1);
}

// One vertex more than a buffer may hold is enough to refuse it.
template <class T>
void readVertices(CMeshBuffer<T>* buffer, NumberText& text, u32 count)
{
    // Three values for the position, three for the normal and one for the colour, then the tail.
    constexpr u32 VALUES = 7 + VertexTail<T>::COUNT;
    buffer->Vertices.reallocate(reserveFor(count, text.size(), VALUES));
    while (buffer->Vertices.size() < count && buffer->Vertices.size() <= MAX_VERTICES && !text.atEnd()) {
        f32 front[6];
        f32 tail[VertexTail<T>::COUNT];
        T vertex;
        // A vertex broken by text that is no number is not stored, and the reading ends with the
        // vertices before it.
        if (!text.numbers(front, 6) || !text.color(vertex.Color) || !text.numbers(tail, VertexTail<T>::COUNT))
            break;
        vertex.Pos.set(front[0], front[1], front[2]);
        vertex.Normal.set(front[3], front[4], front[5]);
        VertexTail<T>::set(vertex, tail);
        buffer->Vertices.push_back(vertex);
    }
}

// False when an index could not be stored in 16 bits.
bool readIndices(core::array<u16>& indices, NumberText& text, u32 count)
{
    indices.reallocate(core::min_(count, text.size() / 2 + 1));
    bool fits = true;
    while (indices.size() < count && !text.atEnd()) {
        f32 value;
        if (!text.number(value))
            break;
        // Saturating keeps a huge value huge, so that it fails the range test instead of wrapping
        // into range.
        const s32 index = core::truncateSaturated<s32>(value);
        if (index < 0 || index > static_cast<s32>(MAX_INDEX))
            fits = false;
        // Stored even when it does not fit: 65536 would turn into 0 and look valid, which is why
        // the result is reported through the flag and not left to drawable's comparison.
        indices.push_back(static_cast<u16>(index));
    }
    return fits;
}

video::E_VERTEX_TYPE vertexTypeNamed(const wchar_t* name, bool& known)
{
    known = true;
    if (nameIs(name, "standard"))
        return video::EVT_STANDARD;
    if (nameIs(name, "2tcoords"))
        return video::EVT_2TCOORDS;
    if (nameIs(name, "tangents"))
        return video::EVT_TANGENTS;
    // Tells an unknown or absent name apart from the real standard type, which returns the same
    // value.
    known = false;
    return video::EVT_STANDARD;
}

u32 countAttribute(io::IXMLReader* reader, const wchar_t* name)
{
    const s32 count = reader->getAttributeValueAsInt(name);
    // A negative count would turn into a huge one when made unsigned.
    return count > 0 ? static_cast<u32>(count) : 0;
}

// A buffer its indices can draw: no index past its vertices, and vertices
// that 16-bit indices reach.
bool drawable(IMeshBuffer* buffer, bool indicesFit)
{
    // This also catches the one surplus vertex that readVertices lets in. A buffer without indices
    // passes.
    const u32 vertexCount = buffer->getVertexCount();
    if (!indicesFit || vertexCount > MAX_VERTICES)
        return false;
    const u16* indices = buffer->getIndices();
    for (u32 i = 0; i < buffer->getIndexCount(); ++i)
        if (indices[i] >= vertexCount)
            return false;
    return true;
}

} // namespace

CVuzMeshFileLoader::CVuzMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : Manager(manager), FileSystem(fileSystem)
{
}

bool CVuzMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return namesFileExtension(fileName, ".xml") || namesFileExtension(fileName, ".vuzmesh");
}

IAnimatedMesh* CVuzMeshFileLoader::createMesh(io::IReadFile* file)
{
    io::IXMLReader* reader = FileSystem && file ? FileSystem->createXMLReader(file) : nullptr;
    if (!reader)
        return nullptr;

    // The first mesh ends the search. Other elements are skipped with their contents, so a mesh
    // nested in one of them is not found.
    SAnimatedMesh* mesh = nullptr;
    while (!mesh && reader->read()) {
        if (isElement(reader, "mesh"))
            mesh = readMesh(reader);
        else if (reader->getNodeType() == io::XN_ELEMENT)
            skipSection(reader);
    }
    reader->drop();
    return mesh;
}

SAnimatedMesh* CVuzMeshFileLoader::readMesh(io::IXMLReader* reader)
{
    SAnimatedMesh* animated = new SAnimatedMesh();
    SMesh* mesh = new SMesh();
    animated->addMesh(mesh);
    // The pointer stays usable, since the animated mesh holds a reference of its own.
    mesh->drop();

    // An empty mesh element gives a mesh without buffers, not null.
    if (!reader->isEmptyElement()) {
        while (reader->read() && !isElementEnd(reader, "mesh")) {
            if (reader->getNodeType() != io::XN_ELEMENT || isElement(reader, "boundingBox"))
                continue;
            if (!isElement(reader, "buffer")) {
                skipSection(reader);
            } else if (IMeshBuffer* buffer = readMeshBuffer(reader)) {
                // The mesh takes its own reference; the one readMeshBuffer returned is dropped
                // after it.
                mesh->addMeshBuffer(buffer);
                buffer->drop();
            }
        }
    }
    // Boxes come from the vertices, never from the file's own.
    mesh->recalculateBoundingBox();
    animated->recalculateBoundingBox();
    return animated;
}

IMeshBuffer* CVuzMeshFileLoader::readMeshBuffer(io::IXMLReader* reader)
{
    if (reader->isEmptyElement())
        return nullptr;

    // Texts are told apart by the tag before them. Text that no such tag announced, such as the
    // blanks between elements, is ignored.
    enum EExpected { NOTHING, VERTEX_TEXT, INDEX_TEXT };
    video::SMaterial material;
    IMeshBuffer* buffer = nullptr;
    EExpected expected = NOTHING;
    u32 vertexCount = 0;
    u32 indexCount = 0;
    bool indicesFit = true;

    while (reader->read() && !isElementEnd(reader, "buffer")) {
        if (isElement(reader, "material")) {
            readMaterial(reader, material);
        } else if (isElement(reader, "vertices")) {
            // Attributes belong to the element node, so the count is kept here until its text
            // arrives.
            vertexCount = countAttribute(reader, L"vertexCount");
            bool known = false;
            const video::E_VERTEX_TYPE type = vertexTypeNamed(reader->getAttributeValue(L"type"), known);
            // A second vertex list replaces the first.
            if (buffer)
                buffer->drop();
            buffer = nullptr;
            // The indices read before went with the dropped buffer, so their verdict goes too.
            indicesFit = true;
            // An unknown type leaves no buffer: the texts that follow are passed over and the
            // result is null, unless another vertex list comes.
            if (known) {
                visitVertexRecord(type, [&](auto record) {
                    buffer = new CMeshBuffer<typename decltype(record)::type>();
                });
                // The material as read so far: one that follows does not count.
                buffer->getMaterial() = material;
            }
            expected = VERTEX_TEXT;
        } else if (isElement(reader, "indices")) {
            indexCount = countAttribute(reader, L"indexCount");
            expected = INDEX_TEXT;
        } else if (reader->getNodeType() == io::XN_TEXT && expected != NOTHING) {
            if (buffer) {
                NumberText text(reader->getNodeData());
                visitVertexRecord(buffer->getVertexType(), [&](auto record) {
                    // The cast is sound because the buffer was created above from the same vertex
                    // type it now reports. Indices that come before any vertices never get here,
                    // as there is no buffer to hold them.
                    auto* typed = static_cast<CMeshBuffer<typename decltype(record)::type>*>(buffer);
                    if (expected == VERTEX_TEXT)
                        readVertices(typed, text, vertexCount);
                    else
                        indicesFit = readIndices(typed->Indices, text, indexCount) && indicesFit;
                });
            }
            // One text for each tag; further text is ignored until the next tag sets this again.
            expected = NOTHING;
        }
    }

    // Checked only at the end, when both lists are complete.
    if (buffer && !drawable(buffer, indicesFit)) {
        os::Printer::log("Mesh buffer left out: its indices do not fit its vertices", ELL_WARNING);
        buffer->drop();
        buffer = nullptr;
    }
    if (buffer)
        buffer->recalculateBoundingBox();
    return buffer;
}

void CVuzMeshFileLoader::readMaterial(io::IXMLReader* reader, video::SMaterial& material)
{
    // Without a driver the material stays as it was, and the loop in readMeshBuffer passes over
    // the element's contents.
    video::IVideoDriver* driver = Manager ? Manager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    // The file system needs no test here: createMesh obtains the reader from it and returns early
    // without one.
    io::IAttributes* attributes = FileSystem->createEmptyAttributes(driver);
    // An empty element is an empty list: reading it would run on into the buffer.
    if (!reader->isEmptyElement())
        attributes->read(reader, true, L"material");
    driver->fillMaterialStructureFromAttributes(material, attributes);
    attributes->drop();
}

} // namespace scene
} // namespace vuz
