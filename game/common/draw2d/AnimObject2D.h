#pragma once

#include "core/vuzArray.h"

// A drawable, animated instance of a shared sprite. For now it holds what the
// on-screen pad needs: loading by name and painting one frame.
class AnimObject2D
{
public:
    AnimObject2D();
    virtual ~AnimObject2D();

    // Remembers the name pointer; true.
    virtual bool Load(const char* name, bool loadTextures);

    // Paints one frame of the sprite at (x, y); nothing without a sprite.
    void PaintFrame(int frame, float x, float y, int flags);

    // Each pointer once, compared by address: names are looked up by pointer.
    vuz::core::array<const char*> m_loadedNames;
};
