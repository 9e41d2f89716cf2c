#pragma once

// The intestine world's emitters in tests: the gold ball and organ wheel
// sprites written where the level loads them, the death effect, a level
// with heroes whose boxes the tests place and a camera they move, and the
// application timer stepped by hand.

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffectManager.h"
#include "ai/intestine/ball/CShitBall1.h"
#include "ai/intestine/ball/CShitBall2.h"
#include "common/draw2d/ASprite.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"

#include <memory>
#include <vector>

namespace test {

const char* const GOLD_BALL_SPRITE = "data/2d/lv_organ/gold_ball.bsprite";
const char* const ORGAN_WHEEL_SPRITE = "data/2d/lv_organ/organ_wheel.bsprite";

// Every ball and wheel: a body of 40 x 40 px about its position.
const vuz::core::rect<int> BALL_BOX(-20, -20, 20, 20);

// The gold ball: animation 0 the squash, frame 0 then frame 1, each step
// 10 ticks; animation 1 the flight, two steps of frame 0.
inline contentgen::SpriteData goldBallSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"ball.bmp", 64, 64}};
    s.Modules = {spriteModule(0, 40, 40)};
    const contentgen::SpriteRect box{BALL_BOX.UpperLeftCorner.X, BALL_BOX.UpperLeftCorner.Y,
                                     BALL_BOX.LowerRightCorner.X, BALL_BOX.LowerRightCorner.Y};
    s.Frames = {boxFrame(0, box), boxFrame(0, box)};
    for (int i = 0; i < 2; ++i)
        contentgen::fitFrameBox(s, i);
    contentgen::SpriteAnim squash;
    squash.AFrames = {{0, 10, 0, 0, 0}, {1, 10, 0, 0, 0}};
    contentgen::SpriteAnim fly;
    fly.AFrames = {{0, 10, 0, 0, 0}, {0, 10, 0, 0, 0}};
    s.Anims = {squash, fly};
    return s;
}

// The level's heroes and its effects.
class EmitterLevel : public MechanismLevel
{
public:
    CEffectManager* GetEffectManager() override { return Effects; }

    CEffectManager* Effects = nullptr;
};

class BallEmitterTest : public MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        CAttachActorManager::GetSingleton()->Reset();
        writeClassSprite(GOLD_BALL_SPRITE, goldBallSprite());
        writeClassSprite(ORGAN_WHEEL_SPRITE, boxAnimationsSprite("wheel.bmp", 4, BALL_BOX, 2, 10));
        writeClassSprite(DIE_EFFECT_SPRITE, effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
    }

    void TearDown() override
    {
        Emitters.clear();
        Effects.Release();
        MechanismTest::TearDown();
    }

    // An emitter of that class loaded from its record at (x, y), as the
    // level loads it; not yet active.
    template <class T>
    T* loaded(float x, float y)
    {
        T* emitter = new T();
        Emitters.emplace_back(emitter);
        const std::vector<short> fields = record(T::CLASS_ID, static_cast<int>(x), static_cast<int>(y));
        EXPECT_TRUE(emitter->Init(fields.data()));
        return emitter;
    }

    template <class T>
    T* active(float x, float y)
    {
        T* emitter = loaded<T>(x, y);
        emitter->Activate();
        return emitter;
    }

    // One frame of `ms` on the game clock, then the emitter's update; the
    // heroes' attacks of the frame before forgotten.
    void frame(CShitBallEmitter& emitter, unsigned ms)
    {
        Heroes.ForgetAttacks();
        step(ms);
        emitter.Update();
    }

    int visibleBalls(const CShitBallEmitter& emitter) const
    {
        int n = 0;
        for (const CAttachActor* ball : emitter.m_balls)
            n += ball->m_visible;
        return n;
    }

    const std::vector<CEffect::PlayRequest>& puffs() { return Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests(); }

    EmitterLevel Level;
    CEffectManager Effects;
    LevelHeroes Heroes;
    std::vector<std::unique_ptr<CShitBallEmitter>> Emitters;
};

} // namespace test
