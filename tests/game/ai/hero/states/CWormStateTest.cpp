/*
 * Checks how the hero's gun, plasma and whip decide that a target is struck, and what the target
 * then receives. Targets are plain boxes that record the damage given to them, so a test can tell
 * a hit that is only listed from one that hurts. The weapon tests go through the wait state's
 * CheckAttacked, which works with the hero's hit list, or DoAttacked, which hurts directly. Both
 * depend on the hero's position, its aim and the sizes and damage table set up beforehand. The
 * last two tests ask the weapon info itself, to pin the exact borders of the plasma band and of
 * the whip's box.
 */
#include "ai/hero/states/CWormState.h"

#include "ai/framework/CBigShootEffect.h"
#include "ai/hero/states/CWormStateWait.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vuz::core::rect;
using vuz::core::vector2df;

// Something the hero shoots at, and every hit it was given.
class Target : public test::BoxTarget
{
public:
    Target(TQ_MESSAGE_TAG tag, const rect<int>& box) : BoxTarget(tag, box) {}

    // Only records the call, so no hit changes the target and the same one can be struck
    // repeatedly. The damage arrives already multiplied by the attack table.
    void AddAttacker(CActor* attacker, int damage, int kind) override { Hits.push_back({attacker, damage, kind}); }

    std::vector<AttackerInfo> Hits;
};

// The beam of the plasma gun: a frame whose modules 0 and 1 lie 400 px apart.
contentgen::SpriteData beamSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"beam.bmp", 16, 16}};
    s.Modules = {test::spriteModule(0, 4, 4), test::spriteModule(0, 4, 4)};
    contentgen::SpriteFrame beam;
    // The 400 px between the modules become the length of the plasma band: from a muzzle at x 480
    // it ends at 880.
    beam.FModules = {{0, 0, -2, 0}, {1, 400, -2, 0}};
    s.Frames = {beam};
    // The box is fitted by frame index, so the frame has to be in the sprite first.
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim anim;
    anim.AFrames = {{0, 20, 0, 0, 0}};
    s.Anims = {anim};
    return s;
}

// A waiting hero at (500, 500) whose gun's band runs from the muzzle (module
// 0 of its frame, 20 px left of and 40 px above its position) 1000 px along
// its aim, 10 px thick.
class HeroWeapons : public test::HeroStateTest
{
protected:
    void beforeHero() override
    {
        // Beside the sprite, where its image names are looked up.
        write("data/2d/lv_common/big_shot.bsprite", test::spriteBytes(beamSprite()));
        // Name and size match the image entry of beamSprite().
        vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {16, 16});
        ASSERT_TRUE(Driver->writeImageToFile(image, "data/2d/lv_common/beam.bmp"));
        // The image came from a create call, so the reference held here is given up once the file
        // is written.
        image->drop();
    }

    void SetUp() override
    {
        // Has to come first, since the lines below already use the hero.
        HeroStateTest::SetUp();
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        // Counted to each side of the aim: with the muzzle at y 460 the gun's band covers 455 to
        // 465, and its 1000 px end at x 1480.
        WEAPON_SHOOT_H = 5;
        WEAPON_SHOOT_W = 1000;
        // Damage is the caller's factor times the entry for the weapon and the enemy's kind: a
        // factor of 2 gives 14 for a shot and 24 for plasma.
        for (int column = 0; column < ENEMY_KIND_NUM; ++column) {
            m_nWormAttackTable[WORM_ATTACK_SHOOT][column] = 7;
            m_nWormAttackTable[WORM_ATTACK_PLASMA][column] = 12;
        }
        // Set after the loop, which would otherwise overwrite it. The differing value shows that
        // the column follows the target's kind.
        m_nWormAttackTable[WORM_ATTACK_SHOOT][ENEMY_KIND_SNOWMAN] = 5;
        aim(1.0f, 0.0f);
    }

    // Changes the direction only; the hero's position is left alone.
    void aim(float x, float y) { Hero->m_shootDir = vector2df(x, y); }

    // The beam leaves the muzzle along (1, 0).
    void fireBeam()
    {
        CBigShootEffect* beam =
            static_cast<CBigShootEffect*>(Hero->GetEffectManager()->GetEffect(CEffect::TQ_EFFECT_BIG_SHOOT));
        ASSERT_NE(beam, nullptr);
        beam->Play(480.0f, 460.0f, 0.0f, 1.0f, 0.0f);
    }

    // Gives the wait state whatever state the hero is in; the attack checks are called through it
    // with the hero as an argument.
    CWormState* state() { return CWormStateWait::GetSingletonPtr(); }
};

TEST_F(HeroWeapons, TheGunOnlyListsItsTargetsOnce)
{
    Target dog(TQ_MESSAGE_TAG_DOG, rect<int>(600, 400, 700, 520));
    Target crow(TQ_MESSAGE_TAG_RAVEN, rect<int>(800, 400, 900, 520));
    EXPECT_EQ(state()->CheckAttacked(Hero.get(), &dog, 3, WORM_ATTACK_SHOOT), 1);
    EXPECT_EQ(state()->CheckAttacked(Hero.get(), &crow, 3, WORM_ATTACK_SHOOT), 1);
    EXPECT_EQ(state()->CheckAttacked(Hero.get(), &dog, 3, WORM_ATTACK_SHOOT), 0) << "already listed";
    EXPECT_TRUE(dog.Hits.empty());
    EXPECT_TRUE(crow.Hits.empty());
    ASSERT_EQ(Hero->m_weaponInfo.m_hitList.size(), 2u);
    // The list holds CAttackable pointers, so the address is cast to that base before comparing.
    EXPECT_EQ(Hero->m_weaponInfo.m_hitList[0].target, static_cast<CAttackable*>(&dog));
    EXPECT_FLOAT_EQ(Hero->m_weaponInfo.m_hitList[0].point.X, 600.0f) << "enters by the left edge";
    EXPECT_TRUE(Level.plays(CEffect::TQ_EFFECT_SHOOT).empty()) << "the sweep shows the hits";

    // The whip has its own test in its states; through this one it misses.
    EXPECT_EQ(state()->CheckAttacked(Hero.get(), &crow, 3, WORM_ATTACK_WHIP), 0);
}

TEST_F(HeroWeapons, PlasmaHurtsATargetOnceWhileItStaysInTheHitList)
{
    fireBeam();
    Target dog(TQ_MESSAGE_TAG_DOG, rect<int>(600, 400, 700, 520));
    // Each pass reports a hit, but only the first reaches AddAttacker, because the target is then
    // in the hit list.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(state()->CheckAttacked(Hero.get(), &dog, 2, WORM_ATTACK_PLASMA), 1) << "frame " << frame;
    ASSERT_EQ(dog.Hits.size(), 1u);
    EXPECT_EQ(dog.Hits[0].attacker, Hero.get());
    EXPECT_EQ(dog.Hits[0].damage, 24);
    EXPECT_EQ(dog.Hits[0].kind, WORM_ATTACK_PLASMA);
    EXPECT_EQ(Level.plays(CEffect::TQ_EFFECT_SHOOT).size(), 3u) << "sparks at every pass";

    // A new hit list is a new attack.
    Hero->m_weaponInfo.ClearHitList();
    EXPECT_EQ(state()->CheckAttacked(Hero.get(), &dog, 2, WORM_ATTACK_PLASMA), 1);
    EXPECT_EQ(dog.Hits.size(), 2u);

    // Starts at x 1100, past the beam's end at 880 but within the gun's reach of 1480, so the
    // gun's length would wrongly hit it.
    Target far(TQ_MESSAGE_TAG_DOG, rect<int>(1100, 400, 1200, 520));
    EXPECT_EQ(state()->CheckAttacked(Hero.get(), &far, 2, WORM_ATTACK_PLASMA), 0) << "beyond the beam";
    EXPECT_TRUE(far.Hits.empty());
}

TEST_F(HeroWeapons, ADirectHitHurtsEveryTimeAndSparksWhereItLanded)
{
    Target dog(TQ_MESSAGE_TAG_DOG, rect<int>(600, 400, 700, 520));
    // Unlike CheckAttacked, two identical calls hurt twice: the hit list does not hold back a
    // direct hit.
    EXPECT_EQ(state()->DoAttacked(Hero.get(), &dog, 2, WORM_ATTACK_SHOOT), 1);
    EXPECT_EQ(state()->DoAttacked(Hero.get(), &dog, 2, WORM_ATTACK_SHOOT), 1);
    ASSERT_EQ(dog.Hits.size(), 2u);
    EXPECT_EQ(dog.Hits[1].damage, 14);
    EXPECT_EQ(dog.Hits[1].kind, WORM_ATTACK_SHOOT);
    const std::vector<CEffect::PlayRequest> sparks = Level.plays(CEffect::TQ_EFFECT_SHOOT);
    ASSERT_EQ(sparks.size(), 2u);
    EXPECT_FLOAT_EQ(sparks[0].x, 600.0f);
    EXPECT_EQ(sparks[0].flags, 0);
    EXPECT_TRUE(Level.plays(CEffect::TQ_EFFECT_SNOWMAN_SHOOT).empty());

    // Ends at y 200, far above the band's upper edge at 455.
    Target missed(TQ_MESSAGE_TAG_DOG, rect<int>(600, 100, 700, 200));
    EXPECT_EQ(state()->DoAttacked(Hero.get(), &missed, 2, WORM_ATTACK_SHOOT), 0);
    EXPECT_TRUE(missed.Hits.empty());
    EXPECT_EQ(Level.plays(CEffect::TQ_EFFECT_SHOOT).size(), 2u);
}

TEST_F(HeroWeapons, TheSnowmansSparksSitInsideItAwayFromTheSideHit)
{
    // 80 wide and 60 high: three quarters of the width is 60, a third of the height 20.
    Target snowman(TQ_MESSAGE_TAG_SNOWMAN, rect<int>(600, 420, 680, 480));
    // The result names the side that was struck, 1 for the left and 2 for the right, so it is more
    // than a yes or no.
    const int fromLeft = state()->DoAttacked(Hero.get(), &snowman, 1, WORM_ATTACK_SHOOT);
    EXPECT_EQ(fromLeft, 1);
    ASSERT_EQ(snowman.Hits.size(), 1u);
    EXPECT_EQ(snowman.Hits[0].damage, 5);

    // From the right: the hero stands beyond the snowman and shoots back.
    Hero->SetPosition(900.0f, 500.0f, 0.0f);
    // Moving the hero does not turn the aim, so it is reversed by hand.
    aim(-1.0f, 0.0f);
    const int fromRight = state()->DoAttacked(Hero.get(), &snowman, 1, WORM_ATTACK_SHOOT);
    EXPECT_EQ(fromRight, 2);

    const std::vector<CEffect::PlayRequest> sparks = Level.plays(CEffect::TQ_EFFECT_SNOWMAN_SHOOT);
    ASSERT_EQ(sparks.size(), 2u);
    EXPECT_TRUE(Level.plays(CEffect::TQ_EFFECT_SHOOT).empty());
    EXPECT_FLOAT_EQ(sparks[0].x, 600.0f + 60.0f);
    EXPECT_EQ(sparks[0].flags, 1) << "mirrored";
    EXPECT_FLOAT_EQ(sparks[1].x, 680.0f - 60.0f);
    EXPECT_EQ(sparks[1].flags, 0);
    // A third of the height below where the band's upper edge came in.
    EXPECT_FLOAT_EQ(sparks[0].y, 455.0f + 20.0f);
    // With the aim reversed, the edge that gives the entry point lies at 465 instead of 455, hence
    // 485 rather than 475.
    EXPECT_FLOAT_EQ(sparks[1].y, 465.0f + 20.0f);
}

TEST_F(HeroWeapons, AHitStaysAHitInALevelWithoutSparks)
{
    // Sparks are only decoration: the return value and the recorded damage must not depend on
    // them.
    Level.WithEffects = false;
    Target dog(TQ_MESSAGE_TAG_DOG, rect<int>(600, 400, 700, 520));
    EXPECT_EQ(state()->DoAttacked(Hero.get(), &dog, 1, WORM_ATTACK_SHOOT), 1);
    EXPECT_EQ(dog.Hits.size(), 1u);
    fireBeam();
    Target snowman(TQ_MESSAGE_TAG_SNOWMAN, rect<int>(600, 420, 680, 480));
    EXPECT_EQ(state()->CheckAttacked(Hero.get(), &snowman, 1, WORM_ATTACK_PLASMA), 1);
    EXPECT_EQ(snowman.Hits.size(), 1u);
}

TEST_F(HeroWeapons, AWeaponOutsideTheHerosKindsMissesEverything)
{
    Target dog(TQ_MESSAGE_TAG_DOG, rect<int>(600, 400, 700, 520));
    for (int weapon : {-1, 3, 4, 99}) {
        EXPECT_EQ(state()->CheckAttacked(Hero.get(), &dog, 1, weapon), 0) << weapon;
        EXPECT_EQ(state()->DoAttacked(Hero.get(), &dog, 1, weapon), 0) << weapon;
    }
    EXPECT_TRUE(dog.Hits.empty());
    // A null target is a miss even with a valid weapon.
    EXPECT_EQ(state()->DoAttacked(Hero.get(), nullptr, 1, WORM_ATTACK_SHOOT), 0);
}

TEST_F(HeroWeapons, ThePlasmaBandIsTwiceTheGunsThicknessAndAsLongAsTheBeam)
{
    // Played away from the hero: the band still leaves the muzzle (480, 460),
    // 10 px to each side and 400 px long (modules 0 and 1 of the beam).
    CBigShootEffect* beam =
        static_cast<CBigShootEffect*>(Hero->GetEffectManager()->GetEffect(CEffect::TQ_EFFECT_BIG_SHOOT));
    ASSERT_NE(beam, nullptr);
    // The beam supplies only its length here; its own place must not move the band.
    beam->Play(100.0f, 100.0f, 0.0f, 1.0f, 0.0f);
    const struct
    {
        const char* what;
        rect<int> box;
        int side;
        vector2df point;
    } cases[] = {
        {"the upper edge enters", {600, 440, 700, 480}, 1, {600, 450}},
        {"only the lower edge enters", {600, 455, 700, 480}, 1, {600, 470}},
        {"beyond the gun's thickness", {600, 466, 700, 490}, 1, {600, 470}},
        {"below the band", {600, 471, 700, 500}, 0, {0, 0}},
        {"the beam's tip", {870, 440, 900, 480}, 1, {870, 450}},
        {"beyond the beam, within the gun's reach", {881, 440, 950, 480}, 0, {0, 0}},
        {"the muzzle inside: the far side at the centre", {400, 440, 500, 480}, 2, {450, 460}},
    };
    for (const auto& c : cases) {
        Target target(TQ_MESSAGE_TAG_DOG, c.box);
        // Starts at a value no case expects, so the (0, 0) of the misses proves that the check
        // writes the point even then.
        vector2df point(-1.0f, -1.0f);
        EXPECT_EQ(Hero->m_weaponInfo.CheckAttackedShoot(Hero.get(), &target, point, WORM_ATTACK_PLASMA), c.side)
            << c.what;
        EXPECT_EQ(point, c.point) << c.what;
    }
    // Still holds the band of the last check above. The corners run start and end of the upper
    // edge, then start and end of the lower one: 460 - 10 = 450 and 460 + 10 = 470.
    const CWeaponInfo::QuadCorner* quad = Hero->m_weaponInfo.m_shotQuad;
    const int corners[4][2] = {{480, 450}, {880, 450}, {480, 470}, {880, 470}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].x, corners[i][0]) << i;
        EXPECT_EQ(quad[i].y, corners[i][1]) << i;
    }
}

// A hero whose frame holds an attack box beside its collision box: 40 x 20,
// from 20 to 60 px ahead of it (the frame is drawn facing left, so mirrored
// when it faces right) and 10 to 30 px above it.
class HeroWhipReach : public test::HeroStateTest
{
protected:
    void beforeHero() override
    {
        contentgen::SpriteData sprite = test::heroSprite();
        // Added behind the collision box, which stays at index 0.
        sprite.Frames[0].Rects.push_back({-60, -30, -20, -10});
        write("hero.bsprite", test::spriteBytes(sprite));
    }
};

TEST_F(HeroWhipReach, TheWhipHitsWhatItsAttackBoxOverlaps)
{
    ASSERT_TRUE(Hero->HasAttackBox());
    // Mirrored, -60 to -20 becomes 20 to 60, so x runs from 500 + 20 to 500 + 60.
    ASSERT_EQ(Hero->GetAttackBoxInWorld(), rect<int>(520, 470, 560, 490));
    const struct
    {
        const char* what;
        rect<int> box;
        bool hit;
    } cases[] = {
        {"overlapping", {540, 480, 600, 520}, true},
        {"by one pixel", {559, 489, 600, 520}, true},
        {"enclosing it", {400, 400, 700, 600}, true},
        {"touching its right edge", {560, 470, 600, 490}, false},
        {"touching its bottom edge", {500, 490, 540, 520}, false},
        {"touching its top edge", {500, 430, 540, 470}, false},
        {"behind the hero", {430, 470, 470, 490}, false},
    };
    // Right and bottom borders are exclusive: a box from (559, 489) shares one pixel, one starting
    // at x 560 none. The box behind the hero would be hit if the attack box were not mirrored, as
    // it would then span x 440 to 480.
    for (const auto& c : cases) {
        Target target(TQ_MESSAGE_TAG_DOG, c.box);
        EXPECT_EQ(CWeaponInfo::CheckAttackedWhip(Hero.get(), &target), c.hit) << c.what;
    }
}

} // namespace
