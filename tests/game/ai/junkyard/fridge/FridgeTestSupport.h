#pragma once

// The refrigerator and the cow in tests: their class sprites written where
// the level loads them, a bank of their sounds, a level with its actor list,
// heroes whose boxes the tests place and the captions it was asked to show,
// a physics world for their shapes, and the application timer stepped by hand.

#include "ai/framework/ShapeProperties.h"
#include "ai/junkyard/fridge/CRefrigerator.h"
#include "ai/junkyard/fridge/CSupercow.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const FRIDGE_SPRITE = "data/2d/lv_scrapvale/fridge.bsprite";
const char* const COW_SPRITE = "data/2d/lv_scrapvale/cow.bsprite";

const char* const FRIDGE_SOUNDS = R"(
local bank = { "SFX/CRASH1", "SFX/MOOX", "SFX/MOO3" }
function GetSFXCount(name) if name == "ALL_LEVEL" then return #bank end return 0 end
function GetSFXFileNames(name, index) return bank[index] end
function GetInfoByName(name) return {} end
)";

// The cabinet: 60 x 80 px hanging below the refrigerator's position.
const contentgen::SpriteRect FRIDGE_BOX = {-30, 0, 30, 80};
// The cow's body, 80 x 60 px standing on its position; its attack box lies
// 100 to 200 px right of it.
const contentgen::SpriteRect COW_BOX = {-40, -60, 40, 0};
const contentgen::SpriteRect COW_ATTACK_BOX = {100, -60, 200, 0};
// The cow stands for 12 steps of one tick each and is launched in 3 of two.
const int COW_STAND_STEPS = 12;

inline contentgen::SpriteData fridgeSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"fridge.bmp", 64, 128}};
    s.Modules = {spriteModule(0, 60, 80)};
    s.Frames = {boxFrame(0, FRIDGE_BOX)};
    contentgen::fitFrameBox(s, 0);
    s.Anims = {twoStepAnim(0)};
    return s;
}

inline contentgen::SpriteData cowSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"cow.bmp", 128, 64}};
    s.Modules = {spriteModule(0, 80, 60)};
    s.Frames = {boxFrame(0, COW_BOX)};
    s.Frames[0].Rects.push_back(COW_ATTACK_BOX);
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim stand;
    stand.AFrames.assign(COW_STAND_STEPS, contentgen::SpriteAFrame{0, 1, 0, 0, 0});
    contentgen::SpriteAnim launch;
    launch.AFrames.assign(3, contentgen::SpriteAFrame{0, 2, 0, 0, 0});
    s.Anims = {stand, launch};
    return s;
}

// The level's actors in list order, its heroes and the captions shown.
class FridgeLevel : public MechanismLevel
{
public:
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    void SetTextEffect(int id) override { TextEffects.push_back(id); }

    vuz::core::array<CActor*> Actors;
    std::vector<int> TextEffects;
};

class FridgeTest : public MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        for (const char* name : {"CRASH1", "MOOX", "MOO3"})
            Dir.write(std::string("data/sounds/SFX/") + name + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        Sound.reset(new StartedSoundManager(Dir.root(), FRIDGE_SOUNDS));
        Sound->manager->LoadSound("ALL_LEVEL");
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(FRIDGE_SPRITE, fridgeSprite());
        writeClassSprite(COW_SPRITE, cowSprite());
        // The camera shows x -540..540 and y -360..360.
        Level.Centre = vuz::core::vector2df(0.0f, 0.0f);
        step(FRAME_MS);
    }

    void TearDown() override
    {
        for (CActor* actor : Owned)
            if (actor->m_body)
                actor->DestroyPhysics(&World);
        Owned.clear();
        Actors.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // An actor of a record at (x, y), loaded as the level loads it and put
    // in the level's list.
    template <class T> T* make(int x, int y)
    {
        T* actor = new T();
        Actors.emplace_back(actor);
        std::vector<short> fields = record(T::CLASS_ID, x, y);
        EXPECT_TRUE(actor->Init(fields.data()));
        // A record holds no negative coordinates: those are placed after it.
        actor->m_spawnPos = vuz::core::vector2df(static_cast<float>(x), static_cast<float>(y));
        actor->SetPosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
        Level.Actors.push_back(actor);
        return actor;
    }

    // Activated as the level activates it, with its body, and past its
    // first update.
    template <class T> T* place(int x, int y)
    {
        T* actor = make<T>(x, y);
        bringIntoPlay(*actor);
        actor->Update();
        return actor;
    }

    void bringIntoPlay(CActor& actor)
    {
        actor.InitActorColBox();
        actor.Activate();
        if (actor.HasCollision()) {
            actor.CreatePhysics(&World);
            Owned.push_back(&actor);
        }
    }

    // A main player whose box (20 x 40, standing on (x, y)) the test sets.
    MechanismHero& addHero(float x, float y)
    {
        Heroes.emplace_back(new MechanismHero(static_cast<int>(Heroes.size())));
        MechanismHero& hero = *Heroes.back();
        hero.SetPosition(x, y, 0.0f);
        hero.Box = vuz::core::rect<int>(static_cast<int>(x) - 10, static_cast<int>(y) - 40, static_cast<int>(x) + 10,
                                        static_cast<int>(y));
        Level.Add(hero);
        return hero;
    }

    // The hero's own shape in the world, for contacts.
    b2Shape* shapeOf(MechanismHero& hero)
    {
        if (!hero.m_body) {
            hero.InitActorColBox();
            hero.CreatePhysics(&World);
            Owned.push_back(&hero);
        }
        return hero.m_shape;
    }

    static b2Shape* sensorOf(CRefrigerator& fridge)
    {
        for (b2Shape* s = fridge.m_body ? fridge.m_body->GetShapeList() : nullptr; s; s = s->GetNext())
            if (s->GetUserData() == &fridge.m_sensorProperties)
                return s;
        return nullptr;
    }

    // A ground box of the level: a shape without an owner.
    b2Shape* ground()
    {
        if (!Ground) {
            b2BodyDef def;
            b2Body* body = World.CreateBody(&def);
            b2PolygonDef box;
            box.vertexCount = 4;
            box.vertices[0].Set(-1000.0f, 500.0f);
            box.vertices[1].Set(1000.0f, 500.0f);
            box.vertices[2].Set(1000.0f, 600.0f);
            box.vertices[3].Set(-1000.0f, 600.0f);
            box.isSensor = true;
            box.filter.categoryBits = 2;
            Ground = body->CreateShape(&box);
        }
        return Ground;
    }

    // A contact point as the listener reports it: the normal from shape1 to shape2.
    static b2ContactPoint contact(b2Shape* shape1, b2Shape* shape2, float nx, float ny, float separation = -2.0f)
    {
        b2ContactPoint point;
        point.shape1 = shape1;
        point.shape2 = shape2;
        point.normal = b2Vec2(nx, ny);
        point.separation = separation;
        return point;
    }

    void frame(CActor& actor, unsigned ms = FRAME_MS)
    {
        step(ms);
        actor.Update();
    }

    static constexpr unsigned FRAME_MS = 20;

    std::unique_ptr<StartedSoundManager> Sound;
    std::vector<std::string> Played;
    FridgeLevel Level;
    b2World World{b2AABB(), b2Vec2(0.0f, 0.0f), false};
    b2Shape* Ground = nullptr;
    std::vector<std::unique_ptr<MechanismHero>> Heroes;
    std::vector<std::unique_ptr<CActor>> Actors;
    std::vector<CActor*> Owned;
};

} // namespace test
