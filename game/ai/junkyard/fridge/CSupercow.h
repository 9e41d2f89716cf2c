#pragma once

#include "ai/framework/CActor.h"

// The cow of the refrigerator's set piece, built for CLASS_ID 46: it stands
// and moos now and then; struck by a falling refrigerator it moos and plays
// its launch. It cannot be hurt and hurts nobody.
class CSupercow : public CActor
{
public:
    static constexpr int CLASS_ID = 46;

    CSupercow();
    ~CSupercow() override;

    static CSupercow* CastPointer(CStateMachine* machine);

    // Its sounds, through the game's sound manager.
    static void PlayCowSound(const char* name);

    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }
    void CheckCollision(b2Shape*, const b2ContactPoint*) override {}
    // Records nothing; only a refrigerator's blow launches the cow.
    void AddAttacker(CActor* attacker, int damage, int kind) override;
    // Faces right.
    void Activate() override;
    // Stays active, and in its state, for the rest of the level.
    void InActivate() override {}
    // Nothing calls it; the level asks CActor::CheckInActivate(x, y).
    virtual bool CheckInActivate() { return false; }
    using CActor::CheckInActivate;

    bool m_bLaunched;
};
