#pragma once

class Mouse;

// A tap on what shows over the game by itself (a hint, a tip, a trophy): the
// lift of a press that began after it showed. A finger, or a key's finger,
// already down as it showed is let go without tapping it, so a player who
// runs in holding the screen or a key does not lose it unread.
class FreshTap
{
public:
    // As it shows: the presses so far no longer count.
    void Arm() { m_pressSeen = false; }
    // Once a frame from the frame after Arm on, whatever else decides: true
    // when the frame's snapshot lifts a press that began since.
    bool Tapped(const Mouse& mouse);

private:
    bool m_pressSeen = false;
};
