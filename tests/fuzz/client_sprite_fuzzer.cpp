// Any bytes as an online client UI sprite: loading must leave either a
// sprite whose every frame, frame module and animation paints inside its
// tables, or an empty one.

#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraGraphics.h"

#include <cstdint>
#include <cstddef>

namespace {

// Counts what reaches the unclipped draw; touches no GL.
class CountingGraphics : public lumora::CLumoraGraphics
{
public:
    CountingGraphics() { ResetClip(); }
    unsigned ToNativeColor(unsigned c) override { return c; }
    unsigned ToRGB24Color(unsigned c) override { return c; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion_NoClip_NoTranslat(lumora::CLumoraImage*, int, int, int w, int h, int, int, int, int) override
    {
        drawn += w * h > 0 ? 1 : 0;
    }
    void FillRect(int, int, int, int) override {}
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillTriangle(int, int, int, int, int, int) override {}
    long drawn = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CLumoraASprite sprite(reinterpret_cast<const char*>(data), 0, static_cast<int>(size));
    CountingGraphics g;
    for (int f = -1; f <= sprite.GetFrameCount(); ++f) {
        sprite.PaintFrame(&g, f, 240, 160, f & 7);
        for (int i = 0; i <= sprite.GetFModules(f); ++i)
            g.drawn += sprite.GetFrameModuleWidth(f, i) + sprite.GetFrameModuleHeight(f, i);
        g.drawn += sprite.GetFrameWidth(f) + sprite.GetFrameCollisionLeft(f);
    }
    for (int a = -1; a <= sprite.GetAnimationCount(); ++a) {
        sprite.SetCurrentAnimation(1, a, true);
        for (int tick = 0; tick < 4; ++tick)
            sprite.PaintAndUpdateCurrentAnimation(&g, 1, 0, 0, 0, 0, 0);
        int rect[4];
        sprite.GetAFrameRect(a, 0, rect);
    }
    return g.drawn == -1;
}
