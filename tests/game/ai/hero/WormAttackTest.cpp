#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormState.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// A state that puts every target it is offered into the hit list at a
// point of the test's choosing, and keeps what it was asked.
class RecordingState : public CWormState
{
public:
    int CheckAttacked(CActor* hero, CAttackable* target, int, int) override
    {
        Offered.push_back(target);
        static_cast<CWorm*>(hero)->m_weaponInfo.AddToHitList(target, Points[target]);
        return 1;
    }
    int DoAttacked(CActor*, CAttackable* target, int factor, int weapon) override
    {
        Done.push_back(target);
        Factors.push_back(factor);
        Weapons.push_back(weapon);
        return 1;
    }

    std::map<CAttackable*, vuz::core::vector2df> Points;
    std::vector<CAttackable*> Offered;
    std::vector<CAttackable*> Done;
    std::vector<int> Factors;
    std::vector<int> Weapons;
};

class HeroAttack : public test::HeroStateTest
{
protected:
    // An active, visible target of the dog's kind in the level's list.
    test::BoxTarget& target(const vuz::core::rect<int>& box, TQ_MESSAGE_TAG tag = TQ_MESSAGE_TAG_DOG)
    {
        Targets.emplace_back(new test::BoxTarget(tag, box));
        test::BoxTarget& t = *Targets.back();
        t.m_bActive = true;
        t.m_visible = true;
        Level.Actors.push_back(&t);
        return t;
    }

    std::vector<std::unique_ptr<test::BoxTarget>> Targets;
    RecordingState State;
};

TEST_F(HeroAttack, OnlyTargetsTheWeaponMayHitAreOfferedInTheLevelsOrder)
{
    const vuz::core::rect<int> box(480, 440, 520, 500);
    test::BoxTarget& first = target(box);
    test::BoxTarget& inactive = target(box);
    inactive.m_bActive = false;
    test::BoxTarget& hidden = target(box);
    hidden.m_visible = false;
    test::BoxTarget& notForTheGun = target(box);
    notForTheGun.m_autoAimMask = 1 << WORM_ATTACK_WHIP;
    test::BoxTarget& anotherHero = target(box, TQ_MESSAGE_TAG_WORM);
    test::BoxTarget& last = target(box);
    (void)anotherHero;

    Hero->AttackTravel(&State, 1, WORM_ATTACK_WHIP);
    EXPECT_EQ(State.Offered, (std::vector<CAttackable*>{&first, &notForTheGun, &last}));
    EXPECT_TRUE(State.Done.empty()) << "the whip's list is the weapon's business";
    EXPECT_EQ(Hero->m_weaponInfo.m_hitList.size(), 3u);

    State.Offered.clear();
    Hero->m_weaponInfo.ClearHitList();
    Hero->AttackTravel(&State, 1, WORM_ATTACK_SHOOT);
    EXPECT_EQ(State.Offered, (std::vector<CAttackable*>{&first, &last}));
    EXPECT_FALSE(Hero->CanAttackActor(nullptr, WORM_ATTACK_SHOOT));
    EXPECT_FALSE(Hero->CanAttackActor(&first, 7)) << "no such weapon";
}

TEST_F(HeroAttack, OneGunShotHurtsOnlyTheNearestTargetItReached)
{
    const vuz::core::rect<int> box(0, 0, 10, 10);
    test::BoxTarget& far = target(box);
    test::BoxTarget& near = target(box);
    test::BoxTarget& alsoNear = target(box);
    State.Points[&far] = vuz::core::vector2df(800.0f, 500.0f);
    State.Points[&near] = vuz::core::vector2df(560.0f, 500.0f);
    State.Points[&alsoNear] = vuz::core::vector2df(440.0f, 500.0f);

    Hero->AttackTravel(&State, 3, WORM_ATTACK_SHOOT);
    EXPECT_EQ(State.Done, (std::vector<CAttackable*>{&near})) << "the first of equals";
    EXPECT_EQ(State.Factors, (std::vector<int>{3}));
    EXPECT_EQ(State.Weapons, (std::vector<int>{WORM_ATTACK_SHOOT}));
    EXPECT_TRUE(Hero->m_weaponInfo.m_hitList.empty());

    // A shot that reached nothing hurts nothing.
    Level.Actors.clear();
    Hero->AttackTravel(&State, 3, WORM_ATTACK_SHOOT);
    EXPECT_EQ(State.Done.size(), 1u);
}

TEST_F(HeroAttack, ASpinLaunchedHeroHurtsTheGreenWormsItTouches)
{
    // The hero's box is 40 x 40 standing on (500, 500).
    test::BoxTarget& touching = target(vuz::core::rect<int>(510, 470, 560, 520), TQ_MESSAGE_TAG_GREEN_ORGAN_WORM);
    test::BoxTarget& edgeOnly = target(vuz::core::rect<int>(520, 470, 560, 520), TQ_MESSAGE_TAG_GREEN_ORGAN_WORM);
    test::BoxTarget& otherKind = target(vuz::core::rect<int>(510, 470, 560, 520));

    Hero->m_carrySpeedX = 0.001f;
    EXPECT_FALSE(Hero->IsCanAttackByBody());
    Hero->m_carrySpeedX = -0.002f;
    EXPECT_TRUE(Hero->IsCanAttackByBody());

    Hero->AttackByBody();
    EXPECT_EQ(touching.m_attacker.attacker, Hero.get());
    EXPECT_EQ(touching.m_attacker.damage, static_cast<int>(ENEMY_MULTIPLE * 5));
    EXPECT_EQ(touching.m_attacker.kind, 3);
    EXPECT_EQ(edgeOnly.m_attacker.attacker, nullptr) << "boxes that only meet do not overlap";
    EXPECT_EQ(otherKind.m_attacker.attacker, nullptr);
}

} // namespace
