#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {
namespace io {

class IAttributes;

// Flags value of lists written for and read from the editor.
const s32 ATTRIBUTE_FLAGS_EDITOR = 2;

// What a caller tells an object about the list it writes or reads.
struct SAttributeReadWriteOptions
{
    s32 Flags = 0;
};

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
