#pragma once

#include "ai/framework/CActor.h"

class CAttachActor;
class UniqueTimer;

// The snake's timing and motion. time_from_awake_to_fall (ms) comes from
// "usbsnake_params" and holds 2000 until read; the others are fixed.
// small_snake_move_speed is the crawl's speed, px/s: each crawl writes its
// signed speed back, and the snake leaves the way it last crawled.
extern int time_from_awake_to_fall;
extern float small_snake_move_speed;
// How long a hero stays wrapped, ms.
const int time_snake_wrap = 2000;
// The snake's fall from the perch, px/s^2.
const float gravity_a = 200.0f;
// What a wrapped hero takes when he is let go.
const int usb_snake_wrap_damage = 20;
// The crawl away ends after this since the wrap ended, ms.
const int time_leave = 4000;

// The electric world's USB snake, built for CLASS_ID 139: a perch that stays
// where it was placed and the snake that lives on it, a pooled companion the
// level never lists. Awake, the perch waits, then drops the snake (at once
// when a hero passes under it); the snake lands, crawls towards the hero
// and wraps the first one it touches, holds him for 2 s, lets him go hurt
// and crawls away, to drop from the perch again. Only the perch can be
// hurt; it dies in the hero's hits.
//
// The snake is this perch's whenever the hero deals with it: both carry the
// snake's tag. A perch that dies, leaves play or is deleted while the snake
// holds a hero lets him go unhurt.
class CUsbSnake : public CActor
{
public:
    static constexpr int CLASS_ID = 139;
    enum Anim
    {
        // The snake's.
        ANIM_CRAWL = 0,
        ANIM_WRAP = 2,
        // The perch's.
        ANIM_PERCH = 1,
    };
    static constexpr int MAX_HP = 20;
    // A hero nearer than this on x drops the snake at once, px.
    static constexpr int DROP_DISTANCE = 10;
    // A snake farther than these from the perch starts again from it, px.
    static constexpr int RESTART_DISTANCE_X = 1000;
    static constexpr int RESTART_DISTANCE_Y = 2000;
    // What the snake sends the hero it catches, and lets go.
    static constexpr int SUB_GRAB = 0x8000;
    static constexpr int SUB_RELEASE = 0x10000;

    CUsbSnake();
    ~CUsbSnake() override;

    // The perch of a state machine; anything else stops with "false".
    static CUsbSnake* CastPointer(CStateMachine* machine);
    // The snake of a state machine; anything else stops with "false".
    static CAttachActor* SnakeOf(CStateMachine* machine);
    // The perch the snake of a state machine lives on.
    static CUsbSnake* PerchOf(CStateMachine* machine);

    // Itself, then its snake.
    void Draw() override;
    // The record and the sprite for both; false when either fails.
    bool Init(const short* record) override;
    // The sprite, which must hold every animation the perch and the snake play.
    bool LoadRes() override;
    // Itself, then its snake.
    void Update() override;
    void Activate() override;
    // Out of play it lets a wrapped hero go.
    void InActivate() override;
    // A hero's word: he is the one it deals with.
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    // Hit points from "USB_SNAKE_MAX_HP" on every call; the fall's delay
    // once per class.
    void RefreshLua() override;
    // Lets a wrapped hero go and gives the snake back to the pool, out of play.
    bool Release() override;

    // The frame's hit taken off its hit points; the dead state when none
    // are left, else null.
    CState* CheckAttack();
    void StartWait();
    // The game clock; 0 without a timer.
    unsigned GetCurTime() const;
    unsigned GetStartWaitTime() const { return m_nStartWaitTime; }

    // The snake's part of the cycle.
    // Drops the snake from the perch; the perch then watches it.
    void DropSnake();
    // Posts what the snake says to the hero: a grab or a release.
    void TellHero(CActor* hero, int sub, int damage);
    // A hero the snake holds is let go without harm.
    void FreeHeldHero();
    // The snake's own ground rule while it falls and crawls: level ground
    // pushes it out (a wall or ceiling stops it, a floor only its fall), and
    // any contact at all lands it.
    static void LandSnake(CAttachActor& snake, b2Shape* other, const b2ContactPoint* point);

    UniqueTimer* m_pTimer;
    unsigned m_nStartWaitTime;
    // From the pool for the perch's life.
    CAttachActor* m_pSnake;
};
