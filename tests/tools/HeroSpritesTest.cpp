// The hero's sprites as the generator writes them from the project's content:
// the animations the hero's states play and wait on, the boxes its actor
// reads, the gun's mouth that the shots start from, the muzzle flash that
// must sit on it, and a contact sheet of every animation for review.

#include "contentgen/PngFile.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace contentgen;

namespace {

const test::LoadedSprite& hero()
{
    static const test::LoadedSprite loaded = test::loadProjectSprite("2d/qel_all.bsprite");
    return loaded;
}

const test::LoadedSprite& flash()
{
    static const test::LoadedSprite loaded = test::loadProjectSprite("2d/qel_shoot_effect.bsprite");
    return loaded;
}

// Animations the hero's states play once and wait for (the squat, the landing,
// the beams, the hurts, the lashes and returns, the climb, the grab and look
// up, the swing and its leap, the holds, the bare set's one-shots, the fan, the
// roll-up, the falling level's hits and recoveries, the exit).
const int kWaitedOn[] = {2,  3,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                         25, 28, 30, 32, 34, 36, 37, 38, 39, 40, 41, 42, 45, 47, 49, 51, 53, 55, 56, 57,
                         58, 59, 60, 65, 66, 68, 69, 70, 71, 73, 74, 76, 77, 78, 81, 83, 85, 86, 87, 88,
                         89, 91, 94, 95, 96, 97, 100, 101};

// Shot directions 0 up .. 4 down, before mirroring.
const float kOrientX[] = {0, 1, 1, 1, 0};
const float kOrientY[] = {-1, -1, 0, 1, 1};

struct ShotAnims
{
    const char* what;
    int anims[5];        // by direction
    int flashAnims[5];   // the muzzle flash played with them, -1 for none
    float shoulderX, shoulderY;
};

// The shoulders from the position: standing 66 above the feet, which are 16
// below the position; hanging 84 above the position, 118 below the hand.
const ShotAnims kShots[] = {
    {"gun standing", {27, 29, 35, 31, 33}, {0, 1, 4, 2, 3}, 4, -50},
    {"gun hanging", {52, 50, 48, 46, 44}, {6, 7, 10, 8, 9}, 4, -84},
    {"plasma standing", {37, 38, 41, 39, 40}, {-1, -1, -1, -1, -1}, 4, -50},
    {"plasma hanging", {60, 59, 58, 57, 56}, {-1, -1, -1, -1, -1}, 4, -84},
};

const SpriteFrame& firstFrame(const SpriteData& sprite, int anim)
{
    return sprite.Frames[sprite.Anims[anim].AFrames[0].Frame];
}

// The top-left corner of placement 0 of an animation's first frame, where the
// game takes a shot's start.
bool muzzleOf(const SpriteData& sprite, int anim, float& x, float& y)
{
    const SpriteAFrame& step = sprite.Anims[anim].AFrames[0];
    const SpriteFrame& frame = sprite.Frames[step.Frame];
    if (frame.FModules.empty() || (frame.FModules[0].Flags & 0x10))
        return false;
    x = float(step.X + frame.FModules[0].X);
    y = float(step.Y + frame.FModules[0].Y);
    return true;
}

TEST(HeroSprites, EveryFileHoldsTheAnimationsTheHeroPlays)
{
    const struct
    {
        const char* path;
        std::size_t anims;
    } files[] = {{"2d/qel_all.bsprite", 111},
                 {"2d/indicator.bsprite", 4},
                 {"2d/qel_shoot_effect.bsprite", 12},
                 {"2d/qel_hurt_05.bsprite", 3}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        const test::LoadedSprite s = test::loadProjectSprite(f.path);
        ASSERT_FALSE(s.File.empty());
        EXPECT_EQ(checkSprite(s.Sprite), "");
        EXPECT_EQ(s.Sprite.Anims.size(), f.anims);
        // A unit is a level pixel.
        EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720");
        ASSERT_EQ(s.Sheets.size(), s.Sprite.Images.size());
        for (std::size_t i = 0; i < s.Sheets.size(); ++i)
            EXPECT_EQ(s.Sheets[i].Width, static_cast<std::uint32_t>(s.Sprite.Images[i].Width));
    }
}

TEST(HeroSprites, EveryHeroFrameHasItsBodyBoxAndTheLashesTheirWhipBox)
{
    const SpriteData& s = hero().Sprite;
    // 103 to 110 are the ending figure's.
    ASSERT_EQ(s.Anims.size(), 111u);
    for (std::size_t f = 0; f < s.Frames.size(); ++f) {
        ASSERT_FALSE(s.Frames[f].Rects.empty()) << "frame " << f << " has no collision box";
        const SpriteRect& box = s.Frames[f].Rects[0];
        EXPECT_LT(box.Left, box.Right) << f;
        EXPECT_LT(box.Top, box.Bottom) << f;
        EXPECT_LE(box.Bottom - box.Top, 120) << f;
    }
    // Each lash shows the whip out with an attack box; the swing's frames all
    // have the hand's box, which the swing pins to the bar.
    for (int anim : {19, 20, 21, 22, 23}) {
        int armed = 0;
        for (const SpriteAFrame& step : s.Anims[anim].AFrames)
            armed += s.Frames[step.Frame].Rects.size() > 1;
        EXPECT_GE(armed, 2) << "lash " << anim;
    }
    for (const SpriteAFrame& step : s.Anims[65].AFrames)
        EXPECT_EQ(s.Frames[step.Frame].Rects.size(), 2u) << "swing frame " << step.Frame;
    // The wind-ups and returns strike nothing.
    for (int anim : {12, 13, 14, 15, 16, 17, 18})
        for (const SpriteAFrame& step : s.Anims[anim].AFrames)
            EXPECT_EQ(s.Frames[step.Frame].Rects.size(), 1u) << "animation " << anim;
}

TEST(HeroSprites, TheWhipFlashFramesAreShownByTheLashesWithTheWhipOut)
{
    const SpriteData& s = hero().Sprite;
    ASSERT_GE(s.Frames.size(), 148u);
    for (int frame : {107, 118, 127, 139, 147}) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(s.Frames[frame].Rects.size(), 2u) << "the spark plays at the attack box's centre";
        int shownBy = -1;
        for (int anim = 12; anim <= 23; ++anim)
            for (const SpriteAFrame& step : s.Anims[anim].AFrames)
                if (step.Frame == frame)
                    shownBy = anim;
        EXPECT_GE(shownBy, 19) << "no lash shows it";
    }
    // The ground whip flashes on four of them, the air lash on 147.
    for (const SpriteAFrame& step : s.Anims[23].AFrames)
        EXPECT_NE(step.Frame, 107);
    bool air = false;
    for (const SpriteAFrame& step : s.Anims[23].AFrames)
        air = air || step.Frame == 147;
    EXPECT_TRUE(air);
}

TEST(HeroSprites, AnimationsTheStatesWaitOnComeToAnEnd)
{
    // A step of no time holds an animation for ever, and a state waiting on
    // its end would wait with it.
    const SpriteData& s = hero().Sprite;
    for (std::size_t a = 0; a < s.Anims.size(); ++a) {
        ASSERT_FALSE(s.Anims[a].AFrames.empty()) << a;
        for (const SpriteAFrame& step : s.Anims[a].AFrames)
            EXPECT_GT(step.Time, 0) << "animation " << a;
    }
    for (int anim : kWaitedOn) {
        int ticks = 0;
        for (const SpriteAFrame& step : s.Anims[anim].AFrames)
            ticks += step.Time;
        // 21.3 ticks a second: between a blink and three seconds.
        EXPECT_GE(ticks, 2) << anim;
        EXPECT_LE(ticks, 64) << anim;
    }
    // The run raises dust at its steps 3 and 10.
    EXPECT_GE(s.Anims[1].AFrames.size(), 11u);
}

TEST(HeroSprites, TheClimbEndsWhereTheClimbStatePutsTheHero)
{
    // The climb starts with the collision box's right edge on the ledge's middle
    // and its top on the ledge's top, and ends with the feet at that point.
    const SpriteData& s = hero().Sprite;
    const SpriteRect& box = firstFrame(s, 25).Rects[0];
    const SpriteAFrame& last = s.Anims[25].AFrames.back();
    EXPECT_EQ(last.X, box.Right);
    EXPECT_EQ(last.Y, box.Top);
    EXPECT_EQ(firstFrame(s, 26).Rects[0].Top, box.Top) << "holding on, the hands stay on the ledge";
}

TEST(HeroSprites, EveryShotStartsAtTheGunsMouthInItsDirection)
{
    const SpriteData& s = hero().Sprite;
    const SpriteData& f = flash().Sprite;
    ASSERT_EQ(f.Anims.size(), 12u);
    for (const ShotAnims& shots : kShots) {
        for (int d = 0; d < 5; ++d) {
            SCOPED_TRACE(std::string(shots.what) + ", direction " + std::to_string(d));
            float x, y;
            ASSERT_TRUE(muzzleOf(s, shots.anims[d], x, y)) << "placement 0 is not a module";
            const SpriteModule& muzzle = s.Modules[firstFrame(s, shots.anims[d]).FModules[0].Index];
            EXPECT_LE(muzzle.SizeX, 4);
            EXPECT_LE(muzzle.SizeY, 4);
            // From the shoulder the mouth lies along the shot, nearer to it than to
            // the next direction (45 degrees off), an arm and a gun away.
            const float dx = x - shots.shoulderX, dy = y - shots.shoulderY;
            const float length = std::hypot(dx, dy);
            EXPECT_GT(length, 35);
            EXPECT_LT(length, 60);
            const float ox = kOrientX[d], oy = kOrientY[d];
            const float cosine = (dx * ox + dy * oy) / (length * std::hypot(ox, oy));
            EXPECT_GT(cosine, std::cos(22 * 3.14159265f / 180)) << "the mouth at " << x << ", " << y;
            if (shots.flashAnims[d] < 0)
                continue;
            // The flash, placed at the hero's feet, blazes from the same mouth.
            const SpriteAFrame& step = f.Anims[shots.flashAnims[d]].AFrames[0];
            const SpriteFrame& lit = f.Frames[step.Frame];
            ASSERT_FALSE(lit.FModules.empty());
            const SpriteModule& m = f.Modules[lit.FModules[0].Index];
            EXPECT_NEAR(step.X + lit.FModules[0].X + m.SizeX / 2.0f, x, 3);
            EXPECT_NEAR(step.Y + lit.FModules[0].Y + m.SizeY / 2.0f, y, 3);
        }
    }
    // Shooting while falling through a level has its mouth too, and its flash
    // (animation 11) blazes from it.
    float x, y;
    EXPECT_TRUE(muzzleOf(s, 96, x, y));
    ASSERT_TRUE(muzzleOf(s, 99, x, y));
    const SpriteAFrame& step = f.Anims[11].AFrames[0];
    const SpriteFrame& lit = f.Frames[step.Frame];
    ASSERT_FALSE(lit.FModules.empty());
    const SpriteModule& m = f.Modules[lit.FModules[0].Index];
    EXPECT_NEAR(step.X + lit.FModules[0].X + m.SizeX / 2.0f, x, 3);
    EXPECT_NEAR(step.Y + lit.FModules[0].Y + m.SizeY / 2.0f, y, 3);
}

TEST(HeroSprites, TheBodyBoxEndsOnTheGroundUnderThePositionExceptHangingFromAHand)
{
    // The body circle's bottom, where the ground touches a standing hero, is
    // 16 below his position: every pose on the ground or in the air has its
    // collision box end there, as the feet do. A hanging hero's position is
    // WORM_KEY_POINT_Y_OFFSET_SLOPE below the hand, so those boxes stay
    // under the hand, their bottoms well above the position.
    const SpriteData& s = hero().Sprite;
    const struct
    {
        const char* what;
        std::vector<int> anims;
        int bottom;
    } groups[] = {
        {"standing and moving", {0, 1, 2, 3, 4, 7, 24, 61, 63, 64, 68, 69, 70, 71, 100}, 16},
        {"hurt and beamed", {8, 9, 10, 11}, 16},
        {"whip and gun on the ground", {12, 13, 15, 16, 17, 19, 20, 21, 22, 27, 29, 31, 33, 35, 37, 41}, 16},
        {"in the air", {5, 6, 14, 18, 23, 62, 66, 67, 75, 94, 96, 98, 99}, 16},
        {"bare and rolled", {79, 80, 81, 82, 83, 84, 85, 86, 89, 90, 93}, 16},
        {"hanging", {42, 43, 44, 46, 48, 50, 52, 54, 55, 56, 60, 65}, -22},
    };
    for (const auto& g : groups)
        for (int anim : g.anims)
            for (const SpriteAFrame& step : s.Anims[anim].AFrames) {
                ASSERT_FALSE(s.Frames[step.Frame].Rects.empty());
                EXPECT_EQ(step.Y + s.Frames[step.Frame].Rects[0].Bottom, g.bottom)
                    << g.what << ": animation " << anim << ", frame " << step.Frame;
            }
}

// A number of the hero's tuning table as the generated script gives it.
double heroTuning(const char* key)
{
    lua_State* L = luaL_newstate();
    const std::vector<std::uint8_t>& script = test::projectData().at("game_config.lua");
    double value = 0;
    if (luaL_loadbuffer(L, reinterpret_cast<const char*>(script.data()), script.size(), "game_config.lua") == 0
        && lua_pcall(L, 0, 0, 0) == 0) {
        lua_getglobal(L, "wormcfg01");
        if (lua_pcall(L, 0, 1, 0) == 0 && lua_istable(L, -1)) {
            lua_getfield(L, -1, key);
            value = lua_tonumber(L, -1);
        }
    }
    lua_close(L);
    return value;
}

TEST(HeroSprites, TheHandHoldsTheBarWhereTheTuningPutsTheHangingHero)
{
    // A hanging hero's feet are WORM_KEY_POINT_Y_OFFSET_SLOPE below the line he
    // holds; the swing pins the hand box to the bar, so the box is that high.
    const double lift = heroTuning("WORM_KEY_POINT_Y_OFFSET_SLOPE");
    ASSERT_GT(lift, 0);
    const SpriteData& s = hero().Sprite;
    for (const SpriteAFrame& step : s.Anims[65].AFrames) {
        const SpriteFrame& frame = s.Frames[step.Frame];
        ASSERT_EQ(frame.Rects.size(), 2u);
        EXPECT_EQ((frame.Rects[1].Top + frame.Rects[1].Bottom) / 2, -lift) << "frame " << step.Frame;
        // The collision box hangs below the hand.
        EXPECT_GT(frame.Rects[0].Bottom, -lift);
    }
}

// Paints an animation's first frame with the hero at (x, y) of the canvas.
test::Canvas paintStep(const test::LoadedSprite& sprite, int anim, int step, int left, int top, int width, int height)
{
    test::Canvas canvas(left, top, width, height, 1);
    const SpriteAFrame& s = sprite.Sprite.Anims[anim].AFrames[step];
    test::SoftwarePainter(sprite.Sprite, sprite.Sheets).paintFrame(canvas, s.Frame, s.X, s.Y, s.Flags);
    return canvas;
}

struct Painted
{
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
};

Painted paintedIn(const test::Canvas& canvas)
{
    Painted p;
    for (int y = 0; y < canvas.Height; ++y)
        for (int x = 0; x < canvas.Width; ++x)
            if (canvas.at(x, y)[3] > 64) {
                ++p.count;
                p.left = std::min(p.left, x + canvas.Left);
                p.right = std::max(p.right, x + canvas.Left);
                p.top = std::min(p.top, y + canvas.Top);
                p.bottom = std::max(p.bottom, y + canvas.Top);
            }
    return p;
}

TEST(HeroSprites, TheHeroStandsOnHisFeetSixteenBelowHisPositionAboutAHundredPixelsTall)
{
    // Standing, running and bare, the feet are on the ground, which is 16
    // below the position (the body circle's bottom), and the body is centred
    // over it; the collision box holds most of him.
    for (int anim : {0, 1, 4, 79, 80}) {
        SCOPED_TRACE(anim);
        const Painted p = paintedIn(paintStep(hero(), anim, 0, -100, -160, 200, 200));
        EXPECT_GT(p.count, 1000);
        EXPECT_GE(p.bottom, 16 - 3);
        EXPECT_LE(p.bottom, 16 + 6);
        EXPECT_GE(p.left, -45);
        EXPECT_LE(p.right, 45);
        if (anim < 79) {
            EXPECT_GE(p.bottom - p.top, 90);
            EXPECT_LE(p.bottom - p.top, 115);
        }
    }
}

TEST(HeroSprites, TheCutHalvesStartWhereTheHeroStood)
{
    // The cut places both halves four fifths of the hero's collision box
    // above his position; together they show him as he stood, feet and head
    // where the standing frame has them.
    const SpriteData& s = hero().Sprite;
    const SpriteRect& box = s.Frames[s.Anims[0].AFrames[0].Frame].Rects[0];
    const int above = (box.Bottom - box.Top) * 4 / 5;
    const test::LoadedSprite cut = test::loadProjectSprite("2d/qel_hurt_05.bsprite");
    ASSERT_FALSE(cut.File.empty());
    const Painted halves = paintedIn(paintStep(cut, 1, 0, -100, -160 + above, 200, 200));
    const Painted standing = paintedIn(paintStep(hero(), 0, 0, -100, -160, 200, 200));
    ASSERT_GT(halves.count, 1000);
    EXPECT_NEAR(halves.bottom - above, standing.bottom, 3) << "the feet";
    EXPECT_NEAR(halves.top - above, standing.top, 6) << "the head";
}

TEST(HeroSprites, PosesDifferFromEachOther)
{
    // The poses the player tells apart: stand, run, jump, fall, squat, lash,
    // shoot, hang, hurt, bare.
    const int anims[] = {4, 1, 5, 6, 2, 19, 35, 43, 10, 79};
    std::vector<test::Canvas> pictures;
    for (int anim : anims) {
        const int step = anim == 2 || anim == 19 ? static_cast<int>(hero().Sprite.Anims[anim].AFrames.size()) - 1 : 0;
        pictures.push_back(paintStep(hero(), anim, step, -100, -180, 200, 200));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            int differ = 0;
            for (std::size_t k = 3; k < pictures[i].Pixels.size(); k += 4)
                differ += (pictures[i].Pixels[k] > 64) != (pictures[j].Pixels[k] > 64);
            EXPECT_GT(differ, 400) << "animations " << anims[i] << " and " << anims[j] << " look alike";
        }
}

// Every animation of the hero, a column of steps per animation and a row of
// animations per line, on a grey ground with the position marked and the
// ground a standing hero touches, 16 below it. For looking at, under the
// build tree.
TEST(HeroSprites, ContactSheetIsWritten)
{
    const int cellW = 150, cellH = 170, columns = 12, steps = 3;
    const test::LoadedSprite& s = hero();
    const int rows = (static_cast<int>(s.Sprite.Anims.size()) + columns - 1) / columns;
    RgbaImage sheet;
    sheet.Width = static_cast<std::uint32_t>(cellW * columns);
    sheet.Height = static_cast<std::uint32_t>(cellH * rows * steps);
    sheet.Pixels.assign(std::size_t(sheet.Width) * sheet.Height * 4, 0);
    for (std::size_t i = 0; i < sheet.Pixels.size(); i += 4)
        sheet.Pixels[i] = sheet.Pixels[i + 1] = sheet.Pixels[i + 2] = 96, sheet.Pixels[i + 3] = 255;
    for (std::size_t anim = 0; anim < s.Sprite.Anims.size(); ++anim) {
        const int count = static_cast<int>(s.Sprite.Anims[anim].AFrames.size());
        for (int k = 0; k < steps; ++k) {
            const int step = k * (count - 1) / std::max(1, steps - 1);
            const test::Canvas c = paintStep(s, static_cast<int>(anim), step, -cellW / 2, -cellH + 25, cellW, cellH);
            const int ox = static_cast<int>(anim % columns) * cellW;
            const int oy = (static_cast<int>(anim / columns) * steps + k) * cellH;
            for (int y = 0; y < cellH; ++y)
                for (int x = 0; x < cellW; ++x) {
                    std::uint8_t* dst = &sheet.Pixels[(std::size_t(oy + y) * sheet.Width + ox + x) * 4];
                    const std::uint8_t* src = c.at(x, y);
                    const bool ground = y == cellH - 25 + 16 && std::abs(x - cellW / 2) >= 24
                                        && std::abs(x - cellW / 2) < 40;
                    const bool mark = (y == cellH - 25 && std::abs(x - cellW / 2) < 6) || ground || x == 0 || y == 0;
                    for (int ch = 0; ch < 3; ++ch)
                        dst[ch] = mark ? 40
                                       : static_cast<std::uint8_t>((src[ch] * src[3] + dst[ch] * (255 - src[3])) / 255);
                }
        }
    }
    std::string error;
    const std::vector<std::uint8_t> png = encodePng(sheet, &error);
    ASSERT_FALSE(png.empty()) << error;
    std::filesystem::create_directories(test::TempDir::outputDir());
    const std::string path = test::TempDir::outputDir() + "/hero_animations.png";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_TRUE(out.good()) << path;
}

} // namespace
