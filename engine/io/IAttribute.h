#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzString.h"

namespace vuz {
namespace io {

// One named value of an attribute list; the list owns its single reference.
class IAttribute : public virtual IReferenceCounted
{
public:
    virtual ~IAttribute() {}

    core::stringc Name;
    // Set from the add operations' last argument; nothing reads it.
    bool ExtraFlag = false;
};

} // namespace io
} // namespace vuz
