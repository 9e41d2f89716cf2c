#pragma once

#include "core/SColor.h"

namespace vuz {
namespace scene {

// Something that shows a text in one colour.
class IText
{
public:
    virtual ~IText() {}

    // Null is an empty text.
    virtual void setText(const wchar_t* text) = 0;
    virtual void setTextColor(video::SColor color) = 0;
};

} // namespace scene
} // namespace vuz
