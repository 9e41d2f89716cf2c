#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {
namespace io {

// An ordered list of named, typed values that engine objects serialise
// themselves through.
class IAttributes : public virtual IReferenceCounted
{
public:
    virtual ~IAttributes() {}

    virtual u32 getAttributeCount() const = 0;

    // Releases every attribute.
    virtual void clear() = 0;
};

} // namespace io
} // namespace vuz
