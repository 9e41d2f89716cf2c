#pragma once

// Effects in tests: every effect's sprite file written under the working
// directory, each a 20 x 20 px square with 14 animations of two 10-tick
// steps (about 0.94 s), beside its picture.

#include "ai/framework/CEffectManager.h"

#include "game/ai/framework/ActorTestSupport.h"
#include "game/common/draw2d/SpriteFiles.h"

#include <string>
#include <vector>

namespace test {

const char* const DIE_EFFECT_SPRITE = "data/2d/lv_common/effect_die.bsprite";

inline contentgen::SpriteData effectSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"fx.bmp", 16, 16}};
    s.Modules = {spriteModule(0, 20, 20)};
    contentgen::SpriteFrame square;
    square.FModules = {{0, -10, -10, 0}};
    s.Frames = {square};
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim anim;
    anim.AFrames = {{0, 10, 0, 0, 0}, {0, 10, 0, 0, 0}};
    s.Anims.assign(14, anim);
    return s;
}

// The length of every animation of effectSprite(), ms.
inline float effectAnimMs()
{
    return 20.0f * 1000.0f / 21.333334f;
}

class EffectSpriteTest : public TexturingSpriteTest
{
protected:
    void writeEffectSprites()
    {
        for (const char* file :
             {"lv_common/effect_smoke", "lv_common/effect_bullet", "lv_common/bonus", "lv_common/effect_die",
              "lv_common/effect_dust", "lv_common/effect_bomb", "lv_common/effect_whip", "lv_scrapvale/tyres",
              "lv03/effect_snowman", "lv_underwater/bubble"})
            write(std::string("data/2d/") + file + ".bsprite", spriteBytes(effectSprite()));
        for (const char* dir : {"lv_common", "lv_scrapvale", "lv03", "lv_underwater"}) {
            vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {16, 16});
            ASSERT_TRUE(Driver->writeImageToFile(image, (std::string("data/2d/") + dir + "/fx.bmp").c_str()));
            image->drop();
        }
    }
};

// A main player standing still with a fixed world box.
class BoxPlayer : public CActor
{
public:
    explicit BoxPlayer(const vuz::core::rect<int>& box) : Box(box) {}
    vuz::core::rect<int> GetActorColBoxInWorld() override { return Box; }

    vuz::core::rect<int> Box;
};

// The level the effects ask: its players, its bottom, its view, and the
// health its particles gave.
class EffectLevel : public FakeLevel
{
public:
    struct Gift
    {
        CActor* player;
        int x;
        int y;
    };

    int GetMainPlayerCount() const override { return static_cast<int>(Players.size()); }
    CActor* GetMainPlayer(int i) const override { return Players[static_cast<std::size_t>(i)]; }
    void GetLevelArea(float& left, float& top, float& right, float& bottom) const override
    {
        left = 0.0f;
        top = 0.0f;
        right = 4000.0f;
        bottom = Bottom;
    }
    void GiveSmallHealth(CActor* player, int x, int y) override { Gifts.push_back({player, x, y}); }

    std::vector<CActor*> Players;
    float Bottom = 1000.0f;
    std::vector<Gift> Gifts;
};

// Effects with their sprite files, in a level; the manager is released
// before the sprites' registry goes.
class EffectTest : public EffectSpriteTest
{
protected:
    void SetUp() override
    {
        EffectSpriteTest::SetUp();
        writeEffectSprites();
    }

    void TearDown() override
    {
        Effects.Release();
        EffectSpriteTest::TearDown();
    }

    template <class T> T* push(int kind)
    {
        EXPECT_TRUE(Effects.Push(kind)) << kind;
        return dynamic_cast<T*>(Effects.GetEffect(kind));
    }

    EffectLevel Level;
    CEffectManager Effects;
};

} // namespace test
