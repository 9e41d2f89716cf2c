#pragma once

class CState;
class CStateMachine;

// The companion's transitions, shared by its states.
class CWoffelStaticFunc
{
public:
    // The door's message, any sub.
    static CState* ChangeFunctionToBye(CStateMachine* machine);
    // A move hook's offer (1024).
    static CState* ChangeFunctionToHang(CStateMachine* machine);
    // A plant's message, any sub.
    static CState* ChangeFunctionToBind(CStateMachine* machine);
    // Out of view below the camera.
    static CState* ChangeFunctionToChange(CStateMachine* machine);
    // Move: a whip hit, or a seesaw throw strong enough.
    static CState* ChangeFunctionToJump(CStateMachine* machine);
    // Move: a gun hit.
    static CState* ChangeFunctionToGrovel(CStateMachine* machine);
    // Init: on the ground.
    static CState* ChangeFunctionInitToMove(CStateMachine* machine);
    // Jump: the landing has played.
    static CState* ChangeFunctionJumpToMove(CStateMachine* machine);
    // Grovel: the lying time is up.
    static CState* ChangeFunctionGrovelToMove(CStateMachine* machine);
    // Grovel: any seesaw throws it straight up.
    static CState* ChangeFunctionGrovelToJump(CStateMachine* machine);
    // Hang: the hook moves back.
    static CState* ChangeFunctionHangToInit(CStateMachine* machine);
    // Bind: the plant has burst; out above it.
    static CState* ChangeFunctionBindToChange(CStateMachine* machine);
    // Change: the hero confirmed the capture.
    static CState* ChangeFunctionToGrab(CStateMachine* machine);
    // Grab: the drop has played.
    static CState* ChangeFunctionGrabToInit(CStateMachine* machine);
};
