#pragma once

// One row of a menu page; created zero-filled.
struct TMenuItem
{
    // Skipped by window moves, drawing, touches and actions. Pages write
    // HIDDEN_ITEM_FLAGS for a hidden item; no other bit is read by the page base.
    static constexpr int FLAG_HIDDEN = 4;
    static constexpr int HIDDEN_ITEM_FLAGS = 6;
    static constexpr int LETTER_COLOR_COUNT = 32;

    // Design units, edges included.
    struct Rect
    {
        float left;
        float top;
        float right;
        float bottom;

        bool Contains(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    };

    bool IsHidden() const { return (flags & FLAG_HIDDEN) != 0; }

    // Passed to DoAction.
    int id;
    int flags;
    // Written each time the row is drawn; 0 until then.
    Rect hitRect;
    // Not owned.
    const wchar_t* text;
    // Letter j takes menu colour letterColors[j mod 32], 0 to 7.
    int letterColors[LETTER_COLOR_COUNT];
};
