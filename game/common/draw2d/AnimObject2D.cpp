#include "common/draw2d/AnimObject2D.h"

AnimObject2D::AnimObject2D()
{
}

AnimObject2D::~AnimObject2D()
{
}

bool AnimObject2D::Load(const char* name, bool /*loadTextures*/)
{
    // No sprite manager exists yet to take the sprite from, so the object
    // stays without a sprite.
    if (m_loadedNames.linear_search(name) < 0)
        m_loadedNames.push_back(name);
    return true;
}

void AnimObject2D::PaintFrame(int /*frame*/, float /*x*/, float /*y*/, int /*flags*/)
{
    // Never holds a sprite yet, so there is nothing to paint.
}
