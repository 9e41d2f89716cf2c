#pragma once

// A null driver that records, in order, what scene nodes and GUI elements ask
// of it while they draw: materials, transforms, options, buffer and list
// draws with their data, boxes, 3D lines, shadow volumes, and 2D rectangles,
// images and lines with their clip rectangles. Its 2D orientation is whatever
// the test sets. It answers feature queries as the GL ES driver does, and
// texture requests with sized test textures that keep their images.

#include "TestTexture.h"

#include "scene/meshes/CMeshBuffer.h"
#include "video/CNullDriver.h"
#include "video/CNullMaterialRenderer.h"
#include "video/IImage.h"
#include "video/IMaterialRenderer.h"
#include "video/ITexture.h"
#include "video/SMaterial.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace test {

struct DriverCall
{
    // "material", "transform", "option", "buffer", "list", "box", "line3d",
    // "shadowVolume", "stencilShadow", "viewport", "rectangle", "image", "line" or
    // "vertexAlpha" (value: the 2D vertex-alpha flag set).
    std::string what;
    vuz::video::SMaterial material;
    vuz::video::E_TRANSFORMATION_STATE state = vuz::video::ETS_WORLD;
    vuz::core::matrix4 matrix;
    vuz::u32 option = 0;
    bool value = false;
    const vuz::scene::IMeshBuffer* buffer = nullptr;
    vuz::core::aabbox3df box;
    vuz::video::SColor color;
    // A buffer or list draw's data, copied as the driver would see it now.
    // vertices holds the part every vertex type shares (position, normal,
    // colour, first texture coordinates) whatever the type; the records of
    // the other two types are also kept whole. Lists copy every vertex up to
    // the end of their range.
    vuz::video::E_VERTEX_TYPE vertexType = vuz::video::EVT_STANDARD;
    std::vector<vuz::video::S3DVertex> vertices;
    std::vector<vuz::video::S3DVertex2TCoords> vertices2TCoords;
    std::vector<vuz::video::S3DVertexTangents> verticesTangents;
    vuz::u32 firstVertex = 0;
    // As many indices as the primitives read: 16-bit ones in indices,
    // 32-bit ones in indices32.
    vuz::video::E_INDEX_TYPE indexType = vuz::video::EIT_16BIT;
    std::vector<vuz::u16> indices;
    std::vector<vuz::u32> indices32;
    vuz::u32 primitiveCount = 0;
    vuz::video::E_PRIMITIVE_TYPE primitiveType = vuz::video::EPT_TRIANGLES;
    // A 3D line's ends.
    vuz::core::vector3df from, to;
    // A shadow volume's triangle corners, copied, its count and depth-fail flag.
    std::vector<vuz::core::vector3df> triangles;
    vuz::s32 count = 0;
    bool zfail = false;
    // 2D draws. A rectangle's or image's destination; a viewport's area.
    vuz::core::rect<vuz::s32> dest;
    // A line's ends.
    vuz::core::position2d<vuz::s32> start, end;
    // An image's source rectangle.
    vuz::core::rect<vuz::s32> source;
    const vuz::video::ITexture* texture = nullptr;
    // The colour of each corner; a flat rectangle, a line or an image given
    // one colour has all four alike. An image without colours is white.
    vuz::video::SColor leftUp, leftDown, rightUp, rightDown;
    // True for the overload that takes a colour per corner.
    bool gradient = false;
    bool useAlpha = false;
    bool clipped = false;
    // Copied; meaningful only when clipped.
    vuz::core::rect<vuz::s32> clip;
};

// A renderer that blends, registered as the first type after the built-in ones.
class BlendingRenderer : public vuz::video::IMaterialRenderer
{
public:
    bool isTransparent() const override { return true; }
    vuz::u32 getVertexAttributeMask() const override { return 0; }
};

class RecordingVideoDriver : public vuz::video::CNullDriver
{
public:
    // Material type drawn in the transparent pass; the built-in types of the
    // null driver are all solid.
    static constexpr vuz::s32 BLENDING_TYPE = 27;

    // Texture files not answered by name are loaded through the file system, when given.
    explicit RecordingVideoDriver(vuz::io::IFileSystem* files = nullptr)
        : CNullDriver(files, vuz::core::dimension2d<vuz::s32>(320, 480))
    {
        // The built-in types first, as the null driver's maker registers them.
        for (vuz::u32 i = 0; i < vuz::video::BUILT_IN_MATERIAL_TYPE_COUNT; ++i) {
            vuz::video::IMaterialRenderer* solid = new vuz::video::CNullMaterialRenderer();
            addMaterialRenderer(solid, nullptr);
            solid->drop();
        }
        BlendingRenderer* renderer = new BlendingRenderer();
        addMaterialRenderer(renderer, "blending");
        renderer->drop();
    }

    void setMaterial(const vuz::video::SMaterial& material) override
    {
        DriverCall call;
        call.what = "material";
        call.material = material;
        Calls.push_back(call);
    }
    void setTransform(vuz::video::E_TRANSFORMATION_STATE state, const vuz::core::matrix4& matrix) override
    {
        DriverCall call;
        call.what = "transform";
        call.state = state;
        call.matrix = matrix;
        Calls.push_back(call);
    }
    void setOption(vuz::u32 option, bool value) override
    {
        CNullDriver::setOption(option, value);
        DriverCall call;
        call.what = "option";
        call.option = option;
        call.value = value;
        Calls.push_back(call);
    }
    // Kept, so that getViewPort answers what was set.
    void setViewPort(const vuz::core::rect<vuz::s32>& area) override
    {
        ViewPort = area;
        DriverCall call;
        call.what = "viewport";
        call.dest = area;
        Calls.push_back(call);
    }
    void drawMeshBuffer(const vuz::scene::IMeshBuffer* buffer) override
    {
        DriverCall call;
        call.what = "buffer";
        call.buffer = buffer;
        if (buffer) {
            copyVertices(call, buffer->getVertices(), buffer->getVertexCount(), buffer->getVertexType());
            copyIndices(call, buffer->getIndices(), buffer->getIndexCount(), buffer->getIndexType());
            call.firstVertex = buffer->getVertexIndexStart();
            call.primitiveType = buffer->getPrimitiveType();
        }
        Calls.push_back(call);
    }
    void drawVertexPrimitiveList(const void* vertices, const void* indices, vuz::u32 vertexStart,
                                 vuz::u32 vertexEnd, vuz::u32 primitiveCount, vuz::video::E_VERTEX_TYPE vertexType,
                                 vuz::video::E_PRIMITIVE_TYPE type, vuz::video::E_INDEX_TYPE indexType,
                                 vuz::video::IDriverBinding**) override
    {
        DriverCall call;
        call.what = "list";
        copyVertices(call, vertices, vertexEnd, vertexType);
        copyIndices(call, indices, indexCountOf(type, primitiveCount), indexType);
        call.firstVertex = vertexStart;
        call.primitiveCount = primitiveCount;
        call.primitiveType = type;
        Calls.push_back(call);
    }
    void draw3DLine(const vuz::core::vector3df& start, const vuz::core::vector3df& end,
                    vuz::video::SColor color = vuz::video::SColor(0xFFFFFFFF)) override
    {
        DriverCall call;
        call.what = "line3d";
        call.from = start;
        call.to = end;
        call.color = color;
        Calls.push_back(call);
    }
    void drawStencilShadowVolume(const vuz::core::vector3df* triangles, vuz::s32 count, bool zfail = true) override
    {
        DriverCall call;
        call.what = "shadowVolume";
        if (triangles && count > 0)
            call.triangles.assign(triangles, triangles + count);
        call.count = count;
        call.zfail = zfail;
        Calls.push_back(call);
    }
    // value: whether the stencil buffer is cleared; color: the upper-left corner.
    void drawStencilShadow(bool clearStencilBuffer = false, vuz::video::SColor leftUpEdge = vuz::video::SColor(0),
                           vuz::video::SColor rightUpEdge = vuz::video::SColor(0),
                           vuz::video::SColor leftDownEdge = vuz::video::SColor(0),
                           vuz::video::SColor rightDownEdge = vuz::video::SColor(0)) override
    {
        DriverCall call;
        call.what = "stencilShadow";
        call.value = clearStencilBuffer;
        call.color = leftUpEdge;
        call.leftUp = leftUpEdge;
        call.rightUp = rightUpEdge;
        call.leftDown = leftDownEdge;
        call.rightDown = rightDownEdge;
        Calls.push_back(call);
    }
    void draw3DBox(const vuz::core::aabbox3df& box, vuz::video::SColor color) override
    {
        DriverCall call;
        call.what = "box";
        call.box = box;
        call.color = color;
        Calls.push_back(call);
    }

    using CNullDriver::draw2DImage;
    using CNullDriver::draw2DRectangle;
    void draw2DRectangle(vuz::video::SColor color, const vuz::core::rect<vuz::s32>& pos,
                         const vuz::core::rect<vuz::s32>* clip = nullptr) override
    {
        DriverCall call = call2D("rectangle", pos, clip);
        call.leftUp = call.leftDown = call.rightUp = call.rightDown = color;
        Calls.push_back(call);
    }
    // The colours in the order the driver takes them.
    void draw2DRectangle(const vuz::core::rect<vuz::s32>& pos, vuz::video::SColor colorLeftUp,
                         vuz::video::SColor colorLeftDown, vuz::video::SColor colorRightUp,
                         vuz::video::SColor colorRightDown, const vuz::core::rect<vuz::s32>* clip = nullptr) override
    {
        DriverCall call = call2D("rectangle", pos, clip);
        call.leftUp = colorLeftUp;
        call.leftDown = colorLeftDown;
        call.rightUp = colorRightUp;
        call.rightDown = colorRightDown;
        call.gradient = true;
        Calls.push_back(call);
    }
    // The position form; the null driver sends the whole-texture and indexed
    // forms here too.
    void draw2DImage(const vuz::video::ITexture* texture, const vuz::core::position2d<vuz::s32>& destPos,
                     const vuz::core::rect<vuz::s32>& sourceRect, const vuz::core::rect<vuz::s32>* clipRect = nullptr,
                     vuz::video::SColor color = vuz::video::SColor(0xFFFFFFFF),
                     bool useAlphaChannelOfTexture = false) override
    {
        DriverCall call = call2D("image",
                                 vuz::core::rect<vuz::s32>(destPos.X, destPos.Y, destPos.X + sourceRect.getWidth(),
                                                           destPos.Y + sourceRect.getHeight()),
                                 clipRect);
        call.texture = texture;
        call.source = sourceRect;
        call.leftUp = call.leftDown = call.rightUp = call.rightDown = color;
        call.useAlpha = useAlphaChannelOfTexture;
        Calls.push_back(call);
    }
    // colors: upper-left, lower-left, lower-right, upper-right, as the driver
    // takes them.
    void draw2DImage(const vuz::video::ITexture* texture, const vuz::core::rect<vuz::s32>& destRect,
                     const vuz::core::rect<vuz::s32>& sourceRect, const vuz::core::rect<vuz::s32>* clipRect = nullptr,
                     const vuz::video::SColor* colors = nullptr, bool useAlphaChannelOfTexture = false) override
    {
        DriverCall call = call2D("image", destRect, clipRect);
        call.texture = texture;
        call.source = sourceRect;
        const vuz::video::SColor white(0xFFFFFFFF);
        call.leftUp = colors ? colors[0] : white;
        call.leftDown = colors ? colors[1] : white;
        call.rightDown = colors ? colors[2] : white;
        call.rightUp = colors ? colors[3] : white;
        call.gradient = colors != nullptr;
        call.useAlpha = useAlphaChannelOfTexture;
        Calls.push_back(call);
    }
    void set2DUseVertexAlpha(bool use) override
    {
        DriverCall call;
        call.what = "vertexAlpha";
        call.value = use;
        Calls.push_back(call);
    }
    void draw2DLine(const vuz::core::position2d<vuz::s32>& start, const vuz::core::position2d<vuz::s32>& end,
                    vuz::video::SColor color = vuz::video::SColor(0xFFFFFFFF)) override
    {
        DriverCall call = call2D("line", vuz::core::rect<vuz::s32>(), nullptr);
        call.start = start;
        call.end = end;
        call.leftUp = call.leftDown = call.rightUp = call.rightDown = color;
        Calls.push_back(call);
    }

    // Features as the GL ES driver answers them; the stencil buffer and the
    // two extension features are off, as on the test context, until the test
    // switches them.
    bool queryFeature(vuz::video::E_VIDEO_DRIVER_FEATURE feature) const override
    {
        switch (feature) {
        case vuz::video::EVDF_RENDER_TO_TARGET:
        case vuz::video::EVDF_MULTITEXTURE:
        case vuz::video::EVDF_BILINEAR_FILTER:
        case vuz::video::EVDF_MIP_MAP:
        case vuz::video::EVDF_MIP_MAP_AUTO_UPDATE:
        case vuz::video::EVDF_TEXTURE_MATRIX:
            return true;
        case vuz::video::EVDF_STENCIL_BUFFER:
            return StencilBuffer;
        case vuz::video::EVDF_TEXTURE_NPOT:
            return NpotExtension;
        case vuz::video::EVDF_FRAMEBUFFER_OBJECT:
            return FramebufferExtension;
        default:
            return false;
        }
    }
    void setStencilBuffer(bool on) { StencilBuffer = on; }
    void setExtensions(bool textureNpot, bool framebufferObject)
    {
        NpotExtension = textureNpot;
        FramebufferExtension = framebufferObject;
    }

    // A texture by name: one the table holds, or else a new test texture of
    // the size registered for the name or written after an '@' at the end of
    // its base name ("skin@64x32.png": the game's own names hold no '@'). Any
    // other name is loaded as the null driver loads it, from the file system
    // (none by default: null, like a missing file). Every name asked for is
    // kept in TextureRequests.
    using CNullDriver::getTexture;
    vuz::video::ITexture* getTexture(const vuz::c8* name) override
    {
        TextureRequests.push_back(name ? name : "");
        if (!name)
            return nullptr;
        if (vuz::video::ITexture* texture = findTexture(name))
            return texture;
        vuz::core::dimension2d<vuz::s32> size;
        const auto registered = TextureSizes.find(lowerCase(name));
        if (registered != TextureSizes.end())
            size = registered->second;
        else if (!sizeInName(name, size))
            return CNullDriver::getTexture(name);
        TestTexture* texture = new TestTexture(name, size);
        addTexture(texture);
        texture->drop();
        return texture;
    }
    // Names compare as the texture table compares them: capitals folded.
    void registerTexture(const std::string& name, const vuz::core::dimension2d<vuz::s32>& size)
    {
        TextureSizes[lowerCase(name)] = size;
    }

    // The image a texture of that name was made from (given to
    // addTexture(name, image) or loaded from a file), kept with a reference;
    // null for a name never added.
    vuz::video::IImage* addedImage(const std::string& name) const
    {
        const auto found = AddedImages.find(lowerCase(name));
        return found == AddedImages.end() ? nullptr : found->second;
    }
    // Every texture made from an image (added, loaded or sized by
    // addTexture) is a test texture; the image stays readable.
    vuz::video::ITexture* createDeviceDependentTexture(vuz::video::IImage* image, const vuz::c8* name) override
    {
        if (!image || !name)
            return nullptr;
        vuz::video::IImage*& kept = AddedImages[lowerCase(name)];
        MipMapsAtCreation[lowerCase(name)] = getOption(vuz::video::OPTION_TEXTURE_MIPMAPS);
        image->grab();
        if (kept)
            kept->drop();
        kept = image;
        return new TestTexture(name, image->getDimension(), image->getColorFormat());
    }

    ~RecordingVideoDriver() override
    {
        for (auto& entry : AddedImages)
            entry.second->drop();
    }

    // The 2D orientation the driver reports.
    void setOrientation2D(vuz::video::E_ORTHO_ORIENTATION orientation) { Orientation2D = orientation; }
    void setOrthoOrientation(vuz::video::E_ORTHO_ORIENTATION orientation) override { Orientation2D = orientation; }
    vuz::video::E_ORTHO_ORIENTATION getOrthoOrientation() const override { return Orientation2D; }

    // The calls of one kind, in order.
    std::vector<DriverCall> callsOf(const std::string& what) const
    {
        std::vector<DriverCall> found;
        for (const DriverCall& call : Calls)
            if (call.what == what)
                found.push_back(call);
        return found;
    }
    // The kinds of all calls, in order, joined by spaces.
    std::string sequence() const
    {
        std::string out;
        for (const DriverCall& call : Calls)
            out += (out.empty() ? "" : " ") + call.what;
        return out;
    }

    std::vector<DriverCall> Calls;
    std::vector<std::string> TextureRequests;
    // Whether new textures were to get mip levels when the texture made from
    // an image of that name was created.
    std::map<std::string, bool> MipMapsAtCreation;

private:
    static void copyVertices(DriverCall& call, const void* vertices, vuz::u32 count, vuz::video::E_VERTEX_TYPE type)
    {
        call.vertexType = type;
        if (!vertices)
            return;
        // Component arrays describe their own layout; only their type is kept.
        vuz::scene::visitVertexRecord(type, [&](auto record) {
            using Vertex = typename decltype(record)::type;
            const auto* records = static_cast<const Vertex*>(vertices);
            call.vertices.assign(records, records + count);
            keepWhole(call, records, count);
        });
    }
    static void keepWhole(DriverCall&, const vuz::video::S3DVertex*, vuz::u32) {}
    static void keepWhole(DriverCall& call, const vuz::video::S3DVertex2TCoords* records, vuz::u32 count)
    {
        call.vertices2TCoords.assign(records, records + count);
    }
    static void keepWhole(DriverCall& call, const vuz::video::S3DVertexTangents* records, vuz::u32 count)
    {
        call.verticesTangents.assign(records, records + count);
    }

    static void copyIndices(DriverCall& call, const void* indices, vuz::u32 count, vuz::video::E_INDEX_TYPE type)
    {
        call.indexType = type;
        if (!indices)
            return;
        if (type == vuz::video::EIT_32BIT) {
            const auto* wide = static_cast<const vuz::u32*>(indices);
            call.indices32.assign(wide, wide + count);
        } else {
            const auto* narrow = static_cast<const vuz::u16*>(indices);
            call.indices.assign(narrow, narrow + count);
        }
    }

    // How many indices the GL ES driver reads for the primitives.
    static vuz::u32 indexCountOf(vuz::video::E_PRIMITIVE_TYPE type, vuz::u32 primitives)
    {
        switch (type) {
        case vuz::video::EPT_LINE_STRIP:
            return primitives + 1;
        case vuz::video::EPT_LINES:
            return 2 * primitives;
        case vuz::video::EPT_TRIANGLE_STRIP:
        case vuz::video::EPT_TRIANGLE_FAN:
            return primitives + 2;
        case vuz::video::EPT_TRIANGLES:
            return 3 * primitives;
        case vuz::video::EPT_QUAD_STRIP:
            return 2 * (primitives + 1);
        case vuz::video::EPT_QUADS:
            return 4 * primitives;
        default:
            // Points, line loops and polygons: one per primitive.
            return primitives;
        }
    }

    static std::string lowerCase(const std::string& name)
    {
        std::string out = name;
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }

    // "@<width>x<height>" ending the base name, before the extension.
    static bool sizeInName(const std::string& name, vuz::core::dimension2d<vuz::s32>& size)
    {
        const size_t slash = name.find_last_of("/\\");
        const size_t marker = name.rfind('@');
        if (marker == std::string::npos || (slash != std::string::npos && marker < slash))
            return false;
        const size_t dot = name.find('.', marker);
        const std::string field = name.substr(marker + 1, dot == std::string::npos ? dot : dot - marker - 1);
        const size_t x = field.find('x');
        if (x == std::string::npos)
            return false;
        const std::string width = field.substr(0, x);
        const std::string height = field.substr(x + 1);
        // Five digits at most, so that the sizes stay far from overflow.
        const auto isSide = [](const std::string& digits) {
            return !digits.empty() && digits.size() <= 5
                && std::all_of(digits.begin(), digits.end(),
                               [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
        };
        if (!isSide(width) || !isSide(height))
            return false;
        size.Width = std::atoi(width.c_str());
        size.Height = std::atoi(height.c_str());
        return true;
    }

    static DriverCall call2D(const char* what, const vuz::core::rect<vuz::s32>& dest,
                             const vuz::core::rect<vuz::s32>* clip)
    {
        DriverCall call;
        call.what = what;
        call.dest = dest;
        call.clipped = clip != nullptr;
        if (clip)
            call.clip = *clip;
        return call;
    }

    vuz::video::E_ORTHO_ORIENTATION Orientation2D = vuz::video::EOO_0;
    bool StencilBuffer = false;
    bool NpotExtension = false;
    bool FramebufferExtension = false;
    std::map<std::string, vuz::core::dimension2d<vuz::s32>> TextureSizes;
    std::map<std::string, vuz::video::IImage*> AddedImages;
};

} // namespace test
