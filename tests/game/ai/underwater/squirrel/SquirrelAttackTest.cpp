/*
 * Checks the squirrel's attack on a hero it holds, from his answer to its grab through five slams
 * to the throw, and the ways it can be cut short. The hero records the messages and damage kinds
 * he gets, and the squirrel's counter, facing and animation are read beside them. Each slam is
 * sent as its animation starts, and the next one waits until an update finds that animation
 * played. The tests therefore alternate between playing an animation out and a 0 ms update that
 * lets the squirrel act on it.
 */
#include "ai/hero/CWeaponInfo.h"
#include "ai/underwater/squirrel/CSquirrel.h"
#include "ai/underwater/squirrel/CSquirrelAttack.h"
#include "ai/underwater/squirrel/CSquirrelWait.h"

#include "game/ai/underwater/squirrel/SquirrelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::MechanismHero;
using Strings = std::vector<std::string>;

class SquirrelAttack : public test::SquirrelTest
{
protected:
    static CState* attack() { return CSquirrelAttack::GetSingletonPtr(); }
    static CState* wait() { return CSquirrelWait::GetSingletonPtr(); }

    // Frames until the animation has played and the next update looked.
    void nextSlam(CSquirrel& squirrel)
    {
        playOut(squirrel);
        frame(squirrel, 0);
    }
};

TEST_F(SquirrelAttack, AHoldIsFourSlamsFromSideToSideALastOneAndTheThrowWithACackle)
{
    MechanismHero& hero = standingHero(static_cast<float>(X), static_cast<float>(Y));
    CSquirrel* squirrel = waitingSquirrel();
    // Turned left beforehand, so that facing right at the first slam is shown to be the attack's
    // own doing.
    squirrel->SetFace2(false);
    answer(*squirrel, hero);
    // Empties what he got before the attack, so that slam n is message n and the throw is message
    // 5.
    hero.Messages.clear();
    frame(*squirrel, 0);
    ASSERT_EQ(squirrel->GetCurrentState(), attack());
    EXPECT_TRUE(squirrel->m_bAttacking);
    EXPECT_TRUE(squirrel->IsAttackFlagSet()) << "what the hero and the big rat read";

    const struct
    {
        int anim;
        bool faceRight;
        int pose;
        const char* sound;
    } slams[] = {{3, true, 1, "SFX/BONK8"},
                 {3, false, 1, "SFX/CRASH1"},
                 {3, true, 1, "SFX/BONK8"},
                 {3, false, 1, "SFX/CRASH1"},
                 {5, true, 2, "SFX/BONK8"}};
    for (const auto& s : slams) {
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the slam's index; a copy would break this.
        const size_t n = &s - slams;
        ASSERT_EQ(hero.Messages.size(), n + 1) << "one slam per animation";
        const TQ_MESSAGE_PACK& slam = hero.Messages.back();
        EXPECT_EQ(slam.tag, TQ_MESSAGE_TAG_SQUIRREL);
        EXPECT_EQ(slam.sub, 4096);
        EXPECT_EQ(slam.param1, 100) << "the hero's own damage of the attack";
        EXPECT_EQ(slam.param2, s.pose) << n;
        // A void pointer keeps only an address, and a base class part may lie at another address
        // than the whole object, so the squirrel is turned into a CActor pointer first.
        EXPECT_EQ(slam.sender, static_cast<void*>(static_cast<CActor*>(squirrel)));
        EXPECT_EQ(squirrel->m_curAnim, s.anim) << n;
        EXPECT_EQ(squirrel->IsFace2Right(), s.faceRight) << n;
        EXPECT_EQ(Played.back(), s.sound) << n;
        // The counter reads 4, 3, 2, 1 over the four slams from side to side and still 1 during
        // the last one; it reaches 0 only when that one has played out.
        EXPECT_EQ(squirrel->m_attackCount, n < 4 ? 4 - static_cast<int>(n) : 1) << n;
        // Nothing more until the animation has played.
        frame(*squirrel);
        EXPECT_EQ(hero.Messages.size(), n + 1);
        nextSlam(*squirrel);
    }
    // One entry for each slam: the throw asks the hero for no damage.
    EXPECT_EQ(hero.DamageKinds, std::vector<int>(5, ACTOR_ATTACK_SQUIRREL));
    EXPECT_EQ(squirrel->m_attackCount, 0);
    EXPECT_EQ(squirrel->GetCurrentState(), attack()) << "the throw follows at the next look";

    frame(*squirrel, 0);
    EXPECT_EQ(squirrel->GetCurrentState(), wait());
    // With no ground under it the squirrel has fallen away from the hero by
    // now, or grabs him again.
    ASSERT_GE(hero.Messages.size(), 6u);
    const TQ_MESSAGE_PACK& thrown = hero.Messages[5];
    EXPECT_EQ(thrown.tag, TQ_MESSAGE_TAG_SQUIRREL);
    EXPECT_EQ(thrown.sub, 2048);
    EXPECT_EQ(thrown.param1, 0);
    EXPECT_EQ(thrown.param2, 0);
    EXPECT_EQ(Played, (Strings{"SFX/BONK8", "SFX/CRASH1", "SFX/BONK8", "SFX/CRASH1", "SFX/BONK8", "SFX/CACKLE2"}));
    EXPECT_FALSE(squirrel->m_bAttacking);
    EXPECT_EQ(squirrel->m_curAnim, CSquirrel::ANIM_IDLE_A);
    EXPECT_TRUE(squirrel->IsFace2Right());
}

TEST_F(SquirrelAttack, AHeroWhoDiesDuringTheSlamsIsNotThrown)
{
    for (int slamsBefore : {1, 3, 5}) {
        // The squirrel must find this round's hero and no other, so the level's lists are emptied
        // and then the heroes' own.
        Level.Heroes.clear();
        Level.Alive.clear();
        Heroes.List.clear();
        MechanismHero* hero = nullptr;
        CSquirrel* squirrel = slammingSquirrel(hero);
        // Starts at 1 because slammingSquirrel() has already brought the first slam. The value 5
        // reaches the last slam, after which a living hero would be thrown.
        for (int i = 1; i < slamsBefore; ++i)
            nextSlam(*squirrel);
        hero->SetHP(0);
        hero->Messages.clear();
        // Out of his sight, so that no grab follows either.
        test::LevelHeroes::Move(*hero, X + 5000.0f, static_cast<float>(Y));
        // The latest slam's animation has only just begun, so this single update shows that a
        // death is noticed at once and not when the animation ends.
        frame(*squirrel, 0);
        EXPECT_EQ(squirrel->GetCurrentState(), wait()) << slamsBefore;
        EXPECT_TRUE(hero->Messages.empty()) << "no throw after " << slamsBefore;
        EXPECT_EQ(squirrel->m_boundActor, nullptr);
        EXPECT_FALSE(squirrel->m_bAttacking);
        // Sounds of earlier rounds may still be in the list, which does no harm, as no round may
        // cackle.
        for (const std::string& sound : Played)
            EXPECT_NE(sound, "SFX/CACKLE2");
    }
}

TEST_F(SquirrelAttack, WhileItSlamsHitsAndTheBigRatAreIgnored)
{
    MechanismHero* hero = nullptr;
    CSquirrel* squirrel = slammingSquirrel(hero);
    MechanismHero& rider = standingHero(X + 5000.0f, static_cast<float>(Y));
    test::TaggedActor rat(TQ_MESSAGE_TAG_BIG_MOUSE);
    // The rat carries a rider of its own, so a squirrel that listened to it would have another
    // hero to take.
    rat.m_boundActor = &rider;
    ratSays(*squirrel, &rat, 0x4000);
    ratSays(*squirrel, &rat, 8192);
    squirrel->AddAttacker(&Hitter, 9, 2);
    frame(*squirrel, 0);
    EXPECT_EQ(squirrel->GetCurrentState(), attack());
    EXPECT_EQ(squirrel->m_boundActor, hero) << "the rider is not handed over";
    EXPECT_TRUE(rider.Messages.empty());
    EXPECT_FALSE(squirrel->m_bRemoved) << "neither the bite nor the plasma kills it";
    // The update empties the mailbox even of messages it ignores; left there, they would take
    // effect once the squirrel waits again.
    EXPECT_EQ(squirrel->m_pMsgPool->GetCount(), 0) << "and they are not kept for later";
    // One more slam shows that the hit was dropped and not merely put off: the state and the
    // single hit point are unchanged.
    nextSlam(*squirrel);
    EXPECT_EQ(squirrel->GetCurrentState(), attack());
    EXPECT_EQ(squirrel->GetHP(), 1);
}

TEST_F(SquirrelAttack, AResetEndsTheAttackAndForgetsTheHeroAndTheMail)
{
    MechanismHero* hero = nullptr;
    CSquirrel* squirrel = slammingSquirrel(hero);
    // A second answer is left unread on purpose, so that the reset has a message to throw away.
    answer(*squirrel, *hero);
    squirrel->Reset();
    EXPECT_EQ(squirrel->m_attackCount, 0);
    EXPECT_FALSE(squirrel->m_bAttacking);
    EXPECT_EQ(squirrel->m_boundActor, nullptr);
    EXPECT_EQ(squirrel->m_pMsgPool->GetCount(), 0);
}

} // namespace
