#pragma once

#include "core/vuzArray.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/md2/IAnimatedMeshMD2.h"

namespace vuz {

namespace io {
class IReadFile;
} // namespace io

namespace scene {

namespace md2 {
struct SHeader;
struct SCorners;
} // namespace md2

// A keyframe model: every key frame holds its triangles' corners fully
// expanded, and one buffer receives the frame asked for, blended between
// two key frames.
class CAnimatedMeshMD2 : public IAnimatedMeshMD2
{
public:
    // One animation named by its frames' names.
    struct SFrameData
    {
        core::stringc name;
        s32 begin;
        s32 end;
        s32 fps;
    };

    CAnimatedMeshMD2();
    ~CAnimatedMeshMD2() override;
    CAnimatedMeshMD2(const CAnimatedMeshMD2&) = delete;
    CAnimatedMeshMD2& operator=(const CAnimatedMeshMD2&) = delete;

    // The one interpolation buffer, whatever the index.
    u32 getMeshBufferCount() const override { return 1; }
    IMeshBuffer* getMeshBuffer(u32 nr) const override;
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df& box) override;
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override;

    // Key frames times 4: the low two bits of a frame step a quarter of the
    // way to the next key frame.
    u32 getFrameCount() const override;
    // Poses the buffer for the frame and returns this mesh; the detail level
    // is ignored.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_MD2; }

    // Reads the standard table only, never the file's own names.
    void getFrameLoop(EMD2_ANIMATION_TYPE type, s32& begin, s32& end, s32& fps) const override;
    bool getFrameLoop(const c8* name, s32& begin, s32& end, s32& fps) const override;
    s32 getAnimationCount() const override { return static_cast<s32>(AnimationData.size()); }
    const c8* getAnimationName(s32 nr) const override;

    // False for no file, and with a log line for one that is no model file or is damaged.
    virtual bool loadFile(io::IReadFile* file);
    // The box of key frame 1 (key frame 0 when it is the only one), with the
    // origin inside.
    virtual void calculateBoundingBox();

private:
    void clearFrames();
    bool readFrames(io::IReadFile* file, const md2::SHeader& header, const md2::SCorners& corners);
    void addFrame(const u8* record, s32 vertexCount, const md2::SCorners& corners);
    void addToAnimation(const u8* nameField, s32 frame);
    void fillInterpolationBuffer();
    void updateInterpolationBuffer(s32 frame, s32 startFrame, s32 endFrame);
    s32 clampKeyFrame(s32 key) const;

    CMeshBuffer<video::S3DVertex>* InterpolationBuffer;
    // The expanded vertices of each key frame: corner k of triangle t is
    // vertex 3t + k.
    core::array<core::array<video::S3DVertex>> FrameList;
    core::array<core::aabbox3df> BoxList;
    core::array<SFrameData> AnimationData;
    s32 FrameCount;
    s32 TriangleCount;
};

} // namespace scene
} // namespace vuz
