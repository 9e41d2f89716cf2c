/*
 * Fades by counting a timer down: fadeIn or fadeOut loads it, and each draw takes the frame's
 * interval off it, then fills the screen with the two colours blended by the time left. Both calls
 * start the timer alike; draw alone treats the modes differently.
 */
#include "common/draw2d/FadeInOut.h"

#include "common/draw2d/Graphics.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"

#include <limits>

namespace {
const vuz::u32 ALPHA_OPAQUE = 0xFF;
const vuz::u32 ALPHA_CLEAR = 0x00;

// Lengths beyond the time a fade can count are as long as it can count.
vuz::s32 ClampedLength(unsigned ms)
{
    const unsigned longest = static_cast<unsigned>(std::numeric_limits<vuz::s32>::max());
    return static_cast<vuz::s32>(ms > longest ? longest : ms);
}

// A fade out keeps counting down while it covers the screen: stop at the
// bottom instead of wrapping round into a fade that starts again.
vuz::s32 TimeLeftAfter(vuz::s32 timeLeft, unsigned interval)
{
    // In 32 bits the subtraction would be unsigned and 10 - 16 would give 4294967290; in 64 bits
    // it gives -6.
    const vuz::s64 left = static_cast<vuz::s64>(timeLeft) - interval;
    const vuz::s64 lowest = std::numeric_limits<vuz::s32>::min();
    return static_cast<vuz::s32>(left < lowest ? lowest : left);
}

vuz::u32 Blend(vuz::u32 from, vuz::u32 to, float h)
{
    // The cast below drops the fraction: halfway from 255 to 0 is 127.5, which becomes 127.
    float v = static_cast<float>(from) + h * (static_cast<float>(to) - static_cast<float>(from));
    if (v < 0.0f)
        v = 0.0f;
    if (v > 255.0f)
        v = 255.0f;
    return static_cast<vuz::u32>(v);
}
} // namespace

FadeInOut::FadeInOut() : m_timeLeft(0), m_duration(0), m_mode(MODE_IDLE)
{
    setColor(vuz::video::SColor(0));
}

void FadeInOut::setColor(vuz::video::SColor from, vuz::video::SColor to)
{
    m_color1 = from;
    m_color2 = to;
}

void FadeInOut::setColor(vuz::video::SColor c)
{
    m_color1 = c;
    m_color1.setAlpha(ALPHA_OPAQUE);
    m_color2 = c;
    m_color2.setAlpha(ALPHA_CLEAR);
}

void FadeInOut::fadeIn(unsigned int ms)
{
    // A new call restarts the timer at the full length, even in the middle of a fade.
    m_duration = m_timeLeft = ClampedLength(ms);
    m_mode = MODE_FADE_IN;
}

void FadeInOut::fadeOut(unsigned int ms)
{
    m_duration = m_timeLeft = ClampedLength(ms);
    m_mode = MODE_FADE_OUT;
}

void FadeInOut::reset()
{
    m_timeLeft = 0;
    m_duration = 0;
    m_mode = MODE_IDLE;
}

bool FadeInOut::isReady() const
{
    return m_timeLeft <= 0;
}

void FadeInOut::draw()
{
    if (m_mode == MODE_IDLE)
        return;
    m_timeLeft = TimeLeftAfter(m_timeLeft, FrameIntervalTime());
    // The test is strict: a countdown that lands exactly on 0 still covers this frame with
    // m_color2, although isReady is already true.
    if (m_timeLeft < 0 && m_mode == MODE_FADE_IN) {
        m_mode = MODE_IDLE;
        return;
    }

    GFX_StartUIRender();
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->Fill2DRect(vuz::core::rect<int>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), GetCurrentColor(), 0.0f, false);
    GFX_EndUIRender();
}

vuz::video::SColor FadeInOut::GetCurrentColor() const
{
    // A fade of no length shows its start colour until its time runs out.
    float t = 1.0f;
    if (m_timeLeft < 0)
        t = 0.0f;
    else if (m_duration > 0)
        t = static_cast<float>(m_timeLeft) / static_cast<float>(m_duration);
    if (t < 0.0f)
        t = 0.0f;
    if (t > 1.0f)
        t = 1.0f;
    // With 250 of 1000 ms left, t is 0.25 and h is 0.75, so the colour is three quarters of the
    // way to m_color2.
    const float h = 1.0f - t;

    return vuz::video::SColor(Blend(m_color1.getAlpha(), m_color2.getAlpha(), h),
                              Blend(m_color1.getRed(), m_color2.getRed(), h),
                              Blend(m_color1.getGreen(), m_color2.getGreen(), h),
                              Blend(m_color1.getBlue(), m_color2.getBlue(), h));
}
