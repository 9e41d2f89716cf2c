// The driver base's screen orientation maths, 2D clipping and software
// texture tools.

#include "core/orientation.h"
#include "core/os.h"
#include "core/vector3d.h"
#include "video/CNullDriver.h"
#include "video/ITexture.h"
#include "video/PixelWords.h"

#include <cmath>
#include <cstring>

namespace vuz {
namespace video {

namespace {

// The alpha bits of the two supported formats: the whole top byte of a 32-bit pixel and the single
// top bit of an A1R5G5B5 one.
const u32 ALPHA_32 = 0xFF000000u;
const u16 ALPHA_16 = 0x8000u;

// The turns that exchange the screen's horizontal and vertical axes. EOO_0 and EOO_180 keep the
// axes, so the projection needs no change for them.
bool isQuarterTurn(E_ORTHO_ORIENTATION o) { return o == EOO_MINUS_90 || o == EOO_90; }

// Pixels per row of a locked texture, padding included.
u32 rowLength(const ITexture* texture, u32 bytesPerPixel) { return texture->getPitch() / bytesPerPixel; }

// A negative height would become a huge count when cast to u32, so it counts as no rows and the
// pixel loops do not run.
u32 rowCount(const ITexture* texture)
{
    const s32 height = texture->getSize().Height;
    return height > 0 ? static_cast<u32>(height) : 0;
}

// Every pixel equal to key (alpha forced on) becomes transparent black, every
// other one opaque.
void applyColorKey32(u8* pixels, u32 count, u32 key)
{
    // Pixels are compared with their alpha forced on, so a key without it could never match. With
    // key 0x00FF00FF, compared as 0xFFFF00FF, a pixel 0x80FF00FF also becomes 0xFFFF00FF and is
    // cleared to 0.
    key |= ALPHA_32;
    for (u32 i = 0; i < count; ++i) {
        const u32 pixel = loadPixel32(pixels + 4 * i) | ALPHA_32;
        storePixel32(pixels + 4 * i, pixel == key ? 0u : pixel);
    }
}

void applyColorKey16(u8* pixels, u32 count, u16 key)
{
    key |= ALPHA_16;
    for (u32 i = 0; i < count; ++i) {
        // The or of two u16 values is computed as int, hence the cast back before the comparison
        // and the store.
        const u16 pixel = static_cast<u16>(loadPixel16(pixels + 2 * i) | ALPHA_16);
        storePixel16(pixels + 2 * i, pixel == key ? static_cast<u16>(0) : pixel);
    }
}

bool isColorKeyFormat(ECOLOR_FORMAT format) { return format == ECF_A1R5G5B5 || format == ECF_A8R8G8B8; }

// The height a normal map is made from: the blue byte of a 32-bit pixel, the
// average channel of a 16-bit one (scaled to 8 bits).
u32 heightAt(const u8* pixels, u32 index, bool wide)
{
    if (wide)
        return (loadPixel32(pixels + 4 * index) >> 16) & 0xFF;
    const u32 pixel = loadPixel16(pixels + 2 * index);
    const u32 r = (pixel >> 10) & 0x1F;
    const u32 g = (pixel >> 5) & 0x1F;
    const u32 b = pixel & 0x1F;
    // Each 5-bit channel is scaled by 8 before averaging, so the result runs from 0 to 248, not
    // 255. Pure red, 31 with 0 and 0, gives 248 / 3 = 82.
    return (8 * r + 8 * g + 8 * b) / 3;
}

// Maps -1..1 to 0..255, rounding down: -1 gives 0, 0 gives 127 and 1 gives 255. The component must
// come from a normalised or zero vector, as a clearly negative result has no defined conversion to
// u32.
u32 toColorByte(f32 component) { return static_cast<u32>((0.5f + 0.5f * component) * 255.0f); }

} // namespace

// Orientation.

void CNullDriver::Orientation3DViewTransform(f32* m, E_ORTHO_ORIENTATION o)
{
    // The swap has to come before the sign changes, which refer to the swapped places. The first
    // two values (a, b) of each group of four become (b, -a) for EOO_90, (-b, a) for EOO_MINUS_90
    // and (-a, -b) for EOO_180.
    if (isQuarterTurn(o)) {
        for (u32 i = 0; i < 4; ++i) {
            const f32 first = m[4 * i];
            m[4 * i] = m[4 * i + 1];
            m[4 * i + 1] = first;
        }
    }
    if (o == EOO_180 || o == EOO_90) {
        for (u32 i = 1; i < 16; i += 4)
            m[i] = -m[i];
    }
    if (o == EOO_MINUS_90 || o == EOO_180) {
        for (u32 i = 0; i < 16; i += 4)
            m[i] = -m[i];
    }
}

void CNullDriver::Orientation3DProjectionTransform(f32* m, E_ORTHO_ORIENTATION o)
{
    if (!isQuarterTurn(o))
        return;
    // The field of view that was horizontal stays horizontal on the turned
    // screen: the two scales trade places.
    const f32 x = m[0];
    const f32 y = m[5];
    // Both scales must be non-zero, since each ends up as a divisor. Worked through, t is x / (y *
    // y), so m[5] becomes y * y / x and m[0] becomes y: scales of 0.75 and 1 come out as m[0] = 1
    // and m[5] = 1.333.
    const f32 fov = 2.0f * std::atan(1.0f / y);
    const f32 t = std::tan(fov * 0.5f) * x / y;
    const f32 fov2 = 2.0f * std::atan(t);
    m[5] = static_cast<f32>(1.0 / std::tan(static_cast<f64>(fov2) * 0.5));
    m[0] = m[5] / (y / x);
}

void CNullDriver::Orientation3D_ScreenPos2Internal(s32& x, s32& y)
{
    // Orientation and viewport come from virtual getters, so a derived driver's values apply
    // without overriding this method. orientPointBack() here and orientPoint() below must get the
    // same orientation and size for a point to survive the round trip.
    core::orientPointBack(getOrientation3D(), getViewPort().getWidth(), getViewPort().getHeight(), x, y);
}

void CNullDriver::Orientation3D_Internal2ScreenPos(s32& x, s32& y)
{
    core::orientPoint(getOrientation3D(), getViewPort().getWidth(), getViewPort().getHeight(), x, y);
}

// 2D clipping.

bool CNullDriver::clip(core::rect<s32>& dst, core::rect<f32>& src, const core::rect<s32>& clipRect, SColor* colors)
{
    // References into the caller's rectangles, so each assignment below changes them directly.
    // That is why the overlap test comes before the first write.
    core::position2d<s32>& d1 = dst.UpperLeftCorner;
    core::position2d<s32>& d2 = dst.LowerRightCorner;
    core::position2d<f32>& s1 = src.UpperLeftCorner;
    core::position2d<f32>& s2 = src.LowerRightCorner;
    const core::position2d<s32>& c1 = clipRect.UpperLeftCorner;
    const core::position2d<s32>& c2 = clipRect.LowerRightCorner;

    // Touching edges still overlap.
    if (d1.X > c2.X || d1.Y > c2.Y || d2.X < c1.X || d2.Y < c1.Y)
        return false;

    // The colours are 0 upper left, 1 lower left, 2 lower right, 3 upper right.
    if (c2.X < d2.X) {
        // The share of the current width that is cut off; the texture edge moves by the same
        // share. For a destination of 0..100, a source of 0..50 and a clip of 25..75, t is 0.25
        // and s2.X becomes 37.5. The divisor is positive, because d1.X <= c2.X < d2.X here.
        const f32 t = static_cast<f32>(d2.X - c2.X) / static_cast<f32>(d2.X - d1.X);
        s2.X = s2.X + t * (s1.X - s2.X);
        if (colors) {
            colors[3] = colors[0].getInterpolated(colors[3], t);
            colors[2] = colors[1].getInterpolated(colors[2], t);
        }
        d2.X = c2.X;
    }
    if (c2.Y < d2.Y) {
        const f32 t = static_cast<f32>(d2.Y - c2.Y) / static_cast<f32>(d2.Y - d1.Y);
        s2.Y = s2.Y + t * (s1.Y - s2.Y);
        if (colors) {
            colors[1] = colors[0].getInterpolated(colors[1], t);
            colors[2] = colors[3].getInterpolated(colors[2], t);
        }
        d2.Y = c2.Y;
    }
    // Measures against the already trimmed right edge, which works because destination, source and
    // colours moved together. In the same example t is 25 / 75 and s1.X becomes 12.5. With edges
    // that only touch, t is 1 and a rectangle of zero width is left, still reported as true.
    if (c1.X > d1.X) {
        const f32 t = static_cast<f32>(c1.X - d1.X) / static_cast<f32>(d2.X - d1.X);
        s1.X = s1.X + t * (s2.X - s1.X);
        if (colors) {
            colors[0] = colors[3].getInterpolated(colors[0], t);
            colors[1] = colors[2].getInterpolated(colors[1], t);
        }
        d1.X = c1.X;
    }
    if (c1.Y > d1.Y) {
        const f32 t = static_cast<f32>(c1.Y - d1.Y) / static_cast<f32>(d2.Y - d1.Y);
        s1.Y = s1.Y + t * (s2.Y - s1.Y);
        if (colors) {
            colors[0] = colors[1].getInterpolated(colors[0], t);
            colors[3] = colors[2].getInterpolated(colors[3], t);
        }
        d1.Y = c1.Y;
    }
    return true;
}

// Colour keys.

void CNullDriver::makeColorKeyTexture(ITexture* texture, SColor color) const
{
    if (!texture)
        return;
    const ECOLOR_FORMAT format = texture->getColorFormat();
    if (!isColorKeyFormat(format)) {
        os::Printer::log("Error: Unsupported texture color format for making color key channel.", ELL_ERROR);
        return;
    }
    u8* pixels = static_cast<u8*>(texture->lock());
    if (!pixels) {
        os::Printer::log("Could not lock texture for making color key channel.", ELL_ERROR);
        return;
    }

    if (format == ECF_A8R8G8B8) {
        // Loaded pixels lie in memory as red, green, blue, alpha: the order
        // of SColor's word.
        applyColorKey32(pixels, rowLength(texture, 4) * rowCount(texture), color.color);
    } else {
        // The key is reduced to the texture's own format before comparing. With five bits per
        // channel, colours that differ only slightly can become the same key.
        applyColorKey16(pixels, rowLength(texture, 2) * rowCount(texture),
                        A8R8G8B8toA1R5G5B5(color.toA8R8G8B8()));
    }
    texture->unlock();
}

void CNullDriver::makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const
{
    if (!texture)
        return;
    const ECOLOR_FORMAT format = texture->getColorFormat();
    if (!isColorKeyFormat(format)) {
        os::Printer::log("Error: Unsupported texture color format for making color key channel.", ELL_ERROR);
        return;
    }
    u8* pixels = static_cast<u8*>(texture->lock());
    if (!pixels) {
        os::Printer::log("Could not lock texture for making color key channel.", ELL_ERROR);
        return;
    }

    // A key pixel outside the texture would be read from outside its memory.
    const core::dimension2d<s32>& size = texture->getSize();
    if (colorKeyPixelPos.X < 0 || colorKeyPixelPos.Y < 0 || colorKeyPixelPos.X >= size.Width ||
        colorKeyPixelPos.Y >= size.Height) {
        os::Printer::log("Color key pixel lies outside the texture.", ELL_ERROR);
        // The texture is locked by now, so this early exit has to unlock it as well.
        texture->unlock();
        return;
    }
    const u32 keyIndex = static_cast<u32>(colorKeyPixelPos.X) +
                         static_cast<u32>(size.Width) * static_cast<u32>(colorKeyPixelPos.Y);

    // The key is loaded and passed by value before the loop starts, because the loop clears the
    // very pixel it came from.
    if (format == ECF_A8R8G8B8)
        applyColorKey32(pixels, rowLength(texture, 4) * rowCount(texture), loadPixel32(pixels + 4 * keyIndex));
    else
        applyColorKey16(pixels, rowLength(texture, 2) * rowCount(texture), loadPixel16(pixels + 2 * keyIndex));
    texture->unlock();
}

// Normal maps.

void CNullDriver::makeNormalMapTexture(ITexture* texture, f32 amplitude) const
{
    if (!texture)
        return;
    const ECOLOR_FORMAT format = texture->getColorFormat();
    if (!isColorKeyFormat(format)) {
        os::Printer::log("Error: Unsupported texture color format for making normal map.", ELL_ERROR);
        return;
    }
    u8* pixels = static_cast<u8*>(texture->lock());
    if (!pixels) {
        os::Printer::log("Could not lock texture for making normal map.", ELL_ERROR);
        return;
    }

    const bool wide = format == ECF_A8R8G8B8;
    const u32 bytesPerPixel = wide ? 4 : 2;
    const u32 columns = rowLength(texture, bytesPerPixel);
    const u32 rows = rowCount(texture);
    const u32 bytes = texture->getPitch() * rows;
    // Leaves before the divisions by the texture's size below, since a height of zero gives no
    // rows; the lock still has to be released.
    if (columns == 0 || rows == 0) {
        texture->unlock();
        return;
    }

    // The loop overwrites pixels whose old heights its neighbours still need, so all heights are
    // read from this copy and only the results go to the texture.
    u8* heights = new u8[bytes];
    std::memcpy(heights, pixels, bytes);

    const core::dimension2d<s32>& size = texture->getSize();
    // Brings a height difference of 0..255 to 0..amplitude. The two spacings below are reciprocal,
    // 2 and 0.5 for a 256 by 128 texture, so the upward part of the normal is 4 before it is
    // normalised.
    const f32 scale = amplitude / 255.0f;
    const f32 horizontalSpacing = static_cast<f32>(size.Width) / static_cast<f32>(size.Height);
    const f32 verticalSpacing = static_cast<f32>(size.Height) / static_cast<f32>(size.Width);

    for (u32 x = 0; x < columns; ++x) {
        // Neighbours wrap round to the opposite edge, so a repeated texture shows no seam in its
        // slopes. With a single column both neighbours are the pixel itself and the slope is 0.
        const u32 left = x == 0 ? columns - 1 : x - 1;
        const u32 right = x + 1 == columns ? 0 : x + 1;
        for (u32 y = 0; y < rows; ++y) {
            const u32 up = y == 0 ? rows - 1 : y - 1;
            const u32 down = y + 1 == rows ? 0 : y + 1;
            // Heights are unsigned, so they are cast before subtracting; a rise to the right would
            // otherwise wrap to a huge number. On a square texture with amplitude 1, a difference
            // of 255 gives the vector (2, 4, 0), and red, green and blue become 184, 127 and 241.
            const f32 dx = static_cast<f32>(static_cast<s32>(heightAt(heights, y * columns + left, wide)) -
                                            static_cast<s32>(heightAt(heights, y * columns + right, wide)));
            const f32 dy = static_cast<f32>(static_cast<s32>(heightAt(heights, up * columns + x, wide)) -
                                            static_cast<s32>(heightAt(heights, down * columns + x, wide)));

            // The map lies in the x-z plane with heights along y; the normal
            // comes out pointing up (+y) for a flat map.
            const core::vector3df horizontal(-2.0f * horizontalSpacing, scale * dx, 0.0f);
            const core::vector3df vertical(0.0f, scale * dy, -2.0f * verticalSpacing);
            core::vector3df n = vertical.crossProduct(horizontal);
            if (n.getLength() != 0.0f)
                n.normalize();

            // Red towards the right, green towards the top row, blue up.
            const u32 red = toColorByte(n.X);
            const u32 green = toColorByte(-n.Z);
            const u32 blue = toColorByte(n.Y);
            const u32 index = y * columns + x;
            // A 32-bit pixel keeps its height in the alpha byte: flat ground of height 128 becomes
            // 0x80FF7F7F. A 16-bit pixel has no room for it, so it is made opaque and each channel
            // loses its low three bits, giving 0xBDFF for flat ground.
            if (wide) {
                const u32 height = heightAt(heights, index, true);
                storePixel32(pixels + 4 * index, red | green << 8 | blue << 16 | height << 24);
            } else {
                storePixel16(pixels + 2 * index,
                             static_cast<u16>(ALPHA_16 | (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3)));
            }
        }
    }

    delete[] heights;
    texture->unlock();
    // The smaller levels would otherwise still show the height image, so they are rebuilt once the
    // new pixels are written and the lock is released.
    texture->regenerateMipMapLevels();
}

} // namespace video
} // namespace vuz
