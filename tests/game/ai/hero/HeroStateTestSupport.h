#pragma once

// The hero's states in tests: an active hero in a stand-in level, with its
// own small sprite, the keyboard, the game clock, and doubles of the actors
// of the other worlds that post the hero their messages.

#include "ai/framework/CEffectManager.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/IHangAnchor.h"
#include "ai/framework/IHeroHolder.h"
#include "ai/framework/IRideableVehicle.h"
#include "ai/framework/IWindFan.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWorm.h"
#include "common/base/SafeDelete.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/hero/HeroTestSupport.h"
#include "game/common/draw2d/SpriteFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {

// The hero's level, with the level's effects that the hero's states play
// (smoke, hit sparks, tyres, the snowman's sparks).
class HeroStateLevel : public HeroTestLevel
{
public:
    HeroStateLevel() { AreaBottom = 10000.0f; }

    // Once their sprite files are written.
    void pushEffects()
    {
        for (int kind : {CEffect::TQ_EFFECT_SMOKE, CEffect::TQ_EFFECT_SHOOT, CEffect::TQ_EFFECT_TYRE,
                         CEffect::TQ_EFFECT_SNOWMAN_SHOOT})
            EXPECT_TRUE(Effects.Push(kind)) << kind;
    }

    CEffectManager* GetEffectManager() override { return WithEffects ? &Effects : nullptr; }
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    // The active ones of the list, in its order.
    vuz::core::array<CActor*>& GetActiveActorList() override
    {
        ActiveActors.clear();
        for (unsigned i = 0; i < Actors.size(); ++i)
            if (Actors[i]->m_bActive)
                ActiveActors.push_back(Actors[i]);
        return ActiveActors;
    }

    // Every request the effect of the kind was given; none without the effect.
    std::vector<CEffect::PlayRequest> plays(int kind) const
    {
        const CEffect* effect = Effects.GetEffect(kind);
        return effect ? effect->GetRequests() : std::vector<CEffect::PlayRequest>();
    }

    // A transfer's word to the level: the next level's start, the camera's jump.
    void SetStartPosition(float x, float y) override { StartPositions.push_back(vuz::core::vector2df(x, y)); }
    void PlaceCameraAt(float x, float y) override { CameraPlacements.push_back(vuz::core::vector2df(x, y)); }

    bool WithEffects = true;
    CEffectManager Effects;
    std::vector<vuz::core::vector2df> StartPositions;
    std::vector<vuz::core::vector2df> CameraPlacements;
    vuz::core::array<CActor*> Actors;
    vuz::core::array<CActor*> ActiveActors;
};

// An actor of another world that posts the hero messages under its own tag,
// with itself as the sender, and keeps what the hero sends it.
class PostingActor : public CActor
{
public:
    explicit PostingActor(TQ_MESSAGE_TAG tag) { m_type = tag; }

    void post(CWorm& hero, int sub, int param1 = 0, int param2 = 0)
    {
        TQ_MESSAGE_PACK pack;
        pack.tag = m_type;
        pack.sub = sub;
        pack.param1 = param1;
        pack.param2 = param2;
        pack.sender = static_cast<CActor*>(this);
        hero.ReceiveMsg(pack);
    }
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override { Received.push_back(pack); }
    bool IsDead() override { return Dead; }

    std::vector<TQ_MESSAGE_PACK> Received;
    bool Dead = false;
};

// The holders: the muscle cat, the red monster, the UFO, the granny and the
// USB snake.
class HolderDouble : public PostingActor, public IHeroHolder
{
public:
    explicit HolderDouble(TQ_MESSAGE_TAG tag) : PostingActor(tag) {}

    bool IsAttackFlagSet() const override { return Attacking; }
    bool GetHoldPoint(vuz::core::vector2df& point) const override
    {
        point = HoldPoint;
        return HasHoldPoint;
    }

    bool Attacking = false;
    bool HasHoldPoint = false;
    vuz::core::vector2df HoldPoint;
};

// The pulley.
class PulleyDouble : public PostingActor, public IHangAnchor
{
public:
    PulleyDouble() : PostingActor(TQ_MESSAGE_TAG_WHEEL) {}
    bool IsCanHang() override { return Free; }
    bool Free = true;
};

// The submarine and the big rat.
class VehicleDouble : public PostingActor, public IRideableVehicle
{
public:
    explicit VehicleDouble(TQ_MESSAGE_TAG tag) : PostingActor(tag) {}
    bool IsAvaliable() override { return Available; }
    bool Available = true;
};

// An electric fan: its wind message each frame, its strength and angle
// (radians, 0 blows up, pi/2 to the right) read through the sender.
class WindFanDouble : public PostingActor, public IWindFan
{
public:
    WindFanDouble() : PostingActor(TQ_MESSAGE_TAG_ELECT_FAN) {}
    void blow(CWorm& hero) { post(hero, 1); }
    float GetWindStrength() const override { return Strength; }
    float GetWindAngle() const override { return Angle; }
    float Strength = 2000.0f;
    float Angle = 0.0f;
};

// A sprite of the hero's 102 animations, each one step of 2 ticks, whose
// frame has a collision box of 40 x 40 standing on the origin.
inline contentgen::SpriteData heroSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"hero.bmp", 64, 64}};
    s.Modules = {spriteModule(0, 40, 40)};
    contentgen::SpriteFrame stand;
    stand.FModules = {{0, -20, -40, 0}};
    stand.Rects = {{-20, -40, 20, 0}};
    s.Frames = {stand};
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim anim;
    anim.AFrames = {{0, 2, 0, 0, 0}};
    s.Anims.assign(102, anim);
    return s;
}

// An active hero at (500, 500), in its init state, facing right, and the
// level, keyboard and game clock around it. Each step() is one run of the
// hero's state machine over one frame, after which its mailbox is emptied.
class HeroStateTest : public EffectSpriteTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        EffectSpriteTest::SetUp();
        useHeadlessSDL();
        Timer = new UniqueTimer();
        Root::GetSingleton()->m_timer = Timer;
        Timer->SetIntervalTime(FRAME_MS);
        Timer->SetCurrentTime(10000);
        InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
        Keys = Root::GetSingleton()->GetKeyBoard();
        ASSERT_NE(Keys, nullptr);

        Lua.reset(new HeroLuaState());
        g_bUnlimitHP = false;

        write("hero.bsprite", spriteBytes(heroSprite()));
        writeEffectSprites();
        Level.pushEffects();
        beforeHero();
        g_bForceRefreshLua = true;
        Hero.reset(new CWorm());
        g_bForceRefreshLua = false;
        // What the tuning table leaves out.
        WORM_G = 1000;
        WORM_MAX_FALL_SPEED_Y = 2000;
        WORM_START_IDLE_ANIM_MIN_TIME = 4000;
        WORM_START_IDLE_ANIM_MAX_TIME = 8000;
        WORM_HERCULES_PUNCH_OUT_SPEED_X = 300.0f;
        WORM_HERCULES_PUNCH_OUT_SPEED_Y = -400.0f;
        WORM_HERCULES_PUNCH_OUT_ACCE_X = -50.0f;
        WORM_HERCULES_PUNCH_OUT_ACCE_Y = 900.0f;
        Hero->m_vLimit.LowerRightCorner.Y = static_cast<float>(WORM_MAX_FALL_SPEED_Y);
        Hero->Load("hero.bsprite", false);
        Hero->m_maxHP = 1000;
        Hero->SetHP(1000);
        Hero->SetPosition(500.0f, 500.0f, 0.0f);
        Hero->m_spawnPos = vuz::core::vector2df(500.0f, 500.0f);
        Hero->SetFace2(true);
        Hero->Activate();
    }

    void TearDown() override
    {
        if (Hero) {
            Hero->InActivate();
            Hero->ChangeState(nullptr);
        }
        Hero.reset();
        g_bUnlimitHP = false;
        Lua.reset();
        SAFE_DELETE(CSoundManager::Instance());
        SAFE_DELETE(InputManager::Instance());
        Root::GetSingleton()->m_keyboard = nullptr;
        Root::GetSingleton()->m_timer = nullptr;
        SAFE_DELETE(Timer);
        Level.Effects.Release();
        EffectSpriteTest::TearDown();
    }

    // Files the hero loads as it is made.
    virtual void beforeHero() {}

    CStateMachine* machine() { return Hero.get(); }
    CState* state() const { return Hero->GetCurrentState(); }

    // Held from the next step on: pressed in it, held after.
    void press(int gameKey) { Keys->PressKey(rawOf(gameKey)); }
    void release(int gameKey) { Keys->ReleaseKey(rawOf(gameKey)); }

    // The keyboard's snapshot, the game clock, the machine and the emptied mailbox.
    void step(unsigned ms = FRAME_MS)
    {
        Keys->Update();
        Timer->SetIntervalTime(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        Hero->CStateMachine::Update();
        Hero->AnimObject2D::Update(static_cast<float>(ms));
        Hero->m_msgPool->CleanMsgPool();
    }

    // Only the keyboard's snapshot, for tests of single predicates.
    void snapshotKeys() { Keys->Update(); }

    static unsigned char rawOf(int gameKey)
    {
        for (const KeyListEntry& entry : KEY_LIST)
            if (entry.mask == gameKey)
                return entry.rawCode;
        ADD_FAILURE() << "no raw code for game key " << gameKey;
        return 0;
    }

    // An active, visible target in the level's list, kept until the test ends.
    BoxTarget& target(const vuz::core::rect<int>& box, TQ_MESSAGE_TAG tag = TQ_MESSAGE_TAG_DOG)
    {
        Targets.emplace_back(new BoxTarget(tag, box));
        BoxTarget& t = *Targets.back();
        t.m_bActive = true;
        t.m_visible = true;
        Level.Actors.push_back(&t);
        return t;
    }

    HeroStateLevel Level;
    std::vector<std::unique_ptr<BoxTarget>> Targets;
    std::unique_ptr<HeroLuaState> Lua;
    UniqueTimer* Timer = nullptr;
    Keyboard* Keys = nullptr;
    std::unique_ptr<CWorm> Hero;
};

} // namespace test
