#pragma once

// The gems in tests: their class sprite written where the level loads it, a
// level with its actor and trigger lists and heroes that stand, hang or
// have left the game as the test says, a physics world for their bodies,
// and the application timer stepped by hand.

#include "ai/fire/gem/CGemTransfer.h"
#include "ai/framework/triggers/CTrigger.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {

const char* const GEM_SPRITE = "data/2d/lv03/gem.bsprite";
// The jewel: 96 x 48 px about the gem's position.
const contentgen::SpriteRect GEM_BOX = {-48, -24, 48, 24};

inline contentgen::SpriteData gemSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"gem.bmp", 128, 64}};
    s.Modules = {spriteModule(0, 96, 48)};
    s.Frames = {boxFrame(0, GEM_BOX)};
    contentgen::fitFrameBox(s, 0);
    s.Anims = {twoStepAnim(0), twoStepAnim(0), twoStepAnim(0)};
    return s;
}

// A hero whose footing the test sets; it counts the frames it was carried.
class GemHero : public MechanismHero
{
public:
    explicit GemHero(int player) : MechanismHero(player) {}

    bool IsStandingOnGround() const override { return OnGround; }
    bool IsHanging() const override { return Hanging; }
    void MarkCarried() override { ++Carried; }

    bool OnGround = true;
    bool Hanging = false;
    int Carried = 0;
    // The gem whose top the hero is kept on every frame; none: it stays.
    CGemTransfer* Riding = nullptr;
};

class GemLevel : public MechanismLevel
{
public:
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    vuz::core::array<CTrigger*>& GetTriggerList() override { return Triggers; }
    bool IsMainPlayerGameOver(int i) const override
    {
        return i < 0 || static_cast<size_t>(i) >= Heroes.size() ||
               (static_cast<size_t>(i) < GameOver.size() && GameOver[static_cast<size_t>(i)]);
    }

    vuz::core::array<CActor*> Actors;
    vuz::core::array<CTrigger*> Triggers;
    std::vector<bool> GameOver;
};

class GemTest : public MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite(GEM_SPRITE, gemSprite());
        CGemTransfer::bTriggered = false;
        step(FRAME_MS);
    }

    void TearDown() override
    {
        for (auto& gem : Gems)
            gem->DestroyPhysics(&World);
        Gems.clear();
        CGemTransfer::bTriggered = false;
        MechanismTest::TearDown();
    }

    // A gem of the record's type and range at (x, y), loaded as the level
    // loads it; `flags` is the record's FLAGS field.
    CGemTransfer* make(int type, int range = 100, int x = 400, int y = 300, int flags = 0)
    {
        Gems.emplace_back(new CGemTransfer());
        CGemTransfer* gem = Gems.back().get();
        std::vector<short> fields = record(CGemTransfer::CLASS_ID, x, y);
        fields[CGemTransfer::RECORD_GEM_TRANSFER_TYPE] = static_cast<short>(type);
        fields[CGemTransfer::RECORD_GEM_TRANSFER_RANGE] = static_cast<short>(range);
        fields[CGemTransfer::RECORD_FLAGS] = static_cast<short>(flags);
        EXPECT_TRUE(gem->Init(fields.data()));
        Level.Actors.push_back(gem);
        return gem;
    }

    // Activated as the level activates it, with its body.
    CGemTransfer* place(int type, int range = 100, int x = 400, int y = 300, int flags = 0)
    {
        CGemTransfer* gem = make(type, range, x, y, flags);
        gem->Activate();
        gem->CreatePhysics(&World);
        return gem;
    }

    // A main player whose box is 20 x 40 px standing on (x, y).
    GemHero& addHero(float x, float y)
    {
        Heroes.emplace_back(new GemHero(static_cast<int>(Heroes.size())));
        GemHero& hero = *Heroes.back();
        putAt(hero, x, y);
        Level.Add(hero);
        Level.GameOver.push_back(false);
        return hero;
    }

    static void putAt(GemHero& hero, float x, float y)
    {
        hero.SetPosition(x, y, 0.0f);
        hero.Box = vuz::core::rect<int>(static_cast<int>(x) - 10, static_cast<int>(y) - 40, static_cast<int>(x) + 10,
                                        static_cast<int>(y));
    }

    // The hero's feet on the middle of the gem's top.
    static void standOn(GemHero& hero, CGemTransfer& gem)
    {
        putAt(hero, gem.m_pos.X, gem.m_pos.Y + static_cast<float>(GEM_BOX.Top));
    }

    // A hero kept on the gem's top from now on.
    GemHero& riderOf(CGemTransfer& gem)
    {
        GemHero& hero = addHero(0.0f, 0.0f);
        hero.Riding = &gem;
        standOn(hero, gem);
        return hero;
    }

    // One frame: the riders put back on their gems, then every gem given.
    void frame(std::initializer_list<CGemTransfer*> gems, unsigned ms = FRAME_MS)
    {
        step(ms);
        for (auto& hero : Heroes)
            if (hero->Riding)
                standOn(*hero, *hero->Riding);
        for (CGemTransfer* gem : gems)
            gem->Update();
    }

    void frames(int n, std::initializer_list<CGemTransfer*> gems)
    {
        for (int i = 0; i < n; ++i)
            frame(gems);
    }

    static constexpr unsigned FRAME_MS = 20;

    GemLevel Level;
    b2World World{b2AABB(), b2Vec2(0.0f, 0.0f), false};
    std::vector<std::unique_ptr<GemHero>> Heroes;
    std::vector<std::unique_ptr<CGemTransfer>> Gems;
};

} // namespace test
