#include "ai/bungee/mouth/CWeirdMouth.h"
#include "ai/bungee/mouth/CWeirdMouthStateRound1.h"
#include "ai/bungee/mouth/CWeirdMouthStateRound2.h"
#include "ai/bungee/mouth/CWeirdMouthStateRound3.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/framework/TQMessageTag.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using vuz::core::vector2df;

const char* const MOUTH_SPRITE = "data/2d/lv_bungee/water_monster.bsprite";

// Swimming, its box 200 x 60 about the water line; every step of the bite
// risen 400 px, so that only the steps decide what the bite catches. A bite
// step lasts one tick.
contentgen::SpriteData mouthSprite()
{
    // Both frames reach 20 px below the actor's position. Swimming rises 40 px above it and the
    // bite 400 px, so a hero 300 px up is out of reach until the mouth bites.
    contentgen::SpriteData s;
    s.Images = {{"mouth.bmp", 256, 512}};
    s.Modules = {test::spriteModule(0, 200, 60), test::spriteModule(0, 200, 420)};
    s.Frames = {test::boxFrame(0, {-100, -40, 100, 20}), test::boxFrame(1, {-100, -400, 100, 20})};
    for (int i = 0; i < 2; ++i)
        contentgen::fitFrameBox(s, i);
    contentgen::SpriteAnim bite;
    bite.AFrames.assign(7, contentgen::SpriteAFrame{1, 1, 0, 0, 0});
    s.Anims = {test::twoStepAnim(0), test::twoStepAnim(0), test::twoStepAnim(1), bite};
    return s;
}

// The bungee level as the monster sees it: its heroes and its round.
class MouthLevel : public test::FakeLevel
{
public:
    int GetMainPlayerCount() const override { return static_cast<int>(Heroes.size()); }
    CActor* GetMainPlayer(int i) const override
    {
        // An index outside the list gives null, so an empty level hands the monster no hero
        // instead of reading past the vector.
        return i >= 0 && i < GetMainPlayerCount() ? Heroes[static_cast<size_t>(i)] : nullptr;
    }
    int GetRound() const override { return Round; }

    // Not owned: the fixture's Walkers and Bungees keep these actors alive, even after a test has
    // emptied this list.
    std::vector<CActor*> Heroes;
    int Round = 0;
};

// Holds the level, the sounds and the actors of a test. Actors are kept by pointer, so a reference
// returned by a helper stays valid when more are added.
class WeirdMouth : public test::MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 9100;
    static constexpr int SEED = 4321;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new test::NamedSoundBank(Dir, {CWeirdMouth::BITE_SOUND, "SFX/SCREAM4X"}));
        // The observer captures the fixture, which is why TearDown takes it away again before the
        // fixture goes.
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(MOUTH_SPRITE, mouthSprite());
        step(20);
    }

    void TearDown() override
    {
        // The mouths go first, since each may still point at its target. The level's list is
        // emptied before the heroes it names are destroyed.
        Mouths.clear();
        Level.Heroes.clear();
        Walkers.clear();
        Bungees.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // Loaded from its record as the level loads it, then activated in `round`.
    CWeirdMouth& activeMouth(int round, int x = X)
    {
        // The round has to be set before Activate, which chooses the state by it. The mouth lives
        // until TearDown, so a test can make several.
        Mouths.emplace_back(new CWeirdMouth());
        CWeirdMouth& mouth = *Mouths.back();
        const std::vector<short> fields = record(CWeirdMouth::CLASS_ID, x, Y);
        EXPECT_TRUE(mouth.Init(fields.data()));
        EXPECT_TRUE(mouth.LoadRes());
        Level.Round = round;
        mouth.Activate();
        return mouth;
    }

    // A main player that is no bungee hero, its box a 20 x 40 px above (x, y).
    test::MechanismHero& addWalker(float x, float y = Y - 100.0f)
    {
        // The hero's number is its place in the level's list, taken before it is added; after a
        // clear the numbers start again at 0.
        Walkers.emplace_back(new test::MechanismHero(static_cast<int>(Level.Heroes.size())));
        test::MechanismHero& hero = *Walkers.back();
        test::LevelHeroes::Move(hero, x, y);
        hero.m_bActive = true;
        Level.Heroes.push_back(&hero);
        return hero;
    }

    // The bungee hero without its sprite: its box is the point where it is.
    // Built without the scripts, whose weapon tables the test has none of.
    CBungeeWorm& addBungee(float x, float y)
    {
        lua_State* script = L;
        L = nullptr;
        Bungees.emplace_back(new CBungeeWorm());
        L = script;
        CBungeeWorm& hero = *Bungees.back();
        hero.SetPosition(x, y, 0.0f);
        hero.m_bActive = true;
        Level.Heroes.push_back(&hero);
        return hero;
    }

    void frame(CWeirdMouth& mouth, unsigned ms = 20)
    {
        // Time passes first, so the update that follows already covers these ms: one frame of 20
        // ms at 150 px/s moves the mouth 3 px.
        step(ms);
        mouth.Update();
    }

    // Frames of 20 ms until the bite has begun; false when it never does.
    bool runToBite(CWeirdMouth& mouth)
    {
        // A hundred frames are 2000 ms, well past the 700 ms a biting round waits. The limit ends
        // the test with a failure where it would otherwise loop forever.
        for (int i = 0; i < 100 && !mouth.m_bBiting; ++i)
            frame(mouth);
        return mouth.m_bBiting;
    }

    int playedCount(const char* name) const
    {
        // Whole names are compared, and the count runs from the last time Played was cleared.
        return static_cast<int>(std::count(Played.begin(), Played.end(), std::string(name)));
    }

    std::unique_ptr<test::NamedSoundBank> Sound;
    std::vector<std::string> Played;
    MouthLevel Level;
    // These lists own the actors; Level.Heroes refers to the same heroes.
    std::vector<std::unique_ptr<test::MechanismHero>> Walkers;
    std::vector<std::unique_ptr<CBungeeWorm>> Bungees;
    std::vector<std::unique_ptr<CWeirdMouth>> Mouths;
};

TEST_F(WeirdMouth, TheLevelsRoundChoosesItsStateOnEveryActivation)
{
    addWalker(X + 500.0f);
    // Rounds 0, 1 and 2 have a state each; a round outside them, such as 3 or -1, falls back to
    // the first.
    const struct
    {
        int round;
        CState* state;
    } cases[] = {
        {0, CWeirdMouthStateRound1::GetSingletonPtr()}, {1, CWeirdMouthStateRound2::GetSingletonPtr()},
        {2, CWeirdMouthStateRound3::GetSingletonPtr()}, {3, CWeirdMouthStateRound1::GetSingletonPtr()},
        {-1, CWeirdMouthStateRound1::GetSingletonPtr()},
    };
    CWeirdMouth& mouth = activeMouth(0);
    EXPECT_EQ(mouth.GetType(), TQ_MESSAGE_TAG_HERCULES);
    EXPECT_FALSE(mouth.HasCollision());
    for (const auto& c : cases) {
        // The level's round reset: every actor that is no hero reset and woken.
        mouth.Reset();
        Level.Round = c.round;
        mouth.Activate();
        EXPECT_EQ(mouth.GetCurrentState(), c.state) << c.round;
        EXPECT_EQ(mouth.m_curAnim, CWeirdMouth::ANIM_SWIM) << c.round;
        EXPECT_EQ(mouth.m_pos.X, static_cast<float>(X)) << "back at its spawn point";
    }
}

TEST_F(WeirdMouth, ItFollowsItsHeroSidewaysAtItsRoundsSpeedAndStandsStillWithin19Px)
{
    // At 19.9 px it stands and at 20 px it swims, on either side. The near cases also show that
    // the frame sets the speed before it moves: activation left the mouth swimming, yet it has not
    // moved from its spawn point.
    const struct
    {
        int round;
        float dx; // the hero's x minus the monster's
        float v;  // its speed after a frame
    } cases[] = {
        {0, 300.0f, 150.0f},  {0, -300.0f, -150.0f}, {0, 20.0f, 150.0f},  {0, -20.0f, -150.0f},
        {0, 19.9f, 0.0f},     {0, -19.9f, 0.0f},     {0, 0.0f, 0.0f},      {1, 300.0f, 150.0f},
        {1, -19.0f, 0.0f},    {2, 300.0f, 300.0f},   {2, -300.0f, -300.0f}, {2, 19.0f, 0.0f},
    };
    for (const auto& c : cases) {
        addWalker(X + c.dx, 300.0f);
        CWeirdMouth& mouth = activeMouth(c.round);
        frame(mouth);
        EXPECT_EQ(mouth.m_v, vector2df(c.v, 0.0f)) << c.round << " " << c.dx;
        EXPECT_NEAR(mouth.m_pos.X, X + c.v * 0.02f, 1e-3f) << c.round << " " << c.dx;
        EXPECT_EQ(mouth.m_pos.Y, static_cast<float>(Y)) << "never up or down";
        // The next case's walker must be the sole hero, or the mouth could follow this one.
        Level.Heroes.clear();
    }
}

TEST_F(WeirdMouth, EnteringARoundItFacesItsHeroAndSwimsTowardsItEvenWhenNear)
{
    // IsFace2Right() is true here when the hero is on the left, and a hero at exactly the same x
    // counts as left. At 5 px the mouth still gets its full speed, since the standing distance is
    // first applied by a frame.
    const struct
    {
        float dx;
        bool face;
        float v;
    } cases[] = {{-200.0f, true, -150.0f}, {0.0f, true, -150.0f}, {5.0f, false, 150.0f}, {200.0f, false, 150.0f}};
    for (const auto& c : cases) {
        addWalker(X + c.dx);
        CWeirdMouth& mouth = activeMouth(0);
        EXPECT_EQ(mouth.IsFace2Right(), c.face) << c.dx;
        EXPECT_EQ(mouth.m_v, vector2df(c.v, 0.0f)) << c.dx;
        Level.Heroes.clear();
    }
}

TEST_F(WeirdMouth, InTheFirstRoundItNeverBites)
{
    addBungee(X, Y - 100.0f);
    CWeirdMouth& mouth = activeMouth(0);
    // Four seconds with a bungee hero right above, far longer than the 700 ms after which the
    // later rounds bite.
    for (int i = 0; i < 200; ++i)
        frame(mouth);
    EXPECT_FALSE(mouth.m_bBiting);
    EXPECT_EQ(mouth.m_curAnim, CWeirdMouth::ANIM_SWIM);
    EXPECT_FALSE(Bungees[0]->m_bHalfCut);
}

TEST_F(WeirdMouth, FromTheSecondRoundItBites700MsAfterTheRoundBeganThenAMinuteAfterEachBite)
{
    for (int round : {1, 2}) {
        // The mouth swims up to this hero but stops short of it: in round 1, at 3 px a frame, it
        // stands after 27 frames with 19 px left. So the hero is still on its left when the bite
        // begins.
        addWalker(X - 100.0f);
        CWeirdMouth& mouth = activeMouth(round);
        // 35 frames make exactly 700 ms, which is not enough; the 36th frame, at 720 ms, starts
        // the bite.
        for (int i = 0; i < 35; ++i)
            frame(mouth);
        EXPECT_FALSE(mouth.m_bBiting) << "700 ms is not yet over " << round;
        frame(mouth);
        ASSERT_TRUE(mouth.m_bBiting) << round;
        EXPECT_EQ(mouth.m_curAnim, CWeirdMouth::ANIM_BITE);
        EXPECT_EQ(mouth.m_v, vector2df(0.0f, 0.0f)) << "it stops to bite";
        EXPECT_TRUE(mouth.IsFace2Right()) << "the hero is on its left";

        // The hero goes right meanwhile: after the bite it turns and swims on.
        test::LevelHeroes::Move(*Walkers.back(), X + 300.0f, Y - 100.0f);
        const float x = mouth.m_pos.X;
        // With steps of about 47 ms the seven take 329 ms, or 16.45 frames. Cut to 16, plus the
        // frame that sees the end, that is 17.
        int frames = 0;
        for (; mouth.m_bBiting && frames < 100; ++frames) {
            EXPECT_EQ(mouth.m_pos.X, x) << "it stays put while it bites";
            frame(mouth);
        }
        // Seven steps of a tick, seen one frame after the last.
        EXPECT_EQ(frames, static_cast<int>(7 * 1000.0f / AnimObject2D::DEFAULT_FPS / 20.0f) + 1) << round;
        EXPECT_FALSE(mouth.IsFace2Right());
        EXPECT_EQ(mouth.m_curAnim, CWeirdMouth::ANIM_SWIM);
        const float speed = round == 2 ? 300.0f : 150.0f;
        EXPECT_EQ(mouth.m_v, vector2df(speed, 0.0f));
        EXPECT_NEAR(mouth.m_pos.X, x + speed * 0.02f, 1e-3f) << "on its way in the frame the bite ended";
        EXPECT_EQ(mouth.m_nFollowTimer, CWeirdMouth::BITE_PAUSE);

        // The next bite comes 60.7 s later, when the first crunch has long
        // died away.
        test::mixBuffers(8);
        CSoundManager::GetSingleton()->Update();
        // With the hero at its own x the mouth stands still through the long wait.
        test::LevelHeroes::Move(*Walkers.back(), mouth.m_pos.X, Y - 100.0f);
        // 3035 frames are 60,700 ms: a minute's pause and then the same 700 ms as before the first
        // bite. Again the exact time is not enough and the next frame bites.
        for (int i = 0; i < 3035; ++i)
            frame(mouth);
        EXPECT_FALSE(mouth.m_bBiting) << round;
        frame(mouth);
        EXPECT_TRUE(mouth.m_bBiting) << round;
        while (mouth.m_bBiting)
            frame(mouth);
        EXPECT_EQ(playedCount(CWeirdMouth::BITE_SOUND), 2) << "a crunch for each bite " << round;
        Played.clear();
        Level.Heroes.clear();
    }
}

TEST_F(WeirdMouth, ABiteCutsATouchingBungeeHeroInTwoOnEachFrameOfItsSteps3To5AndCrunchesOnce)
{
    // The hero's point lies inside the risen box, 300 px up where that reaches 400. Being 10 px
    // aside it is also too near for the mouth to swim, so the two stay lined up until the bite.
    CBungeeWorm& hero = addBungee(X + 10.0f, Y - 300.0f);
    CWeirdMouth& mouth = activeMouth(1);
    ASSERT_TRUE(runToBite(mouth));
    std::vector<int> cutSteps;
    while (mouth.m_bBiting) {
        // What a cut leaves behind is put back before each frame.
        hero.m_bHalfCut = false;
        // Any value but 0 would do: it lets the check below see that the cut itself cleared the
        // timer.
        hero.m_nFinishTimer = 777;
        hero.SetPosition(X + 10.0f, Y - 300.0f, 0.0f);
        // Read before the frame, because the update may move the animation on: a cut belongs to
        // the step the frame started with.
        const int aframe = mouth.m_curAFrame;
        frame(mouth);
        if (hero.m_bHalfCut)
            cutSteps.push_back(aframe);
        // Steps count from 0, so these are the fourth to the sixth of the seven.
        const bool cut = aframe >= 3 && aframe <= 5;
        EXPECT_EQ(hero.m_bHalfCut, cut) << "step " << aframe;
        if (cut) {
            EXPECT_EQ(hero.m_nFinishTimer, 0);
            EXPECT_EQ(hero.m_nPhase, BUNGEE_PHASE_DONE);
            // With y growing downwards both speeds point up, one to the left and the other to the
            // right, so the halves fly apart.
            EXPECT_EQ(hero.m_v, vector2df(-800.0f, -800.0f));
            EXPECT_EQ(hero.m_vHalfVelocity, vector2df(700.0f, -700.0f));
        }
    }
    // Steps of one tick last 47 ms: each was seen on two or three frames.
    EXPECT_GE(cutSteps.size(), 6u);
    EXPECT_EQ(cutSteps.front(), 3);
    EXPECT_EQ(cutSteps.back(), 5);
    EXPECT_EQ(playedCount(CWeirdMouth::BITE_SOUND), 1) << "one crunch per bite";
}

TEST_F(WeirdMouth, ABiteSparesAHeroItDoesNotTouchAndAHeroThatIsNoBungeeHero)
{
    // Right above the risen mouth's top, and high up on its rope.
    for (vector2df where : {vector2df(X, Y - 400.0f), vector2df(X, Y - 2000.0f)}) {
        // The first hero's point lies exactly on the top edge of the risen box, 400 px up. Sharing
        // an edge is no touch, so it is spared.
        CBungeeWorm& hero = addBungee(where.X, where.Y);
        CWeirdMouth& mouth = activeMouth(2);
        ASSERT_TRUE(runToBite(mouth));
        while (mouth.m_bBiting)
            frame(mouth);
        EXPECT_FALSE(hero.m_bHalfCut) << where.X << " " << where.Y;
        EXPECT_EQ(playedCount(CWeirdMouth::BITE_SOUND), 1) << "it crunches on nothing";
        Played.clear();
        Level.Heroes.clear();
    }
    test::MechanismHero& walker = addWalker(X, Y - 100.0f);
    CWeirdMouth& mouth = activeMouth(1);
    ASSERT_TRUE(runToBite(mouth));
    // Noted before each frame of the bite. Without it the silence checked at the end could just
    // mean that the walker was never within reach.
    bool touched = false;
    while (mouth.m_bBiting) {
        touched = touched || CWeirdMouth::IsTwoActorsTouched(&walker, &mouth);
        frame(mouth);
    }
    EXPECT_TRUE(touched);
    EXPECT_EQ(playedCount("SFX/SCREAM4X"), 0);
}

TEST_F(WeirdMouth, TouchingMeansStrictOverlapOfTheBoxes)
{
    test::MechanismHero& a = addWalker(0.0f);
    test::MechanismHero& b = addWalker(0.0f);
    a.Box = vuz::core::rect<int>(0, 0, 10, 10);
    // Against the box from 0 to 10, a corner at (9, 9) overlaps by one pixel and touches, while a
    // box starting at x 10 just shares the edge and does not. A box wholly inside touches too, and
    // the order of the two actors makes no difference.
    const struct
    {
        vuz::core::rect<int> box;
        bool touched;
    } cases[] = {
        {{9, 9, 20, 20}, true},   {{10, 0, 20, 10}, false}, {{0, 10, 10, 20}, false},
        {{-10, 0, 0, 10}, false}, {{0, -10, 10, 0}, false}, {{2, 2, 3, 3}, true},
    };
    for (const auto& c : cases) {
        b.Box = c.box;
        EXPECT_EQ(CWeirdMouth::IsTwoActorsTouched(&a, &b), c.touched) << c.box.UpperLeftCorner.X;
        EXPECT_EQ(CWeirdMouth::IsTwoActorsTouched(&b, &a), c.touched) << c.box.UpperLeftCorner.X;
    }
    EXPECT_FALSE(CWeirdMouth::IsTwoActorsTouched(nullptr, &a));
}

TEST_F(WeirdMouth, WithTwoHeroesEachRoundStatePicksOneOfThemAtRandom)
{
    test::MechanismHero& first = addWalker(X - 300.0f);
    test::MechanismHero& second = addWalker(X + 300.0f);
    std::vector<CActor*> picked;
    for (std::int64_t seed = 1; seed <= 8; ++seed) {
        // The test makes the draw itself, then sets the same seed again, so the mouth's first draw
        // has to give the same hero. The seeds 1 to 8 also take the mouth through all three
        // rounds.
        Math::SetRandomSeed(seed);
        CActor* expected = Level.Heroes[static_cast<size_t>(Math::Rand() % 2)];
        Math::SetRandomSeed(seed);
        CWeirdMouth& mouth = activeMouth(static_cast<int>(seed % 3));
        EXPECT_EQ(mouth.m_pTarget, expected) << seed;
        picked.push_back(mouth.m_pTarget);
    }
    // Both heroes must turn up, or the seeds would not show that the choice varies.
    EXPECT_NE(std::count(picked.begin(), picked.end(), &first), 0);
    EXPECT_NE(std::count(picked.begin(), picked.end(), &second), 0);

    // One hero: no draw is made.
    Level.Heroes.resize(1);
    Math::SetRandomSeed(SEED);
    const int firstDraw = Math::Rand();
    Math::SetRandomSeed(SEED);
    EXPECT_EQ(activeMouth(1).m_pTarget, &first);
    // The generator still gives its first number, so the activation took none from it.
    EXPECT_EQ(Math::Rand(), firstDraw);
}

TEST_F(WeirdMouth, OnlyTheBitingRoundsReplaceAnInactiveTargetByTheFirstActiveHero)
{
    test::MechanismHero& gone = addWalker(X - 300.0f);
    test::MechanismHero& active = addWalker(X + 300.0f);
    gone.m_bActive = false;
    // A seed whose first draw picks the inactive hero.
    std::int64_t seed = 1;
    // An even first draw picks index 0, the inactive hero. The search keeps the test independent
    // of which seeds do so.
    for (;; ++seed) {
        Math::SetRandomSeed(seed);
        if (Math::Rand() % 2 == 0)
            break;
    }
    // Every case starts with the draw falling on the inactive hero: round 0 keeps it, rounds 1 and
    // 2 replace it.
    const struct
    {
        int round;
        CActor* target;
    } cases[] = {{0, &gone}, {1, &active}, {2, &active}};
    for (const auto& c : cases) {
        Math::SetRandomSeed(seed);
        EXPECT_EQ(activeMouth(c.round).m_pTarget, c.target) << c.round;
    }
    // No active hero at all: the target stays.
    active.m_bActive = false;
    Math::SetRandomSeed(seed);
    CWeirdMouth& mouth = activeMouth(1);
    EXPECT_EQ(mouth.m_pTarget, &gone);
    // Checking again by a direct call changes nothing either while no hero is active.
    mouth.CheckHero();
    EXPECT_EQ(mouth.m_pTarget, &gone);
}

TEST_F(WeirdMouth, WithoutHeroesItStaysPutAndBitesTheWater)
{
    // The level has no hero to give, so the target is null from the activation through the whole
    // bite.
    CWeirdMouth& mouth = activeMouth(2);
    EXPECT_EQ(mouth.m_pTarget, nullptr);
    ASSERT_TRUE(runToBite(mouth));
    while (mouth.m_bBiting)
        frame(mouth);
    EXPECT_EQ(mouth.m_pos.X, static_cast<float>(X));
    EXPECT_EQ(playedCount(CWeirdMouth::BITE_SOUND), 1);
}

} // namespace
