#pragma once

#include "scene/meshes/SMesh.h"
#include "scene/meshes/md3/IAnimatedMeshMD3.h"

namespace vuz {

namespace io {
class IReadFile;
} // namespace io

namespace scene {

struct SMD3MeshBuffer;

// A tagged keyframe model: the file's data, and one mesh and one tag list
// refilled in place for the frame last asked for. Its geometry is reached
// only through getMesh.
class CAnimatedMeshMD3 : public IAnimatedMeshMD3
{
public:
    // Interpolation shifts from here on would shift a 32-bit frame out.
    static constexpr u32 MAX_INTERPOLATION_SHIFT = 31;

    CAnimatedMeshMD3();
    CAnimatedMeshMD3(const CAnimatedMeshMD3&) = delete;
    CAnimatedMeshMD3& operator=(const CAnimatedMeshMD3&) = delete;
    ~CAnimatedMeshMD3() override;

    u32 getMeshBufferCount() const override { return 0; }
    IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
    const core::aabbox3df& getBoundingBox() const override { return MeshIPol.getBoundingBox(); }
    void setBoundingBox(const core::aabbox3df&) override {}
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

    // The file's key frames shifted by the interpolation shift, at most the
    // largest s32 frame.
    u32 getFrameCount() const override;
    // The interpolated mesh, recomputed only when the three frame numbers
    // differ from the last call's; the detail level is ignored.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_MD3; }

    // A shift past 31 counts as 31.
    void setInterpolationShift(u32 shift, u32 loopMode) override;
    SMD3QuaterionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) override;
    SMD3Mesh* getOriginalMesh() override { return MD3; }

    // Fills the model from the file once; false, with a log line, when the
    // file is not a model or its counts, offsets or indices leave it. The
    // model index is not used.
    bool loadModelFile(u32 modelIndex, io::IReadFile* file);

private:
    // Two key frames and how far from the first towards the second.
    struct SKeyBlend
    {
        s32 First;
        s32 Second;
        f32 Fraction;
    };

    // The frame numbers of the last computed mesh.
    struct SCacheInfo
    {
        s32 Frame;
        s32 StartFrameLoop;
        s32 EndFrameLoop;

        bool operator==(const SCacheInfo& o) const
        {
            return Frame == o.Frame && StartFrameLoop == o.StartFrameLoop && EndFrameLoop == o.EndFrameLoop;
        }
    };

    SKeyBlend selectKeys(s32 frame, s32 startFrameLoop, s32 endFrameLoop) const;
    void buildVertexArray(const SKeyBlend& keys, const SMD3MeshBuffer& source, IMeshBuffer* dest) const;
    void buildTagArray(const SKeyBlend& keys);
    void setUpInterpolation();

    SMD3Mesh* MD3;
    u32 IPolShift;
    u32 LoopMode;
    SCacheInfo Current;
    SMesh MeshIPol;
    SMD3QuaterionTagList TagListIPol;
};

} // namespace scene
} // namespace vuz
