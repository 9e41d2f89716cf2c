#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {

// The operating system's services the engine asks for: the clipboard.
class IOSOperator : public virtual IReferenceCounted
{
public:
    ~IOSOperator() override {}

    // Puts the zero-terminated 8-bit text on the clipboard.
    virtual void setClipboardText(const c8* text) = 0;
    // The clipboard's zero-terminated 8-bit text, owned by the operator; null
    // when the clipboard holds none.
    virtual const c8* getClipboardText() const = 0;
};

} // namespace vuz
