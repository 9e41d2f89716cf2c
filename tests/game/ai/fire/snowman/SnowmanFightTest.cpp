// The snowman's fight: how many fireballs a volley holds at each HP, when
// they leave and where they fly, the hits that make it hide, where and how
// long it hides, and its touch.

#include "SnowmanTestSupport.h"

#include <algorithm>

namespace test {
namespace {

// Drives a snowman through its stand, fire and hide states on a hand-stepped clock and checks what
// each step leaves behind. A test first sets the tuning, camera and heroes it needs, then takes a
// snowman from make(), active() or throwing(), each a step further into the fight. hit() queues an
// attack and runs an update of 0 ms, and frame() and frameWhile() advance the timer before each
// update. The results are read from the snowman's own members, the heroes' attacker records and
// the list of sounds played, with states compared by their singleton pointers.
class SnowmanFight : public SnowmanTest
{
protected:
    // Goes over every fireball slot, not just the first m_fireBallNum, so a ball flying outside
    // the volley would be counted too.
    static int activeBalls(const CSnowMan& snowman)
    {
        int n = 0;
        for (const CAttachActor* ball : snowman.m_fireBalls)
            n += ball->m_bActive;
        return n;
    }
};

TEST_F(SnowmanFight, AVolleyGrowsAsTheSnowmanIsHurt)
{
    CSnowMan* snowman = make();
    ASSERT_EQ(snowman->GetMaxHP(), 9);
    // Indexed by HP. With 9 HP each third is 3 wide: 7 to 9 give one ball, 4 to 6 two, 1 to 3
    // three. Entry 0 is a filler that no loop reads.
    const int expected[10] = {0, 3, 3, 3, 2, 2, 2, 1, 1, 1};
    for (int hp = 9; hp >= 1; --hp) {
        snowman->SetHP(hp);
        EXPECT_EQ(snowman->VolleySize(), expected[hp]) << "HP " << hp;
    }

    // A thrown volley: as many fireballs leave as the HP calls for.
    addHero(700.0f, Y);
    // One HP from each third. The balls are counted when the fire state ends, while they are still
    // in view: a ball covers about 150 px in 300 ms at 500 px/s, and the left edge is 360 px from
    // where it starts.
    for (int hp : {8, 5, 2}) {
        CSnowMan* thrower = throwing(hp);
        frameWhile(*thrower, [thrower] { return thrower->GetCurrentState() == CSnowManFire::GetSingletonPtr(); });
        EXPECT_EQ(activeBalls(*thrower), expected[hp]) << "HP " << hp;
        EXPECT_EQ(thrower->m_fireBallNum, expected[hp]);
    }
}

TEST_F(SnowmanFight, AMaxHPBelowThreeStillGivesVolleysOfOneToThree)
{
    // Each a third of the max HP wide; below 3 that would be no width at all.
    struct Case
    {
        int maxHP;
        int hp;
        int volley;
    };
    // At max HP 2 a third counts as 1 HP, so HP 2 falls in the middle third and HP 1 in the
    // lowest. At max HP 10 the width rounds down to 3, which leaves HP 10 above all three thirds,
    // and it must still throw one ball rather than none.
    const Case cases[] = {{2, 2, 2}, {2, 1, 3}, {1, 1, 3}, {10, 10, 1}, {10, 1, 3}};
    for (const Case& c : cases) {
        // Has to come before make(), which raises g_bForceRefreshLua only while it constructs the
        // snowman.
        lua("MAXHP.SNOWMAN = " + std::to_string(c.maxHP));
        CSnowMan* snowman = make();
        ASSERT_EQ(snowman->GetMaxHP(), c.maxHP);
        snowman->SetHP(c.hp);
        EXPECT_EQ(snowman->VolleySize(), c.volley) << c.maxHP << " " << c.hp;
    }

    // A snowman of 2 HP throws its volleys.
    lua("MAXHP.SNOWMAN = 2");
    addHero(700.0f, Y);
    CSnowMan* thrower = throwing(2);
    frameWhile(*thrower, [thrower] { return thrower->GetCurrentState() == CSnowManFire::GetSingletonPtr(); });
    EXPECT_EQ(activeBalls(*thrower), 2);
}

TEST_F(SnowmanFight, AVolleyOfThreeLeavesAtOneTwoAndThreeHundredMsAndTheSnowmanHidesAfterFourHundred)
{
    addHero(700.0f, Y);
    CSnowMan* snowman = throwing(3);
    EXPECT_EQ(snowman->m_curAnim, CSnowMan::ANIM_FIRE);
    // The flag is true for a target on the left, and the fireballs flying at -500 carry it too, so
    // its name can't be read as the direction of the throw.
    EXPECT_TRUE(snowman->IsFace2Right()) << "the hero is on its left";
    // Drops the sounds of popping up and standing, so the counts below belong to this volley
    // alone.
    Played.clear();
    unsigned lastThrowTime = 0;
    while (snowman->GetCurrentState() == CSnowManFire::GetSingletonPtr()) {
        // Read before the frame runs, so the last value kept is the time at which the snowman was
        // still throwing. In steps of 10 ms that is 410, the first past 400, and the balls
        // likewise appear at 110, 210 and 310.
        lastThrowTime = snowman->m_time;
        for (int i = 0; i < CSnowMan::FIREBALL_NUM; ++i)
            EXPECT_EQ(snowman->m_fireBalls[i]->m_bActive, snowman->m_time > 100u + 100u * i)
                << "fireball " << i << " at " << snowman->m_time << " ms";
        frame(*snowman, 10);
    }
    EXPECT_EQ(lastThrowTime, 410u) << "it hides once more than 400 ms have passed";
    EXPECT_EQ(snowman->GetCurrentState(), CSnowManHide::GetSingletonPtr());
    EXPECT_EQ(played("SFX/FIRE"), 3u);
    EXPECT_EQ(played("SFX/CACKLE2"), 1u);
}

TEST_F(SnowmanFight, FireballsStartInFrontAndFlyStraightUntilPastTheCameraEdgeHurtingAsTheyGo)
{
    MechanismHero& hero = addHero(700.0f, Y);
    CSnowMan* snowman = throwing(3);
    frameWhile(*snowman, [snowman] { return !snowman->m_fireBalls[2]->m_bActive; });
    // Fireball 2 left in this frame: where it starts.
    const CAttachActor& third = *snowman->m_fireBalls[2];
    // The start is 180 px towards the hero, at 820, and the heights come from the script's offsets
    // 0, -30 and 20. Balls 0 and 1 have already flown for some frames, but their vertical speed is
    // 0, so their Y is still the starting one.
    EXPECT_EQ(third.m_pos.X, X - 180.0f);
    EXPECT_EQ(third.m_pos.Y, Y + 20.0f);
    EXPECT_EQ(third.m_v.X, -500.0f);
    EXPECT_EQ(third.m_v.Y, 0.0f);
    EXPECT_TRUE(third.IsFace2Right());
    EXPECT_EQ(third.m_curAnim, CSnowMan::ANIM_FIREBALL);
    EXPECT_EQ(snowman->m_fireBalls[1]->m_pos.Y, Y - 30.0f);
    EXPECT_EQ(snowman->m_fireBalls[0]->m_pos.Y, Y);

    // Fireball 0 flies through the hero, burning it, and on to the edge.
    CAttachActor& first = *snowman->m_fireBalls[0];
    const float left = Level.GetCameraRect().UpperLeftCorner.X;
    float lastX = first.m_pos.X;
    int frames = 0;
    // A frame moves the ball 10 px, so 200 frames cover 2000 px, and the limit is reached only if
    // the ball never stops.
    while (first.m_bActive && frames++ < 200) {
        // Checks the position before the previous frame's move, so only the very last one may lie
        // beyond the edge at 460. That one must be within a single 10 px step of it, with 1 px to
        // spare for rounding.
        EXPECT_GE(lastX, left);
        lastX = first.m_pos.X;
        frame(*snowman);
    }
    ASSERT_FALSE(first.m_bActive);
    EXPECT_LT(lastX, left) << "it went once past the left edge";
    EXPECT_GT(lastX, left - 500.0f * 0.02f - 1.0f);
    EXPECT_NE(std::find(hero.DamageKinds.begin(), hero.DamageKinds.end(), ACTOR_ATTACK_CROWATTACK),
              hero.DamageKinds.end());
    EXPECT_EQ(hero.m_attacker.kind, ACTOR_ATTACK_CROWATTACK);
    EXPECT_EQ(hero.m_attacker.attacker->GetType(), TQ_MESSAGE_TAG_ATTACH_ACTOR);
}

TEST_F(SnowmanFight, WhipAndPlasmaMakeItHideAndEveryKindHurts)
{
    struct Case
    {
        int kind;
        bool hides;
    };
    for (const Case c : {Case{WORM_ATTACK_WHIP, true}, Case{WORM_ATTACK_SHOOT, false}, Case{WORM_ATTACK_PLASMA, true}}) {
        CSnowMan* snowman = active();
        hit(*snowman, c.kind, 2);
        EXPECT_EQ(snowman->GetHP(), 7) << "kind " << c.kind;
        // No time passes here, so a change of state can only come from the hit.
        frame(*snowman, 0);
        EXPECT_EQ(snowman->GetCurrentState() == CSnowManHide::GetSingletonPtr(), c.hides) << "kind " << c.kind;
        EXPECT_EQ(snowman->m_bHit, c.hides);
    }

    // Hiding, it takes no hit; the hit it hid from counts once.
    CSnowMan* snowman = active();
    hit(*snowman, WORM_ATTACK_WHIP, 2);
    frame(*snowman, 0);
    ASSERT_EQ(snowman->GetCurrentState(), CSnowManHide::GetSingletonPtr());
    EXPECT_EQ(snowman->m_autoAimMask, 0) << "no aim picks it";
    // Were this hit counted, HP would drop from 7 to 2.
    hit(*snowman, WORM_ATTACK_PLASMA, 5);
    EXPECT_EQ(snowman->GetHP(), 7);

    // A plain shot while it throws hurts without ending the volley.
    addHero(700.0f, Y);
    CSnowMan* thrower = throwing();
    hit(*thrower, WORM_ATTACK_SHOOT, 1);
    frame(*thrower, 0);
    EXPECT_EQ(thrower->GetHP(), 8);
    EXPECT_EQ(thrower->GetCurrentState(), CSnowManFire::GetSingletonPtr());
}

TEST_F(SnowmanFight, HiddenItMovesToTheSameRandomPlaceWhereverTheCameraIsAndComesBackUp)
{
    std::vector<vuz::core::vector2df> places;
    for (float cameraX : {1000.0f, 200.0f, 2600.0f}) {
        Level.Centre = vuz::core::vector2df(cameraX, Y);
        CSnowMan* snowman = active();
        frameWhile(*snowman, [snowman] { return !snowman->HasEnded(); });
        // Seeded after the pop-up has ended, so numbers drawn before the hit can't shift the place
        // from one camera to the next.
        Math::SetRandomSeed(11);
        Played.clear();
        hit(*snowman, WORM_ATTACK_WHIP);
        frame(*snowman, 0);
        ASSERT_EQ(snowman->GetCurrentState(), CSnowManHide::GetSingletonPtr());
        EXPECT_EQ(snowman->m_curAnim, CSnowMan::ANIM_HIDE);
        EXPECT_EQ(played("SFX/BUBBLES2"), 1u);
        // It sinks where it stood, then goes unseen.
        frameWhile(*snowman, [snowman] { return !snowman->HasEnded(); });
        EXPECT_EQ(snowman->m_pos.X, X);
        frame(*snowman);
        EXPECT_FALSE(snowman->m_visible);
        places.push_back(vuz::core::vector2df(snowman->m_pos.X, snowman->m_pos.Y));
        EXPECT_GE(snowman->m_pos.X, 280.0f);
        EXPECT_LE(snowman->m_pos.X, 1400.0f);
        EXPECT_EQ(snowman->m_pos.Y, 400.0f);

        // Up again after its hide time, ready for another hit.
        const unsigned hideTime = snowman->m_hideTime;
        EXPECT_GE(hideTime, 500u);
        unsigned hiddenFor = 0;
        // With 20 ms frames the snowman comes up on the first step past its hide time: 649 would
        // give 660. The 5000 ms bound ends the loop if it never does.
        while (snowman->GetCurrentState() == CSnowManHide::GetSingletonPtr() && hiddenFor < 5000u) {
            hiddenFor = snowman->m_time;
            frame(*snowman);
        }
        EXPECT_GT(hiddenFor, hideTime);
        EXPECT_LE(hiddenFor, hideTime + 20u);
        EXPECT_EQ(snowman->GetCurrentState(), CSnowManStand::GetSingletonPtr());
        EXPECT_TRUE(snowman->m_visible);
        EXPECT_FALSE(snowman->m_bHit);
        EXPECT_EQ(snowman->m_autoAimMask, -1);
        EXPECT_EQ(snowman->m_curAnim, CSnowMan::ANIM_POP_UP);
    }
    EXPECT_EQ(places[1], places[0]);
    EXPECT_EQ(places[2], places[0]);
}

TEST_F(SnowmanFight, TheHideTimeFavoursTheThirdOfTheVolleySize)
{
    CSnowMan* snowman = make();
    struct Case
    {
        int volley;
        unsigned longest;
        // Hidings within 500 .. `shortEnd` come from this many of 300 draws.
        unsigned shortEnd;
        int shortShare;
    };
    // Volley 0, the value after a reset, has one short range that takes all 300 draws. For the
    // others the split is one third to two thirds: volley 1 mostly hides 1400 ms or longer, volley
    // 3 mostly under 600.
    const Case cases[] = {{0, 649, 649, 300}, {1, 1499, 1399, 100}, {2, 1499, 550, 100}, {3, 1499, 599, 200}};
    for (const Case& c : cases) {
        snowman->m_fireBallNum = c.volley;
        int shorter = 0;
        for (int i = 0; i < 300; ++i) {
            const unsigned t = snowman->DrawHideTime();
            EXPECT_GE(t, 500u);
            EXPECT_LE(t, c.longest) << "volley " << c.volley;
            shorter += t <= c.shortEnd;
        }
        // A share of one or two thirds in 300 draws has a standard deviation of about 8, so 45
        // leaves ample room for chance yet still tells 100 from 200.
        EXPECT_NEAR(shorter, c.shortShare, 45) << "volley " << c.volley;
    }
}

TEST_F(SnowmanFight, AfterALevelResetNoFireballMovesTheStandIsLongAndTheHidingShort)
{
    addHero(700.0f, Y);
    CSnowMan* snowman = throwing(3);
    frameWhile(*snowman, [snowman] { return snowman->GetCurrentState() == CSnowManFire::GetSingletonPtr(); });
    ASSERT_EQ(activeBalls(*snowman), 3);

    // The level deactivates every actor before it resets them.
    snowman->InActivate();
    EXPECT_EQ(activeBalls(*snowman), 0);
    snowman->Reset();
    EXPECT_EQ(snowman->m_fireBallNum, 0);
    EXPECT_EQ(snowman->m_time, 0u);
    EXPECT_EQ(snowman->GetStandTime(), 1000u);
    // The same upper bound as volley 0 in the hide time test, since Reset() cleared m_fireBallNum.
    for (int i = 0; i < 100; ++i)
        EXPECT_LE(snowman->DrawHideTime(), 649u);

    snowman->Activate();
    snowman->SetA(0.0f, 0.0f);
    // Launched by hand while m_fireBallNum is 0. If it were updated, the next frame would carry it
    // 10 px.
    snowman->ActivateFireBall(0);
    const float x = snowman->m_fireBalls[0]->m_pos.X;
    frame(*snowman);
    EXPECT_EQ(snowman->m_fireBalls[0]->m_pos.X, x) << "only the balls of the volley are updated";
}

TEST_F(SnowmanFight, EveryHeroTouchingTheSnowmanIsHurtByItWhileItStandsAndThrows)
{
    // The snowman's box spans x 960 to 1040. This hero's box, 945 to 965, overlaps it by 5 px, as
    // does the next one's, 1035 to 1055, while the third ends exactly at 960.
    MechanismHero& near = addHero(X - 45.0f, Y);
    MechanismHero& inactive = addHero(X + 45.0f, Y);
    MechanismHero& edge = addHero(X - 50.0f, Y);
    near.m_bActive = true;
    CSnowMan* snowman = active();
    frame(*snowman);
    for (MechanismHero* hero : {&near, &inactive}) {
        EXPECT_EQ(hero->m_attacker.attacker, snowman);
        EXPECT_EQ(hero->m_attacker.kind, ACTOR_ATTACK_GENERAL);
        // The heroes are numbered in the order they were added, so 100 and 101 are expected.
        EXPECT_EQ(hero->m_attacker.damage, 100 + hero->GetPlayerIndex());
    }
    EXPECT_EQ(edge.m_attacker.attacker, nullptr) << "boxes that only touch";

    // Hidden it hurts nobody.
    hit(*snowman, WORM_ATTACK_WHIP);
    frame(*snowman, 0);
    // Clears the touch recorded before the snowman hid, so only a new one could set the attacker
    // again.
    near.CleanAttackerInfo();
    frame(*snowman);
    EXPECT_EQ(near.m_attacker.attacker, nullptr);
}

} // namespace
} // namespace test
