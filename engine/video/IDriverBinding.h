#pragma once

#include "video/EDriverTypes.h"

namespace vuz {
namespace video {

// A driver's per-mesh-buffer cache of data converted for drawing. Not
// reference counted: the mesh buffer that holds it deletes it.
class IDriverBinding
{
public:
    virtual ~IDriverBinding() {}

    virtual E_DRIVER_TYPE getDriverType() const = 0;

    // Called when the owning mesh buffer starts its deletion.
    virtual void onDelete() {}
};

// The binding kind the GL driver's batching records into.
class IBatchBinding : public IDriverBinding
{
};

} // namespace video
} // namespace vuz
