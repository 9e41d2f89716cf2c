#pragma once

class CState;
class CStateMachine;

// What several of the egg cock's states ask.
class CEggCockStaticFunc
{
public:
    // Hurt when something hit it in this frame.
    static CState* ChangeToHurt(CStateMachine* machine);
};
