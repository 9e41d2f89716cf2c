/*
 * Intersects a box with the current clip on construction and restores the old edges on
 * destruction.
 */
#include "client/graphics/ClipBox.h"

#include "client/graphics/CLumoraGraphics.h"

#include <algorithm>

namespace lumora {

ClipBox::ClipBox(CLumoraGraphics* g, int x, int y, int w, int h)
    : m_g(g), m_left(0), m_top(0), m_right(0), m_bottom(0)
{
    if (!g)
        return;
    m_left = g->GetClipLeft();
    m_top = g->GetClipTop();
    m_right = g->GetClipRight();
    m_bottom = g->GetClipBottom();
    // SetClip adds the origin: the edges are turned back into its space.
    const int ox = g->ToRawX(0), oy = g->ToRawY(0);
    const int left = std::max(m_left, x + ox), top = std::max(m_top, y + oy);
    // A box outside the clip ends up empty, not negative: clip 0..100 and x 120, w 10 give left
    // and right 120.
    const int right = std::max(left, std::min(m_right, x + w + ox));
    const int bottom = std::max(top, std::min(m_bottom, y + h + oy));
    g->SetClip(left - ox, top - oy, right - left, bottom - top);
}

ClipBox::~ClipBox()
{
    // Takes off the origin of this moment, so the old edges return even if it has moved.
    if (m_g)
        m_g->SetClip(m_left - m_g->ToRawX(0), m_top - m_g->ToRawY(0), m_right - m_left, m_bottom - m_top);
}

} // namespace lumora
