/*
 * Declares a GUI element that fades its rectangle between two colours: fadeIn or fadeOut starts a
 * fade, repeated draw calls show it and isReady tells when its time is over. Colours set during a
 * fade apply to the running one.
 */
#pragma once

#include "gui/IGUIInOutFader.h"

namespace vuz {
namespace gui {

class CGUIInOutFader : public IGUIInOutFader
{
public:
    enum EFadeAction
    {
        // No fade is running and draw shows nothing.
        EFA_NOTHING = 0,
        EFA_FADE_IN,
        EFA_FADE_OUT
    };

    CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    // The second colour of the pair, so after the one-colour setColor its alpha is 0.
    video::SColor getColor() const override { return TransColor; }
    void setColor(video::SColor color) override;
    void setColor(video::SColor source, video::SColor dest) override;
    void fadeIn(u32 time) override;
    void fadeOut(u32 time) override;
    bool isReady() const override;

    EFadeAction getAction() const { return Action; }

    void draw() override;

    // "FullColor" and "TransColor" hold the running fade's start and end colours.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

private:
    void start(EFadeAction action, u32 time);
    video::SColor colorAt(u32 now) const;

    u32 StartTime;
    u32 EndTime;
    EFadeAction Action;
    // The pair as it was set, kept apart from the start and end below so that either direction can
    // be built from it.
    video::SColor FullColor;
    video::SColor TransColor;
    video::SColor FadeStartColor;
    video::SColor FadeEndColor;
};

} // namespace gui
} // namespace vuz
