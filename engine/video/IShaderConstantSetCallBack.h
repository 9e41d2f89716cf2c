#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {
namespace video {

class IMaterialRendererServices;

// Lets a shader material's owner set its constants before each draw.
class IShaderConstantSetCallBack : public virtual IReferenceCounted
{
public:
    virtual void OnSetConstants(IMaterialRendererServices* services, s32 userData) = 0;
};

} // namespace video
} // namespace vuz
