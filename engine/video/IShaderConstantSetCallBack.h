#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace video {

class IMaterialRendererServices;
class SMaterial;

// Lets a shader material's owner set its constants before each draw.
class IShaderConstantSetCallBack : public virtual IReferenceCounted
{
public:
    // When a material of the shader's type becomes current.
    virtual void onSetMaterial(const SMaterial& material) { (void)material; }

    virtual void onSetConstants(IMaterialRendererServices* services, s32 userData) = 0;

    // When the driver moves on to a material of another type.
    virtual void onUnsetMaterial() {}

    virtual ~IShaderConstantSetCallBack() {}
};

} // namespace video
} // namespace vuz
