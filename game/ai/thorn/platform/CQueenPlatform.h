#pragma once

#include "ai/framework/CActor.h"

class UniqueTimer;

// A platform circling a fixed centre at a constant speed, given wholly by
// its record: the centre, the tangential speed, the pull towards the centre
// and the direction. Its sensor shape is ground of box type 1024, which the
// heroes stand on. Built for CLASS_ID 73, the queen's platforms, which wait
// out of play until a maggot of the level dies, and 142, a disk in play from
// the start. Once activated it keeps circling, and its phase, wherever the
// camera is: it asks to activate again whenever it is not active.
class CQueenPlatform : public CActor
{
public:
    static constexpr int CLASS_ID_QUEEN = 73;
    static constexpr int CLASS_ID_DISK = 142;

    enum RecordField
    {
        RECORD_CENTER_X = 30,
        RECORD_CENTER_Y = 31,
        RECORD_VELOCITY = 32,
        RECORD_ACCELERATION = 33,
        RECORD_CLOCKWISE = 34,
    };

    static constexpr int ANIM_CIRCLE = 0;

    CQueenPlatform();
    ~CQueenPlatform() override;

    // The platform of a state machine; another actor's machine stops with "false".
    static CQueenPlatform* CastPointer(CStateMachine* machine);

    // The record's circle; a disk (142) comes into play. The framework's result.
    bool Init(const short* record) override;
    // As a new round, but the HP, the flag word and whether it is in play stay.
    void Reset() override;
    // The track, then the framework's update.
    void Update() override;
    bool HasCollision() override { return true; }
    // Where it stopped, unless it was never deactivated: then at its spawn
    // point, its track computed at once.
    void Activate() override;
    // Inactive and not re-armed, but still shown and its sprite running.
    void InActivate() override;
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    // The sensor polygon from the current frame's collision box: a trapezoid
    // for the disk, a widened flat box for the queen's platforms.
    void CreatePhysics(b2World* world) override;
    // No tuning: one HP.
    void RefreshLua() override;
    // Still, one HP, not aimed at, out of play, its sprite running.
    bool Init() override;
    bool Release() override { return true; }
    virtual void ResetActorState();
    using CActor::Init;

    // Back onto the circle when outside it; velocity along it and the pull
    // towards the centre.
    void ComputeTrack();

    UniqueTimer* m_pTimer;
    bool m_bActivatedOnce;
    bool m_bInactivatedOnce;
    bool m_bClockwise;
    vuz::core::vector2df m_center;
    float m_radius;
    float m_velocity;
    float m_acceleration;
};
