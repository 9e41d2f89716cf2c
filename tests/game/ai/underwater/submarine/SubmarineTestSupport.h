#pragma once

// The submarine and its valves in tests: their sprites and the bubbles'
// written where the level loads them, a bank of the submarine's sounds with
// the ones played recorded, its tuning table, the game keyboard, a level
// that records what the submarine asks of it (camera offsets, the HUD's
// ticker, the pad, the restart) with heroes whose boxes the tests place,
// and the application timer stepped by hand.

#include "ai/framework/CBubblesEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/underwater/submarine/CSubmarine.h"
#include "ai/underwater/valve/CValve.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/input/GameKeys.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const SUBMARINE_SPRITE = "data/2d/lv_underwater/submarine.bsprite";
const char* const SUBMARINE_JET_SPRITE = "data/2d/lv_underwater/submarine_jet.bsprite";
const char* const VALVE_SPRITE = "data/2d/lv_underwater/valve.bsprite";
const char* const BUBBLE_SPRITE = "data/2d/lv_underwater/bubble.bsprite";

// Every value apart, so that a key read into the wrong global shows.
const char* const SUBMARINE_SCRIPT = R"(
function submarine_params()
    return {
        SUBMARINE_ENGINE_LEFT_X_OFFSET = -90, SUBMARINE_ENGINE_RIGHT_X_OFFSET = 95,
        SUBMARINE_ENGINE_ACC = 600, SUBMARINE_WATER_ACC = 200, SUBMARINE_ENGINE_ANGLE_INC = 90,
        SUBMARINE_SPEED_MAX = 300, SUBMARINE_START_TICKER = 20000, SUBMARINE_MAX_TICKER = 9000,
        SUBMARINE_CHARGE_MULTIPLIER = 10, SUBMARINE_CHARGE_END_SPEED_X = 150,
        SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE = 100, SUBMARINE_COLLISION_DAMAGE = 7.9,
        SUBMARINE_WORM_BUBBLE_OFFSET_X = 5, SUBMARINE_WORM_BUBBLE_OFFSET_Y = -70,
    }
end
)";

// The hull: its collision box 200 x 60 above its position, its attack box
// 160 x 40 within it (centre 30 px above the position, 10 right of it).
const contentgen::SpriteRect HULL_BOX = {-100, -60, 100, 0};
const contentgen::SpriteRect HULL_ATTACK = {-70, -50, 90, -10};
// The valve: 80 x 120 standing on its position; its charge point is 60 px
// above the position.
const contentgen::SpriteRect VALVE_BOX = {-40, -120, 40, 0};
// Steps of 2 ticks (about 94 ms): the hull's five damage steps, the crash's
// four, the jets' two each.
const int HULL_STEPS = 5;
const int CRASH_STEPS = 4;

inline contentgen::SpriteAnim stepsOf(int frame, int steps, int ticks = 2)
{
    contentgen::SpriteAnim anim;
    anim.AFrames.assign(static_cast<size_t>(steps),
                        contentgen::SpriteAFrame{static_cast<std::uint16_t>(frame), static_cast<std::uint16_t>(ticks),
                                                 0, 0, 0});
    return anim;
}

// The hull: animation 0 five steps, each of its own frame (0 to 4), so
// that the step shown tells the damage; animation 1 four steps of frame 5.
inline contentgen::SpriteData submarineSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"submarine.bmp", 256, 128}};
    s.Modules = {spriteModule(0, 200, 60)};
    for (int i = 0; i <= HULL_STEPS; ++i) {
        s.Frames.push_back(boxFrame(0, HULL_BOX));
        s.Frames.back().Rects.push_back(HULL_ATTACK);
        contentgen::fitFrameBox(s, i);
    }
    s.Anims = {contentgen::SpriteAnim(), stepsOf(HULL_STEPS, CRASH_STEPS)};
    for (int i = 0; i < HULL_STEPS; ++i)
        s.Anims[0].AFrames.push_back(contentgen::SpriteAFrame{static_cast<std::uint16_t>(i), 2, 0, 0, 0});
    return s;
}

// The jets: four animations of two steps, each of its own frame.
inline contentgen::SpriteData jetSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"submarine_jet.bmp", 64, 64}};
    s.Modules = {spriteModule(0, 20, 40)};
    for (int i = 0; i < 4; ++i) {
        s.Frames.push_back(boxFrame(0, {-10, 0, 10, 40}));
        contentgen::fitFrameBox(s, i);
        s.Anims.push_back(stepsOf(i, 2));
    }
    return s;
}

inline contentgen::SpriteData valveSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"valve.bmp", 128, 128}};
    s.Modules = {spriteModule(0, 80, 120)};
    s.Frames = {boxFrame(0, VALVE_BOX)};
    contentgen::fitFrameBox(s, 0);
    s.Anims = {twoStepAnim(0)};
    return s;
}

// What the submarine and the valves ask of the level, recorded.
class SubmarineLevel : public MechanismLevel
{
public:
    struct Offset
    {
        float x;
        float y;
    };

    int GetMainPlayerGameOverCount() const override { return GameOver; }
    CEffectManager* GetEffectManager() override { return Effects; }
    vuz::core::array<CActor*>& GetActiveActorList() override { return Active; }
    bool IsCameraFree() const override { return CameraFree; }
    void SetPadButtonMode(int mode) override { PadModes.push_back(mode); }
    void SetCameraTargetOffset(float x, float y) override { TargetOffsets.push_back({x, y}); }
    void SetCameraSightOffsetX(float x) override { SightOffsets.push_back(x); }
    void ResetCameraOffsets() override { ++OffsetResets; }
    void StartSubmarineTicker(ISubmarine* submarine) override { Tickers.push_back(submarine); }
    void EndSubmarineTicker(ISubmarine* submarine) override
    {
        for (size_t i = 0; i < Tickers.size(); ++i)
            if (Tickers[i] == submarine)
                Tickers.erase(Tickers.begin() + static_cast<long>(i));
    }
    void ResetLevel(bool hasLives) override { Resets.push_back(hasLives); }

    int GameOver = 0;
    CEffectManager* Effects = nullptr;
    vuz::core::array<CActor*> Active;
    bool CameraFree = false;
    std::vector<int> PadModes;
    std::vector<Offset> TargetOffsets;
    std::vector<float> SightOffsets;
    int OffsetResets = 0;
    std::vector<ISubmarine*> Tickers;
    std::vector<bool> Resets;
};

class SubmarineTest : public MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 500;
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/SONAR", "SFX/GLASS1", "SFX/GLASS2", "SFX/SCREAM4X", "SFX/CRASH2"}));
        lua_tinker::dostring(L, SUBMARINE_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
        Keys = Root::GetSingleton()->GetKeyBoard();
        ASSERT_NE(Keys, nullptr);
        writeClassSprite(SUBMARINE_SPRITE, submarineSprite());
        writeClassSprite(SUBMARINE_JET_SPRITE, jetSprite());
        writeClassSprite(VALVE_SPRITE, valveSprite());
        writeClassSprite(BUBBLE_SPRITE, effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_BUBBLES));
        Level.Effects = &Effects;
        Level.Centre = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y));
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Submarines.clear();
        Valves.clear();
        Effects.Release();
        SAFE_DELETE(InputManager::Instance());
        Root::GetSingleton()->m_keyboard = nullptr;
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A submarine read from the tuning, loaded from a record at (x, y) as the
    // level loads it, and activated; in the level's active list.
    CSubmarine& make(int x = X, int y = Y)
    {
        g_bForceRefreshLua = true;
        Submarines.emplace_back(new CSubmarine());
        g_bForceRefreshLua = false;
        CSubmarine& submarine = *Submarines.back();
        const std::vector<short> fields = record(CSubmarine::CLASS_ID, x, y);
        EXPECT_TRUE(submarine.Init(fields.data()));
        EXPECT_TRUE(submarine.LoadRes());
        submarine.InitActorColBox();
        submarine.Activate();
        Level.Active.push_back(&submarine);
        return submarine;
    }

    // A submarine through its first frame: waiting for riders.
    CSubmarine& waiting(int x = X, int y = Y)
    {
        CSubmarine& submarine = make(x, y);
        frame(submarine);
        return submarine;
    }

    // A hero standing on the submarine, his feet on its top.
    MechanismHero& heroOn(const CSubmarine& submarine)
    {
        return Heroes.Add(Level, submarine.m_pos.X, submarine.m_pos.Y - 50.0f);
    }

    // The heroes' answers to its offers: seated in the next frame, which
    // starts the ride when every hero still in the game sits; one frame more
    // runs the first frame of the ride. The messages and sounds before it
    // are forgotten.
    CSubmarine& ridden(int heroes = 1)
    {
        clearHeroes();
        CSubmarine& submarine = waiting();
        for (int i = 0; i < heroes; ++i)
            board(submarine, heroOn(submarine));
        frame(submarine);
        frame(submarine);
        forget();
        return submarine;
    }

    // The level's heroes gone, for a test that starts again.
    void clearHeroes()
    {
        Level.Heroes.clear();
        Level.Alive.clear();
        Heroes.List.clear();
    }

    void forget()
    {
        for (auto& hero : Heroes.List)
            hero->Messages.clear();
        Played.clear();
        Level.PadModes.clear();
        Level.TargetOffsets.clear();
    }

    static void board(CSubmarine& submarine, CActor& hero)
    {
        TQ_MESSAGE_PACK answer{TQ_MESSAGE_TAG_WORM, CSubmarine::SUB_BOARDED, 0, 0, &hero};
        submarine.ReceiveMsg(answer);
    }

    // A valve at (x, y), its record's charge count given (-1: absent),
    // activated and in the level's active list.
    CValve& valve(int x, int y, short count)
    {
        Valves.emplace_back(new CValve());
        CValve& valve = *Valves.back();
        std::vector<short> fields = record(CValve::CLASS_ID, x, y);
        fields[CValve::RECORD_VALVE_MAX_CHARGE_COUNT] = count;
        EXPECT_TRUE(valve.Init(fields.data()));
        EXPECT_TRUE(valve.LoadRes());
        valve.Activate();
        Level.Active.push_back(&valve);
        return valve;
    }

    void press(int gameKey) { Keys->PressKey(rawKeyOf(gameKey)); }
    void release(int gameKey) { Keys->ReleaseKey(rawKeyOf(gameKey)); }

    // One frame of `ms` on the game clock after the keyboard's snapshot,
    // then the actor's update.
    void frame(CActor& actor, unsigned ms = FRAME_MS)
    {
        Keys->Update();
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        actor.Update();
    }

    size_t played(const std::string& name) const
    {
        size_t n = 0;
        for (const std::string& p : Played)
            n += p == name;
        return n;
    }

    // The bubbles rising now, oldest slot first.
    std::vector<vuz::core::vector2df> bubbles()
    {
        std::vector<vuz::core::vector2df> at;
        const CBubblesEffect* effect = static_cast<CBubblesEffect*>(Effects.GetEffect(CEffect::TQ_EFFECT_BUBBLES));
        for (const CBubblesEffect::SBubble& b : effect->m_bubbles)
            if (b.alive)
                at.push_back(vuz::core::vector2df(b.x, b.y));
        return at;
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    Keyboard* Keys = nullptr;
    SubmarineLevel Level;
    CEffectManager Effects;
    LevelHeroes Heroes;
    std::vector<std::unique_ptr<CSubmarine>> Submarines;
    std::vector<std::unique_ptr<CValve>> Valves;
};

} // namespace test
