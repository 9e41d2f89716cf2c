#pragma once

// Narrows the renderer's clip to a box for as long as it lives, within the
// clip already set, and puts the earlier clip back at its end. Unlike
// SaveClip/LoadClip it nests, and leaves the one saved slot alone.

namespace lumora {

class CLumoraGraphics;

class ClipBox
{
public:
    ClipBox(CLumoraGraphics* g, int x, int y, int w, int h);
    ~ClipBox();

    ClipBox(const ClipBox&) = delete;
    ClipBox& operator=(const ClipBox&) = delete;

private:
    CLumoraGraphics* m_g;
    int m_left, m_top, m_right, m_bottom;
};

} // namespace lumora
