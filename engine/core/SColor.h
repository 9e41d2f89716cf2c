#pragma once

#include "core/vuzMath.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace video {

class SColorf;

// One 32-bit word, red in the low byte and alpha in the high one, so that in
// memory the bytes run red, green, blue, alpha and go to GL unconverted.
class SColor
{
public:
    SColor() : color(0) {}
    SColor(u32 a, u32 r, u32 g, u32 b)
        : color(((a & 0xff) << 24) | ((b & 0xff) << 16) | ((g & 0xff) << 8) | (r & 0xff))
    {
    }
    // The word is stored as given, in the memory order above.
    SColor(u32 clr) : color(clr) {}

    // Integer and text exchange (attribute lists) use 0xAARRGGBB: red and blue swap.
    static SColor fromA8R8G8B8(u32 argb) { return SColor(swapRedBlue(argb)); }
    u32 toA8R8G8B8() const { return swapRedBlue(color); }

    u32 getAlpha() const { return color >> 24; }
    u32 getRed() const { return color & 0xff; }
    u32 getGreen() const { return (color >> 8) & 0xff; }
    u32 getBlue() const { return (color >> 16) & 0xff; }

    void setAlpha(u32 a) { color = ((a & 0xff) << 24) | (color & 0x00ffffff); }
    void setRed(u32 r) { color = (r & 0xff) | (color & 0xffffff00); }
    void setGreen(u32 g) { color = ((g & 0xff) << 8) | (color & 0xffff00ff); }
    void setBlue(u32 b) { color = ((b & 0xff) << 16) | (color & 0xff00ffff); }

    void set(u32 a, u32 r, u32 g, u32 b) { color = SColor(a, r, g, b).color; }
    void set(u32 clr) { color = clr; }

    bool operator==(const SColor& other) const { return color == other.color; }
    bool operator!=(const SColor& other) const { return color != other.color; }
    bool operator<(const SColor& other) const { return color < other.color; }

    // d = 1 gives this colour, d = 0 the other one; d is clamped to [0, 1].
    SColor getInterpolated(const SColor& other, f32 d) const
    {
        d = core::clamp(d, 0.0f, 1.0f);
        const f32 inv = 1.0f - d;
        return SColor(interpolateChannel(getAlpha(), other.getAlpha(), inv),
                      interpolateChannel(getRed(), other.getRed(), inv),
                      interpolateChannel(getGreen(), other.getGreen(), inv),
                      interpolateChannel(getBlue(), other.getBlue(), inv));
    }

    SColorf toSColorf() const;

    u32 color;

private:
    static u32 swapRedBlue(u32 c) { return (c & 0xff00ff00) | ((c & 0xff) << 16) | ((c >> 16) & 0xff); }

    static u32 interpolateChannel(u32 from, u32 to, f32 inv)
    {
        const f32 fromF = static_cast<f32>(from);
        const f32 value = fromF + inv * (static_cast<f32>(to) - fromF);
        return static_cast<u32>(core::clamp(value, 0.0f, 255.0f));
    }
};

// Four floats, each nominally 0..1.
class SColorf
{
public:
    SColorf() : r(0.0f), g(0.0f), b(0.0f), a(1.0f) {}
    SColorf(f32 red, f32 green, f32 blue, f32 alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    explicit SColorf(SColor c)
        : r(c.getRed() / 255.0f), g(c.getGreen() / 255.0f), b(c.getBlue() / 255.0f), a(c.getAlpha() / 255.0f)
    {
    }

    SColor toSColor() const { return SColor(toByte(a), toByte(r), toByte(g), toByte(b)); }

    bool operator==(const SColorf& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const SColorf& o) const { return !(*this == o); }

    f32 r;
    f32 g;
    f32 b;
    f32 a;

private:
    // value x 255 truncated; out-of-range values must not reach an undefined
    // float-to-unsigned conversion: negatives and NaN give 0, and values above
    // 1 keep the low byte of their integer, as the attribute lists expect.
    static u32 toByte(f32 value)
    {
        const f32 scaled = value * 255.0f;
        if (!(scaled > 0.0f))
            return 0;
        if (scaled >= 4294967296.0f)
            return 0xff;
        return static_cast<u32>(scaled) & 0xff;
    }
};

inline SColorf SColor::toSColorf() const
{
    return SColorf(*this);
}

} // namespace video
} // namespace vuz
