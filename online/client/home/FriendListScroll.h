#pragma once

// One scrolling list of the friends screen: rows of a fixed height under a
// top edge, dragged by the finger, flung on with a speed that friction eats
// row count by row count and then pixel by pixel until a row lines up, and,
// for lists with a scroll bar, a thumb the finger can grab.

class FriendListScroll
{
public:
    // What a touch did to the list.
    enum Touch
    {
        // Not the list's: the screen's buttons may take it.
        TOUCH_PASSED,
        // Taken by the list: a drag, the thumb or a release ending a drag.
        TOUCH_TAKEN,
        // A release without movement on the list: a tap at TappedRow().
        TOUCH_TAPPED
    };

    // Finger travel between two events above which a drag opens nobody.
    static constexpr int MOVE_SLOP = 2;
    // The side of the square around the thumb that grabs it.
    static constexpr int THUMB_GRAB_SIZE = 30;

    FriendListScroll(int rows, int rowHeight, int top, int barX);

    // The item count; the thumb goes back to the top once the items
    // outnumber the rows. The offset stays as it is.
    void SetCount(int count);
    // Sets the offset, kept within the list's ends, and moves the thumb.
    void ChangeOffset(int value);
    // Once per frame: the drag's speed is taken, or a fling runs on.
    void UpdateMomentum();

    // The finger's events. A list without a scroll bar takes no thumb; taps
    // are reported only when the list's rows can be tapped.
    Touch Press(int x, int y, bool withBar);
    Touch Held(int x, int y, bool withBar);
    Touch Release(int x, int y, bool tappable);
    // The row a tap hit, or -1.
    int TappedRow() const { return m_tappedRow; }
    // The row under a point of the tap area, or -1 outside it.
    int RowAt(int x, int y) const;
    // The row, if any, can no longer move the list.
    void Stop() { m_velocity = 0; }

    int Count() const { return m_count; }
    int Rows() const { return m_rows; }
    int RowHeight() const { return m_rowHeight; }
    int Top() const { return m_top; }
    int BarX() const { return m_barX; }
    int Offset() const { return m_offset; }
    int Thumb() const { return m_thumb; }
    int Velocity() const { return m_velocity; }
    bool IsDragging() const { return m_dragging; }
    bool HasMoved() const { return m_moved; }
    bool IsThumbGrabbed() const { return m_thumbGrabbed; }
    // The largest offset: 0 unless the items outnumber the rows.
    int MaxOffset() const;
    void SetVelocity(int velocity) { m_velocity = velocity; }

private:
    int m_count;
    int m_rows;
    int m_rowHeight;
    int m_top;
    int m_barX;
    int m_thumb;
    int m_offset;
    int m_previousOffset;
    int m_lastY;
    bool m_dragging;
    bool m_moved;
    bool m_thumbGrabbed;
    int m_velocity;
    int m_tappedRow;
};
