#pragma once

// A null driver that records, in order, what scene nodes and GUI elements ask
// of it while they draw: materials, transforms, options, buffer and list
// draws, boxes, and 2D rectangles, images and lines with their clip rectangles.
// Its 2D orientation is whatever the test sets.

#include "scene/IMeshBuffer.h"
#include "video/CNullDriver.h"
#include "video/CNullMaterialRenderer.h"
#include "video/IMaterialRenderer.h"
#include "video/ITexture.h"
#include "video/SMaterial.h"

#include <string>
#include <vector>

namespace test {

struct DriverCall
{
    // "material", "transform", "option", "buffer", "list", "box", "rectangle",
    // "image" or "line".
    std::string what;
    vuz::video::SMaterial material;
    vuz::video::E_TRANSFORMATION_STATE state = vuz::video::ETS_WORLD;
    vuz::core::matrix4 matrix;
    vuz::u32 option = 0;
    bool value = false;
    const vuz::scene::IMeshBuffer* buffer = nullptr;
    vuz::core::aabbox3df box;
    vuz::video::SColor color;
    // A list draw's data, copied.
    std::vector<vuz::video::S3DVertex> vertices;
    std::vector<vuz::u16> indices;
    vuz::u32 primitiveCount = 0;
    vuz::video::E_PRIMITIVE_TYPE primitiveType = vuz::video::EPT_TRIANGLES;
    // 2D draws. A rectangle's or image's destination.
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

    RecordingVideoDriver() : CNullDriver(nullptr, vuz::core::dimension2d<vuz::s32>(320, 480))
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
    void drawMeshBuffer(const vuz::scene::IMeshBuffer* buffer) override
    {
        DriverCall call;
        call.what = "buffer";
        call.buffer = buffer;
        // Vertex colours as the driver would see them now.
        if (buffer && buffer->getVertexType() == vuz::video::EVT_STANDARD) {
            const auto* v = static_cast<const vuz::video::S3DVertex*>(buffer->getVertices());
            call.vertices.assign(v, v + buffer->getVertexCount());
        }
        Calls.push_back(call);
    }
    void drawVertexPrimitiveList(const void* vertices, const void* indices, vuz::u32, vuz::u32 vertexCount,
                                 vuz::u32 primitiveCount, vuz::video::E_VERTEX_TYPE, vuz::video::E_PRIMITIVE_TYPE type,
                                 vuz::video::E_INDEX_TYPE, vuz::video::IDriverBinding**) override
    {
        DriverCall call;
        call.what = "list";
        const auto* v = static_cast<const vuz::video::S3DVertex*>(vertices);
        const auto* i = static_cast<const vuz::u16*>(indices);
        call.vertices.assign(v, v + vertexCount);
        // Lines take two indices each, triangles three.
        const vuz::u32 perPrimitive = type == vuz::video::EPT_LINES ? 2 : 3;
        call.indices.assign(i, i + primitiveCount * perPrimitive);
        call.primitiveCount = primitiveCount;
        call.primitiveType = type;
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
    void draw2DLine(const vuz::core::position2d<vuz::s32>& start, const vuz::core::position2d<vuz::s32>& end,
                    vuz::video::SColor color = vuz::video::SColor(0xFFFFFFFF)) override
    {
        DriverCall call = call2D("line", vuz::core::rect<vuz::s32>(), nullptr);
        call.start = start;
        call.end = end;
        call.leftUp = call.leftDown = call.rightUp = call.rightDown = color;
        Calls.push_back(call);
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

private:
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
};

} // namespace test
