#pragma once

// The scrolling of a room's lines: dragged by the finger or by the thumb
// of the scroll bar, coasting after a drag and slowing by 5 pixels a frame.

#include <cstddef>
#include <vector>

class ChatScroll
{
public:
    // The visible height of the lines and the travel of the thumb.
    static constexpr int VIEW_HEIGHT = 191;
    static constexpr int THUMB_TRAVEL = 181;
    static constexpr int THUMB_SIZE = 30;
    static constexpr int THUMB_X = 377;
    static constexpr int SLOWDOWN = 5;

    // The room's whole height beyond the view, 0 when it fits, from the
    // pixel height of its lines' texts summed and the count of its lines.
    static int MaxFor(long textHeight, size_t lines);
    // The line under a press at y with the lines scrolled by offset, -1 for
    // none: the line k spans from its top minus 10 to its end plus 10, the
    // first line from y 70.
    static int LineAt(const std::vector<int>& textHeights, int y, int offset);

    void SetMax(int max);
    int Max() const { return m_max; }
    int Offset() const { return m_offset; }
    void ToBottom() { m_offset = m_max; }
    void ToTop() { m_offset = 0; }
    // The thumb's top while the lines do not fit.
    int ThumbY() const;

    // A press: takes the thumb when on it; else false.
    bool GrabThumb(int x, int y);
    // A press elsewhere in the lines: starts a drag when they do not fit.
    bool StartDrag(int y);
    void Held(int y);
    // True when the release ended a thumb hold or a drag.
    bool Release();
    bool IsHeld() const { return m_thumb || m_dragging; }
    // Once a frame: the drag's speed, or the coasting.
    void Update();

private:
    void Clamp();

    int m_offset = 0;
    int m_previous = 0;
    int m_lastY = 0;
    int m_velocity = 0;
    int m_max = 0;
    bool m_dragging = false;
    bool m_thumb = false;
};
