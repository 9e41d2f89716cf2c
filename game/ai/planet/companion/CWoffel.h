#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/TQMessagePack.h"
#include "core/vuzArray.h"

class CMessagePool;

// The followed hero is the framework's m_boundActor.

// The companion's tuning, from "woffel_params", read once per run.
extern float WOFFEL_MOVE_SPEED_X;
extern float WOFFEL_JUMP_SPEED_X;
extern float WOFFEL_JUMP_SPEED_Y;
extern float WOFFEL_SPRING_SPEED_Y;
extern float WOFFEL_SEESAW_SPEED_X;
extern float WOFFEL_SEESAW_SPEED_Y;
extern float WOFFEL_CHANGE_UP_SPEED_Y;
extern float WOFFEL_CHANGE_MOVE_SPEED_X;
extern float WOFFEL_CHANGE_MOVE_SPEED_Y;
extern float WOFFEL_SPIT_MOVE_SPEED_Y;
extern float WOFFEL_CHANGE_RANGE_Y;
extern float WOFFEL_MOVE_RANGE_UP;
extern float WOFFEL_MOVE_RANGE_DOWN;
extern float WOFFEL_GRAB_RANGE_UP;
extern float WOFFEL_BYE_POS_X;
extern float WOFFEL_BYE_POS_Y;
extern float WOFFEL_FALL_DOWN_TIME;
// The flying form's horizontal dead zone; not tuned.
extern const float WOFFEL_CHANGE_MOVE_MINI_X;
// The companion's gravity while it walks and jumps, px/s^2; not tuned.
extern const float WOFFEL_GRAVITY;

// The escorted companion of the planet levels, built for CLASS_ID 80 and kept
// by the level as its companion. It walks right by itself; the whip makes it
// jump away, the gun lays it down, seesaws throw it, a move hook carries it,
// a plant swallows it. Dropped out of view it flies to the hero, carries him
// back to a grab-back x and walks on; at the door it says goodbye and the
// level ends.
//
// Messages it reads (mailbox, one update after posting): seesaw (any sub),
// move hook (1024), plant (any), door (1 reached, 2 closed), the hero's
// answer (TQ_MESSAGE_TAG_WORM, 1024). It posts with its own tag: to the
// plant -1, to the hook 1024, to the hero 1024 (capture, damage) and 2048
// (release).
class CWoffel : public CActor
{
public:
    static constexpr int CLASS_ID = 80;

    enum Anim
    {
        ANIM_MOVE = 0,
        ANIM_FALL_OVER = 1,
        ANIM_LIE = 2,
        ANIM_TAKE_OFF = 3,
        ANIM_RISE = 4,
        ANIM_FALL = 5,
        ANIM_LAND = 6,
        ANIM_TRANSFORM = 7,
        ANIM_CARRY_ONE = 8,
        ANIM_DROP = 9,
        ANIM_BYE_APPEAR = 10,
        ANIM_BYE_LEAVE = 11,
        ANIM_HOOK_GRAB = 12,
        ANIM_HOOK_HANG = 13,
        ANIM_TRANSFORM_END = 14,
        ANIM_FLY = 15,
        ANIM_DOOR_OPEN = 16,
        ANIM_DOOR_CLOSE = 17,
        ANIM_CARRY_TWO = 18,
    };

    // Posted with the companion's tag.
    static constexpr int SUB_TO_HOOK = 1024;
    static constexpr int SUB_CAPTURE = 1024;
    static constexpr int SUB_RELEASE = 2048;
    static constexpr int SUB_TO_PLANT = -1;
    // Read: the hook's offer and the hero's answer to the capture.
    static constexpr int SUB_HOOK_OFFER = 1024;
    static constexpr int SUB_HERO_ANSWER = 1024;
    // From the door.
    static constexpr int SUB_DOOR_REACHED = 1;
    static constexpr int SUB_DOOR_CLOSED = 2;
    // The most grab-back keys read from the table.
    static constexpr int MAX_GRAB_BACK_KEYS = 256;

    CWoffel();
    ~CWoffel() override;

    // The companion of a state machine; another actor's machine is fatal.
    static CWoffel* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    bool Release() override;
    void RefreshLua() override;
    // Kept 20 px inside the level area, the machine's step, the mailbox emptied.
    void Update() override;
    // Ground and seesaw contacts while falling.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    // Only the whip aims at it.
    bool IsAutoAimingTarget(int weaponKind) override;
    bool HasCollision() override { return true; }
    // Stores its start on the first activation, stands at main player 0 on
    // later ones, follows the rightmost hero not game over, starts in Init.
    void Activate() override;
    bool CheckActivate(float, float) override { return true; }
    bool CheckInActivate(float, float) override { return false; }
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;

    // The frame's first attacker used that attack kind (0 whip, 1 gun).
    bool CheckAttack(int kind);
    // Dropped more than 540 px below the camera.
    bool CheckOutCamera();
    // The height at which the rising companion transforms.
    float GetAfterChangeY();
    // The hover band above the followed hero.
    float GetMoveRangeUp();
    float GetMoveRangeDown();
    // A visible hero whose world box overlaps the companion's (strictly).
    bool IsCollisionWithHero(CActor* hero);
    // Touches the followed hero; clears the ground flag when it does.
    bool IfChangeToGrab();
    // The largest grab-back x not right of the companion, else the first; the
    // companion's own x when the table is empty.
    float GetBackPosition();
    void SetFallDownTime(float ms) { m_fallDownTime = ms; }
    // Jumps away from the followed hero unless a seesaw launched it.
    void ResetJumpSpeed();
    // The first mailbox message of that tag sharing a bit with the mask, or null.
    TQ_MESSAGE_PACK* GetMsg(TQ_MESSAGE_TAG tag, int mask);
    // The actor that sent it; null for none.
    static CActor* SenderOf(const TQ_MESSAGE_PACK* pack);
    // Posts a message with the companion's tag to another actor.
    void PostTo(CActor* receiver, int sub, int param1, int param2);
    // The mailbox (owned); null after Release.
    CMessagePool* GetMsgPool() const { return m_pMsgPool; }

    // The grab-back table, shared by every companion.
    static vuz::core::array<float> m_backX;

    bool m_bGroundCheck;
    bool m_bOnGround;
    bool m_bGrabbed;
    bool m_bLaunched;
    float m_startPos[2];
    float m_grabBackX;
    // The move hook or plant that holds it.
    CActor* m_pHolder;
    float m_fallDownTime;
    CMessagePool* m_pMsgPool;
};
