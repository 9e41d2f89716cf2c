#pragma once

#include "ai/framework/CActor.h"

// A hive of electric bees. While a hero is near it lets one of its four bees
// out a second, can be shot, and once destroyed would blast the breakable
// walls around it. No CLASS_ID builds it; it has no body.
//
// Its bees are its child actors, which the level files beside it and owns.
// They wait removed until hatched.
class CElectHoneycomb : public CActor
{
public:
    // ms between hatches; bees per hive; ms of the first hurt; how near a
    // hero wakes it, px.
    static constexpr float ELECT_HONEYCOMB_INTERVAL = 1000.0f;
    static constexpr int ELECT_HONEYCOMB_MAX_SWARM = 4;
    static constexpr float ELECT_HONEYCOMB_HURT_TIME = 200.0f;
    static constexpr float ELECT_HONEYCOMB_RANGE_X = 480.0f;
    static constexpr float ELECT_HONEYCOMB_RANGE_Y = 980.0f;
    // Walls nearer than this, px, take the blast: compared squared.
    static constexpr float EXPLODE_RANGE_SQ = 1000000.0f;
    static constexpr int EXPLODE_ATTACK_KIND = 2;
    static constexpr const char* HIT_SOUND = "SFX/FART4";
    // The sprite table's class of the hive; no level record builds it.
    static constexpr int CLASS_ID = 128;

    CElectHoneycomb();
    ~CElectHoneycomb() override;

    static CElectHoneycomb* CastPointer(CStateMachine* machine);

    // The record, then the bees; false when the record or a bee fails.
    bool Init(const short* record) override;
    void Update() override;
    bool HasCollision() override { return false; }
    // The framework's; the bees dead, removed and hidden; idle.
    void Activate() override;
    void RefreshLua() override;
    bool Init() override;
    // Forgets the bees, which the level owns.
    bool Release() override;

    // The frame's hit taken, with its sound; false without one.
    bool IsAttacked();
    // Alive, the interval over and a bee waiting; the interval restarts.
    bool CanHatch();
    // The first waiting bee comes out at the hive's spawn point.
    void Hatch();
    // Every active wall in range takes its own full HP.
    void Explode();

    // ms since the last hatch or since activation.
    float m_fHatchTime;
    // ms spent hurt; never reset.
    float m_fHurtTime;

private:
    void DeleteBees();
};
