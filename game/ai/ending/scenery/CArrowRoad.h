#pragma once

#include "ai/framework/CActor.h"

// An arrow sign, built for CLASS_ID 146: a picture showing its spawn
// animation, drawn as the record's FLAGS say (1 mirrors it), whatever way
// the actor faces. No hero aims at it.
class CArrowRoad : public CActor
{
public:
    static constexpr int CLASS_ID = 146;
    // The record field whose whole value becomes the sprite's draw flags.
    static constexpr int RECORD_FLAGS = 4;

    CArrowRoad();
    ~CArrowRoad() override;

    // The record, the class sprite, then the record's draw flags.
    bool Init(const short* record) override;
    // The framework's activation turns the sprite by the facing: the
    // record's flags are put back.
    void Activate() override;
    bool Init() override;
    bool Release() override;
};
