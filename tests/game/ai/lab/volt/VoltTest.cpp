/*
 * Tests an electric hazard with two settings, live and off, and which part of a hero its attack
 * box can reach. The fixture writes a sprite for it, loads it from a level record at (1000, 500)
 * and poses heroes in and around it. A frame clears the heroes' attacker lists before it updates
 * the volt, so an attacker found afterwards came from that very frame.
 */
#include "ai/framework/CActorInitState.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/volt/CVolt.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vuz::core::rect;

const char* const VOLT_SPRITE = "data/2d/lv05/volt.bsprite";
// The volt's collision box and, live, its attack box: 100 across and 20
// high, standing on its position.
const contentgen::SpriteRect VOLT_BODY{-60, -30, 60, 0};
const contentgen::SpriteRect VOLT_ATTACK{-50, -20, 50, 0};

// Animation 0 live and 1 off, each one frame with both boxes.
contentgen::SpriteData voltSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"volt.bmp", 128, 64}};
    s.Modules = {test::spriteModule(0, 120, 30), test::spriteModule(0, 120, 30)};
    for (int i = 0; i < 2; ++i) {
        // The attack box goes into both frames, the live one and the off one. A hero left unhurt
        // by a volt that is off therefore shows that the setting decides, and not a missing box.
        contentgen::SpriteFrame frame = test::boxFrame(i, VOLT_BODY);
        frame.Rects.push_back(VOLT_ATTACK);
        s.Frames.push_back(frame);
        // Takes the frame by its index, so the frame has to be in s.Frames already.
        contentgen::fitFrameBox(s, i);
        s.Anims.push_back(test::twoStepAnim(i));
    }
    return s;
}

// A hero who stands, hangs or is in the air as the test says.
class PosedHero : public test::MechanismHero
{
public:
    explicit PosedHero(int player) : MechanismHero(player) {}
    bool IsStandingOnGround() const override { return Standing; }
    bool IsHanging() const override { return Hanging; }

    bool Standing = false;
    bool Hanging = false;
};

class Volt : public test::MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 500;

    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite(VOLT_SPRITE, voltSprite());
        step(20);
    }

    // A volt loaded from a record at (X, Y) whose FRAME_ID is `spawn`, activated.
    CVolt& loadedVolt(int spawn = CVolt::ANIM_LIVE)
    {
        // Held by pointer, so the reference returned stays good when the vector grows with later
        // volts.
        Volts.emplace_back(new CVolt());
        CVolt& volt = *Volts.back();
        EXPECT_TRUE(volt.Init(record(CVolt::CLASS_ID, X, Y, spawn).data()));
        volt.Activate();
        return volt;
    }

    PosedHero& hero(int top, int bottom, bool standing, bool hanging = false)
    {
        Heroes.emplace_back(new PosedHero(static_cast<int>(Heroes.size())));
        PosedHero& h = *Heroes.back();
        // 20 wide and centred on the volt, well inside its 950 .. 1050, so a hit depends on the
        // vertical span alone.
        h.Box = rect<int>(X - 10, top, X + 10, bottom);
        h.Standing = standing;
        h.Hanging = hanging;
        Level.Add(h);
        return h;
    }

    void frame(CVolt& volt)
    {
        // Without this an attacker of the frame before would still be listed, and a volt that has
        // stopped hurting would look live.
        for (auto& h : Heroes)
            h->CleanAttackerInfo();
        volt.Update();
    }

    test::MechanismLevel Level;
    std::vector<std::unique_ptr<PosedHero>> Heroes;
    std::vector<std::unique_ptr<CVolt>> Volts;
};

TEST_F(Volt, ItIsAnElectricHazardThatNoAttackReaches)
{
    CVolt& volt = loadedVolt();
    EXPECT_EQ(volt.GetType(), TQ_MESSAGE_TAG_ELECTRIC);
    EXPECT_EQ(volt.m_classId, 79);
    EXPECT_TRUE(volt.HasCollision());
    EXPECT_TRUE(volt.m_playing);
    for (int kind : {WORM_ATTACK_WHIP, WORM_ATTACK_SHOOT, WORM_ATTACK_PLASMA})
        EXPECT_FALSE(volt.IsAutoAimingTarget(kind)) << kind;
    EXPECT_EQ(volt.GetCurrentState(), CActorInitState::GetSingletonPtr());
    EXPECT_EQ(volt.m_curAnim, CVolt::ANIM_LIVE);
    EXPECT_EQ(volt.GetAttackBoxInWorld(), rect<int>(950, 480, 1050, 500));
    EXPECT_TRUE(volt.Release());
}

// The live volt's attack box spans y 480 .. 500 (x 950 .. 1050).
TEST_F(Volt, ALiveVoltReachesOnlyTheExposedPartOfAHero)
{
    // What counts is the lower half of a standing hero, the middle third of a hanging one and
    // nothing of one in the air; a shared edge is no hit. For 479 .. 520 half of 41 is 20, so the
    // lower half starts at 499 and overlaps by 1. For 447 .. 497 two thirds of 50 is 33, so the
    // middle third ends at 480, on the box's top edge; one pixel lower it ends at 481 and is hit.
    // In the last case the middle third, 490 .. 510, would be hit, but the lower half from 500 is
    // not.
    const struct
    {
        const char* what;
        int top, bottom;
        bool standing, hanging;
        bool hurt;
    } cases[] = {
        {"standing in it", 460, 500, true, false, true},
        {"standing, lower half just reaching its top", 441, 481, true, false, true},
        {"standing, only the upper half in it", 470, 530, true, false, false},
        {"standing, odd height: half rounds down", 479, 520, true, false, true},
        {"standing on it from above", 440, 480, true, false, false},
        {"in the air over it, body in it", 460, 500, false, false, false},
        {"hanging, middle third in it", 450, 510, false, true, true},
        {"hanging, only the lower third in it", 440, 500, false, true, false},
        {"hanging, middle third ends on its top after truncation", 447, 497, false, true, false},
        {"hanging, middle third just into its top", 448, 498, false, true, true},
        {"hanging, only the upper third in it", 484, 534, false, true, false},
        {"standing counts before hanging", 470, 530, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The level's lists are emptied along with Heroes, which owns the heroes, so that none of
        // an earlier case is left for the volt to look at.
        Level.Heroes.clear();
        Level.Alive.clear();
        Heroes.clear();
        PosedHero& h = hero(c.top, c.bottom, c.standing, c.hanging);
        CVolt& volt = loadedVolt();
        frame(volt);
        if (c.hurt) {
            ASSERT_TRUE(h.HasAttacker());
            EXPECT_EQ(h.GetAttackerInfo(0).attacker, &volt);
            EXPECT_EQ(h.GetAttackerInfo(0).kind, ACTOR_ATTACK_ELECTRIC);
            EXPECT_EQ(h.GetAttackerInfo(0).damage, 100);
            EXPECT_EQ(h.DamageKinds, std::vector<int>{27});
        } else {
            EXPECT_FALSE(h.HasAttacker());
        }
    }
}

TEST_F(Volt, EveryHeroInItIsHurtEveryFrameWithHisOwnDamage)
{
    PosedHero& first = hero(460, 500, true);
    PosedHero& flying = hero(460, 500, false);
    PosedHero& second = hero(450, 510, false, true);
    CVolt& volt = loadedVolt();
    for (int i = 0; i < 3; ++i) {
        frame(volt);
        ASSERT_TRUE(first.HasAttacker());
        EXPECT_EQ(first.GetAttackerInfo(0).damage, 100);
        EXPECT_FALSE(flying.HasAttacker());
        ASSERT_TRUE(second.HasAttacker());
        // He is player 2 and takes 102 where player 0 takes 100, so the figure depends on the hero
        // who is hit.
        EXPECT_EQ(second.GetAttackerInfo(0).damage, 102);
    }
}

TEST_F(Volt, ItsSettingSwitchesItsAttackAndOutlivesReactivation)
{
    PosedHero& h = hero(460, 500, true);
    CVolt& volt = loadedVolt();
    volt.SetStimulateState(false);
    EXPECT_EQ(volt.m_curAnim, CVolt::ANIM_OFF);
    frame(volt);
    EXPECT_FALSE(h.HasAttacker()) << "off";

    // The record spawned it live, so a reactivation that went by the record again would switch it
    // back on here.
    volt.InActivate();
    volt.Activate();
    EXPECT_EQ(volt.m_curAnim, CVolt::ANIM_OFF) << "still off after leaving the view";
    frame(volt);
    EXPECT_FALSE(h.HasAttacker());

    volt.SetStimulateState(true);
    EXPECT_EQ(volt.m_curAnim, CVolt::ANIM_LIVE);
    frame(volt);
    EXPECT_TRUE(h.HasAttacker());
    volt.InActivate();
    volt.Activate();
    EXPECT_EQ(volt.m_curAnim, CVolt::ANIM_LIVE);
}

TEST_F(Volt, ItsRecordsSpawnAnimationIsItsFirstSetting)
{
    PosedHero& h = hero(460, 500, true);
    CVolt& off = loadedVolt(CVolt::ANIM_OFF);
    EXPECT_EQ(off.m_curAnim, CVolt::ANIM_OFF);
    frame(off);
    EXPECT_FALSE(h.HasAttacker());
    off.SetStimulateState(true);
    frame(off);
    EXPECT_TRUE(h.HasAttacker());
}

} // namespace
