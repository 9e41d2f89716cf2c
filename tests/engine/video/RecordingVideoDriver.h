#pragma once

// A null driver that records, in order, what scene nodes ask of it while they
// draw: materials, transforms, options, buffer and list draws and boxes.

#include "scene/IMeshBuffer.h"
#include "video/CNullDriver.h"
#include "video/CNullMaterialRenderer.h"
#include "video/IMaterialRenderer.h"
#include "video/SMaterial.h"

#include <string>
#include <vector>

namespace test {

struct DriverCall
{
    // "material", "transform", "option", "buffer", "list" or "box".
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
};

} // namespace test
