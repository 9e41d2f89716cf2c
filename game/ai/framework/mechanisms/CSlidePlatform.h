#pragma once

#include "ai/framework/CActor.h"

// A roof-shaped platform drawn with its sprite: a five-sided slide-down
// box the hero stands and slides on. A record may switch it off for good.
class CSlidePlatform : public CActor
{
public:
    // Unlike most actors, Init() waits for the record.
    CSlidePlatform() {}

    // The actor's record reading, then Init(), then the record's switch:
    // 0 removes the platform (never activated), any other value shows it.
    // The record reading's result.
    bool Init(const short* record) override;
    // As a new round, but a switched-off platform stays removed.
    void Reset() override;
    bool HasCollision() override { return true; }
    void CreatePhysics(b2World* world) override;
    // Animation 0, once.
    bool Init() override;
    bool Release() override { return true; }
};
