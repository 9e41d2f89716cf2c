/*
 * Covers its rectangle with a colour that moves from one value to another over a given time.
 * Starting a fade records the clock and the direction, setColor arranges the two colours to suit,
 * and each draw works out the colour from the current time, so the result does not depend on the
 * frame rate. A finished fade-in stops drawing by itself, while a finished fade-out stays on
 * screen in its end colour.
 */
#include "gui/CGUIInOutFader.h"

#include "core/os.h"
#include "gui/IGUIEnvironment.h"
#include "io/IAttributes.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace gui {

namespace {

// A linear step with the fraction cut off: from 0 to 255 at progress 0.5 gives 127.5, so 127. The
// clamp keeps the float in range before it becomes unsigned.
u32 channelBetween(u32 from, u32 to, f32 progress)
{
    f32 value = static_cast<f32>(from) + progress * (static_cast<f32>(to) - static_cast<f32>(from));
    if (value < 0.0f)
        value = 0.0f;
    if (value > 255.0f)
        value = 255.0f;
    return static_cast<u32>(value);
}

} // namespace

CGUIInOutFader::CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                               const core::rect<s32>& rectangle)
    : IGUIInOutFader(environment, parent, id, rectangle), StartTime(0), EndTime(0), Action(EFA_NOTHING),
      FadeStartColor(0), FadeEndColor(0)
{
    setColor(video::SColor(0));
}

void CGUIInOutFader::setColor(video::SColor color)
{
    // One colour serves both ends, with alpha 255 and alpha 0.
    video::SColor full = color;
    video::SColor transparent = color;
    full.setAlpha(255);
    transparent.setAlpha(0);
    setColor(full, transparent);
}

void CGUIInOutFader::setColor(video::SColor source, video::SColor dest)
{
    FullColor = source;
    TransColor = dest;
    // Without a fade the start and end colours are left alone; the next start sets them from the
    // stored pair.
    if (Action == EFA_FADE_OUT) {
        FadeStartColor = TransColor;
        FadeEndColor = FullColor;
    } else if (Action == EFA_FADE_IN) {
        FadeStartColor = FullColor;
        FadeEndColor = TransColor;
    }
}

void CGUIInOutFader::fadeIn(u32 time)
{
    start(EFA_FADE_IN, time);
}

void CGUIInOutFader::fadeOut(u32 time)
{
    start(EFA_FADE_OUT, time);
}

void CGUIInOutFader::start(EFadeAction action, u32 time)
{
    StartTime = os::Timer::getTime();
    EndTime = StartTime + time;
    Action = action;
    // Action has to be set before this call, which reads it to choose the direction.
    setColor(FullColor, TransColor);
}

bool CGUIInOutFader::isReady() const
{
    return os::Timer::getTime() > EndTime;
}

video::SColor CGUIInOutFader::colorAt(u32 now) const
{
    f32 remaining = 0.0f;
    // The test keeps the unsigned EndTime - now from wrapping. For a fade from 1000 to 3000, now =
    // 1500 leaves 1500 / 2000 = 0.75, so progress is 0.25.
    if (now <= EndTime)
        remaining = static_cast<f32>(EndTime - now) / static_cast<f32>(EndTime - StartTime);
    if (remaining < 0.0f)
        remaining = 0.0f;
    // Also takes the 0 / 0 of a fade without length: it shows its start colour.
    if (!(remaining < 1.0f))
        remaining = 1.0f;
    const f32 progress = 1.0f - remaining;
    return video::SColor(channelBetween(FadeStartColor.getAlpha(), FadeEndColor.getAlpha(), progress),
                         channelBetween(FadeStartColor.getRed(), FadeEndColor.getRed(), progress),
                         channelBetween(FadeStartColor.getGreen(), FadeEndColor.getGreen(), progress),
                         channelBetween(FadeStartColor.getBlue(), FadeEndColor.getBlue(), progress));
}

void CGUIInOutFader::draw()
{
    if (!IsVisible || Action == EFA_NOTHING)
        return;
    const u32 now = os::Timer::getTime();
    // Once the action is cleared, draw leaves at its first test, so the children are not drawn
    // either until another fade starts.
    if (now > EndTime && Action == EFA_FADE_IN) {
        Action = EFA_NOTHING;
        return;
    }
    if (video::IVideoDriver* driver = Environment->getVideoDriver()) {
        // 2D rectangles are opaque unless asked otherwise; no one else keeps vertex alpha on.
        driver->set2DUseVertexAlpha(true);
        driver->draw2DRectangle(colorAt(now), AbsoluteRect, &AbsoluteClippingRect);
        driver->set2DUseVertexAlpha(false);
    }
    IGUIElement::draw();
}

void CGUIInOutFader::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addColor("FullColor", FadeStartColor, false);
    out->addColor("TransColor", FadeEndColor, false);
}

void CGUIInOutFader::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    FadeStartColor = in->getAttributeAsColor("FullColor");
    FadeEndColor = in->getAttributeAsColor("TransColor");
}

} // namespace gui
} // namespace vuz
