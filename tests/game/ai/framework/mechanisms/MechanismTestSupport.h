#pragma once

// The level mechanisms in tests: their class sprites written where the
// level loads them, records made as the level reads them, and a level with
// heroes whose boxes the tests place.

#include "ai/framework/CActor.h"
#include "ai/framework/MainPlayerCheckPoint.h"
#include "common/runtime/UniqueTimer.h"

#include "game/ai/framework/ActorTestSupport.h"
#include "game/common/draw2d/SpriteFiles.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

// A hero whose world collision box the test sets; it keeps its messages and
// the attack kinds it was asked the damage of (each costing 100 + player).
class MechanismHero : public HeroActor
{
public:
    explicit MechanismHero(int player, TQ_MESSAGE_TAG tag = TQ_MESSAGE_TAG_WORM) : HeroActor(player, tag) {}

    vuz::core::rect<int> GetActorColBoxInWorld() override { return Box; }
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override { Messages.push_back(pack); }
    int GetDamageFrom(int kind) override
    {
        DamageKinds.push_back(kind);
        return 100 + GetPlayerIndex();
    }
    bool IsBare() const override { return Bare; }

    vuz::core::rect<int> Box{-1000, -1000, -990, -990};
    std::vector<TQ_MESSAGE_PACK> Messages;
    std::vector<int> DamageKinds;
    bool Bare = false;
};

// The level's heroes (alive unless marked) and its saved checkpoints, one
// per player, as the game keeps them.
class MechanismLevel : public FakeLevel
{
public:
    struct Save
    {
        int player;
        MAINPLAYER_CHECK_POINT point;
    };

    void Add(MechanismHero& hero, bool alive = true)
    {
        Heroes.push_back(&hero);
        Alive.push_back(alive);
    }

    int GetMainPlayerCount() const override { return static_cast<int>(Heroes.size()); }
    CActor* GetMainPlayer(int i) const override { return Valid(i) ? Heroes[i] : nullptr; }
    bool IsMainPlayerAlive(int i) const override { return Valid(i) && Alive[i]; }
    int GetMainPlayerAliveCount() const override
    {
        return static_cast<int>(std::count(Alive.begin(), Alive.end(), true));
    }
    CActor* GetMainPlayerAlive(int n) const override
    {
        for (size_t i = 0; i < Heroes.size(); ++i)
            if (Alive[i] && n-- == 0)
                return Heroes[i];
        return nullptr;
    }

    void SaveCheckPoint(int player, const MAINPLAYER_CHECK_POINT& point) override
    {
        Saves.push_back({player, point});
        if (Saved.size() <= static_cast<size_t>(player))
            Saved.resize(static_cast<size_t>(player) + 1, MAINPLAYER_CHECK_POINT{-1, 0.0f, 0.0f, false});
        Saved[static_cast<size_t>(player)] = point;
    }
    bool IsCheckPointActivated(int id, int player) const override
    {
        for (size_t i = 0; i < Saved.size(); ++i)
            if ((player == -1 || static_cast<int>(i) == player) && Saved[i].checkPointID == id)
                return true;
        return false;
    }

    std::vector<MechanismHero*> Heroes;
    std::vector<bool> Alive;
    // Every save in order, and what each player has now.
    std::vector<Save> Saves;
    std::vector<MAINPLAYER_CHECK_POINT> Saved;

private:
    bool Valid(int i) const { return i >= 0 && static_cast<size_t>(i) < Heroes.size(); }
};

// Heroes a test owns and puts on its level, each with a 20 x 40 box standing
// on its position.
class LevelHeroes
{
public:
    MechanismHero& Add(MechanismLevel& level, float x, float y)
    {
        List.emplace_back(new MechanismHero(static_cast<int>(List.size())));
        Move(*List.back(), x, y);
        level.Add(*List.back());
        return *List.back();
    }

    static void Move(MechanismHero& hero, float x, float y)
    {
        hero.SetPosition(x, y, 0.0f);
        const int left = static_cast<int>(x) - 10;
        const int bottom = static_cast<int>(y);
        hero.Box = vuz::core::rect<int>(left, bottom - 40, left + 20, bottom);
    }

    // Before each frame: an attack is seen by the frame it came in.
    void ForgetAttacks()
    {
        for (auto& hero : List)
            hero->CleanAttackerInfo();
    }

    std::vector<std::unique_ptr<MechanismHero>> List;
};

// The corners of a polygon shape relative to its body, sorted: the physics
// library picks the corner it starts from.
typedef std::vector<std::pair<float, float>> Corners;
inline Corners cornersOf(const b2Shape* shape)
{
    Corners corners;
    if (!shape || shape->GetType() != b2compat::e_polygonShape)
        return corners;
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
    for (int i = 0; i < polygon->GetVertexCount(); ++i)
        corners.emplace_back(polygon->GetVertex(i).x, polygon->GetVertex(i).y);
    std::sort(corners.begin(), corners.end());
    return corners;
}

inline Corners sorted(Corners corners)
{
    std::sort(corners.begin(), corners.end());
    return corners;
}

// A frame of one module and one collision box.
inline contentgen::SpriteFrame boxFrame(int module, const contentgen::SpriteRect& box)
{
    contentgen::SpriteFrame frame;
    frame.FModules = {{static_cast<std::uint16_t>(module), static_cast<std::int16_t>(box.Left),
                       static_cast<std::int16_t>(box.Top), 0}};
    frame.Rects = {box};
    return frame;
}

// A looping animation of two steps of the frame, so that time shows.
inline contentgen::SpriteAnim twoStepAnim(int frame)
{
    contentgen::SpriteAnim anim;
    anim.AFrames = {{static_cast<std::uint16_t>(frame), 2, 0, 0, 0}, {static_cast<std::uint16_t>(frame), 2, 0, 0, 0}};
    return anim;
}

// A sheet of that name and size holding one module as big as the box, shown
// as frame 0 with that collision box by `animations` two-step animations.
inline contentgen::SpriteData boxSprite(const std::string& image, std::int32_t width, std::int32_t height,
                                        const contentgen::SpriteRect& box, int animations)
{
    contentgen::SpriteData s;
    s.Images = {{image, width, height}};
    s.Modules = {spriteModule(0, static_cast<std::int16_t>(box.Right - box.Left),
                              static_cast<std::int16_t>(box.Bottom - box.Top))};
    s.Frames = {boxFrame(0, box)};
    contentgen::fitFrameBox(s, 0);
    s.Anims.assign(static_cast<size_t>(animations), twoStepAnim(0));
    return s;
}

// The lab's fan and tower: animation 0 the fan, its collision box 120 x 80
// standing on the origin; animation 1 the tower, 100 x 300.
const char* const LAB_ELEMENTS = "data/2d/lv05/lab_elements.bsprite";
inline contentgen::SpriteData labElementsSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"lab.bmp", 256, 512}};
    s.Modules = {spriteModule(0, 120, 80), spriteModule(0, 100, 300)};
    s.Frames = {boxFrame(0, {-60, -80, 60, 0}), boxFrame(1, {-50, -300, 50, 0})};
    for (int i = 0; i < 2; ++i)
        contentgen::fitFrameBox(s, i);
    s.Anims = {twoStepAnim(0), twoStepAnim(1)};
    return s;
}

// Mechanisms loaded as the level loads them, with textures, under an
// application timer the tests step.
class MechanismTest : public TexturingSpriteTest
{
protected:
    void SetUp() override
    {
        TexturingSpriteTest::SetUp();
        Timer = new UniqueTimer();
        Root::GetSingleton()->m_timer = Timer;
    }

    void TearDown() override
    {
        Root::GetSingleton()->m_timer = nullptr;
        SAFE_DELETE(Timer);
        TexturingSpriteTest::TearDown();
    }

    // The sprite at its level path, its images beside it.
    void writeClassSprite(const std::string& path, const contentgen::SpriteData& sprite)
    {
        write(path, spriteBytes(sprite));
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        for (const contentgen::SpriteImage& image : sprite.Images) {
            vuz::video::IImage* picture =
                Driver->createImage(vuz::video::ECF_A8R8G8B8, {image.Width, image.Height});
            ASSERT_TRUE(Driver->writeImageToFile(picture, (folder + image.Name).c_str()));
            picture->drop();
        }
    }

    // A record as the level's buffer holds it: every field -1 but those given.
    static std::vector<short> record(int classId, int x, int y, int frameId = 0)
    {
        std::vector<short> fields(CActor::RECORD_FIELD_COUNT, -1);
        fields[CActor::RECORD_CLASS_ID] = static_cast<short>(classId);
        fields[CActor::RECORD_POSX] = static_cast<short>(x);
        fields[CActor::RECORD_POSY] = static_cast<short>(y);
        fields[CActor::RECORD_FRAME_ID] = static_cast<short>(frameId);
        return fields;
    }

    void step(unsigned ms) { Timer->SetIntervalTime(ms); }

    UniqueTimer* Timer = nullptr;
};

} // namespace test
