/*
 * Drives a machine that rolls back and forth between two bounds, harms the heroes it touches,
 * loses hit points to attacks and breaks apart at zero. The fixture writes the sprites, the Lua
 * tables and the death effect before a machine is built; rollingMachine then fills a record,
 * initialises from it and activates. The fixture's frame empties the heroes' attacker lists before
 * the machine updates, so what a test reads there comes from that frame. Sounds are checked by the
 * names the play observer collects, and the death puff by the effect's request list.
 */
#include "ai/framework/CEffectManager.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/machine/CMachine.h"
#include "ai/planet/machine/CMachineDead.h"
#include "ai/planet/machine/CMachineInit.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/GroundContacts.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::MechanismHero;
using Strings = std::vector<std::string>;
using vuz::core::vector2df;

const char* const MACHINE_SPRITE = "data/2d/lv_planet/machine.bsprite";
// All four shares are 1, so the 50 of the second table is the machine's maximum on every
// difficulty.
const char* const MACHINE_SCRIPT = R"(
function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end
function actor_maxhp() return { MACHINE = 50 } end
)";

// The heroes and the death effect.
class MachineLevel : public test::MechanismLevel
{
public:
    CEffectManager* GetEffectManager() override { return Effects; }

    CEffectManager* Effects = nullptr;
};

class Machine : public test::MechanismTest
{
protected:
    static constexpr int X = 2000;
    static constexpr int Y = 500;
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new test::NamedSoundBank(Dir, {"SFX/CAGE", "SFX/CRASH2"}));
        lua_tinker::dostring(L, MACHINE_SCRIPT);
        // The observer holds `this`, so TearDown has to remove it before the fixture goes, or a
        // later sound would write into a dead object.
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        // Its body 120 x 80 standing on its position.
        writeClassSprite(MACHINE_SPRITE, test::boxAnimationsSprite("machine.bmp", 1, {-60, -80, 60, 0}, 2, 4));
        writeClassSprite(test::DIE_EFFECT_SPRITE, test::effectSprite());
        // The death test reads the requests of this effect, so it must be in the manager; its
        // sprite is written first.
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
        step(FRAME_MS);
    }

    void TearDown() override
    {
        // The machines go first, while the effects, the sounds and the base fixture's world they
        // were made in still exist.
        Machines.clear();
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A machine loaded from a record at (X, Y) with those ranges, activated.
    CMachine* rollingMachine(short left = 0, short right = 0)
    {
        CMachine* machine = new CMachine();
        Machines.emplace_back(machine);
        std::vector<short> fields = record(CMachine::CLASS_ID, X, Y);
        // Both ends have to be in the record before Init, which takes the ranges from it.
        fields[CMachine::RECORD_LEFT_END] = left;
        fields[CActor::RECORD_RIGHT_END] = right;
        EXPECT_TRUE(machine->Init(fields.data()));
        machine->Activate();
        return machine;
    }

    void frame(CMachine& machine, unsigned ms = FRAME_MS)
    {
        // Only the attacker lists are emptied; DamageKinds keeps growing, which is how the
        // touching test counts three blows in three frames.
        Heroes.ForgetAttacks();
        step(ms);
        machine.Update();
    }

    std::unique_ptr<test::NamedSoundBank> Sound;
    Strings Played;
    MachineLevel Level;
    CEffectManager Effects;
    test::LevelHeroes Heroes;
    MechanismHero Hitter{5};
    std::vector<std::unique_ptr<CMachine>> Machines;
};

TEST_F(Machine, ItIsAnActorOfItsOwnKindWithTheHitPointsOfItsTable)
{
    CMachine machine;
    EXPECT_EQ(machine.GetType(), TQ_MESSAGE_TAG_MACHINE);
    EXPECT_EQ(machine.m_classId, 95);
    EXPECT_TRUE(machine.HasCollision());
    EXPECT_EQ(machine.GetMaxHP(), 50);
    EXPECT_EQ(machine.GetHP(), 50);
    EXPECT_FLOAT_EQ(machine.m_leftRange, 500.0f) << "from the empty record";
    EXPECT_FLOAT_EQ(machine.m_rightRange, 500.0f);
    for (int kind : {0, 1, 2})
        EXPECT_TRUE(machine.IsAutoAimingTarget(kind)) << kind;
    EXPECT_EQ(CMachine::CastPointer(&machine), &machine);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    EXPECT_DEATH(CMachine::CastPointer(&dog), "false");
}

TEST_F(Machine, ItsRangesComeFromTheRecordWithZeroMeaningFiveHundred)
{
    // Each side is judged alone, and only an exact zero is replaced: -1 stays -1.0.
    const struct
    {
        short left;
        short right;
        float leftRange;
        float rightRange;
    } cases[] = {{0, 0, 500.0f, 500.0f}, {300, 0, 300.0f, 500.0f}, {0, 120, 500.0f, 120.0f}, {-1, -1, -1.0f, -1.0f}};
    for (const auto& c : cases) {
        CMachine* machine = rollingMachine(c.left, c.right);
        EXPECT_FLOAT_EQ(machine->m_leftRange, c.leftRange) << c.left;
        EXPECT_FLOAT_EQ(machine->m_rightRange, c.rightRange) << c.right;
        EXPECT_FLOAT_EQ(machine->m_anchorX, static_cast<float>(X));
    }
}

TEST_F(Machine, ItRollsLeftFirstThenToAndFroBetweenAnchorPlusAndMinusFiveHundred)
{
    CMachine* machine = rollingMachine();
    EXPECT_EQ(machine->GetCurrentState(), CMachineInit::GetSingletonPtr());
    EXPECT_EQ(machine->m_curAnim, CMachine::ANIM_ROLL);
    EXPECT_EQ(machine->GetV(), vector2df(-200.0f, 0.0f));
    EXPECT_EQ(machine->GetA(), vector2df(0.0f, 2000.0f));
    EXPECT_TRUE(machine->IsFace2Right()) << "drawn unmirrored while rolling left";
    frame(*machine);
    EXPECT_FLOAT_EQ(machine->m_pos.X, X - 4.0f) << "200 px/s";

    float lowest = machine->m_pos.X;
    float highest = machine->m_pos.X;
    int turns = 0;
    float vx = machine->GetV().X;
    // Twelve seconds: there and back a little more than once.
    for (int i = 0; i < 600; ++i) {
        frame(*machine);
        lowest = std::min(lowest, machine->m_pos.X);
        highest = std::max(highest, machine->m_pos.X);
        if (machine->GetV().X != vx) {
            vx = machine->GetV().X;
            ++turns;
            EXPECT_FLOAT_EQ(std::abs(vx), 200.0f);
            EXPECT_EQ(machine->IsFace2Right(), vx < 0.0f);
        }
    }
    // The first turn comes after 500 px at 2.5 s, the second after 1000 px more at 7.5 s, and a
    // third would be due near 12.5 s, after the loop.
    EXPECT_GE(turns, 2);
    // It turns in the first frame that finds it at or past a bound.
    EXPECT_LE(lowest, X - 499.9f);
    // A frame covers 4 px, so a position a hair short of the bound can run up to 4 px past it; the
    // other 0.1 is room for float rounding.
    EXPECT_GE(lowest, X - 504.1f);
    EXPECT_GE(highest, X + 499.9f);
    EXPECT_LE(highest, X + 504.1f);
}

TEST_F(Machine, PushedPastABoundItTurnsAtTheNextFrame)
{
    // The bounds are 1800 and 2300. The side it has passed sets the direction, not a flip of the
    // current speed: put at 2700 it was already rolling left and goes on so, and at 1100 it is
    // sent right.
    CMachine* machine = rollingMachine(200, 300);
    machine->SetPosition(X + 700.0f, static_cast<float>(Y), 0.0f);
    frame(*machine);
    EXPECT_FLOAT_EQ(machine->GetV().X, -200.0f);
    EXPECT_TRUE(machine->IsFace2Right());
    machine->SetPosition(X - 900.0f, static_cast<float>(Y), 0.0f);
    frame(*machine);
    EXPECT_FLOAT_EQ(machine->GetV().X, 200.0f);
    EXPECT_FALSE(machine->IsFace2Right());
    machine->SetPosition(X + 0.0f, static_cast<float>(Y), 0.0f);
    frame(*machine);
    EXPECT_FLOAT_EQ(machine->GetV().X, 200.0f) << "between the bounds it keeps on";

    // A turn also stops its fall.
    machine->SetPosition(X + 300.0f, static_cast<float>(Y), 0.0f);
    machine->SetV(200.0f, 300.0f);
    machine->NeedReturn();
    EXPECT_EQ(machine->GetV(), vector2df(-200.0f, 0.0f));
    // The turn has changed the speed, so it is set again; at 2299, one pixel inside the bound, the
    // fall speed of 300 must survive.
    machine->SetV(200.0f, 300.0f);
    machine->SetPosition(X + 299.0f, static_cast<float>(Y), 0.0f);
    machine->NeedReturn();
    EXPECT_EQ(machine->GetV(), vector2df(200.0f, 300.0f)) << "inside its range nothing changes";
}

TEST_F(Machine, EveryTouchingHeroGetsHisOwnDamageOfItsAttackReportedAsKindTwo)
{
    MechanismHero& first = Heroes.Add(Level, static_cast<float>(X), static_cast<float>(Y));
    MechanismHero& second = Heroes.Add(Level, X + 30.0f, static_cast<float>(Y));
    MechanismHero& away = Heroes.Add(Level, X + 400.0f, static_cast<float>(Y));
    CMachine* machine = rollingMachine();
    for (int i = 0; i < 3; ++i) {
        // With 0 ms the machine stays where it is, so the same two heroes touch it each time.
        frame(*machine, 0);
        for (MechanismHero* hero : {&first, &second}) {
            EXPECT_EQ(hero->GetAttackerInfo(0).attacker, machine) << i;
            EXPECT_EQ(hero->GetAttackerInfo(0).kind, 2) << i;
            // The test heroes answer with 100 plus their own index, so one damage figure worked
            // out once and given to both would fail here.
            EXPECT_EQ(hero->GetAttackerInfo(0).damage, 100 + hero->GetPlayerIndex()) << i;
        }
        EXPECT_FALSE(away.HasAttacker());
    }
    EXPECT_EQ(first.DamageKinds, std::vector<int>(3, ACTOR_ATTACK_MACHINE));
    EXPECT_EQ(second.DamageKinds, std::vector<int>(3, 28));
    EXPECT_TRUE(away.DamageKinds.empty());
}

TEST_F(Machine, HitsTakeItsHitPointsWithAClankAndItBreaksApartAtTheNextUpdate)
{
    CMachine* machine = rollingMachine();
    machine->AddAttacker(&Hitter, 20, WORM_ATTACK_WHIP);
    frame(*machine, 0);
    EXPECT_EQ(machine->GetHP(), 30);
    EXPECT_EQ(Played, Strings{"SFX/CAGE"});
    machine->AddAttacker(&Hitter, 30, WORM_ATTACK_SHOOT);
    frame(*machine, 0);
    EXPECT_EQ(machine->GetHP(), 0);
    EXPECT_EQ(machine->GetCurrentState(), CMachineInit::GetSingletonPtr()) << "death follows at the next look";
    EXPECT_FALSE(machine->m_bRemoved);

    // Taken before the dying update, since the puff has to appear where the machine stood.
    const float x = machine->m_pos.X;
    const float y = machine->m_pos.Y;
    frame(*machine, 0);
    EXPECT_EQ(machine->GetCurrentState(), CMachineDead::GetSingletonPtr());
    EXPECT_TRUE(machine->m_bRemoved);
    EXPECT_EQ(machine->GetV(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(machine->GetA(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(Played.back(), "SFX/CRASH2");
    const std::vector<CEffect::PlayRequest>& puffs = Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests();
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_FLOAT_EQ(puffs[0].x, x);
    EXPECT_FLOAT_EQ(puffs[0].y, y);

    machine->Reset();
    EXPECT_FALSE(machine->m_bRemoved) << "the level's reset brings it back";
}

TEST_F(Machine, OnlyLevelGroundBelowStopsItsFall)
{
    test::GroundContacts contacts;
    CMachine* machine = rollingMachine();
    // A normal of -1 points straight up. Of these rows -0.5 is the steepest slope that still
    // counts as ground, -0.4 is too steep, 1 is a ceiling, a separation of 0 is no overlap, and
    // the last is not the level's own ground.
    const struct
    {
        float ny;
        float separation;
        bool ground;
        bool pushed;
    } cases[] = {{-1.0f, -4.0f, true, true},
                 {-0.5f, -4.0f, true, true},
                 {-0.4f, -4.0f, true, false},
                 {1.0f, -4.0f, true, false},
                 {-1.0f, 0.0f, true, false},
                 {-1.0f, -4.0f, false, false}};
    for (const auto& c : cases) {
        // A pushed row changes the height and the fall speed, so both are restored for each row.
        machine->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
        machine->SetV(-200.0f, 250.0f);
        contacts.touch(*machine, c.ny, c.separation, c.ground);
        // The push is the depth times the normal: 4 deep at -0.5 lifts it by 2, from 500 to 498.
        EXPECT_FLOAT_EQ(machine->m_pos.Y, c.pushed ? Y + 4.0f * c.ny : static_cast<float>(Y)) << c.ny;
        EXPECT_EQ(machine->GetV(), vector2df(-200.0f, c.pushed ? 0.0f : 250.0f)) << c.ny;
        EXPECT_FLOAT_EQ(machine->m_pos.X, static_cast<float>(X));
    }
}

} // namespace
