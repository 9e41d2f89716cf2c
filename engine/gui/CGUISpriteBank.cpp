/*
 * Resolves a sprite to pixels through indices: the elapsed time picks a frame, and the frame names
 * a rectangle and a texture slot. Callers edit the sprite and rectangle lists directly, so indices
 * are checked when drawing, and one that leads nowhere draws nothing. Texture slots may be null
 * and hold a reference otherwise.
 */
#include "gui/CGUISpriteBank.h"

#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <limits>

namespace vuz {
namespace gui {

CGUISpriteBank::CGUISpriteBank(IGUIEnvironment* environment, video::IVideoDriver* driver)
    : Environment(environment), Driver(driver)
{
    if (Driver)
        Driver->grab();
}

CGUISpriteBank::~CGUISpriteBank()
{
    for (u32 i = 0; i < Textures.size(); ++i)
        if (Textures[i])
            Textures[i]->drop();
    if (Driver)
        Driver->drop();
}

video::ITexture* CGUISpriteBank::getTexture(u32 index) const
{
    return index < Textures.size() ? Textures[index] : nullptr;
}

void CGUISpriteBank::addTexture(video::ITexture* texture)
{
    // A null texture still takes a slot, so later textures keep their expected indices.
    if (texture)
        texture->grab();
    Textures.push_back(texture);
}

void CGUISpriteBank::setTexture(u32 index, video::ITexture* texture)
{
    // A list holding the last index would need more entries than a count can say.
    if (index == std::numeric_limits<u32>::max())
        return;
    // Setting index 4 in a list of two appends nulls at 2, 3 and 4.
    while (Textures.size() <= index)
        Textures.push_back(nullptr);
    // Grabbing before the drop keeps a texture alive when it replaces itself and the slot held its
    // last reference.
    if (texture)
        texture->grab();
    if (Textures[index])
        Textures[index]->drop();
    Textures[index] = texture;
}

void CGUISpriteBank::draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip,
                                  const video::SColor& color, u32 startTime, u32 currentTime, bool loop,
                                  bool center)
{
    // A sprite without frames must stop here, or the modulo below would divide by zero.
    if (index >= Sprites.size() || Sprites[index].Frames.empty() || !Driver)
        return;
    const SGUISprite& sprite = Sprites[index];

    u32 frame = 0;
    if (sprite.FrameTime) {
        // Unsigned on purpose: a current time before the start wraps to a late frame.
        const u32 played = (currentTime - startTime) / sprite.FrameTime;
        const u32 last = sprite.Frames.size() - 1;
        // With four frames, FrameTime 100 and 950 elapsed, played is 9: looping shows frame 1,
        // otherwise frame 3 stays.
        frame = loop ? played % sprite.Frames.size() : (played < last ? played : last);
    }

    const SGUIFrameRef& ref = sprite.Frames[frame];
    const video::ITexture* texture = getTexture(ref.TextureIndex);
    if (!texture || ref.RectIndex >= Rects.size())
        return;
    const core::rect<s32>& source = Rects[ref.RectIndex];

    core::position2d<s32> target = pos;
    if (center) {
        target.X -= source.getWidth() / 2;
        target.Y -= source.getHeight() / 2;
    }
    Driver->draw2DImage(texture, target, source, clip, color, true);
}

} // namespace gui
} // namespace vuz
