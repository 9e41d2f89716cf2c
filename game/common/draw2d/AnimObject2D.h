#pragma once

#include "core/vuzArray.h"
#include "core/vuzTypes.h"

#include <memory>

class ASprite;

// A drawable, animated instance of a shared sprite. For now it holds what the
// on-screen pad and the conveyor belt need: loading by name, painting one
// frame, and the sprite, aframe and flags the belt reads.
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
    std::shared_ptr<ASprite> m_pSprite;
    // 0-based within the current animation.
    vuz::s32 m_curAFrame = 0;
    // Transform flags of the drawing; bit 0 mirrors horizontally.
    vuz::s32 m_drawFlags = 0;
};
