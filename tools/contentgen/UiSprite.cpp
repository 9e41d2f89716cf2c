/*
 * Turns a sprite or an RGBA image into the bytes the online client loads. encodeUiSprite runs
 * checkSprite first, then writes its tables in a fixed order: modules, the modules of all frames
 * as one flat list, frames that index into that list, frame rectangles, and two empty animation
 * counts. encodeGtxRgba works independently of it. Both signal failure by an empty result with the
 * reason in error.
 */
#include "UiSprite.h"

#include "ByteWriter.h"

#include <algorithm>

namespace contentgen {

namespace {

constexpr std::uint16_t kGlRgba = 0x1908;
constexpr std::uint16_t kGlUnsignedByte = 0x1401;
constexpr std::size_t kMaxTable = 0xFFFF;

// Rectangles are signed bytes: what does not fit is held at the edge.
std::uint8_t rectByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, -128, 127)); }

// The encoder narrows counts and module numbers with plain casts, which would wrap silently past
// these limits, so they are tested here before a byte is written.
bool checkSprite(const UiSprite& sprite, std::string& error)
{
    std::size_t frameModules = 0;
    for (const UiFrame& frame : sprite.Frames)
        frameModules += frame.Modules.size();
    // Frame modules are summed over all frames because they share one table, whose count and start
    // indexes are 16 bits wide.
    if (sprite.Modules.size() > kMaxTable || sprite.Frames.size() > kMaxTable || frameModules > kMaxTable) {
        error = "more than 65535 modules, frames or frame modules";
        return false;
    }
    for (std::size_t m = 0; m < sprite.Modules.size(); ++m)
        if (sprite.Modules[m].Height > kUiMaxModuleHeight || sprite.Modules[m].Width > 0xFFFF) {
            error = "module " + std::to_string(m) + " is taller than 255 or wider than 65535";
            return false;
        }
    for (std::size_t f = 0; f < sprite.Frames.size(); ++f) {
        if (sprite.Frames[f].Modules.size() > 255) {
            error = "frame " + std::to_string(f) + " has more than 255 modules";
            return false;
        }
        for (const UiFrameModule& fm : sprite.Frames[f].Modules)
            if (fm.Module < 0 || fm.Module > kUiMaxModuleNumber
                || static_cast<std::size_t>(fm.Module) >= sprite.Modules.size()) {
                error = "frame " + std::to_string(f) + " names module " + std::to_string(fm.Module)
                    + ", which it cannot reach";
                return false;
            }
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> encodeUiSprite(const UiSprite& sprite, std::string& error)
{
    if (!checkSprite(sprite, error))
        return {};
    ByteWriter out;
    out.put16(kUiSpriteVersion);
    out.put32(kUiSpriteFlags);
    out.put16(static_cast<std::uint16_t>(sprite.Modules.size()));
    for (const UiModule& m : sprite.Modules) {
        out.put16(static_cast<std::uint16_t>(m.X));
        out.put16(static_cast<std::uint16_t>(m.Y));
        out.put16(static_cast<std::uint16_t>(m.Width));
        out.put16(static_cast<std::uint16_t>(m.Height));
    }
    std::size_t frameModules = 0;
    for (const UiFrame& frame : sprite.Frames)
        frameModules += frame.Modules.size();
    out.put16(static_cast<std::uint16_t>(frameModules));
    for (const UiFrame& frame : sprite.Frames)
        for (const UiFrameModule& fm : frame.Modules) {
            out.put8(static_cast<std::uint8_t>(fm.Module & 0xFF));
            out.put16(static_cast<std::uint16_t>(fm.OffsetX));
            out.put16(static_cast<std::uint16_t>(fm.OffsetY));
            // The module number's low byte is already written; its two high bits go into bits 6
            // and 7, above the drawing flags. Module 600 (0x258) with flag 0x01 gives the bytes
            // 0x58 and 0x81.
            out.put8(static_cast<std::uint8_t>((fm.Flags & 0x0F) | ((fm.Module >> 8) << 6)));
        }
    out.put16(static_cast<std::uint16_t>(sprite.Frames.size()));
    // Index of the frame's first entry in the flat list: frames with 3, 0 and 2 modules start at
    // 0, 3 and 3. It relies on the list being written in the same frame order.
    std::size_t first = 0;
    for (const UiFrame& frame : sprite.Frames) {
        out.put8(static_cast<std::uint8_t>(frame.Modules.size()));
        out.put8(0);
        out.put16(static_cast<std::uint16_t>(first));
        first += frame.Modules.size();
    }
    // A width of 200 is stored as 127 here.
    for (const UiFrame& frame : sprite.Frames)
        for (int v : {frame.X, frame.Y, frame.Width, frame.Height})
            out.put8(rectByte(v));
    out.put16(0); // animation frames
    out.put16(0); // animations
    return out.take();
}

std::vector<std::uint8_t> encodeGtxRgba(const RgbaImage& image, std::string& error)
{
    // The largest side that passes is 32768. The product is taken in size_t because 32768 x 32768
    // x 4 is 2^32, one more than 32 bits hold.
    if (!isPowerOfTwo(image.Width) || !isPowerOfTwo(image.Height) || image.Width > 0xFFFF
        || image.Height > 0xFFFF || image.Pixels.size() != std::size_t(image.Width) * image.Height * 4) {
        error = "a texture needs power-of-two sides and one RGBA pixel for each";
        return {};
    }
    ByteWriter out;
    out.put16(kGlRgba);
    out.put16(kGlUnsignedByte);
    out.put16(static_cast<std::uint16_t>(image.Width));
    out.put16(static_cast<std::uint16_t>(image.Height));
    out.put16(0);
    out.put16(0);
    std::vector<std::uint8_t> bytes = out.take();
    const std::size_t row = std::size_t(image.Width) * 4;
    // The test comes before the decrement, so the unsigned y runs from Height - 1 to 0 and stops
    // without wrapping.
    for (std::uint32_t y = image.Height; y-- > 0;)
        bytes.insert(bytes.end(), image.Pixels.begin() + y * row, image.Pixels.begin() + (y + 1) * row);
    return bytes;
}

} // namespace contentgen
