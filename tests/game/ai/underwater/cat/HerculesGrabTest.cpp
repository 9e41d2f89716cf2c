// The muscle cat's grab: the offers it makes to touching heroes, the answer
// that makes a hero held, where it holds him, the wind-up, the punch with
// the hero's own damage, and a dead hero, who is thrown nowhere.

#include "HerculesTestSupport.h"

namespace test {
namespace {

class HerculesGrab : public HerculesTest
{
protected:
    // Frames until the wind-up has ended; how many.
    int windUp(CHercules& cat)
    {
        // The wind-up is told by its animation and not by the state, because the punch state
        // covers both the wind-up and the punch after it.
        return frameWhile(cat, [&cat] { return cat.m_curAnim == CHercules::ANIM_GRAB; });
    }
};

TEST_F(HerculesGrab, EveryHeroWhoseBoxOverlapsItsOwnIsOfferedAGrabEachWalkingFrame)
{
    // The cat's box: x 950 .. 1050, y 300 .. 500; a hero's 20 x 40 above (x, y).
    const struct
    {
        const char* what;
        float x, y;
        bool offered;
    } cases[] = {
        {"inside", X, Y, true},
        {"1 px in on the left", 941.0f, Y, true},
        {"touching on the left", 940.0f, Y, false},
        {"1 px in on the right", 1059.0f, Y, true},
        {"touching on the right", 1060.0f, Y, false},
        {"1 px in above", X, 301.0f, true},
        {"touching above", X, 300.0f, false},
        {"1 px in below", X, 539.0f, true},
        {"touching below", X, 540.0f, false},
    };
    // Boxes that merely share an edge do not overlap. A hero at x = 941 spans 931 to 951 and
    // reaches 1 px past the cat's left edge at 950; at 940 he ends exactly on it. Likewise a hero
    // with his feet at 539 starts at 499, 1 px above the cat's lower edge at 500.
    for (const auto& c : cases) {
        MechanismHero& hero = addHero(c.x, c.y);
        CHercules& cat = walking();
        hero.Messages.clear();
        // Frames of 0 ms keep the cat from walking, since a single pixel decides these cases. Two
        // of them show that the offer is repeated while nobody answers.
        frame(cat, 0);
        frame(cat, 0);
        const std::vector<TQ_MESSAGE_PACK> offers = posted(hero, CHercules::SUB_GRAB_OFFER);
        ASSERT_EQ(offers.size(), c.offered ? 2u : 0u) << c.what << ": one a frame";
        // The total equals the offers, so the cat sends a touching hero nothing else, and one
        // outside its box nothing at all.
        EXPECT_EQ(hero.Messages.size(), offers.size()) << c.what;
        if (c.offered) {
            EXPECT_EQ(offers[0].param1, 0);
            EXPECT_EQ(offers[0].param2, 0);
            EXPECT_EQ(offers[0].sender, static_cast<CActor*>(&cat));
        }
        // The hero is taken out of the fixture's list and both of the level's, so the next case
        // has a single hero to offer to.
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
    }
}

TEST_F(HerculesGrab, TwoTouchingHeroesAreBothOfferedAndTheFirstToAnswerIsHeld)
{
    MechanismHero& first = addHero(X - 20.0f);
    MechanismHero& second = addHero(X + 20.0f);
    CHercules& cat = walking();
    first.Messages.clear();
    second.Messages.clear();
    frame(cat, 0);
    EXPECT_EQ(posted(first, CHercules::SUB_GRAB_OFFER).size(), 1u);
    EXPECT_EQ(posted(second, CHercules::SUB_GRAB_OFFER).size(), 1u);

    // The answer decides who is held, not the order in which the heroes were added or offered to.
    accept(cat, second);
    EXPECT_EQ(cat.m_boundActor, &second);
    first.Messages.clear();
    // Called directly instead of through a frame, so the empty list shows this check itself
    // holding back and not a change of state.
    cat.CheckAndTryToAttack();
    EXPECT_TRUE(first.Messages.empty()) << "no offers while it holds somebody";
}

TEST_F(HerculesGrab, OnlyAHerosAnswerOfSub1024MakesHimHeld)
{
    MechanismHero& hero = addHero(X);
    const struct
    {
        TQ_MESSAGE_TAG tag;
        int sub;
        bool held;
    } cases[] = {
        {TQ_MESSAGE_TAG_WORM, 1024, true},       {TQ_MESSAGE_TAG_WORM, 1024 | 2048, false},
        {TQ_MESSAGE_TAG_WORM, 2048, false},      {TQ_MESSAGE_TAG_WORM, -1, false},
        {TQ_MESSAGE_TAG_HERCULES, 1024, false}, {TQ_MESSAGE_TAG_SQUIRREL, 1024, false},
    };
    // The sub is compared as a whole and not as a bit: 1024 | 2048 contains 1024 and -1 has every
    // bit set, yet both are refused. The sender is the hero in each case, so the tag alone turns
    // away the last two.
    for (const auto& c : cases) {
        CHercules& cat = walking();
        TQ_MESSAGE_PACK answer;
        answer.tag = c.tag;
        answer.sub = c.sub;
        answer.sender = static_cast<CActor*>(&hero);
        cat.ReceiveMsg(answer);
        EXPECT_EQ(cat.m_boundActor, c.held ? &hero : nullptr) << std::hex << c.tag << " " << c.sub;
    }
}

TEST_F(HerculesGrab, AHeldHeroIsKeptInFrontOfItAndPunchedAwayWhenTheWindUpEnds)
{
    MechanismHero& hero = addHero(X);
    CHercules& cat = walking();
    accept(cat, hero);
    // The point lies 75 px ahead of the cat and 40 px above its position, so it changes sides when
    // the cat turns.
    EXPECT_EQ(cat.GetPunchPoint(), vuz::core::position2df(X + 75.0f, Y - 40.0f)) << "facing right";
    vuz::core::vector2df hold;
    ASSERT_TRUE(cat.GetHoldPoint(hold));
    EXPECT_EQ(hold, vuz::core::vector2df(X + 75.0f, Y - 40.0f)) << "what the hero asks";

    // Given a speed on both axes so that the zero checked below is the punch state's doing. The 0
    // ms frame leaves the cat at X, which keeps the hold point exact.
    cat.SetV(80.0f, 30.0f);
    frame(cat, 0);
    ASSERT_EQ(cat.GetCurrentState(), CHerculesStatePunch::GetSingletonPtr());
    EXPECT_FALSE(cat.IsFace2Right()) << "against the way it spawned";
    // The cat has turned round on taking hold, so the same 75 px now count to the left.
    EXPECT_EQ(cat.GetPunchPoint(), vuz::core::position2df(X - 75.0f, Y - 40.0f));
    EXPECT_EQ(cat.GetV(), vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_EQ(cat.m_curAnim, CHercules::ANIM_GRAB);
    EXPECT_EQ(played("SFX/BIGMON2"), 1u);
    EXPECT_EQ(cat.m_boundActor, &hero);

    hero.Messages.clear();
    EXPECT_GT(windUp(cat), 1);
    EXPECT_EQ(cat.m_curAnim, CHercules::ANIM_PUNCH) << "the punch follows the wind-up";
    const std::vector<TQ_MESSAGE_PACK> punches = posted(hero, CHercules::SUB_PUNCH);
    ASSERT_EQ(punches.size(), 1u);
    EXPECT_EQ(hero.Messages.size(), 1u);
    EXPECT_EQ(punches[0].param1, 100) << "the hero's own damage of the cat's attack";
    // The amount travels in the punch message, and DamageKinds shows it was asked of this hero for
    // the cat's kind of attack.
    EXPECT_EQ(punches[0].param2, 0);
    EXPECT_EQ(punches[0].sender, static_cast<CActor*>(&cat));
    EXPECT_EQ(hero.DamageKinds, std::vector<int>{ACTOR_ATTACK_HERCULES});
    // The hold ends with the punch message, at the start of the punch animation and not at its
    // end.
    EXPECT_EQ(cat.m_boundActor, nullptr);
    EXPECT_EQ(played("SFX/BONK8"), 1u);

    // It walks on the way it punched once the punch has played out.
    frameWhile(cat, [&cat] { return cat.GetCurrentState() == CHerculesStatePunch::GetSingletonPtr(); });
    EXPECT_EQ(cat.GetCurrentState(), CHerculesStatePatrol::GetSingletonPtr());
    EXPECT_EQ(cat.m_curAnim, CHercules::ANIM_WALK);
    EXPECT_EQ(cat.GetV().X, -80.0f);
    // The messages were not cleared since the wind-up, so this one punch is the only one for the
    // whole hold.
    EXPECT_EQ(posted(hero, CHercules::SUB_PUNCH).size(), 1u);
    EXPECT_TRUE(posted(hero, CHercules::SUB_RELEASE).empty()) << "the hero it punched is let go already";
}

TEST_F(HerculesGrab, AHeroWhoDiedInItsHoldIsThrownNowhere)
{
    MechanismHero& hero = addHero(X);
    CHercules& cat = punching(hero);
    hero.SetHP(0);
    hero.Messages.clear();
    // The cat finishes its wind-up and plays the punch as usual; with the hero at 0 hit points it
    // just drops its hold without a message.
    windUp(cat);
    EXPECT_EQ(cat.m_curAnim, CHercules::ANIM_PUNCH);
    EXPECT_TRUE(hero.Messages.empty()) << "neither a punch nor a release";
    EXPECT_EQ(cat.m_boundActor, nullptr);
    frameWhile(cat, [&cat] { return cat.GetCurrentState() == CHerculesStatePunch::GetSingletonPtr(); });
    EXPECT_EQ(cat.GetCurrentState(), CHerculesStatePatrol::GetSingletonPtr());
    // Checked again after the animation, since leaving the punch state could also have sent
    // something.
    EXPECT_TRUE(posted(hero, CHercules::SUB_PUNCH).empty());
    EXPECT_TRUE(posted(hero, CHercules::SUB_RELEASE).empty());
}

TEST_F(HerculesGrab, ACatThatLeavesPlayHoldingAHeroLetsHimGo)
{
    MechanismHero& hero = addHero(X);
    CHercules& cat = punching(hero);
    hero.Messages.clear();
    // Leaving play in mid-hold sends a release in place of the punch, so the hero is not left
    // bound to a cat that no longer updates.
    cat.InActivate();
    const std::vector<TQ_MESSAGE_PACK> releases = posted(hero, CHercules::SUB_RELEASE);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(hero.Messages.size(), 1u);
    EXPECT_EQ(releases[0].param1, 0);
    EXPECT_EQ(releases[0].sender, static_cast<CActor*>(&cat));
    EXPECT_EQ(cat.m_boundActor, nullptr);
}

} // namespace
} // namespace test
