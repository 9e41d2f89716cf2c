#pragma once

#include "core/IReferenceCounted.h"
#include "core/SColor.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/vuzArray.h"

namespace vuz {

namespace video {
class ITexture;
} // namespace video

namespace gui {

// One frame of a sprite: which texture of the bank, and which of its source
// rectangles.
struct SGUIFrameRef
{
    u32 TextureIndex = 0;
    u32 RectIndex = 0;
};

struct SGUISprite
{
    // In playing order.
    core::array<SGUIFrameRef> Frames;
    // Milliseconds per frame; 0 always shows frame 0.
    u32 FrameTime = 0;
};

// Textures, source rectangles on them, and sprites made of frames of those.
// The owner fills the lists directly; drawing checks every index.
class IGUISpriteBank : public virtual IReferenceCounted
{
public:
    virtual core::array<core::rect<s32>>& getPositions() = 0;
    virtual core::array<SGUISprite>& getSprites() = 0;

    // Empty entries included.
    virtual u32 getTextureCount() const = 0;
    // Borrowed; null past the end.
    virtual video::ITexture* getTexture(u32 index) const = 0;
    // A null texture takes an empty entry.
    virtual void addTexture(video::ITexture* texture) = 0;
    // Grows the list with empty entries until it holds the index.
    virtual void setTexture(u32 index, video::ITexture* texture) = 0;

    // The frame of the time passed since startTime, at pos (or centred on it),
    // at the size of its source rectangle. A bad sprite, texture or rectangle
    // number draws nothing.
    virtual void draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip,
                              const video::SColor& color, u32 startTime, u32 currentTime, bool loop,
                              bool center) = 0;

    virtual ~IGUISpriteBank() {}
};

} // namespace gui
} // namespace vuz
