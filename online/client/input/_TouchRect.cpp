/*
 * Builds screen hit areas from ints and tests touches against them, turning away points off the
 * screen first.
 */
#include "client/input/_TouchRect.h"

namespace lumora {

_TouchRect _TouchRect::Of(int x, int y, int width, int height)
{
    _TouchRect rect{};
    rect.Set(static_cast<short>(x), static_cast<short>(y), static_cast<short>(width), static_cast<short>(height));
    return rect;
}

void _TouchRect::Set(short newX, short newY, short newWidth, short newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

bool _TouchRect::Contain(_TouchPoint point) const
{
    if (point.x < 0 || point.x >= SCREEN_WIDTH || point.y < 0 || point.y >= SCREEN_HEIGHT)
        return false;
    // The 16-bit edges are added as ints, so x + width cannot wrap. An x of 10 with width 20
    // covers 10 to 29.
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

} // namespace lumora
