#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IRideableVehicle.h"
#include "ai/framework/ISubmarine.h"

class CMessagePool;
class CValve;

// The submarine's tuning, from "submarine_params", read by the first one
// built; 0 until then.
// The jets' x relative to the submarine, px.
extern float SUBMARINE_ENGINE_LEFT_X_OFFSET;
extern float SUBMARINE_ENGINE_RIGHT_X_OFFSET;
// Thrust along the engine's direction and the water's drag, px/s^2.
extern float SUBMARINE_ENGINE_ACC;
extern float SUBMARINE_WATER_ACC;
// How fast the engine turns, degrees/s.
extern float SUBMARINE_ENGINE_ANGLE_INC;
// Speed limit on each axis while ridden, px/s.
extern float SUBMARINE_SPEED_MAX;
// Time at the start and after a reset, and the charge limit of a valve that
// gives none, ms.
extern float SUBMARINE_START_TICKER;
extern float SUBMARINE_MAX_TICKER;
// Time gained per ms docked.
extern float SUBMARINE_CHARGE_MULTIPLIER;
// The push off a valve once charged, px/s.
extern float SUBMARINE_CHARGE_END_SPEED_X;
// A knock changing the velocity by more than this costs the damage, px/s.
extern float SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE;
extern int SUBMARINE_COLLISION_DAMAGE;
// Where the riders' bubbles rise, relative to the submarine, px.
extern float SUBMARINE_WORM_BUBBLE_OFFSET_X;
extern float SUBMARINE_WORM_BUBBLE_OFFSET_Y;

// The vehicle of the underwater levels, built for CLASS_ID 50. The heroes
// board it by landing on it; once every hero still in the game sits in it
// the game keys steer it: left and right turn its engine, an action key
// fires it. It bounces off the level and loses hull in hard knocks, stays
// within the camera's view, and its time runs down while it moves; docked at
// a valve it charges. A crash (no hull or no time left) takes its riders
// with it and restarts the level; a vehicle-exit trigger sets them down
// alive. It is ridden once per round.
class CSubmarine : public CActor, public IRideableVehicle, public ISubmarine
{
public:
    static constexpr int CLASS_ID = 50;
    static constexpr int MAX_HP = 100;
    static constexpr int SEAT_COUNT = 4;

    enum Anim
    {
        ANIM_HULL = 0,
        ANIM_CRASH = 1,
    };
    // The jets': idle, ignition, burning, dying out.
    enum JetAnim
    {
        JET_IDLE = 0,
        JET_IGNITION = 1,
        JET_BURNING = 2,
        JET_DYING = 3,
    };
    // To a hero: the boarding offer, riding on hidden in a crash, the end of
    // the ride (value 0 alive, 3 wrecked, 2 out of time).
    static constexpr int SUB_OFFER = 1024;
    static constexpr int SUB_CRASH = 4096;
    static constexpr int SUB_RIDE_END = 2048;
    static constexpr int RIDE_END_ALIVE = 0;
    static constexpr int RIDE_END_OUT_OF_TIME = 2;
    static constexpr int RIDE_END_WRECKED = 3;
    // From a hero: he has boarded.
    static constexpr int SUB_BOARDED = 1024;
    // To and from a valve: docking, and the charge complete.
    static constexpr int SUB_DOCK = 1;
    static constexpr int SUB_CHARGED = 2;
    // The game keys: turn left, turn right, fire the engine.
    static constexpr int KEY_TURN_LEFT = 4;
    static constexpr int KEY_TURN_RIGHT = 8;
    static constexpr int KEYS_THRUST = 16 | 32 | 64;
    // The on-screen pad's layout while it is ridden, and after.
    static constexpr int PAD_MODE_RIDE = 5;
    static constexpr int PAD_MODE_NORMAL = 0;

    CSubmarine();
    ~CSubmarine() override;

    // Draws itself, then both jets.
    void Draw() override;
    bool LoadRes() override;
    void Reset() override;
    // The machine's step, the mailbox emptied, then the jets.
    void Update() override;
    // Handed to the current state; only Move bounces.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    // Stays in play while someone sits in it or once it was ridden.
    bool CheckInActivate(float cx, float cy) override;
    // A circle sensor through the hull's box.
    void InitActorColBox() override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;

    bool IsAvaliable() override { return !m_bUsed; }
    float GetOxygenTimeLeft() const override { return m_ticker; }

    // Seats a hero: in seat 0..3, or with -1 in the first free one. The seat
    // taken, or -1 when all are full.
    int SetTargetWorm(CActor* hero, int index);
    void ResetTargetWorm();
    // Seats filled from seat 0 on.
    int GetTargetWormCount() const;
    bool IsWormGetIn(const CActor* hero) const;
    // Every hero still in the game sits in it.
    bool IsAllWormGetIn() const;
    void SendMessageToAllWorms(int sub, int value);
    // The end of the ride: the riders told so, the seats emptied.
    void ReleaseAllWorms(int value);
    // The riders stand on it.
    void AdjustWormPostion();

    // Kept within 0..360 by one turn either way.
    void SetEngineAngle(float angle);
    float GetEngineAngle() const { return m_engineAngle; }
    void SetEngineFlame(bool on) { m_bEngineFlame = on; }
    // Flame off, both jets idle; with `resetAngle` the engine points up.
    void ResetEngine(bool resetAngle);
    bool LoadEngine();
    void DrawEngine();
    // The jets follow the submarine and their animation the flame.
    void UpdateEngine();
    // The hull's frame shows the damage taken.
    void ShowDamage();
    // Bubbles from the hull and the riders every interval.
    void UpdateBubbleEffect();

    // The mailbox's message of that tag and sub; null when none.
    TQ_MESSAGE_PACK* GetMsg(int index, TQ_MESSAGE_TAG tag, int sub);
    // A message to `to` with the submarine as sender.
    void Post(CActor* to, int sub, int value);

    // Owned.
    AnimObject2D* m_pLeftEngine;
    AnimObject2D* m_pRightEngine;
    bool m_bEngineFlame;
    // 0 pushes up, 90 right, 180 down, 270 left.
    float m_engineAngle;
    // Owned.
    CMessagePool* m_pMsgPool;
    CValve* m_pValve;
    // The seats, filled from seat 0.
    CActor* m_pTargetWorm[SEAT_COUNT];
    // Ridden this round: offers no more rides.
    bool m_bUsed;
    float m_bubbleTime;
    float m_sonarTime;
    // Time left, ms; below 0 it crashes.
    float m_ticker;
};
