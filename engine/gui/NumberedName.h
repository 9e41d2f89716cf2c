#pragma once

#include "core/vuzTypes.h"

#include <string>

namespace vuz {
namespace gui {

// The attribute name of the index-th entry of a list: "text" and 3 give "text3".
inline std::string numberedName(const c8* name, u32 index)
{
    return name + std::to_string(index);
}

} // namespace gui
} // namespace vuz
