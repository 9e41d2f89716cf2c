#pragma once

// Doors, switches, belts and stairs in tests: their class sprites written
// where the level loads them (with pictures of known sizes), records made as
// the level reads them, a level holding an actor list, the application
// timer and the scene manager in Root.

#include "ai/framework/CActor.h"
#include "common/runtime/UniqueTimer.h"
#include "scene/ISceneManager.h"
#include "video/IImage.h"

#include "game/ai/framework/ActorTestSupport.h"
#include "game/common/draw2d/SpriteFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace test {

// A level whose actor list the test fills.
class ActorListLevel : public FakeLevel
{
public:
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }

    vuz::core::array<CActor*> Actors;
};

typedef std::array<short, CActor::RECORD_FIELD_COUNT> Record;

// A record as the level reads one: fields not given are -1.
inline Record makeRecord(short classId, short id, short x, short y)
{
    Record record;
    record.fill(-1);
    record[CActor::RECORD_CLASS_ID] = classId;
    record[CActor::RECORD_ID] = id;
    record[CActor::RECORD_POSX] = x;
    record[CActor::RECORD_POSY] = y;
    record[CActor::RECORD_EX_FLAGS] = 0;
    record[CActor::RECORD_POSZ] = 10;
    record[CActor::RECORD_BANDED_TRIGGERS] = 0;
    return record;
}

// One frame for each of `count` animations, each frame a box of `box`
// (relative to the anchor) holding module 0, shown for `ticks` per step
// and `steps` steps.
inline contentgen::SpriteData boxAnimationsSprite(const char* image, int count, const vuz::core::rect<int>& box,
                                                  int steps = 1, int ticks = 4)
{
    contentgen::SpriteData s;
    s.Images = {{image, 64, 64}};
    s.Modules = {spriteModule(0, static_cast<std::int16_t>(box.getWidth()),
                              static_cast<std::int16_t>(box.getHeight()))};
    contentgen::SpriteFrame frame;
    frame.FModules = {{0, static_cast<std::int16_t>(box.UpperLeftCorner.X),
                       static_cast<std::int16_t>(box.UpperLeftCorner.Y), 0}};
    frame.Rects = {{box.UpperLeftCorner.X, box.UpperLeftCorner.Y, box.LowerRightCorner.X, box.LowerRightCorner.Y}};
    s.Frames = {frame};
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim anim;
    for (int i = 0; i < steps; ++i)
        anim.AFrames.push_back({0, static_cast<std::uint16_t>(ticks), 0, 0, 0});
    s.Anims.assign(static_cast<size_t>(count), anim);
    return s;
}

// Sizes of the test's belt and stair pieces: module 0 is one slice of a
// belt, 40 along it and 20 across; a stopped stair's picture is 64 across
// and 32 along each step, a running stair's another size.
const int BELT_SLICE = 40;
const int BELT_WIDTH = 20;
const int STAIR_WIDTH = 64;
const int STAIR_STEP = 32;
const int RUNNING_STAIR_WIDTH = 128;
const int RUNNING_STAIR_STEP = 16;
// The stair switch's animations, each of two steps of 4 ticks (375 ms).
const int TRACK_ANIM_TICKS = 4;

// The sprite of belts, stairs and stair switches: image slots 0 (belt),
// 1 (running stair) and 2 (stopped stair), module 0 a belt slice, and
// animations 0 to 3 of one frame standing on the anchor.
inline contentgen::SpriteData trackSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"belt.bmp", 64, 64},
                {"run.bmp", RUNNING_STAIR_WIDTH, RUNNING_STAIR_STEP},
                {"stop.bmp", STAIR_WIDTH, STAIR_STEP}};
    s.Modules = {spriteModule(0, BELT_SLICE, BELT_WIDTH), spriteModule(0, 40, 40)};
    s.Modules[0].UMax = 0.625f;
    s.Modules[0].VMax = 0.3125f;
    contentgen::SpriteFrame frame;
    frame.FModules = {{1, -20, -40, 0}};
    frame.Rects = {{-20, -40, 20, 0}};
    s.Frames = {frame};
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim anim;
    anim.AFrames = {{0, TRACK_ANIM_TICKS, 0, 0, 0}, {0, TRACK_ANIM_TICKS, 0, 0, 0}};
    s.Anims.assign(4, anim);
    // The belt shows the module of its step: one step, module 0.
    s.Anims[0].AFrames.resize(1);
    return s;
}

// The polygon's corners are the expected ones in the same turning order;
// the physics library may start a polygon at another corner.
inline testing::AssertionResult sameCorners(const std::vector<b2Vec2>& actual, const std::vector<b2Vec2>& expected)
{
    const auto near = [](const b2Vec2& a, const b2Vec2& b) {
        return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
    };
    const size_t n = expected.size();
    testing::Message corners;
    for (const b2Vec2& v : actual)
        corners << " (" << v.x << ", " << v.y << ")";
    if (actual.size() != n || n == 0)
        return testing::AssertionFailure() << actual.size() << " corners:" << corners;
    for (size_t start = 0; start < n; ++start) {
        bool all = true;
        for (size_t i = 0; i < n && all; ++i)
            all = near(actual[(start + i) % n], expected[i]);
        if (all)
            return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "corners:" << corners;
}

inline std::vector<b2Vec2> cornersOf(const b2PolygonShape& polygon)
{
    std::vector<b2Vec2> corners;
    for (int i = 0; i < polygon.GetVertexCount(); ++i)
        corners.push_back(polygon.GetVertex(i));
    return corners;
}

class TrackTest : public TexturingSpriteTest
{
protected:
    void SetUp() override
    {
        TexturingSpriteTest::SetUp();
        Timer = new UniqueTimer();
        Root::GetSingleton()->m_timer = Timer;
        Root::GetSingleton()->m_sceneManager = Device->getSceneManager();
    }

    void TearDown() override
    {
        Root::GetSingleton()->m_sceneManager = nullptr;
        Root::GetSingleton()->m_timer = nullptr;
        SAFE_DELETE(Timer);
        TexturingSpriteTest::TearDown();
    }

    // A picture of that size beside the sprites of a folder below data/2d.
    void writePicture(const std::string& path, int width, int height)
    {
        vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {width, height});
        ASSERT_TRUE(Driver->writeImageToFile(image, path.c_str())) << path;
        image->drop();
    }

    void frame(unsigned ms) { Timer->SetIntervalTime(ms); }

    void writeTrack(const contentgen::SpriteData& sprite = trackSprite())
    {
        write("data/2d/lv05/track.bsprite", spriteBytes(sprite));
        for (const contentgen::SpriteImage& image : sprite.Images)
            writePicture("data/2d/lv05/" + image.Name, image.Width, image.Height);
    }

    UniqueTimer* Timer = nullptr;
    ActorListLevel Level;
};

} // namespace test
