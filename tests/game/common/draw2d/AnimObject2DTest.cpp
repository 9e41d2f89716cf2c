// The animated sprite object: its clock in ticks, passes and endings, how
// it takes and shares sprites, and what it paints.

#include "SpritePaintFixtures.h"

#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/GameGlobals.h"

#include <gtest/gtest.h>

#include <cmath>

using test::PaintedQuad;
using test::SpritePaintTest;

namespace {

// Frames 0 to 3 paint module 0 (8 x 8) at x = 10 x frame, so a painted
// quad tells its frame.
enum Anims
{
    // 2, 1 and 3 ticks: 93.75, 46.875 and 140.625 ms.
    STEPS,
    // A first step of no time.
    HELD,
    // A step of no time between two others.
    SKIPS,
    // Frame 3 at (0, 5), mirrored.
    MOVED,
    // One past the last animation, here 4: it sizes the Anims table and serves the tests as the
    // first index that SetAnimation must refuse.
    OBJECT_ANIM_COUNT
};
// A tick is 1000 / 21.333334 ms, the default speed checked below. 46.875 and its small multiples
// are exact in binary, so landing on a step boundary leaves exactly 0 and can be compared with
// EXPECT_EQ. A pass of STEPS takes 281.25 ms.
const float TICK_MS = 46.875f;
const float STEPS_MS = 6 * TICK_MS;

// Builds the sheet in memory. A frame must be in s.Frames before fitFrameBox is called for it,
// since that call takes the frame by its index.
contentgen::SpriteData animatedSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"a.png", 16, 16}};
    s.Modules = {test::spriteModule(0, 8, 8)};
    for (std::uint16_t f = 0; f < 4; ++f) {
        contentgen::SpriteFrame frame;
        // The item reads module 0, x, y, flags. The cast is required: 10 * f is an int, and
        // narrowing a value that is not constant inside braces does not compile.
        frame.FModules = {{0, static_cast<std::int16_t>(10 * f), 0, 0}};
        s.Frames.push_back(frame);
        contentgen::fitFrameBox(s, f);
    }
    s.Anims.resize(OBJECT_ANIM_COUNT);
    // Each step reads frame, ticks, x, y, flags. The steps of STEPS therefore end 93.75, 140.625
    // and 281.25 ms into a pass, the boundaries that the times in the tests are chosen around.
    s.Anims[STEPS].AFrames = {{0, 2, 0, 0, 0}, {1, 1, 0, 0, 0}, {2, 3, 0, 0, 0}};
    s.Anims[HELD].AFrames = {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}};
    s.Anims[SKIPS].AFrames = {{0, 2, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 1, 0, 0, 0}};
    s.Anims[MOVED].AFrames = {{3, 1, 0, 5, 1}};
    return s;
}

// A named array rather than repeated literals, so that every use passes the same address: an
// object keeps the name pointers it was given and compares them by address. Static storage also
// keeps the pointer valid for as long as an object holds it.
const char SPRITE_NAME[] = "anim.bsprite";

class AnimObject2DTest : public SpritePaintTest
{
protected:
    // Runs before each test, so each one finds the intact sheet on disk. The base set-up comes
    // first because the rest builds on its fixture.
    void SetUp() override
    {
        SpritePaintTest::SetUp();
        const test::Bytes bytes = test::spriteBytes(animatedSprite());
        // Built from a pair of iterators, so the zero bytes in the sheet are kept; a string made
        // from a plain char pointer would stop at the first one.
        Dir.write(SPRITE_NAME, std::string(bytes.begin(), bytes.end()));
    }

    // Loaded and playing `anim` for `loops` passes.
    void start(AnimObject2D& object, int anim, int loops)
    {
        // The order matters: without a sprite SetAnimation is refused, and without m_playing
        // Update leaves the clock alone. The false loads the sheet without its textures, as no
        // a.png has been provided.
        object.Load(SPRITE_NAME, false);
        object.SetAnimation(anim, loops, false);
        object.m_playing = true;
    }

    // The frames painted by one Draw, told by where their module lands.
    std::vector<int> drawnFrames(AnimObject2D& object)
    {
        std::vector<int> frames;
        // Frame 2 drawn at x 200 has its left edge at 220, and (220 - 200) / 10 gives 2. The
        // result names the frame only for an object without scale or mirror; mirrored, frame 3
        // starts at -38 and would read as -3. An object that paints nothing gives an empty list.
        for (const PaintedQuad& quad : quadsOf([&] { object.Draw(); }))
            frames.push_back(static_cast<int>(quad.left() - object.m_pos.X) / 10);
        return frames;
    }
};

} // namespace

TEST_F(AnimObject2DTest, AStepLastsItsTicksAndAnUpdateCarriesTheRestIntoTheNext)
{
    AnimObject2D object;
    start(object, STEPS, -1);
    EXPECT_FLOAT_EQ(object.GetCurrentAnimationTotalTime(), STEPS_MS);

    // 100 ms use up the 93.75 ms of step 0 and leave 6.25 for step 1. m_animTime counts from the
    // start of the pass, m_timeInAFrame from the start of the step.
    object.Update(100.0f);
    EXPECT_EQ(object.m_curAFrame, 1);
    EXPECT_FLOAT_EQ(object.m_timeInAFrame, 6.25f) << "100 - 93.75";
    EXPECT_FLOAT_EQ(object.m_curAFrameDuration, TICK_MS);
    EXPECT_EQ(object.m_nextAFrame, 2);
    EXPECT_FLOAT_EQ(object.m_animTime, 100.0f);

    // Round the end of an endless animation: the next step wraps to 0.
    object.Update(60.0f);
    // 160 ms in all is past 140.625, so step 2 is running.
    EXPECT_EQ(object.m_curAFrame, 2);
    EXPECT_EQ(object.m_nextAFrame, 0);

    // A rate of 0 has no tick length, so the default rate is used instead of dividing by it.
    object.SetFps(0.0f);
    EXPECT_FLOAT_EQ(object.m_fps, 21.333334f);
    EXPECT_FLOAT_EQ(object.m_msPerTick, TICK_MS);
    object.SetFps(10.0f);
    EXPECT_FLOAT_EQ(object.m_msPerTick, 100.0f);
}

TEST_F(AnimObject2DTest, TheClockMovesOnlyWhilePlayingAndNeverBackwards)
{
    AnimObject2D object;
    start(object, STEPS, -1);
    object.m_playing = false;
    object.Update(100.0f);
    EXPECT_EQ(object.m_animTime, 0.0f);
    object.m_playing = true;
    // Bad intervals are dropped whole. A NaN added to the clock would stay there and make every
    // later comparison with a step's length false.
    for (float bad : {-50.0f, NAN, -INFINITY, INFINITY})
        object.Update(bad);
    EXPECT_EQ(object.m_animTime, 0.0f);
    EXPECT_EQ(object.m_timeInAFrame, 0.0f);
    EXPECT_EQ(object.m_curAFrame, 0);
}

TEST_F(AnimObject2DTest, APassEndsOnTheLastStepWithTheTimeLeftOver)
{
    AnimObject2D object;
    start(object, STEPS, 1);
    EXPECT_FALSE(object.HasEnded());
    // 300 ms against a pass of 281.25. The last step stays current and is its own successor
    // instead of wrapping to 0, and the 18.75 ms left over are kept in m_animTime.
    object.Update(STEPS_MS + 18.75f);
    EXPECT_TRUE(object.HasEnded());
    EXPECT_EQ(object.m_curAFrame, 2);
    EXPECT_EQ(object.m_nextAFrame, 2);
    EXPECT_FLOAT_EQ(object.m_animTime, 18.75f);
    EXPECT_EQ(object.m_timeInAFrame, 0.0f);
    EXPECT_FLOAT_EQ(object.m_curAFrameDuration, 3 * TICK_MS) << "the step that just finished";

    // Once ended, the clock stands still even though m_playing is still set.
    object.Update(500.0f);
    EXPECT_EQ(object.m_curAFrame, 2);
    EXPECT_FLOAT_EQ(object.m_animTime, 18.75f);

    // Asked again, the ended animation starts over.
    object.SetAnimation(STEPS, 1, false);
    EXPECT_FALSE(object.HasEnded());
    EXPECT_EQ(object.m_curAFrame, 0);
    EXPECT_EQ(object.m_animTime, 0.0f);
}

TEST_F(AnimObject2DTest, OneUpdateCanPassSeveralStepsAndPasses)
{
    AnimObject2D object;
    start(object, STEPS, 2);
    // The first pass takes 281.25 ms and lowers m_loops from 2 to 1. The remaining 140.625 ms are
    // exactly steps 0 and 1, and a boundary that is reached belongs to the following step, hence
    // step 2 at time 0.
    object.Update(STEPS_MS + 3 * TICK_MS);
    EXPECT_EQ(object.m_loops, 1);
    EXPECT_EQ(object.m_curAFrame, 2);
    EXPECT_FLOAT_EQ(object.m_timeInAFrame, 0.0f);
    EXPECT_FALSE(object.HasEnded());
}

TEST_F(AnimObject2DTest, SettingTheRunningAnimationOnlyRaisesItsPasses)
{
    // One call of SetAnimation on an object already running STEPS. A loop count of -1 means
    // endless and outranks any number of passes; only force can replace a count with a smaller
    // one, and an index outside the table is refused even then.
    struct Case
    {
        const char* what;
        int loopsBefore, anim, loops;
        bool force;
        int loopsAfter;
        bool restarted;
    };
    const Case cases[] = {
        {"more passes", 1, STEPS, 3, false, 3, false},
        {"fewer passes", 5, STEPS, 3, false, 5, false},
        {"endless", 1, STEPS, -1, false, -1, false},
        {"already endless", -1, STEPS, 3, false, -1, false},
        {"forced", 5, STEPS, -1, true, -1, true},
        {"another animation", 5, HELD, 2, false, 2, true},
        {"no such animation", 5, OBJECT_ANIM_COUNT, 2, true, 5, false},
        {"a negative one", 5, -1, 2, true, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimObject2D object;
        start(object, STEPS, c.loopsBefore);
        // Moves the object to step 1 first, so that a restart, which goes back to step 0 and time
        // 0, can be told from a call that left the clock running.
        object.Update(100.0f);
        object.SetAnimation(c.anim, c.loops, c.force);
        EXPECT_EQ(object.m_loops, c.loopsAfter);
        EXPECT_EQ(object.m_curAnim, c.restarted ? c.anim : STEPS);
        EXPECT_EQ(object.m_curAFrame, c.restarted ? 0 : 1);
        EXPECT_FLOAT_EQ(object.m_animTime, c.restarted ? 0.0f : 100.0f);
        EXPECT_EQ(object.m_frameId, -1);
        EXPECT_TRUE(object.m_playing) << "the owner's to stop";
    }

    // With no sprite there is no animation to choose, so even a forced call is refused. Having no
    // animation does not count as having ended one.
    AnimObject2D unloaded;
    unloaded.SetAnimation(0, 1, true);
    EXPECT_EQ(unloaded.m_curAnim, -1);
    EXPECT_FALSE(unloaded.HasEnded());
}

TEST_F(AnimObject2DTest, StepsOfNoTimeHoldTheAnimationFirstAndArePassedLater)
{
    AnimObject2D held;
    start(held, HELD, -1);
    for (int i = 0; i < 3; ++i)
        held.Update(1000.0f);
    // A first step of 0 ticks works as a still picture: however long the intervals, neither the
    // step nor the clock moves.
    EXPECT_EQ(held.m_curAFrame, 0);
    EXPECT_EQ(held.m_animTime, 0.0f);

    AnimObject2D skipping;
    start(skipping, SKIPS, -1);
    // The two ticks end step 0 exactly. Step 1 has no length and is passed in the same update, so
    // it is not shown for even one frame.
    skipping.Update(2 * TICK_MS);
    EXPECT_EQ(skipping.m_curAFrame, 2);
    EXPECT_EQ(skipping.m_timeInAFrame, 0.0f);
}

TEST_F(AnimObject2DTest, AnIntervalOfManyPassesEndsWithoutSteppingThroughThem)
{
    // Far past where one step's length still changes a float of the time.
    const float huge = 1e12f;
    // At 1e12 neighbouring floats are 65536 apart, so taking away a step of at most 140.625 ms
    // would leave the value unchanged and a loop that did so would not finish. Whole passes, over
    // three billion of them here, have to be removed at once.
    AnimObject2D endless;
    start(endless, STEPS, -1);
    endless.Update(huge);
    // Computed in double from the float's actual value, 999999995904, not from 1e12. The remainder
    // is 279 ms, which is past 140.625 and so in step 2.
    const double into = std::fmod(static_cast<double>(huge), static_cast<double>(STEPS_MS));
    const int expected = into < 2 * TICK_MS ? 0 : into < 3 * TICK_MS ? 1 : 2;
    EXPECT_EQ(endless.m_curAFrame, expected) << into << " ms into a pass";
    EXPECT_LT(endless.m_timeInAFrame, endless.m_curAFrameDuration);
    EXPECT_EQ(endless.m_loops, -1);

    // With a finite count the same interval uses up all three passes and stops on the last step.
    AnimObject2D counted;
    start(counted, STEPS, 3);
    counted.Update(huge);
    EXPECT_TRUE(counted.HasEnded());
    EXPECT_EQ(counted.m_curAFrame, 2);
}

TEST_F(AnimObject2DTest, SettingAnEarlierTimeReplaysFromTheFirstStep)
{
    AnimObject2D object;
    start(object, STEPS, -1);
    object.Update(200.0f);
    ASSERT_EQ(object.m_curAFrame, 2);
    // Going back from 200 to 100 ms cannot be done by advancing, so the pass is played again from
    // step 0: 100 - 93.75 leaves 6.25 in step 1. The later call for 150 ms ends up 9.375 ms into
    // step 2.
    object.SetAnimationTime(100.0f);
    EXPECT_EQ(object.m_curAFrame, 1);
    EXPECT_FLOAT_EQ(object.m_timeInAFrame, 6.25f);
    object.SetAnimationTime(150.0f);
    EXPECT_EQ(object.m_curAFrame, 2);
    EXPECT_FLOAT_EQ(object.m_timeInAFrame, 150.0f - 3 * TICK_MS);

    // An ended animation goes back to its first step and stays ended.
    AnimObject2D ended;
    start(ended, STEPS, 1);
    ended.Update(1000.0f);
    ended.SetAnimationTime(0.0f);
    EXPECT_EQ(ended.m_curAFrame, 0);
    EXPECT_TRUE(ended.HasEnded());
}

TEST_F(AnimObject2DTest, DrawPaintsTheCurrentStepOrTheFixedFrameAtItsPosition)
{
    AnimObject2D object;
    object.Load(SPRITE_NAME, false);
    object.m_pos = vuz::core::vector3df(200.0f, 100.0f, 0.0f);
    // A fixed frame is drawn with no animation set. Setting an animation afterwards takes over
    // from it, as the next drawing shows.
    object.SetCurrentFrameID(2);
    EXPECT_EQ(drawnFrames(object), std::vector<int>{2});

    object.SetAnimation(STEPS, -1, false);
    object.m_playing = true;
    object.Update(100.0f);
    EXPECT_EQ(drawnFrames(object), std::vector<int>{1});
    // m_curAFrame is open to its owner and can hold a value outside the animation, so drawing has
    // to limit it to the existing steps.
    object.m_curAFrame = 7;
    EXPECT_EQ(drawnFrames(object), std::vector<int>{2}) << "past the end: the last step";

    // The step's offset and flags, the object's flags and effects.
    object.SetAnimation(MOVED, -1, false);
    // The step of MOVED is itself mirrored, so the two mirrors cancel out and frame 3 lies at x 30
    // to 38 again. Doubled and moved by 200, that is 260 to 276.
    object.m_drawFlags = 0x01;
    object.GetRenderFX()->SetScale(2.0f, 2.0f);
    object.GetRenderFX()->m_depth = 3.0f;
    const auto quads = quadsOf([&] { object.Draw(); });
    ASSERT_EQ(quads.size(), 1u);
    // Mirrored twice, the module lies at 2 x 30 right of the step's origin, 2 x 5 down.
    EXPECT_FLOAT_EQ(quads[0].left(), 260.0f);
    EXPECT_FLOAT_EQ(quads[0].top(), 110.0f);
    EXPECT_FLOAT_EQ(quads[0].right(), 276.0f);
    EXPECT_EQ(quads[0].v[0].Pos.Z, 3.0f);

    object.m_visible = false;
    EXPECT_TRUE(drawnFrames(object).empty());

    // Whoever paints next rebuilds the shared quad material.
    Gfx->mMaterialMode = 2;
    object.Draw();
    EXPECT_EQ(Gfx->mMaterialMode, 2) << "an invisible object touches nothing";
    object.m_visible = true;
    object.Draw();
    EXPECT_EQ(Gfx->mMaterialMode, 1);
}

TEST_F(AnimObject2DTest, AnAnimationWithoutStepsDrawsAndAdvancesNothing)
{
    test::Bytes bytes = test::spriteBytes(animatedSprite());
    // Sets the 16-bit step count at the start of HELD's record to 0 in the finished bytes. The
    // animation keeps its index, so SetAnimation can still choose it, but there is no step to
    // read.
    test::set16(bytes, test::recordAt(bytes, test::ANIM_OFFSET, HELD, ASprite::Anim::SIZE), 0);
    Dir.write("empty.bsprite", std::string(bytes.begin(), bytes.end()));
    AnimObject2D object;
    object.Load("empty.bsprite", false);
    object.SetAnimation(HELD, -1, false);
    object.m_playing = true;
    object.Update(100.0f);
    EXPECT_EQ(object.m_curAFrame, 0);
    EXPECT_TRUE(drawnFrames(object).empty());
    EXPECT_EQ(object.GetCurrentAnimationTotalTime(), 0.0f);
}

TEST_F(AnimObject2DTest, ObjectsShareTheSpriteOfAFileAndKeepEachNamePointerOnce)
{
    // Names are told apart by address: equal texts at two addresses are two names.
    static const char first[] = "anim.bsprite";
    // Separate arrays are certain to have different addresses, whereas equal string literals may
    // be merged into one.
    static const char second[] = "anim.bsprite";
    static const char unused[] = "anim.bsprite";
    AnimObject2D a, b;
    EXPECT_TRUE(a.Load(first, false));
    EXPECT_TRUE(a.Load(first, true));
    EXPECT_TRUE(a.Load(second, false));
    // Loading the first name again adds no entry. That second call asks for textures and succeeds
    // without an a.png, because the sprite already registered is taken as it is.
    ASSERT_EQ(a.m_loadedNames.size(), 2u);
    EXPECT_EQ(a.m_loadedNames[0], first);
    EXPECT_EQ(a.m_loadedNames[1], second);
    EXPECT_EQ(a.GetNumAnimations(), OBJECT_ANIM_COUNT);

    b.Load(second, false);
    // The registry goes by the text of the name, so objects loading through different addresses
    // still share one sprite.
    EXPECT_EQ(a.GetASpritePtr(), b.GetASpritePtr());
    EXPECT_EQ(a.GetASpritePtrByName(second), a.GetASpritePtr());
    EXPECT_EQ(a.GetASpritePtrByName(unused), nullptr) << "never given to this object";

    // Unloading gives up the registry entry only: a keeps its sprite, the
    // next load makes another.
    const std::shared_ptr<ASprite> old = a.GetASpritePtr();
    a.Unload();
    EXPECT_EQ(a.m_loadedNames.size(), 0u);
    EXPECT_EQ(a.GetASpritePtr(), old);
    EXPECT_EQ(ASpriteManager::GetSingleton()->GetASprite(first), nullptr);
    AnimObject2D c;
    c.Load(first, false);
    EXPECT_NE(c.GetASpritePtr(), old);
    EXPECT_EQ(b.GetASpritePtr(), old);
    // A lookup by name goes through the registry and finds the new sprite, while b goes on drawing
    // the one it took when it loaded.
    EXPECT_EQ(b.GetASpritePtrByName(second), c.GetASpritePtr());
}

// The game cannot do without such a sprite: the resource error ends it,
// naming the file at fault, and the object meanwhile draws nothing.
TEST_F(AnimObject2DTest, ASpriteThatCannotBeHadIsTheResourceErrorNamingTheFileAtFault)
{
    test::Bytes bad = test::spriteBytes(animatedSprite());
    // Cuts the sheet inside its 64-byte header, so it is refused before any record is read.
    bad.resize(40);
    Dir.write("bad.bsprite", std::string(bad.begin(), bad.end()));
    // The second row relies on SPRITE_NAME not being registered yet. Once it is, a load with
    // textures takes the registered sprite and a.png is not asked for.
    const struct
    {
        const char* sprite;
        bool textures;
        const char* message;
    } cases[] = {
        {"missing.bsprite", false, "missing.bsprite: missing"},
        // The file is there but its texture is not: the texture is named.
        {SPRITE_NAME, true, "a.png: missing"},
        {"bad.bsprite", false, "bad.bsprite: malformed sprite: 40 bytes hold no 64-byte header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        // The resource error belongs to the program, not to an object, and outlasts a failed load.
        // It is cleared before each case so that the message checked is that case's own, and after
        // the loop for the tests that follow.
        ClearResourceError();
        AnimObject2D object;
        object.m_pos.set(40.0f, 40.0f, 0.0f);
        EXPECT_FALSE(object.Load(c.sprite, c.textures));
        EXPECT_TRUE(IsResourceError());
        EXPECT_EQ(GetResourceErrorMessage(), c.message);
        EXPECT_EQ(object.GetASpritePtr(), nullptr);
        // A failed load leaves an object that can still be used: choosing, advancing and drawing
        // do nothing without a sprite.
        object.SetAnimation(STEPS, -1, true);
        object.m_playing = true;
        object.Update(STEPS_MS);
        EXPECT_EQ(drawnFrames(object), std::vector<int>{});
    }
    ClearResourceError();
}

// The same two sprites, tried: the object answers false and holds nothing,
// and a sprite that can be had loads as with Load.
TEST_F(AnimObject2DTest, TryingASpriteThatCannotBeHadFailsWithoutStoppingTheProgram)
{
    AnimObject2D object;
    EXPECT_FALSE(object.TryLoad("missing.bsprite", false));
    EXPECT_FALSE(object.TryLoad(SPRITE_NAME, true)) << "its texture is missing";
    EXPECT_FALSE(object.TryLoad(nullptr, false));
    EXPECT_EQ(object.GetASpritePtr(), nullptr);
    // The failed attempt with textures registered nothing, so the same name can be loaded afresh
    // without them.
    EXPECT_TRUE(object.TryLoad(SPRITE_NAME, false));
    EXPECT_EQ(object.GetNumAnimations(), OBJECT_ANIM_COUNT);
    EXPECT_TRUE(object.TryLoad(SPRITE_NAME, true)) << "registered now: the registry's sprite is taken";
    EXPECT_FALSE(IsResourceError());
}

// Missing, a sprite can be done without; damaged, it is the game's data that
// is at fault, which the resource error names.
TEST_F(AnimObject2DTest, TryingAMalformedSpriteFileIsTheResourceError)
{
    test::Bytes bad = test::spriteBytes(animatedSprite());
    bad.resize(40);
    Dir.write("bad.bsprite", std::string(bad.begin(), bad.end()));
    AnimObject2D object;
    EXPECT_FALSE(object.TryLoad("bad.bsprite", false));
    EXPECT_EQ(object.GetASpritePtr(), nullptr);
    EXPECT_TRUE(IsResourceError());
    EXPECT_EQ(GetResourceErrorMessage(), "bad.bsprite: malformed sprite: 40 bytes hold no 64-byte header");
    ClearResourceError();
}

// A pooled object handed to another user takes that user's sheet: the
// animation it played stays only where the new sheet has it.
TEST_F(AnimObject2DTest, ASheetWithoutTheRunningAnimationLeavesItsFirstFrameShown)
{
    contentgen::SpriteData fewer = animatedSprite();
    // MOVED is the last index, so resizing to it drops that animation alone and leaves STEPS, HELD
    // and SKIPS where they were.
    fewer.Anims.resize(MOVED);
    const test::Bytes bytes = test::spriteBytes(fewer);
    Dir.write("fewer.bsprite", std::string(bytes.begin(), bytes.end()));

    AnimObject2D kept;
    start(kept, STEPS, -1);
    // 2.5 ticks are 117.1875 ms, inside step 1, so a restart caused by the new sheet would show as
    // step 0.
    kept.Update(TICK_MS * 2.5f);
    kept.Load("fewer.bsprite", false);
    EXPECT_EQ(kept.m_curAnim, STEPS);
    EXPECT_EQ(kept.m_curAFrame, 1);

    AnimObject2D dropped;
    start(dropped, MOVED, -1);
    // Index 3 is outside the new sheet's three animations, so the choice falls back to -1. Updates
    // then have nothing to advance and frame 0 is painted.
    dropped.Load("fewer.bsprite", false);
    EXPECT_EQ(dropped.m_curAnim, -1);
    dropped.Update(STEPS_MS);
    EXPECT_EQ(dropped.m_curAFrame, 0);
    EXPECT_EQ(drawnFrames(dropped), std::vector<int>{0});
    dropped.SetAnimation(STEPS, -1, false);
    EXPECT_EQ(drawnFrames(dropped), std::vector<int>{0});
}

TEST_F(AnimObject2DTest, CopiesShareTheSpriteButNotTheirState)
{
    AnimObject2D original;
    start(original, STEPS, -1);
    original.Update(100.0f);
    // Counted the same way before and after copying, so any temporary made by the getter cancels
    // out and the difference of 1 is the copy's own share.
    const long holders = original.GetASpritePtr().use_count();
    AnimObject2D copy(original);
    EXPECT_EQ(copy.GetASpritePtr(), original.GetASpritePtr());
    EXPECT_EQ(original.GetASpritePtr().use_count(), holders + 1);
    EXPECT_EQ(copy.m_curAFrame, 1);
    EXPECT_EQ(copy.m_loadedNames.size(), 1u);
    // Each object has its own effects and clock: the copy fades and moves on to 200 ms, while the
    // original stays opaque at step 1.
    copy.GetRenderFX()->m_alpha = 0.5f;
    copy.Update(100.0f);
    EXPECT_EQ(original.GetRenderFX()->m_alpha, 1.0f);
    EXPECT_EQ(original.m_curAFrame, 1);
}

TEST_F(AnimObject2DTest, SizesUseTheObjectsOwnScaleOnly)
{
    contentgen::SpriteData data = animatedSprite();
    // Drawn for 640 x 360: painted at twice the size, measured without it.
    data.Modules[0].Desc = u"DIM_640_360";
    const test::Bytes bytes = test::spriteBytes(data);
    Dir.write("big.bsprite", std::string(bytes.begin(), bytes.end()));
    AnimObject2D object;
    EXPECT_EQ(object.GetModuleWidth(0), 0) << "no sprite yet";
    object.Load("big.bsprite", false);
    object.GetRenderFX()->SetScale(1.5f, 0.5f);
    // 8 x 1.5 and 8 x 0.5. With the factor of two used for painting they would be 24 and 8.
    EXPECT_EQ(object.GetModuleWidth(0), 12);
    EXPECT_EQ(object.GetModuleHeight(0), 4);
    EXPECT_EQ(object.GetFrameWidth(3), 12);
    EXPECT_EQ(object.GetFrameHeight(3), 4);
    // Frame 3's box is (30, 0) to (38, 8); mirrored, it starts at -38.
    EXPECT_EQ(object.GetFrameOffsetX(3), 45);
    object.m_drawFlags = 0x01;
    // The box is mirrored before it is scaled: -38 x 1.5 is -57, where unmirrored it was 30 x 1.5.
    EXPECT_EQ(object.GetFrameOffsetX(3), -57);
    EXPECT_EQ(object.GetFrameOffsetY(3), 0);
}

TEST_F(AnimObject2DTest, SetImageChoosesTheTextureOfEveryHolder)
{
    vuz::video::ITexture* other = addTexture("other.png");
    AnimObject2D object, neighbour;
    EXPECT_FALSE(object.SetImage(other)) << "no sprite yet";
    EXPECT_EQ(object.GetTexture(), nullptr);
    object.Load(SPRITE_NAME, false);
    neighbour.Load(SPRITE_NAME, false);
    // The cast picks the texture overload among those taking a slot number or a name. A null
    // texture is refused here.
    EXPECT_FALSE(object.SetImage(static_cast<vuz::video::ITexture*>(nullptr)));
    EXPECT_TRUE(object.SetImage(other));
    // The choice is stored in the shared sprite, so it also changes what the neighbour draws
    // without any call on it.
    EXPECT_EQ(neighbour.GetTexture(), other);
    const auto quads = quadsOf([&] { neighbour.PaintFrame(0, 0, 0, 0); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, other);
    EXPECT_FALSE(object.SetImage(1)) << "one image slot";
    EXPECT_TRUE(object.SetImage(0));
    EXPECT_FALSE(object.SetImage(vuz::core::stringc("b.png")));
    // A name is matched against the sheet's image list, so a.png is accepted although the sprite
    // was loaded without textures.
    EXPECT_TRUE(object.SetImage(vuz::core::stringc("a.png")));
}

TEST_F(AnimObject2DTest, TheTrailRepaintsTheOldestCachedStepFaded)
{
    AnimObject2D object;
    start(object, STEPS, -1);
    // Has to be set before the update, which caches the step it is about to leave, here step 0.
    object.m_trail = true;
    object.Update(100.0f);
    ASSERT_EQ(object.m_trailCache.size(), 1u);
    const auto quads = quadsOf([&] { object.Draw(); });
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].left(), 0.0f) << "the step cached before the update";
    EXPECT_EQ(quads[1].left(), 10.0f) << "then the current one";
    // 100 ms rounds down to 96; (96 - 93.75) / 46.875 of full alpha.
    EXPECT_EQ(quads[0].v[0].Color.getAlpha(), 12u);
    // The fade applies to the trail's quad alone; the object's own alpha must be back at full for
    // the current step.
    EXPECT_EQ(quads[1].v[0].Color.getAlpha(), 255u);

    // Five more updates make six cached steps in all, of which the oldest three are dropped.
    for (int i = 0; i < 5; ++i)
        object.Update(10.0f);
    EXPECT_EQ(object.m_trailCache.size(), 3u) << "the three newest";

    object.m_trail = false;
    // With the trail off nothing is added, but the steps already cached are not cleared either.
    object.CacheCurrentFrame();
    EXPECT_EQ(object.m_trailCache.size(), 3u);
}

TEST_F(AnimObject2DTest, QuadsCanBeRoutedIntoAnotherBatchNode)
{
    BCTextSceneNode* node = test::addBatchLayer(Manager);
    AnimObject2D object;
    object.BeginOnNode(node);
    EXPECT_FALSE(Gfx->mCacheEnabled) << "nothing to route without a sprite";
    object.Load(SPRITE_NAME, false);
    // Starts from a different mode, so that the change to 1 can only come from BeginOnNode.
    Gfx->mMaterialMode = 0;
    object.BeginOnNode(node);
    EXPECT_TRUE(Gfx->mCacheEnabled);
    EXPECT_EQ(Gfx->mCacheNode, node);
    EXPECT_EQ(Gfx->mMaterialMode, 1);
    object.EndOnNode();
    EXPECT_FALSE(Gfx->mCacheEnabled);
    EXPECT_EQ(Gfx->mCacheNode, nullptr);
    EXPECT_EQ(Gfx->mMaterialMode, 0);
    // The text contains __null because the NULL macro is expanded before the condition is turned
    // into a string, which is how GCC and Clang spell it. EXPECT_DEATH runs the call in a child
    // process, so the routing state here is unaffected.
    EXPECT_DEATH(object.BeginOnNode(nullptr), "pTextNode != __null");
}
