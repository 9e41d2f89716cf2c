#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IHangAnchor.h"
#include "ai/framework/TQMessagePack.h"

class CLinePhysics;
class CMessagePool;

// The pulley wheel, built for CLASS_ID 39: it runs along a line of the
// level's line physics and carries a hero hanging below it. It offers itself
// to every hero whose hand comes near; on a rolling line (type 8) it rolls by
// itself while held, on a push line (type 16) it moves only when the hanging
// hero's shots push it; past the end of its line it falls and lets go.
class CWheel : public CActor, public IHangAnchor
{
public:
    static constexpr int CLASS_ID = 39;

    enum Anim
    {
        ANIM_ON_LINE = 1,
        ANIM_FALL = 2,
    };
    // The subs of the wheel's messages to a hero.
    enum WheelSub
    {
        SUB_OFFER = 1,
        SUB_DROP = 2,
    };
    // The subs of a hero's messages to the wheel.
    enum HeroSub
    {
        SUB_HANG_START = 1,
        SUB_HANG_STOP = 2,
        SUB_PUSH_LEFT = 4,
        SUB_PUSH_RIGHT = 8,
    };
    // The line types the wheel moves on, and the line message of a wheel
    // that left its line.
    static constexpr int LINE_ROLLING = 8;
    static constexpr int LINE_PUSH = 16;
    static constexpr int LINE_LEFT = 2;

    // Tuning from "wheel_params", px, s, px/s and px/s^2. The grab box is
    // relative to the wheel's position.
    static float WHEEL_CHECK_HAND_X1;
    static float WHEEL_CHECK_HAND_X2;
    static float WHEEL_CHECK_HAND_Y1;
    static float WHEEL_CHECK_HAND_Y2;
    static float WHEEL_CHECK_HAND_COEFFICIENT_V;
    static float WHEEL_AUTO_ACCELERATE;
    static float WHEEL_AUTO_DECELERATE;
    static float WHEEL_AUTO_SPEED_MIN;
    static float WHEEL_AUTO_SPEED_MAX;
    static float WHEEL_SPEED_X;
    // Loaded, read by nothing.
    static float WHEEL_SLOW_SPEED_X;
    static float WHEEL_ACCELERATE;
    static float WHEEL_G;
    static float WHEEL_KEY_POINT_Y_OFFSET_SLOPE;

    CWheel();
    ~CWheel() override;

    void Draw() override;
    // The state machine, then the mailbox emptied: a message is seen by one
    // update only.
    void Update() override;
    void Activate() override;
    void InActivate() override;
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    // The point of the wheel that runs on the line, above its position.
    vuz::core::position2df GetKeyPoint(LINE_TYPE type) override;
    vuz::core::position2df ConvertKeyPoint2ActorPoint(LINE_TYPE type, vuz::core::position2df point) override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;

    // Free: nobody hangs and no hero's hang start waits in the mailbox, so
    // of two heroes grabbing in one frame only the first gets the wheel.
    bool IsCanHang() override;
    // The offer to every hero whose hand point is in the grab box.
    void CheckAndSendHandNotify();
    // Held or let go by `hero`: its bits of the offer mask are cleared, so
    // it is offered the wheel again only after its hand left the grab box.
    void SetIsHanded(bool handed, const CActor* hero);
    // Tells the hanging hero to fall, and forgets it.
    void SendDropNotify();

    // The first message of the mailbox with that tag and a sub bit of mask.
    TQ_MESSAGE_PACK* GetMsg(TQ_MESSAGE_TAG tag, int mask);
    // The running level's line physics, or null.
    static CLinePhysics* GetLines();

    CMessagePool* m_pMsgPool;
    bool m_bIsHanded;
    // Bit i: main player i may be offered the wheel.
    int m_handNotifyMask;
    // Along the line, px/s: signed on a push line (negative towards its first
    // point), towards its last point on a rolling line.
    float m_speed;

private:
    void PostTo(CActor* hero, int sub);
};
