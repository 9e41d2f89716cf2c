#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzTypes.h"
#include "video/S3DVertex.h"
#include "video/S3DVertexComponentArrays.h"

namespace vuz {
namespace video {

class IMaterialRendererServices;
class SMaterial;

// Turns one material type into driver state. The driver keeps renderers in
// its registry, where a material's type is the index of its renderer.
class IMaterialRenderer : public virtual IReferenceCounted
{
public:
    // When the driver starts drawing with a material of this renderer's type.
    virtual void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                               IMaterialRendererServices* services)
    {
        (void)material, (void)lastMaterial, (void)resetAllRenderstates, (void)services;
    }

    // Before every draw; false would refuse the draw.
    virtual bool onRender(IMaterialRendererServices* service, E_VERTEX_TYPE vtxtype)
    {
        (void)service, (void)vtxtype;
        return true;
    }

    // When the driver moves on to a material of another type.
    virtual void onUnsetMaterial() {}

    virtual bool isTransparent() const { return false; }

    // E_VERTEX_ATTRIBUTE bits of the components this renderer reads.
    virtual u32 getVertexAttributeMask() const = 0;

    // 0 when the renderer works on this driver.
    virtual s32 getRenderCapability() const { return 0; }

    virtual ~IMaterialRenderer() {}
};

} // namespace video
} // namespace vuz
