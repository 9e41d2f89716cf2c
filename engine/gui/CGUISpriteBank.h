#pragma once

#include "gui/IGUISpriteBank.h"

namespace vuz {

namespace video {
class IVideoDriver;
} // namespace video

namespace gui {

class IGUIEnvironment;

class CGUISpriteBank : public IGUISpriteBank
{
public:
    // The environment that makes the bank, borrowed, and its driver, which
    // the bank holds.
    CGUISpriteBank(IGUIEnvironment* environment, video::IVideoDriver* driver);
    ~CGUISpriteBank() override;

    core::array<core::rect<s32>>& getPositions() override { return Rects; }
    core::array<SGUISprite>& getSprites() override { return Sprites; }

    u32 getTextureCount() const override { return Textures.size(); }
    video::ITexture* getTexture(u32 index) const override;
    void addTexture(video::ITexture* texture) override;
    void setTexture(u32 index, video::ITexture* texture) override;

    void draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip,
                      const video::SColor& color, u32 startTime, u32 currentTime, bool loop,
                      bool center) override;

private:
    CGUISpriteBank(const CGUISpriteBank&) = delete;
    CGUISpriteBank& operator=(const CGUISpriteBank&) = delete;

    core::array<SGUISprite> Sprites;
    core::array<core::rect<s32>> Rects;
    // Every non-null entry holds a reference.
    core::array<video::ITexture*> Textures;
    IGUIEnvironment* Environment;
    video::IVideoDriver* Driver;
};

} // namespace gui
} // namespace vuz
