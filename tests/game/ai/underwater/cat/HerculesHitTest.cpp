// Hits on the muscle cat: a whip or a gun makes it block until a while after
// the last hit, a plasma shot takes it out of play at once and lets a held
// hero go, and nothing but plasma reaches it while it punches.

#include "HerculesTestSupport.h"

namespace test {
namespace {

class HerculesHit : public HerculesTest
{
protected:
    static bool blocking(const CHercules& cat)
    {
        return cat.GetCurrentState() == CHerculesStateDefend::GetSingletonPtr();
    }
    static bool dead(const CHercules& cat) { return cat.GetCurrentState() == CHerculesStateDead::GetSingletonPtr(); }
};

TEST_F(HerculesHit, AWhipOrAGunMakesItBlockFacingTheAttackerUntilTheDefenceTimeAfterTheLastHit)
{
    const struct
    {
        int weapon;
        float fromX;
    } cases[] = {{WORM_ATTACK_WHIP, X - 200.0f}, {WORM_ATTACK_SHOOT, X + 200.0f}, {WORM_ATTACK_WHIP, X + 1.0f}};
    // The cat turns by comparing positions: an attacker 1 px to its right is enough to make it
    // face right.
    for (const auto& c : cases) {
        // The sounds are counted from zero for each case, so the first hit gives 1 and the second
        // 2.
        Played.clear();
        CHercules& cat = walking();
        hit(cat, c.weapon, c.fromX);
        ASSERT_TRUE(blocking(cat)) << c.weapon;
        EXPECT_EQ(cat.IsFace2Right(), c.fromX > X) << c.weapon;
        EXPECT_EQ(cat.GetV().X, 0.0f);
        EXPECT_EQ(cat.m_curAnim, CHercules::ANIM_BLOCK);
        EXPECT_EQ(played("SFX/PYOONG"), 1u) << "the blow on its guard";
        EXPECT_EQ(cat.m_defenceTime, 1500.0f);

        // Another hit 1000 ms later starts the block's time anew.
        EXPECT_EQ(frameWhile(cat, [&cat] { return blocking(cat); }, 10, 100), 10);
        // Ten frames of 100 ms have used up 1000 of the 1500 ms.
        EXPECT_EQ(cat.m_defenceTime, 500.0f);
        hit(cat, c.weapon, c.fromX);
        EXPECT_TRUE(blocking(cat));
        EXPECT_EQ(played("SFX/PYOONG"), 2u);
        // The second hit sets the time back to 1500; it does not add to the 500 left, which would
        // give 2000. At 100 ms a frame, 15 frames bring it to zero and the 16th leaves the block.
        EXPECT_EQ(cat.m_defenceTime, 1500.0f);
        // 1500 ms of frames run the time out; the next frame walks.
        EXPECT_EQ(frameWhile(cat, [&cat] { return blocking(cat); }, 100, 100), 16) << c.weapon;
        EXPECT_EQ(cat.GetCurrentState(), CHerculesStatePatrol::GetSingletonPtr());
        EXPECT_EQ(cat.m_curAnim, CHercules::ANIM_WALK);
        EXPECT_EQ(cat.GetV().X, c.fromX > X ? 80.0f : -80.0f) << "on towards the attacker";
    }
}

TEST_F(HerculesHit, BlockingItOffersNoGrab)
{
    MechanismHero& hero = addHero(X);
    CHercules& cat = walking();
    hit(cat, WORM_ATTACK_WHIP);
    hero.Messages.clear();
    frameWhile(cat, [this] { return Timer->GetCurrentTime() < 11000; });
    // The cat is still blocking when the clock reaches 11000 ms, so no walking frame, in which
    // this hero would get an offer, has slipped in between.
    ASSERT_TRUE(blocking(cat));
    EXPECT_TRUE(hero.Messages.empty()) << "a hero may stand inside it";
}

TEST_F(HerculesHit, APlasmaShotTakesItOutOfPlayInTheSameFrameWhateverItDoes)
{
    MechanismHero& hero = addHero(X - 500.0f);
    CHercules& walker = walking();
    CHercules& blocker = walking();
    hit(blocker, WORM_ATTACK_SHOOT);
    ASSERT_TRUE(blocking(blocker));
    // One cat is walking and the other already blocking when the shot comes: the guard that stops
    // whip and gun does not stop plasma.
    for (CHercules* cat : {&walker, &blocker}) {
        hit(*cat, WORM_ATTACK_PLASMA);
        EXPECT_TRUE(dead(*cat));
        EXPECT_TRUE(cat->m_bRemoved) << "no death animation";
        // Both checks are made at the cat's own position, so it is m_bRemoved that decides them
        // and not the distance.
        EXPECT_TRUE(cat->CheckInActivate(X, Y)) << "the level takes it out in that frame";
        EXPECT_FALSE(cat->CheckActivate(X, Y)) << "and it does not come back";
    }
    EXPECT_TRUE(hero.Messages.empty());

    // Until the level is reset.
    walker.InActivate();
    // Reset clears m_bRemoved, without which the cat would stay out of play; Activate then starts
    // it from its Init state.
    walker.Reset();
    EXPECT_FALSE(walker.m_bRemoved);
    walker.Activate();
    EXPECT_EQ(walker.GetCurrentState(), CHerculesStateInit::GetSingletonPtr());
}

TEST_F(HerculesHit, APlasmaShotDuringThePunchLetsTheHeldHeroGoUnharmed)
{
    MechanismHero& hero = addHero(X);
    CHercules& cat = punching(hero);
    hero.Messages.clear();
    hit(cat, WORM_ATTACK_PLASMA);
    EXPECT_TRUE(dead(cat));
    EXPECT_TRUE(cat.m_bRemoved);
    // Dying in the punch state sends the held hero a release in place of the punch. DamageKinds
    // stays empty, so his damage was not even looked up.
    const std::vector<TQ_MESSAGE_PACK> releases = posted(hero, CHercules::SUB_RELEASE);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(hero.Messages.size(), 1u) << "no punch";
    EXPECT_EQ(releases[0].param1, 0);
    EXPECT_EQ(releases[0].sender, static_cast<CActor*>(&cat));
    EXPECT_EQ(cat.m_boundActor, nullptr);
    EXPECT_TRUE(hero.DamageKinds.empty());
}

TEST_F(HerculesHit, WhipAndGunGoUnnoticedWhileItPunches)
{
    MechanismHero& hero = addHero(X);
    CHercules& cat = punching(hero);
    Played.clear();
    for (int weapon : {WORM_ATTACK_WHIP, WORM_ATTACK_SHOOT}) {
        hit(cat, weapon);
        EXPECT_EQ(cat.GetCurrentState(), CHerculesStatePunch::GetSingletonPtr()) << weapon;
        // Neither weapon loosens the hold, and with no sound of a blow on its guard the hits leave
        // no trace.
        EXPECT_EQ(cat.m_boundActor, &hero);
    }
    EXPECT_EQ(played("SFX/PYOONG"), 0u);
}

TEST_F(HerculesHit, APlasmaShotInTheFrameItTakesHoldIsLost)
{
    MechanismHero& hero = addHero(X);
    CHercules& cat = walking();
    accept(cat, hero);
    // The hero's answer and the shot meet in the same frame. The hold is dealt with first and the
    // shot is dropped, not kept for later, as the further frame shows; a shot arriving once the
    // punch is under way does count.
    hit(cat, WORM_ATTACK_PLASMA);
    EXPECT_EQ(cat.GetCurrentState(), CHerculesStatePunch::GetSingletonPtr()) << "the hold comes first";
    EXPECT_FALSE(cat.m_bRemoved);
    EXPECT_EQ(cat.m_boundActor, &hero);
    frame(cat);
    EXPECT_EQ(cat.GetCurrentState(), CHerculesStatePunch::GetSingletonPtr()) << "and the shot is forgotten";
}

} // namespace
} // namespace test
