#pragma once

class CQueen;
class CState;

// What the queen's fighting states (Idle, Prepare, Hatch) ask alike.
class CQueenStaticFunc
{
public:
    // A hit this frame, paid: Hurt while she has HP left, else Dead; null
    // without a hit.
    static CState* StateAfterHit(CQueen* queen);
    // Turned to face main player 0 (right when he stands right of her);
    // false, and left as she is, while there is none.
    static bool TurnToMainPlayer(CQueen* queen);
};
