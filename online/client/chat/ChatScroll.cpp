/*
 * Turns presses and finger moves into a scroll offset between 0 and m_max. GrabThumb or StartDrag
 * begins a hold, Held moves the offset, Release ends it, and Update, called once a frame, takes
 * the drag's speed and later coasts with it. That speed is read only in Update, so a drag begun
 * and released between two frames adds none.
 */
#include "client/chat/ChatScroll.h"

#include <algorithm>
#include <climits>

namespace {

// Lines stand 10 pixels apart.
const int LINE_GAP = 10;
const int FIRST_LINE_Y = 70;
const int THUMB_GRAB_TOP = 64;
const int THUMB_DRAW_TOP = 70;
const int THUMB_DRAG_TOP = 80;

} // namespace

int ChatScroll::MaxFor(long textHeight, size_t lines)
{
    // Three lines of 210 pixels in all need 210 + 30 - 191 = 49 pixels of scrolling.
    const long beyond = textHeight + static_cast<long>(lines) * LINE_GAP - VIEW_HEIGHT;
    return beyond > 0 ? static_cast<int>(std::min<long>(beyond, INT_MAX)) : 0;
}

int ChatScroll::LineAt(const std::vector<int>& textHeights, int y, int offset)
{
    int e = FIRST_LINE_Y;
    const int at = y + offset;
    for (int k = 0; k < static_cast<int>(textHeights.size()); ++k) {
        if (e - LINE_GAP >= at)
            return -1;
        e += textHeights[k] + LINE_GAP;
        if (e + LINE_GAP >= at)
            return k;
    }
    return -1;
}

void ChatScroll::SetMax(int max)
{
    m_max = max > 0 ? max : 0;
    Clamp();
}

int ChatScroll::ThumbY() const
{
    return m_max > 0 ? m_offset * THUMB_TRAVEL / m_max + THUMB_DRAW_TOP : THUMB_DRAW_TOP;
}

bool ChatScroll::GrabThumb(int x, int y)
{
    if (m_max <= 0)
        return false;
    const int top = m_offset * THUMB_TRAVEL / m_max + THUMB_GRAB_TOP;
    if (x < THUMB_X || x >= THUMB_X + THUMB_SIZE || y < top || y >= top + THUMB_SIZE)
        return false;
    m_thumb = true;
    return true;
}

bool ChatScroll::StartDrag(int y)
{
    if (m_max <= 0)
        return false;
    m_dragging = true;
    m_lastY = y;
    m_previous = m_offset;
    return true;
}

void ChatScroll::Held(int y)
{
    if (m_thumb) {
        // Positions beyond the track give values outside the range, which Clamp pulls back.
        m_offset = m_max * (y - THUMB_DRAG_TOP) / THUMB_TRAVEL;
        Clamp();
    } else if (m_dragging) {
        m_previous = m_offset;
        m_offset += m_lastY - y;
        Clamp();
        m_lastY = y;
    }
}

bool ChatScroll::Release()
{
    const bool held = IsHeld();
    m_thumb = false;
    m_dragging = false;
    return held;
}

void ChatScroll::Update()
{
    if (m_dragging) {
        m_velocity = m_offset - m_previous;
        return;
    }
    if (m_velocity == 0)
        return;
    // A speed of 12 moves the lines by 7, then 2, then stops.
    if (m_velocity > SLOWDOWN)
        m_velocity -= SLOWDOWN;
    else if (m_velocity < -SLOWDOWN)
        m_velocity += SLOWDOWN;
    else
        m_velocity = 0;
    m_offset += m_velocity;
    Clamp();
}

void ChatScroll::Clamp()
{
    if (m_offset < 0) {
        m_offset = 0;
        // Hitting either end also ends the coasting.
        m_velocity = 0;
    } else if (m_offset > m_max) {
        m_offset = m_max;
        m_velocity = 0;
    }
}
