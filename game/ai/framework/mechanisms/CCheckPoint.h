#pragma once

#include "ai/framework/CActor.h"

class IActorLevel;

// A post standing in the level. The first living hero to touch it makes it
// every main player's checkpoint, with a cheer; from then on, as long as
// some player's saved checkpoint is this one, it shows its reached
// animation. Its sprite holds one animation per language after each base.
class CCheckPoint : public CActor
{
public:
    // Base animations, before the language is added.
    static constexpr int ANIM_NOT_REACHED = 0;
    static constexpr int ANIM_REACHED = 6;

    CCheckPoint();

    // Shown not reached, once.
    void Activate() override;
    // While active: a touch saves the post, then the animation follows
    // whether it is saved.
    void Update() override;
    // The record is read as every actor reads it.
    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }

private:
    // The first main player that is alive, a hero and overlapping the post,
    // or -1.
    int FindTouchingPlayer(IActorLevel& level);
    // The toucher's bare state goes into every player's record.
    void SaveForEveryPlayer(IActorLevel& level, int toucher);
};
