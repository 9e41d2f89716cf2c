/*
 * Checks which targets the hero may hit, which one a shot hurts and where auto-aim points. A test
 * fills the level with box targets, calls AttackTravel, AttackByBody or AutoAiming on the hero,
 * and compares what comes back. For AttackTravel a recording state stands in for the hero's own:
 * the hero offers it targets, it writes hits into the hero's weapon info, and a gun shot then
 * calls it back for the one target hurt. A second fixture adds actors from the attach actor pool,
 * which are met after the level's own. Hit lists and records pile up between calls, so tests clear
 * them by hand.
 */
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/IVulnus.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormState.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// A state that puts every target it is offered into the hit list at a
// point of the test's choosing, and keeps what it was asked.
class RecordingAttackState : public CWormState
{
public:
    // Reports a hit for whatever it is given, so a target missing from Offered was turned away by
    // the hero before the state was asked.
    int CheckAttacked(CActor* hero, CAttackable* target, int, int) override
    {
        Offered.push_back(target);
        // Looking up a target the test gave no point inserts a default one, so tests that don't
        // care about distance can leave Points empty.
        static_cast<CWorm*>(hero)->m_weaponInfo.AddToHitList(target, Points[target]);
        return 1;
    }
    int DoAttacked(CActor*, CAttackable* target, int factor, int weapon) override
    {
        // The three vectors grow together: entry i of Done, Factors and Weapons describes the same
        // call.
        Done.push_back(target);
        Factors.push_back(factor);
        Weapons.push_back(weapon);
        return 1;
    }

    // Where the hit on each target is said to have landed. AttackTravel picks the gun's victim by
    // these points, not by the targets' boxes.
    std::map<CAttackable*, vuz::core::vector2df> Points;
    std::vector<CAttackable*> Offered;
    std::vector<CAttackable*> Done;
    std::vector<int> Factors;
    std::vector<int> Weapons;
};

class HeroAttack : public test::HeroStateTest
{
protected:
    RecordingAttackState State;
};

TEST_F(HeroAttack, OnlyTargetsTheWeaponMayHitAreOfferedInTheLevelsOrder)
{
    // All six targets share one box, so nothing but flags, mask and tag can tell them apart.
    const vuz::core::rect<int> box(480, 440, 520, 500);
    test::BoxTarget& first = target(box);
    test::BoxTarget& inactive = target(box);
    inactive.m_bActive = false;
    test::BoxTarget& hidden = target(box);
    hidden.m_visible = false;
    test::BoxTarget& notForTheGun = target(box);
    // The mask has one bit per weapon. With the whip's bit alone this target is offered in the
    // first pass and missing from the second.
    notForTheGun.m_autoAimMask = 1 << WORM_ATTACK_WHIP;
    test::BoxTarget& anotherHero = target(box, TQ_MESSAGE_TAG_WORM);
    test::BoxTarget& last = target(box);
    (void)anotherHero;

    Hero->AttackTravel(&State, 1, WORM_ATTACK_WHIP);
    EXPECT_EQ(State.Offered, (std::vector<CAttackable*>{&first, &notForTheGun, &last}));
    EXPECT_TRUE(State.Done.empty()) << "the whip's list is the weapon's business";
    // The whip leaves its hits in the list: first, notForTheGun and last make three.
    EXPECT_EQ(Hero->m_weaponInfo.m_hitList.size(), 3u);

    // Neither list empties itself after a whip pass. Left alone, Offered would hold the three old
    // entries in front of the gun's two.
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
    // With the hero at x 500 the points lie 300, 60 and 60 px away sideways at one height, so near
    // and alsoNear tie and the one met first wins. AutoAiming settles its ties the other way
    // round.
    State.Points[&far] = vuz::core::vector2df(800.0f, 500.0f);
    State.Points[&near] = vuz::core::vector2df(560.0f, 500.0f);
    State.Points[&alsoNear] = vuz::core::vector2df(440.0f, 500.0f);

    Hero->AttackTravel(&State, 3, WORM_ATTACK_SHOOT);
    EXPECT_EQ(State.Done, (std::vector<CAttackable*>{&near})) << "the first of equals";
    EXPECT_EQ(State.Factors, (std::vector<int>{3}));
    EXPECT_EQ(State.Weapons, (std::vector<int>{WORM_ATTACK_SHOOT}));
    // A gun shot uses up the hit list, unlike the whip, so the next shot can't hurt a target left
    // over from this one.
    EXPECT_TRUE(Hero->m_weaponInfo.m_hitList.empty());

    // A shot that reached nothing hurts nothing.
    Level.Actors.clear();
    Hero->AttackTravel(&State, 3, WORM_ATTACK_SHOOT);
    // The one entry is still that of the first shot, as Done was not cleared.
    EXPECT_EQ(State.Done.size(), 1u);
}

TEST_F(HeroAttack, ASpinLaunchedHeroHurtsTheGreenWormsItTouches)
{
    // The hero's box is 40 x 40 standing on (500, 500).
    test::BoxTarget& touching = target(vuz::core::rect<int>(510, 470, 560, 520), TQ_MESSAGE_TAG_GREEN_ORGAN_WORM);
    // The hero's box spans x 480..520. This target starts at 520 and shares just the edge, while
    // touching starts at 510 and overlaps by 10 px.
    test::BoxTarget& edgeOnly = target(vuz::core::rect<int>(520, 470, 560, 520), TQ_MESSAGE_TAG_GREEN_ORGAN_WORM);
    // Same box as touching, so the tag alone spares it.
    test::BoxTarget& otherKind = target(vuz::core::rect<int>(510, 470, 560, 520));

    // The carry speed has to pass a small threshold: 0.001 is too little, and 0.002 is enough even
    // when it points left.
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

// A target box of 20 x 20 centred on (x, y).
vuz::core::rect<int> around(int x, int y)
{
    return vuz::core::rect<int>(x - 10, y - 10, x + 10, y + 10);
}

// Indexed by the sector AutoAiming returns: 0 is the steepest upward pose, 2 is straight ahead, 4
// is the steepest downward one. Animation 29 is thus sector 1, and 35 is the forward pose.
const int GUN_ANIMS[5] = {27, 29, 35, 31, 33};
// Kind 3 aims from the centre of the hero's box, (500, 480).
const int BODY_KIND = 3;

// A target with the wound's tag that also implements IVulnus. Both are needed: the plain BoxTarget
// below carries the same tag and is still refused.
class WoundDouble : public test::BoxTarget, public IVulnus
{
public:
    explicit WoundDouble(const vuz::core::rect<int>& box) : BoxTarget(TQ_MESSAGE_TAG_VULNUS, box) {}
    bool IsVulnerable() const override { return Open; }
    bool Open = false;
};

TEST_F(HeroAttack, AWoundIsHitOnlyWhileItIsOpen)
{
    WoundDouble wound(around(600, 480));
    wound.m_visible = true;
    EXPECT_FALSE(Hero->CanAttackActor(&wound, WORM_ATTACK_WHIP));
    wound.Open = true;
    EXPECT_TRUE(Hero->CanAttackActor(&wound, WORM_ATTACK_WHIP));
    test::BoxTarget notAWound(TQ_MESSAGE_TAG_VULNUS, around(600, 480));
    notAWound.m_visible = true;
    EXPECT_FALSE(Hero->CanAttackActor(&notAWound, WORM_ATTACK_WHIP)) << "a wound that cannot tell stays shut";
}

TEST_F(HeroAttack, ATargetExactlyAtTheRangeIsChosenAndOneBeyondIsNot)
{
    Hero->SetFace2(true);
    // The start values are wrong on purpose: AutoAiming must fill all three outputs even when it
    // finds no target and returns false.
    int dir = -1;
    bool right = false;
    vuz::core::vector2df aim;
    // The centre of this box is 101 px from (500, 480), one more than the range of 100.
    target(around(601, 480));
    EXPECT_FALSE(Hero->AutoAiming(GUN_ANIMS, 100.0f, BODY_KIND, dir, right, aim));
    EXPECT_EQ(dir, 2);
    EXPECT_TRUE(right) << "the hero's own facing";
    EXPECT_EQ(aim, vuz::core::vector2df(1.0f, 0.0f));

    Level.Actors.clear();
    // Straight below at 580 - 480 = 100 px, exactly the range, which still counts.
    target(around(500, 580));
    EXPECT_TRUE(Hero->AutoAiming(GUN_ANIMS, 100.0f, BODY_KIND, dir, right, aim));
    EXPECT_EQ(dir, 4);
    EXPECT_EQ(aim, vuz::core::vector2df(0.0f, 1.0f));
}

TEST_F(HeroAttack, TheSectorFollowsTheTargetsAngleAboveAndBelowTheForwardLine)
{
    // The gun aims from its muzzle, module 0 of the forward pose: (480, 460).
    EXPECT_EQ(Hero->MuzzlePosition(35, 0), vuz::core::vector2df(480.0f, 460.0f));
    const struct
    {
        int x, y;
        int dir;
        bool right;
    } cases[] = {
        {600, 460 - 58, 1, true},   // 30 degrees up
        {536, 460 - 100, 0, true},  // 70 degrees up
        {600, 460 - 30, 2, true},   // 15 degrees
        {400, 460 + 58, 3, false},  // 30 degrees down, behind
        {510, 460 + 100, 4, true},  // nearly straight down
    };
    for (const auto& c : cases) {
        // One target at a time, or a nearer one from an earlier case would be chosen again.
        Level.Actors.clear();
        target(around(c.x, c.y));
        int dir = -1;
        bool right = true;
        vuz::core::vector2df aim;
        EXPECT_TRUE(Hero->AutoAiming(GUN_ANIMS, 700.0f, WORM_ATTACK_SHOOT, dir, right, aim)) << c.x << "," << c.y;
        EXPECT_EQ(dir, c.dir) << c.x << "," << c.y;
        EXPECT_EQ(right, c.right) << c.x << "," << c.y;
        // The shot points at the target from the muzzle of the chosen pose.
        const vuz::core::vector2df muzzle = Hero->MuzzlePosition(GUN_ANIMS[c.dir], c.right ? 0 : 1);
        const float dx = static_cast<float>(c.x) - muzzle.X;
        const float dy = static_cast<float>(c.y) - muzzle.Y;
        const float length = std::sqrt(dx * dx + dy * dy);
        EXPECT_NEAR(aim.X, dx / length, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(aim.Y, dy / length, 1e-4f) << c.x << "," << c.y;
    }
}

TEST_F(HeroAttack, OfTwoTargetsAtTheSameDistanceTheLastMetIsChosen)
{
    // Both centres are 100 px from (500, 480), one on each side, so the facing returned tells
    // which was chosen.
    target(around(600, 480));
    target(around(400, 480));
    int dir = -1;
    bool right = true;
    vuz::core::vector2df aim;
    EXPECT_TRUE(Hero->AutoAiming(GUN_ANIMS, 400.0f, BODY_KIND, dir, right, aim));
    EXPECT_FALSE(right);
    EXPECT_EQ(dir, 2);
    EXPECT_EQ(aim, vuz::core::vector2df(-1.0f, 0.0f));
}

TEST_F(HeroAttack, WithoutATargetShotsInARowKeepTheDirectionShown)
{
    Hero->SetFace2(true);
    int dir = -1;
    bool right = true;
    vuz::core::vector2df aim;
    // A shot 400 ms ago still counts as one in a row. The pose shown, 29, is entry 1 of GUN_ANIMS,
    // so sector 1 is kept, with its diagonal (1, -1) pointing up as y grows downward.
    Hero->m_lastAimTime = static_cast<float>(Timer->GetCurrentTime()) - 400.0f;
    Hero->SetAnimation(29, -1, true);
    EXPECT_FALSE(Hero->AutoAiming(GUN_ANIMS, 700.0f, WORM_ATTACK_SHOOT, dir, right, aim));
    EXPECT_EQ(dir, 1);
    EXPECT_EQ(aim, vuz::core::vector2df(1.0f, -1.0f));
    EXPECT_FLOAT_EQ(Hero->m_lastAimTime, static_cast<float>(Timer->GetCurrentTime()) - 400.0f) << "not renewed";

    // Half a second on, the hero shoots forward again.
    Hero->m_lastAimTime = static_cast<float>(Timer->GetCurrentTime()) - 500.0f;
    EXPECT_FALSE(Hero->AutoAiming(GUN_ANIMS, 700.0f, WORM_ATTACK_SHOOT, dir, right, aim));
    EXPECT_EQ(dir, 2);
    EXPECT_EQ(aim, vuz::core::vector2df(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(Hero->m_lastAimTime, static_cast<float>(Timer->GetCurrentTime()));
}

TEST_F(HeroAttack, TheWhipAimsFromAThirdOfTheWayDownTheHerosBox)
{
    // The box spans 460..500: the whip aims from y 473, so a target at that
    // height is straight ahead and one 40 px lower is a diagonal.
    target(around(600, 473));
    int dir = -1;
    bool right = true;
    vuz::core::vector2df aim;
    // Poses by sector, as in GUN_ANIMS. Sectors 3 and 4 share pose 21, so the sector can't always
    // be read back from the pose.
    const int whip[5] = {20, 22, 19, 21, 21};
    EXPECT_TRUE(Hero->AutoAiming(whip, 400.0f, WORM_ATTACK_WHIP, dir, right, aim));
    EXPECT_EQ(dir, 2);
    EXPECT_EQ(Hero->m_curAnim, 19) << "the whip's forward pose is taken first";
    Level.Actors.clear();
    // From (500, 473) this target is 100 px across and 100 px down, a 45 degree diagonal. The aim
    // (1, 1) is not scaled to length 1, while the gun's aim is.
    target(around(600, 573));
    EXPECT_TRUE(Hero->AutoAiming(whip, 400.0f, WORM_ATTACK_WHIP, dir, right, aim));
    EXPECT_EQ(dir, 3);
    EXPECT_EQ(aim, vuz::core::vector2df(1.0f, 1.0f)) << "the whip takes the sector's vector";
}

// Pooled actors among the targets: each with a 20 x 20 px box around its
// position. The pool goes after the hero, which gives its shells back to
// it, and before the sprites' textures.
class HeroAttackOnPooled : public HeroAttack
{
protected:
    // One test deletes the pool itself, so this runs a second time there and relies on Instance()
    // being null afterwards.
    void TearDown() override
    {
        Hero.reset();
        SAFE_DELETE(CAttachActorManager::Instance());
        HeroAttack::TearDown();
    }

    // The pool keeps ownership of the returned actor, so tests must not delete it. The sprite is
    // loaded before the animation is set, and both flags are raised because targets that are
    // inactive or hidden get filtered out.
    CAttachActor* pooled(float x, float y)
    {
        CAttachActor* actor = CAttachActorManager::GetSingleton()->CreateAttachActor();
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a pointer can't do.
        EXPECT_TRUE(actor->Load("data/2d/lv_common/bonus.bsprite", true));
        actor->SetAnimation(0, -1, true);
        actor->SetPosition(x, y, 0.0f);
        actor->m_bActive = true;
        actor->m_visible = true;
        return actor;
    }
};

TEST_F(HeroAttackOnPooled, PooledActorsInUseAreOfferedAfterTheLevelsActors)
{
    CAttachActor* first = pooled(500.0f, 470.0f);
    CAttachActor* notForTheWhip = pooled(500.0f, 470.0f);
    notForTheWhip->m_autoAimMask = 1 << WORM_ATTACK_SHOOT;
    CAttachActor* inactive = pooled(500.0f, 470.0f);
    inactive->m_bActive = false;
    CAttachActor* released = pooled(500.0f, 470.0f);
    // Back in the pool the actor no longer counts, though its position matches that of the one
    // offered.
    CAttachActorManager::GetSingleton()->ReleaseAttachActor(released);
    // Made last but expected first, so the order is level before pool and not order of creation.
    test::BoxTarget& actor = target(vuz::core::rect<int>(480, 440, 520, 500));

    Hero->AttackTravel(&State, 1, WORM_ATTACK_WHIP);
    EXPECT_EQ(State.Offered, (std::vector<CAttackable*>{&actor, first}));
}

TEST_F(HeroAttackOnPooled, OfATargetAndAPooledActorAtTheSameDistanceThePooledOneIsChosen)
{
    target(around(600, 480));
    // 100 px to the left against 100 px to the right: a tie, which goes to the target met last.
    pooled(400.0f, 480.0f);
    int dir = -1;
    bool right = true;
    vuz::core::vector2df aim;
    EXPECT_TRUE(Hero->AutoAiming(GUN_ANIMS, 400.0f, BODY_KIND, dir, right, aim));
    EXPECT_FALSE(right) << "the pooled actor, met last";

    // Without a pool only the level's actors count.
    SAFE_DELETE(CAttachActorManager::Instance());
    // The pooled actor went with its pool, which leaves the target at x 600 and turns the aim to
    // the right.
    EXPECT_TRUE(Hero->AutoAiming(GUN_ANIMS, 400.0f, BODY_KIND, dir, right, aim));
    EXPECT_TRUE(right);
}

} // namespace
