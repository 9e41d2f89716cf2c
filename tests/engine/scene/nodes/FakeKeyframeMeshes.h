#pragma once

// Animated meshes made up in code for the animated mesh node: a plain one
// with a count of frames, and keyframe models with animations or tags. Each
// shows the same frame mesh for every frame, its box moved to the frame
// asked for, and records what it was asked.

#include "engine/video/QuadMeshBuffer.h"

#include "scene/meshes/SMesh.h"
#include "scene/meshes/md2/IAnimatedMeshMD2.h"
#include "scene/meshes/md3/IAnimatedMeshMD3.h"

#include <map>
#include <string>
#include <vector>

namespace test {

struct FrameRequest
{
    vuz::s32 frame, detail, start, end;
};

// Frame meshes of quads, one per material type given.
template <class Interface>
class FakeFramesMesh : public Interface
{
public:
    FakeFramesMesh(vuz::u32 frames, const std::vector<vuz::s32>& materialTypes) : Frames(frames)
    {
        for (vuz::s32 type : materialTypes) {
            QuadMeshBuffer* buffer = new QuadMeshBuffer();
            buffer->getMaterial().setMaterialType(static_cast<vuz::video::E_MATERIAL_TYPE>(type));
            Frame->addMeshBuffer(buffer);
            buffer->drop();
        }
        Frame->setBoundingBox(boxOf(0));
    }
    ~FakeFramesMesh() override { Frame->drop(); }

    // The box frame f shows: one unit wide, starting at x = f.
    static vuz::core::aabbox3df boxOf(vuz::s32 f)
    {
        const vuz::f32 x = static_cast<vuz::f32>(f);
        return vuz::core::aabbox3df(x, 0.0f, 0.0f, x + 1.0f, 1.0f, 1.0f);
    }

    vuz::u32 getFrameCount() const override { return Frames; }
    vuz::scene::IMesh* getMesh(vuz::s32 frame, vuz::s32 detail, vuz::s32 start, vuz::s32 end) override
    {
        Requests.push_back({frame, detail, start, end});
        if (NoFrames)
            return nullptr;
        Frame->setBoundingBox(boxOf(frame));
        return Frame;
    }
    vuz::scene::E_ANIMATED_MESH_TYPE getMeshType() const override { return Type; }

    // The mesh as a mesh: its frame mesh.
    vuz::u32 getMeshBufferCount() const override { return Frame->getMeshBufferCount(); }
    vuz::scene::IMeshBuffer* getMeshBuffer(vuz::u32 i) const override { return Frame->getMeshBuffer(i); }
    vuz::scene::IMeshBuffer* getMeshBuffer(const vuz::video::SMaterial& m) const override
    {
        return Frame->getMeshBuffer(m);
    }
    const vuz::core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const vuz::core::aabbox3df& box) override { Box = box; }
    void setMaterialFlag(vuz::video::E_MATERIAL_FLAG flag, bool on) override { Frame->setMaterialFlag(flag, on); }

    vuz::u32 Frames;
    vuz::scene::SMesh* Frame = new vuz::scene::SMesh();
    vuz::core::aabbox3df Box{-5.0f, -5.0f, -5.0f, 5.0f, 5.0f, 5.0f};
    vuz::scene::E_ANIMATED_MESH_TYPE Type = vuz::scene::EAMT_UNKNOWN;
    std::vector<FrameRequest> Requests;
    // getMesh answers null.
    bool NoFrames = false;
};

typedef FakeFramesMesh<vuz::scene::IAnimatedMesh> FakeAnimatedMesh;

struct FakeLoop
{
    vuz::s32 begin, end, fps;
};

// Animations by type and by name.
class FakeMD2Mesh : public FakeFramesMesh<vuz::scene::IAnimatedMeshMD2>
{
public:
    explicit FakeMD2Mesh(vuz::u32 frames) : FakeFramesMesh(frames, {0}) { Type = vuz::scene::EAMT_MD2; }

    void getFrameLoop(vuz::scene::EMD2_ANIMATION_TYPE type, vuz::s32& begin, vuz::s32& end,
                      vuz::s32& fps) const override
    {
        // As the model does, a type it does not know leaves the values alone.
        const auto found = ByType.find(type);
        if (found == ByType.end())
            return;
        begin = found->second.begin;
        end = found->second.end;
        fps = found->second.fps;
    }
    bool getFrameLoop(const vuz::c8* name, vuz::s32& begin, vuz::s32& end, vuz::s32& fps) const override
    {
        const auto found = ByName.find(name);
        if (found == ByName.end())
            return false;
        begin = found->second.begin;
        end = found->second.end;
        fps = found->second.fps;
        return true;
    }
    vuz::s32 getAnimationCount() const override { return static_cast<vuz::s32>(ByName.size()); }
    const vuz::c8* getAnimationName(vuz::s32) const override { return nullptr; }

    std::map<vuz::s32, FakeLoop> ByType;
    std::map<std::string, FakeLoop> ByName;
};

// One tag list, the same for every frame.
class FakeMD3Mesh : public FakeFramesMesh<vuz::scene::IAnimatedMeshMD3>
{
public:
    explicit FakeMD3Mesh(vuz::u32 frames) : FakeFramesMesh(frames, {0}) { Type = vuz::scene::EAMT_MD3; }

    void setInterpolationShift(vuz::u32, vuz::u32) override {}
    vuz::scene::SMD3QuaterionTagList* getTagList(vuz::s32 frame, vuz::s32 detail, vuz::s32 start,
                                                 vuz::s32 end) override
    {
        TagRequests.push_back({frame, detail, start, end});
        return &Tags;
    }
    vuz::scene::SMD3Mesh* getOriginalMesh() override { return nullptr; }

    void addTag(const char* name, const vuz::core::vector3df& position, const vuz::core::quaternion& rotation)
    {
        vuz::scene::SMD3QuaterionTag tag;
        tag.Name = name;
        tag.Position = position;
        tag.Rotation = rotation;
        Tags.Container.push_back(tag);
    }

    vuz::scene::SMD3QuaterionTagList Tags;
    std::vector<FrameRequest> TagRequests;
};

} // namespace test
