#include "core/orientation.h"

namespace vuz {
namespace core {

bool orientPoint(u32 orientation, s32 width, s32 height, s32& x, s32& y)
{
    const s32 ox = x;
    const s32 oy = y;
    switch (orientation) {
    case 0:
        return true;
    case 1:
        x = height - oy;
        y = ox;
        return true;
    case 2:
        x = width - ox;
        y = height - oy;
        return true;
    case 3:
        x = oy;
        y = width - ox;
        return true;
    default:
        return false;
    }
}

bool orientPointBack(u32 orientation, s32 width, s32 height, s32& x, s32& y)
{
    // A quarter turn is undone by the opposite one on the turned screen,
    // whose width and height trade places.
    switch (orientation) {
    case 1:
        return orientPoint(3, height, width, x, y);
    case 3:
        return orientPoint(1, height, width, x, y);
    default:
        return orientPoint(orientation, width, height, x, y);
    }
}

} // namespace core
} // namespace vuz
