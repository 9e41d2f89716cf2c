#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {
namespace gui {

// A font of the engine GUI; the text nodes of the scene hold one.
class IGUIFont : public virtual IReferenceCounted
{
public:
    ~IGUIFont() override {}
};

} // namespace gui
} // namespace vuz
