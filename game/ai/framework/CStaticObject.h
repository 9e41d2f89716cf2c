#pragma once

#include "common/draw2d/AnimObject2D.h"

// A decoration sprite without behaviour: it shows one fixed frame, drawn only
// while that frame reaches into the screen around the level's camera.
class CStaticObject : public AnimObject2D
{
public:
    CStaticObject() : m_unused(false) {}

    void Draw() override;
    virtual bool Init() { return true; }
    virtual bool Release() { return true; }

    // Kept as the record has it; nothing reads it.
    bool m_unused;
};
