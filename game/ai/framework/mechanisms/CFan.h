#pragma once

#include "ai/framework/CActor.h"

// A fan that catches the hero: every frame it tells each hero overlapping
// its collision box, and the hero spins on it and is launched. Its larger
// transfer box reaches right and down past the blades.
class CFan : public CActor
{
public:
    // The value of its transfer box, which the heroes' ground rules skip
    // for a fan's box.
    static constexpr int TRANSFER_VALUE = 300;
    // How far the transfer box reaches below twice the frame's height, px.
    static constexpr int TRANSFER_EXTRA_DEPTH = 100;

    CFan();

    // Each overlapping hero gets the fan's message, then the actor's update.
    void Update() override;
    bool HasCollision() override { return true; }
    void Activate() override;
    // Once active, it stays active.
    bool CheckInActivate(float, float) override { return false; }
    void CreatePhysics(b2World* world) override;
    // The record is read as every actor reads it.
    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }
};
