/*
 * Tracks one list's scroll offset in pixels and turns finger events into drags, flings and taps.
 * Press decides whether the finger holds the thumb or the list, Held moves the offset accordingly,
 * and Release ends the hold and tells a tap from a drag. UpdateMomentum runs beside them,
 * measuring speed during a drag and spending it afterwards. Offset changes go through
 * ChangeOffset, which keeps the limits and the thumb in step.
 */
#include "client/home/FriendListScroll.h"

#include "client/input/_TouchRect.h"

#include <cstdlib>

namespace {

// The area whose rows a tap opens.
const int TAP_X = 34;
const int TAP_WIDTH = 413;
// Lists with a scroll bar ignore presses this far out at either side.
const int BAR_LIST_LEFT = 25;
const int BAR_LIST_RIGHT = 435;
// The thumb's grab square around its picture.
const int THUMB_GRAB_DX = 10;
const int THUMB_GRAB_DY = 11;
// Where a thumb drag measures the finger from.
const int THUMB_DRAG_INSET = 4;

// Never crosses zero: 7 with step 5 gives 2, and -3 with step 5 gives 0.
int towardZero(int value, int step)
{
    if (value > 0)
        return value > step ? value - step : 0;
    return value < -step ? value + step : 0;
}

} // namespace

FriendListScroll::FriendListScroll(int rows, int rowHeight, int top, int barX)
    : m_count(0), m_rows(rows), m_rowHeight(rowHeight), m_top(top), m_barX(barX), m_thumb(0), m_offset(0),
      m_previousOffset(0), m_lastY(0), m_dragging(false), m_moved(false), m_thumbGrabbed(false), m_velocity(0),
      m_tappedRow(-1)
{
}

void FriendListScroll::SetCount(int count)
{
    m_count = count < 0 ? 0 : count;
    // Kept: the offset stays, even past a shorter list's end, until it next moves.
    if (m_count > m_rows)
        m_thumb = 0;
}

// 20 items in 5 rows of 40 pixels give 600.
int FriendListScroll::MaxOffset() const { return m_count > m_rows ? (m_count - m_rows) * m_rowHeight : 0; }

void FriendListScroll::ChangeOffset(int value)
{
    m_offset = value;
    if (value < 0 || m_count < m_rows)
        m_offset = 0;
    else if (m_offset > MaxOffset())
        m_offset = MaxOffset();
    // Scales the offset to the height of the visible rows: 5 rows of 40, 20 items and offset 300
    // give 200 * 300 / 600 = 100.
    if (m_rows < m_count)
        m_thumb = m_rows * m_rowHeight * m_offset / MaxOffset();
}

void FriendListScroll::UpdateMomentum()
{
    if (m_dragging) {
        // A frame without movement measures 0, so a finger that rests before lifting starts no
        // fling.
        m_velocity = m_offset - m_previousOffset;
        m_previousOffset = m_offset;
        return;
    }
    if (m_velocity == 0)
        return;
    // The friction step is the row count.
    if (std::abs(m_velocity) > m_rows) {
        ChangeOffset(m_offset + m_velocity);
        m_velocity = towardZero(m_velocity, m_rows);
        return;
    }
    // With 5 rows, a speed of 12 moves the list by 12, 7, 2 and then 1 a frame until a row lines
    // up. The speed stays at 1 rather than 0 so that the row is reached. Both ends are whole rows,
    // so the fling stops there too.
    ChangeOffset(m_offset + m_velocity);
    if (m_rowHeight <= 0 || m_offset % m_rowHeight == 0)
        m_velocity = 0;
    else if (std::abs(m_velocity) > 1)
        m_velocity = towardZero(m_velocity, 1);
}

int FriendListScroll::RowAt(int x, int y) const
{
    lumora::_TouchRect area;
    area.Set(static_cast<short>(TAP_X), static_cast<short>(m_top), static_cast<short>(TAP_WIDTH),
             static_cast<short>(m_rows * m_rowHeight));
    if (m_rowHeight <= 0 || !area.Contain({x, y}))
        return -1;
    // With top 60, rows of 40 and offset 30, y = 100 gives 70 / 40 = row 1. The item count is not
    // consulted, so the row may lie past the last item.
    return (y + m_offset - m_top) / m_rowHeight;
}

FriendListScroll::Touch FriendListScroll::Press(int x, int y, bool withBar)
{
    if (withBar) {
        const int left = m_barX - THUMB_GRAB_DX;
        const int top = m_top + m_thumb - THUMB_GRAB_DY;
        // The thumb is tried first, because its square may lie in the side strip refused below.
        if (x >= left && x < left + THUMB_GRAB_SIZE && y >= top && y < top + THUMB_GRAB_SIZE) {
            m_thumbGrabbed = true;
            return TOUCH_TAKEN;
        }
        if (x < BAR_LIST_LEFT || x > BAR_LIST_RIGHT)
            return TOUCH_PASSED;
    }
    if (y < m_top || y > m_top + m_rows * m_rowHeight)
        return TOUCH_PASSED;
    m_lastY = y;
    m_dragging = true;
    return TOUCH_TAKEN;
}

FriendListScroll::Touch FriendListScroll::Held(int, int y, bool withBar)
{
    if (withBar && m_thumbGrabbed) {
        const int track = m_rows * m_rowHeight;
        // The inverse of the thumb formula in ChangeOffset, which also clamps a finger beyond the
        // track.
        if (track > 0)
            ChangeOffset(m_rowHeight * (m_count - m_rows) * (y - m_top - THUMB_DRAG_INSET) / track);
        return TOUCH_TAKEN;
    }
    if (!m_dragging)
        return TOUCH_PASSED;
    m_previousOffset = m_offset;
    ChangeOffset(m_offset + m_lastY - y);
    // Measured from the last event, so this must precede the update of m_lastY. A step of 3 marks
    // a drag, 2 does not.
    if (std::abs(m_lastY - y) > MOVE_SLOP)
        m_moved = true;
    m_lastY = y;
    return TOUCH_TAKEN;
}

FriendListScroll::Touch FriendListScroll::Release(int x, int y, bool tappable)
{
    m_tappedRow = -1;
    if (m_thumbGrabbed) {
        m_thumbGrabbed = false;
        return TOUCH_TAKEN;
    }
    if (!m_dragging)
        return TOUCH_PASSED;
    m_dragging = false;
    if (m_moved) {
        m_moved = false;
        return TOUCH_TAKEN;
    }
    if (!tappable)
        return TOUCH_TAKEN;
    // The speed is left alone on release, for UpdateMomentum to run on.
    m_tappedRow = RowAt(x, y);
    return m_tappedRow >= 0 ? TOUCH_TAPPED : TOUCH_TAKEN;
}
