/*
 * Runs the real hero and the real fan together, to show that the fan's message puts him into the
 * blown state and that the wind's strength lifts him. The fixture waits until he stands idle, then
 * brings a fan into play below him. Each windyStep() updates the fan first and the hero second, so
 * a message sent in a step takes effect in that same step.
 */
#include "ai/elect/fan/CElectFan.h"
#include "ai/hero/states/CWormStateBlown.h"
#include "ai/hero/states/CWormStateWait.h"

#include "game/ai/elect/fan/ElectFanSprites.h"
#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fan_blows_hero_test {

// The hero's level with him as its one living main player, which the fan
// asks for.
class WindyLevel : public test::HeroStateLevel
{
public:
    int GetMainPlayerAliveCount() const override { return Hero ? 1 : 0; }
    CActor* GetMainPlayerAlive(int i) const override { return i == 0 ? Hero : nullptr; }
    bool IsMainPlayerAlive(int i) const override { return i == 0 && Hero; }

    CActor* Hero = nullptr;
};

// The real hero waiting at (500, 500) on a fan 100 px below him, which
// blows 300 px straight up at 2000 px/s^2.
class FanBlowsHero : public test::HeroStateTest
{
protected:
    void beforeHero() override
    {
        writeSprite(test::ELECT_FAN_SPRITE, test::electFanSprite());
        writeSprite(test::FAN_STREAK_SPRITE, test::fanStreakSprite());
    }

    void SetUp() override
    {
        HeroStateTest::SetUp();
        // The level keeps plain pointers to the hero, so they can be set only once the base
        // fixture has made him.
        Windy.Hero = Hero.get();
        Windy.Players = {Hero.get()};
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
        // Fields not set below stay at -1.
        std::vector<short> fields(CActor::RECORD_FIELD_COUNT, -1);
        fields[CActor::RECORD_CLASS_ID] = CElectFan::CLASS_ID;
        fields[CActor::RECORD_POSX] = 500;
        fields[CActor::RECORD_POSY] = 600;
        fields[CActor::RECORD_FRAME_ID] = 0;
        fields[CElectFan::RECORD_ANGLE] = 0;
        fields[CElectFan::RECORD_SPEED] = 2000;
        fields[CElectFan::RECORD_RANGE] = 300;
        fields[CElectFan::RECORD_RUN] = 1;
        ASSERT_TRUE(Fan->Init(fields.data()) && Fan->LoadRes());
        Fan->InitActorColBox();
        Fan->Activate();
    }

    void TearDown() override
    {
        Fan.reset();
        // Cleared before the base fixture tears down, so that the level is not left pointing at a
        // hero who is gone.
        Windy.Hero = nullptr;
        Windy.Players.clear();
        HeroStateTest::TearDown();
    }

    // The sheet and its picture where the level loads them.
    void writeSprite(const std::string& path, const contentgen::SpriteData& sprite)
    {
        write(path, test::spriteBytes(sprite));
        // Everything up to and including the last slash, so the picture lands beside its sheet.
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        vuz::video::IImage* picture = Driver->createImage(vuz::video::ECF_A8R8G8B8, {16, 16});
        ASSERT_TRUE(Driver->writeImageToFile(picture, (folder + sprite.Images[0].Name).c_str()));
        picture->drop();
    }

    // The level's order: the actors' updates, then the hero's.
    void windyStep()
    {
        // Set before the fan's update, which runs ahead of step() and needs this frame's interval.
        Timer->SetIntervalTime(FRAME_MS);
        Fan->Update();
        step();
    }

    WindyLevel Windy;
    std::unique_ptr<CElectFan> Fan{new CElectFan()};
};

TEST_F(FanBlowsHero, TheWindCarriesTheRealHeroUp)
{
    windyStep();
    EXPECT_EQ(state(), CWormStateBlown::GetSingletonPtr());
    EXPECT_EQ(Hero->m_a.X, 0.0f);
    // The hero's own 1000 downwards and the fan's 2000 upwards leave -1000, and negative y is up.
    EXPECT_EQ(Hero->m_a.Y, 1000.0f - 2000.0f);
    for (int i = 0; i < 20; ++i)
        windyStep();
    EXPECT_EQ(state(), CWormStateBlown::GetSingletonPtr());
    // He started at 500, so he must have risen by more than 10 px.
    EXPECT_LT(Hero->m_pos.Y, 490.0f);
}

TEST_F(FanBlowsHero, AStoppedFanLetsTheHeroBe)
{
    // SetUp's fan is running, so this first trigger stops it before it has blown once.
    Fan->ActivateByTrigger();
    for (int i = 0; i < 5; ++i) {
        windyStep();
        EXPECT_NE(state(), CWormStateBlown::GetSingletonPtr()) << i;
    }
}

} // namespace fan_blows_hero_test
