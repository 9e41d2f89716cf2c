#pragma once

#include "ai/framework/CActor.h"

// An invisible wall of the size its level record gives: a stop-x box
// centred on its position, which a hero moving sideways cannot pass.
class CLucencyWall : public CActor
{
public:
    // Unlike most actors, Init() waits for the record.
    CLucencyWall();

    // The actor's record reading, then the wall's size; the record
    // reading's result.
    bool Init(const short* record) override;
    bool HasCollision() override { return true; }
    void CreatePhysics(b2World* world) override;
    bool Init() override;
    bool Release() override { return true; }

    // px.
    float m_width;
    float m_height;
};
