/*
 * Drawing appends its arguments to a public list in call order and reaches no driver, so a test
 * can run GUI code and then read what was drawn, where and with which times. The rectangles,
 * sprites and textures are plain arrays that drawing does not consult, so an index with no sprite
 * behind it is recorded like any other.
 */
#pragma once

// A sprite bank that only records the sprites it is asked to draw. Its
// textures are borrowed: the test keeps them alive.

#include "gui/IGUISpriteBank.h"

#include <vector>

namespace test {

class RecordingSpriteBank : public vuz::gui::IGUISpriteBank
{
public:
    struct Draw
    {
        vuz::u32 index;
        vuz::core::position2d<vuz::s32> pos;
        // Whether a clip rectangle was passed, not its extent.
        bool clipped;
        vuz::video::SColor color;
        vuz::u32 startTime, currentTime;
        bool loop, center;
    };

    vuz::core::array<vuz::core::rect<vuz::s32>>& getPositions() override { return Rects; }
    vuz::core::array<vuz::gui::SGUISprite>& getSprites() override { return Sprites; }
    vuz::u32 getTextureCount() const override { return static_cast<vuz::u32>(Textures.size()); }
    vuz::video::ITexture* getTexture(vuz::u32 index) const override
    {
        return index < Textures.size() ? Textures[index] : nullptr;
    }
    void addTexture(vuz::video::ITexture* texture) override { Textures.push_back(texture); }
    void setTexture(vuz::u32 index, vuz::video::ITexture* texture) override
    {
        // Setting index 3 in an empty bank grows the list to four, with null in slots 0 to 2.
        if (index >= Textures.size())
            Textures.resize(index + 1, nullptr);
        Textures[index] = texture;
    }
    void draw2DSprite(vuz::u32 index, const vuz::core::position2d<vuz::s32>& pos,
                      const vuz::core::rect<vuz::s32>* clip, const vuz::video::SColor& color, vuz::u32 startTime,
                      vuz::u32 currentTime, bool loop, bool center) override
    {
        Draws.push_back({index, pos, clip != nullptr, color, startTime, currentTime, loop, center});
    }

    std::vector<Draw> Draws;

private:
    vuz::core::array<vuz::core::rect<vuz::s32>> Rects;
    vuz::core::array<vuz::gui::SGUISprite> Sprites;
    std::vector<vuz::video::ITexture*> Textures;
};

} // namespace test
