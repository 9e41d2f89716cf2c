#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CLaserCamera;

// Winding up, then sweeping the lit beam while every main player is within
// range. Each frame the update lets the beam reach out to its far end and
// the beam's contacts that follow in the physics step pull it in to the
// nearest ground or roller; a hero no farther than the end the beam had as
// the frame began is burnt.
class CLaserCameraStateAttack : public CActorState, public NoParamSingleton<CLaserCameraStateAttack>
{
public:
    static constexpr const char* BUZZ_SOUND = "SFX/ELECTRICBUZZ";

    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;

    // The first main player out of range ends the attack.
    static CState* IsIdle(CStateMachine* machine);

private:
    static void Sweep(CLaserCamera& camera);
    static bool BurnHero(CLaserCamera& camera, CActor& hero, b2Shape* shape);
    static bool CutBeam(CLaserCamera& camera, b2Shape* shape, bool roller);
};
