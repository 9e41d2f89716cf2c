#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {
namespace io {

class IAttributes;
struct SAttributeReadWriteOptions;

// An object that can write its settings to an attribute list and read them
// back. Objects without settings keep the empty base versions.
class IAttributeExchangingObject : public virtual IReferenceCounted
{
public:
    virtual void serializeAttributes(IAttributes* /*out*/, SAttributeReadWriteOptions* /*options*/) const {}
    virtual void deserializeAttributes(IAttributes* /*in*/, SAttributeReadWriteOptions* /*options*/) {}
};

} // namespace io
} // namespace vuz
