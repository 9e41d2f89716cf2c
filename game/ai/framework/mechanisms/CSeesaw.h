#pragma once

#include "ai/framework/CActor.h"

class CMessagePool;

// A level angle of this value makes a press plate; degrees.
extern float SEESAW_PRESS_ANGLE;
// The press plate's body tilt, degrees.
extern float SEESAW_PRESS_ACTUAL_ANGLE;
// Swing speed, degrees per second; read from the scripts.
extern float SEESAW_SWAY_SPEED_ANGLE;
// How far the plank bounces back at the end of a swing, degrees; from the scripts.
extern float SEESAW_SWAY_FLITTER_ANGLE;
// Extra depth of the plank's shape below its frame box, px; from the scripts.
extern float SEESAW_PHYSICS_RECTIFICATION;

// A plank that reacts to the hero standing on it and can fling the escorted
// companion. Its level angle chooses the kind: a press plate sinks under a
// hero and springs back, telling a companion on it to jump, once every hero
// has stepped off; a sway plank rests tilted one way and swings to the other
// when the hero lands on its raised half, flinging a companion on the other
// half.
class CSeesaw : public CActor
{
public:
    // Main players 0 and 1 can stand on a press plate.
    static constexpr int MAX_PLAYERS = 2;
    // The message that tells the companion to jump.
    static constexpr int JUMP_SUB = -1;

    enum SwayPhase
    {
        SWAY_REST_POSITIVE = 0,
        SWAY_TO_NEGATIVE = 1,
        SWAY_TO_POSITIVE = 2,
        SWAY_REST_NEGATIVE = 3,
    };
    // Whose distance from the centre DisBetweenActorAndCenter measures.
    enum Rider
    {
        RIDER_HERO = 0,
        RIDER_COMPANION = 1,
    };

    CSeesaw();
    ~CSeesaw() override;

    static CSeesaw* CastPointer(CStateMachine* machine);

    // The actor's update, then the mailbox emptied.
    void Update() override;
    // Landings of a falling hero or companion on the plank.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    // The plank and, above it, the needle, which keeps a hero on a press
    // plate down at the plate's level.
    void CreatePhysics(b2World* world) override;
    void DestroyPhysics(b2World* world) override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    void RefreshLua() override;
    // The centre of the world collision box.
    vuz::core::vector2df GetPhysicsPos() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;

    // The kind, chosen at activation by the level angle.
    bool IsPressPlate() const { return m_bPressPlate; }
    // True only for a press plate with the main player `index` upon it and
    // the shape being its needle.
    bool IsNeedleShape(b2Shape* shape, int index) const;

    void CalcAndSetPress(float deg);
    // The sprite turned about the centre of the collision box, and the body.
    void CalcAndSetSway(float deg);
    // The actor stands on the plank: over it, its feet near the top, not rising.
    bool IsActorUpon(CActor* actor);
    // The actor has gone: off the plank's width, rising, or not animated.
    bool IsActorLeave(CActor* actor);
    // Along the tilted plank from its centre to the hero (RIDER_HERO) or the
    // companion, negative to the left; 0 without that actor.
    float DisBetweenActorAndCenter(int rider);
    void CalcAndSetWoffel();
    void SendMsgToWoffel();
    // Forgets a rider that walked off the plank or jumped.
    void ClearCollideState();
    void ResetSwayState();
    // The running animation's time since its start, its whole length once
    // it has ended.
    float GetElapsedAnimTime() const;
    // The level's main player i when it may stand on the plate, else null.
    static CActor* GetPlatePlayer(int index);

    ShapeProperties m_needleProperties;
    // Owned; nothing reads it.
    CMessagePool* m_mailbox;
    float m_startX;
    float m_startY;
    float m_seesawAngle;
    // What the companion reads through the message's sender to jump: the
    // plank's normal, degrees, and its place along the plank, -1 at the left
    // end to +1 at the right end.
    float m_woffelAngle;
    float m_woffelPos;
    // The companion once it has touched the seesaw.
    CActor* m_companion;
    b2Shape* m_needleShape;
    // Degrees.
    float m_curAngle;
    // Width of sprite frame 0, px (sway plank).
    float m_length;
    bool m_bHeroOn;
    bool m_bCompanionOn;
    float m_heroContact[2];
    float m_companionContact[2];
    int m_swayPhase;
    // Degrees per second.
    float m_swaySpeed;
    // The end-of-swing bounce is still to come.
    bool m_bFlitter;
    bool m_bPressDone;
    bool m_onPlate[MAX_PLAYERS];
    bool m_bPressPlate;
};
