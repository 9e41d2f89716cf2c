#pragma once

class CState;
class CStateMachine;
class CWheel;

// What the wheel's states share.
class CWheelStaticFunc
{
public:
    // The wheel of a state machine; only the wheel's states ask, so the
    // machine's kind is not tested. Null stays null.
    static CWheel* CastPointer(CStateMachine* machine);

    static CState* InitToWait(CStateMachine* machine);
};
