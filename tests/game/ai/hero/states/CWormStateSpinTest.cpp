#include "ai/hero/states/CWormStateSpin.h"

#include "ai/framework/Physics.h"
#include "ai/hero/CArmor.h"
#include "ai/hero/states/CWormStateWait.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using vuz::core::rect;
using vuz::core::vector2df;

const int ARMOR_CLASS_ID = 54;
const float SPIN_FAN_X = 700.0f;
const float SPIN_FAN_Y = 450.0f;

class HeroSpin : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        Fan.SetPosition(SPIN_FAN_X, SPIN_FAN_Y, 0.0f);
        Level.Centre = vector2df(500.0f, 500.0f);
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
    }

    void TearDown() override
    {
        Level.Actors.clear();
        Armours.clear();
        SAFE_DELETE(Physics::Instance());
        HeroStateTest::TearDown();
    }

    // A suit of the level: worn (out of play) or lying free, the one the
    // hero started in when it names an attached actor.
    CArmor& armour(bool worn, int attachedTo)
    {
        Armours.emplace_back(new CArmor());
        CArmor& suit = *Armours.back();
        suit.m_classId = ARMOR_CLASS_ID;
        suit.m_params[CArmor::RECORD_ATTACH_ACTOR_ID] = static_cast<short>(attachedTo);
        suit.m_bRemoved = worn;
        suit.m_hp = worn ? 0 : 1;
        Level.Actors.push_back(&suit);
        return suit;
    }

    // The fan catches the hero.
    void caught()
    {
        Fan.post(*Hero, -1);
        step();
        ASSERT_EQ(state(), CWormStateSpin::GetSingletonPtr());
    }

    // Steps while the animation runs; the count taken.
    int stepsWhile(int anim, int most = 40)
    {
        int steps = 0;
        while (Hero->m_curAnim == anim && state() == CWormStateSpin::GetSingletonPtr() && steps < most) {
            step();
            ++steps;
        }
        return steps;
    }

    test::PostingActor Fan{TQ_MESSAGE_TAG_FAN};
    std::vector<std::unique_ptr<CArmor>> Armours;
};

TEST_F(HeroSpin, TheStatesOnlyWayOutIsTheEndOfTheLaunch)
{
    CWormStateSpin* spin = CWormStateSpin::GetSingletonPtr();
    EXPECT_EQ(spin->m_checkFuncs, std::vector<StateCheckFunc>{CWormStateSpin::ChangeToWait});
    EXPECT_EQ(spin->m_stateId, 14);
    EXPECT_FALSE(spin->CanCreateCheckPoint(Hero.get()));
    caught();
    const vuz::core::vector3df held = Hero->m_pos;
    Hero->Drag(0.0f, 0.0f);
    EXPECT_EQ(Hero->m_pos, held);
}

// The suit the hero started in is the one knocked off: a worn suit naming
// an attached actor, first in the level's list.
TEST_F(HeroSpin, TheSuitKnockedOffIsTheFirstWornSuitOfTheHerosStart)
{
    test::BoxTarget dog(TQ_MESSAGE_TAG_DOG, rect<int>(0, 0, 10, 10));
    dog.m_classId = 13;
    Level.Actors.push_back(&dog);
    armour(false, 3);
    armour(true, -1);
    CArmor& started = armour(true, 7);
    CArmor& other = armour(true, 8);
    EXPECT_EQ(CWormStateSpin::GetArmor(Hero.get()), &started);

    const float heroY = Hero->m_pos.Y;
    caught();
    EXPECT_TRUE(Hero->m_bBare);
    EXPECT_EQ(Level.PadModes.back(), 7) << "the bare hero's buttons";
    EXPECT_FALSE(started.m_bRemoved);
    EXPECT_TRUE(started.m_bActive);
    EXPECT_TRUE(started.m_playing);
    EXPECT_NE(started.m_shapeDef, nullptr);
    EXPECT_EQ(started.m_pos, vuz::core::vector3df(SPIN_FAN_X, heroY, 0.0f)) << "at the fan's x and the hero's y";
    EXPECT_TRUE(other.m_bRemoved);
    EXPECT_EQ(CWormStateSpin::GetArmor(Hero.get()), &other);
}

TEST_F(HeroSpin, ABareHeroOnlySpins)
{
    CArmor& started = armour(true, 7);
    Hero->SetBareState(true);
    const size_t modes = Level.PadModes.size();
    caught();
    EXPECT_TRUE(started.m_bRemoved);
    EXPECT_FALSE(started.m_bActive);
    EXPECT_EQ(Level.PadModes.size(), modes);
    EXPECT_EQ(Hero->m_pos, vuz::core::vector3df(SPIN_FAN_X, SPIN_FAN_Y, 0.0f));
}

// Caught on the fan, spun, launched at 950 px/s to the right without
// gravity, the body hurting what it meets, then back on his feet.
TEST_F(HeroSpin, TheFanSpinsTheHeroThenLaunchesHimRightHurtingWhatHeMeets)
{
    Hero->SetFace2(false);
    Hero->SetV(100.0f, 300.0f);
    caught();
    EXPECT_EQ(Hero->m_boundActor, &Fan);
    EXPECT_EQ(Hero->m_pos, vuz::core::vector3df(SPIN_FAN_X, SPIN_FAN_Y, 0.0f));
    EXPECT_EQ(Hero->GetV(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(Hero->GetA(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(Hero->m_curAnim, 87);
    EXPECT_TRUE(Hero->IsFace2Right());
    EXPECT_FALSE(Hero->m_bHurtable);
    EXPECT_FALSE(Hero->m_bCollide);
    const std::vector<std::string> sounds = test::soundNames(*Hero);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX/FAN"), sounds.end());

    stepsWhile(87);
    ASSERT_EQ(Hero->m_curAnim, 88);
    EXPECT_EQ(Hero->GetV(), vector2df(950.0f, 0.0f));
    EXPECT_FLOAT_EQ(Hero->m_pos.X, SPIN_FAN_X + 950.0f * 0.02f) << "launched in the frame the spin ends";

    // An organ on the way, and one behind.
    test::BoxTarget& ahead = target(rect<int>(760, 400, 800, 460), TQ_MESSAGE_TAG_GREEN_ORGAN_WORM);
    test::BoxTarget& behind = target(rect<int>(600, 400, 640, 460), TQ_MESSAGE_TAG_GREEN_ORGAN_WORM);
    int frames = 0;
    while (state() == CWormStateSpin::GetSingletonPtr() && frames < 40) {
        const float x = Hero->m_pos.X;
        step();
        ++frames;
        if (state() != CWormStateSpin::GetSingletonPtr())
            break;
        EXPECT_NEAR(Hero->m_pos.X - x, 950.0f * 0.02f, 1e-3f);
        EXPECT_FLOAT_EQ(Hero->m_pos.Y, SPIN_FAN_Y) << "no gravity in the launch";
    }
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(ahead.m_attacker.attacker, Hero.get());
    EXPECT_EQ(behind.m_attacker.attacker, nullptr);
    EXPECT_TRUE(Hero->m_bHurtable);
    EXPECT_TRUE(Hero->m_bCollide);
    EXPECT_EQ(Hero->GetA(), vector2df(0.0f, static_cast<float>(WORM_G)));
}

// The hero's whole frame runs: attacks are not taken, and no hit point left
// ends the spin early.
TEST_F(HeroSpin, ASpinningHeroIsNeverHurtNorKilled)
{
    Level.InCamera = true;
    test::PostingActor dog(TQ_MESSAGE_TAG_DOG);
    caught();
    Hero->m_bCanStand = false;
    Hero->SetHP(1);
    // Still caught on the fan for these four.
    for (int frame = 0; frame < 4; ++frame) {
        Hero->AddAttacker(&dog, 500, 2);
        Hero->Update();
        ASSERT_EQ(state(), CWormStateSpin::GetSingletonPtr()) << frame;
    }
    EXPECT_EQ(Hero->m_pendingDamage, 0);
    EXPECT_EQ(Hero->GetHP(), 1);
    Hero->SetHP(0);
    Hero->Update();
    EXPECT_EQ(state(), CWormStateSpin::GetSingletonPtr());
    Hero->SetHP(1000);
}

} // namespace
