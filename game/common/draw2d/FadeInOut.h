#pragma once

#include "core/SColor.h"
#include "core/vuzTypes.h"

// Covers the screen with a colour that moves from m_color1 to m_color2 over
// the fade's time. The caller picks the direction through the colours; the
// mode only decides what happens when the time has run out: a fade in stops
// drawing, a fade out keeps covering the screen with m_color2.
class FadeInOut
{
public:
    enum EMode : vuz::s32 {
        MODE_IDLE = 0,
        MODE_FADE_IN = 1,
        MODE_FADE_OUT = 2,
    };

    // Idle, from opaque black to clear.
    FadeInOut();

    // A running fade continues with the new colours.
    void setColor(vuz::video::SColor from, vuz::video::SColor to);
    // From the opaque colour to the clear colour (its own alpha is ignored).
    void setColor(vuz::video::SColor c);

    void fadeIn(unsigned int ms);
    void fadeOut(unsigned int ms);
    void reset();
    // Also true while idle.
    bool isReady() const;

    // Advances the fade by the last frame's interval and covers the screen in
    // a UI pass of its own. Call once per frame, outside any pass.
    void draw();

    // The colour the fade covers the screen with at the time left.
    vuz::video::SColor GetCurrentColor() const;

    vuz::s32 m_timeLeft;
    vuz::s32 m_duration;
    vuz::s32 m_mode;
    vuz::video::SColor m_color1;
    vuz::video::SColor m_color2;
};
