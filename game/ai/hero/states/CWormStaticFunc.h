#pragma once

#include "ai/framework/TQMessageTag.h"

class CState;
class CStateMachine;
class CWorm;

// Messages and speeds that several hero states test.
// The vehicle query: submarine, big rat, lab cage and companion.
const TQ_MESSAGE_TAG VEHICLE_TAGS = static_cast<TQ_MESSAGE_TAG>(0x80011300u);
// The line physics reports the line type as its sub; 4 is a hang line.
const int SUB_HANG_LINE = 4;
const int SUB_LEVEL_END = 1024;
const int SUB_CHUNK_LAUNCH = 1024;
// px/s: above this the hero falls.
const float FALLING = 0.01f;

// The transitions that several hero states share. Each reads the hero of
// the machine and returns the state to change to, or null.
class CWormStaticFunc
{
public:
    static CWorm* CastPointer(CStateMachine* machine);

    static bool IsOnBlownArea(CStateMachine* machine);
    static bool IsOnSuperJump(CStateMachine* machine);
    static bool IsOnRollUp(CStateMachine* machine);
    static bool IsNormalStateOnGround(const CState* state, CWorm* hero);
    static bool IsNormalStateInTheAir(const CState* state, CWorm* hero);
    static bool IsNormalStateBlown(const CState* state, CWorm* hero);

    static CState* IsDead(CStateMachine* machine);
    static CState* IsHurt(CStateMachine* machine);
    static CState* IsBindHurt(CStateMachine* machine);
    static CState* IsCaughtByUfo(CStateMachine* machine);
    static CState* IsCaughtByHercules(CStateMachine* machine);
    static CState* IsCaughtByUsbSnake(CStateMachine* machine);
    static CState* IsCaughtBySquirrel(CStateMachine* machine);
    static CState* IsCaughtByGranny(CStateMachine* machine);
    static CState* IsTransfer(CStateMachine* machine);
    static CState* IsSwing(CStateMachine* machine);
    static CState* IsClimbUp(CStateMachine* machine);
    static CState* IsJump(CStateMachine* machine);
    static CState* IsJumpAttack(CStateMachine* machine);
    static CState* IsJumpWhenHand(CStateMachine* machine);
    static CState* IsFall(CStateMachine* machine);
    static CState* IsFallWhenHand(CStateMachine* machine);
    static CState* IsLand(CStateMachine* machine);
    static CState* IsFallWaitWhenSlide(CStateMachine* machine);
    static CState* IsSquat(CStateMachine* machine);
    static CState* IsRun(CStateMachine* machine);
    static CState* IsWait(CStateMachine* machine);
    static CState* IsWaitWhenAnimFinish(CStateMachine* machine);
    static CState* InitToWait(CStateMachine* machine);
    static CState* InitToTransfer(CStateMachine* machine);
    static CState* IsBlown(CStateMachine* machine);
    static CState* IsBlownToJump(CStateMachine* machine);
    static CState* IsCanSlide(CStateMachine* machine);
    static CState* IsShoot(CStateMachine* machine);
    static CState* IsWhip(CStateMachine* machine);
    static CState* IsCanHang(CStateMachine* machine);
    static CState* IsCanStillHang(CStateMachine* machine);
    static CState* IsCanStandOnVehicle(CStateMachine* machine);
    static CState* IsLeaveVehicle(CStateMachine* machine);
    static CState* IsCaptureByWoffel(CStateMachine* machine);
    static CState* IsPutOnArmor(CStateMachine* machine);
    static CState* IsExitLevel(CStateMachine* machine);
    static CState* IsWormSpin(CStateMachine* machine);
    static CState* IsSpecialHurt(CStateMachine* machine);
};
