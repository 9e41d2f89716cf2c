/*
 * Follows a whip stroke through its animations: the first lash 12, the standing lash 19 and the
 * return 15, after which the hero idles again. Variants replace the standing lash, 20 with up held
 * and 21 downwards, and 16 is the return from the upward one. A key press is given for a single
 * step and then released, so each test controls in which part of the stroke it falls. The last
 * fixture swaps in a sprite of its own to tie the whip's flash to exact frames.
 */
#include "ai/hero/states/CWormStateWhip.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/draw2d/ASprite.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class HeroWhip : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
    }

    void startWhip()
    {
        press(GAME_KEY_WHIP);
        step();
        ASSERT_EQ(state(), CWormStateWhip::GetSingletonPtr());
        // Released after the one step that started the whip, so that a later press in the test
        // counts as a new one.
        release(GAME_KEY_WHIP);
    }

    // Steps while the animation stays; the animation then shown.
    int nextAnimation(int most = 40)
    {
        const int anim = Hero->m_curAnim;
        // Ends when the animation changes, when the whip state is left, or after `most` steps. In
        // the last case the animation returned is the one it began with, so a stuck stroke fails
        // the caller's comparison.
        for (int i = 0; i < most && Hero->m_curAnim == anim && state() == CWormStateWhip::GetSingletonPtr(); ++i)
            step();
        return Hero->m_curAnim;
    }
};

TEST_F(HeroWhip, TheTransitionsAreAskedInTheirOrder)
{
    // IsWait here is the whip state's own check, not the shared one. IsWhip is absent from the
    // list, so a repeated lash does not come from a transition but from the m_bWhipAgain flag
    // inside the state.
    const std::vector<StateCheckFunc> expected = {
        CWormStaticFunc::IsDead,  CWormStaticFunc::IsBindHurt,        CWormStaticFunc::IsHurt,
        CWormStaticFunc::IsJump,  CWormStateWhip::IsWait,             CWormStaticFunc::IsSwing,
        CWormStaticFunc::IsFall,  CWormStaticFunc::IsBlown,           CWormStaticFunc::IsCaptureByWoffel,
        CWormStaticFunc::IsExitLevel, CWormStaticFunc::IsWormSpin};
    EXPECT_EQ(CWormStateWhip::GetSingletonPtr()->m_checkFuncs, expected);
    EXPECT_EQ(CWormStateWhip::GetSingletonPtr()->m_stateId, 8);
    EXPECT_TRUE(CWormStateWhip::GetSingletonPtr()->CanCreateCheckPoint(Hero.get()));
}

TEST_F(HeroWhip, APressDuringTheFirstLashIsDroppedAndTheLashReturns)
{
    startWhip();
    ASSERT_EQ(Hero->m_curAnim, 12);
    // One step into the first lash, so that the press falls within it and not on the frame that
    // started it.
    step();
    press(GAME_KEY_WHIP);
    step();
    release(GAME_KEY_WHIP);
    ASSERT_EQ(Hero->m_curAnim, 12) << "still the first lash";
    EXPECT_EQ(nextAnimation(), 19);
    EXPECT_EQ(nextAnimation(), 15) << "the press was dropped";
    nextAnimation();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
}

TEST_F(HeroWhip, APressDuringALashLashesAgainWhenItEnds)
{
    // The first lash drops presses, so the test waits for 19, where a press is kept.
    startWhip();
    ASSERT_EQ(nextAnimation(), 19);
    press(GAME_KEY_WHIP);
    step();
    release(GAME_KEY_WHIP);
    ASSERT_EQ(Hero->m_curAnim, 19);
    EXPECT_TRUE(Hero->m_bWhipAgain) << "queued";
    // The lash runs out and starts again at once.
    std::vector<int> shown;
    // The flag is cleared when the queued lash begins, which ends the loop on that very step. The
    // animations seen on the way are kept to show that 15 did not come in between.
    for (int i = 0; i < 40 && Hero->m_bWhipAgain; ++i) {
        step();
        shown.push_back(Hero->m_curAnim);
    }
    EXPECT_FALSE(Hero->m_bWhipAgain);
    // The expected vector has as many 19s as there were steps, so a single other animation fails
    // the comparison.
    EXPECT_EQ(shown, std::vector<int>(shown.size(), 19)) << "no return between the lashes";
    // The number stays at 19 across the restart, so the animation time is what shows that it began
    // again: less than two frames have passed.
    EXPECT_LT(Hero->m_animTime, 2.0f * FRAME_MS) << "a new lash";

    // A press during the return lashes at once, up with up held.
    ASSERT_EQ(nextAnimation(), 15);
    // Up goes down before the step that sees the whip key and is held through the lash, which
    // gives 20 and then its return 16 in place of 19 and 15.
    press(GAME_KEY_UP);
    press(GAME_KEY_WHIP);
    step();
    EXPECT_EQ(Hero->m_curAnim, 20);
    release(GAME_KEY_WHIP);
    EXPECT_EQ(nextAnimation(), 16);
    release(GAME_KEY_UP);
}

TEST_F(HeroWhip, WithBothSidesHeldTheHeroFacesRight)
{
    // Starts facing left, so that facing right can only be the result of the keys.
    Hero->SetFace2(false);
    startWhip();
    press(GAME_KEY_LEFT);
    press(GAME_KEY_RIGHT);
    step();
    EXPECT_TRUE(Hero->IsFace2Right());
    release(GAME_KEY_LEFT);
    release(GAME_KEY_RIGHT);
}

TEST_F(HeroWhip, OnEasyWithNoDirectionKeyTheWhipAimsByItself)
{
    // Low behind the hero, within the whip's reach.
    target(vuz::core::rect<int>(390, 563, 410, 583));
    // Set before the whip starts. The target's centre is at x 400 and the hero stands at 500, so
    // aiming means turning left as well as lashing down.
    Level.Difficulty = 0;
    startWhip();
    EXPECT_EQ(nextAnimation(), 21) << "down";
    EXPECT_FALSE(Hero->IsFace2Right());

    // Elsewhere the keys alone choose.
    while (state() == CWormStateWhip::GetSingletonPtr())
        step();
    // The target stays where it was. With the difficulty at 1 and no direction key, the hero keeps
    // facing right and plays the plain 19.
    Level.Difficulty = 1;
    Hero->SetFace2(true);
    startWhip();
    EXPECT_EQ(nextAnimation(), 19);
    EXPECT_TRUE(Hero->IsFace2Right());
}

// A hero whose standing lash (19) shows some plain frames and the four
// frames on which the whip's tip cracks, each frame with an attack box in
// front of the hero. The whip's flash is among the hero's own effects.
class HeroWhipFlash : public HeroWhip
{
protected:
    static constexpr int FLASH_FRAMES[] = {107, 118, 127, 139};

    void beforeHero() override
    {
        contentgen::SpriteData s = test::heroSprite();
        // A copy, since it is changed and then used to refill the very vector it was taken from.
        contentgen::SpriteFrame frame = s.Frames[0];
        // The box runs from (20, -30) to (60, -20), so the tip is expected at its middle, (40,
        // -25) from the sprite's origin before it is placed in the world.
        frame.Rects.push_back({20, -30, 60, -20});
        // 140 frames, because the highest index used below is 139.
        s.Frames.assign(140, frame);
        for (std::size_t i = 0; i < s.Frames.size(); ++i)
            contentgen::fitFrameBox(s, i);
        // Each cracking frame stands between two plain ones, so a flash that came one animation
        // frame early or late would be recorded against a plain frame.
        s.Anims[19].AFrames = {{100, 2, 0, 0, 0}, {107, 2, 0, 0, 0}, {101, 2, 0, 0, 0}, {118, 2, 0, 0, 0},
                               {102, 2, 0, 0, 0}, {127, 2, 0, 0, 0}, {103, 2, 0, 0, 0}, {139, 2, 0, 0, 0},
                               {104, 2, 0, 0, 0}};
        write("hero.bsprite", test::spriteBytes(s));
    }

    std::vector<CEffect::PlayRequest> plays() const
    {
        // A missing effect counts as no flashes, so the count can be compared before and after a
        // step either way.
        const CEffect* flash = Hero->GetEffectManager()->GetEffect(CEffect::TQ_EFFECT_WHIP);
        return flash ? flash->GetRequests() : std::vector<CEffect::PlayRequest>();
    }
    std::size_t flashes() const { return plays().size(); }
};

// Before C++17 a static constexpr array that is iterated or passed to std::begin needs this
// definition outside the class as well.
constexpr int HeroWhipFlash::FLASH_FRAMES[];

TEST_F(HeroWhipFlash, TheWhipCracksOnItsFourFramesOnTheGround)
{
    startWhip();
    ASSERT_EQ(nextAnimation(), 19);
    std::vector<int> flashedOn;
    std::vector<int> shown;
    for (int i = 0; i < 60 && Hero->m_curAnim == 19 && state() == CWormStateWhip::GetSingletonPtr(); ++i) {
        // Read before the step, because the step may move on to the next frame and a flash belongs
        // to the one shown when the step began.
        const int frame = Hero->m_pSprite->GetFrameFromAFrame(Hero->m_curAnim, Hero->m_curAFrame);
        const std::size_t before = flashes();
        step();
        if (std::find(shown.begin(), shown.end(), frame) == shown.end())
            shown.push_back(frame);
        if (flashes() > before) {
            flashedOn.push_back(frame);
            // At the tip: the middle of the attack box where the hero now is
            // (every frame has the same one).
            const vuz::core::rect<int> box = Hero->GetAttackBoxInWorld();
            const CEffect::PlayRequest played = plays().back();
            EXPECT_FLOAT_EQ(played.x, (box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2);
            EXPECT_FLOAT_EQ(played.y, (box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2);
        }
    }
    // Without this a lash that skipped a cracking frame could be mistaken for one that failed to
    // flash on it.
    for (int frame : FLASH_FRAMES)
        EXPECT_NE(std::find(shown.begin(), shown.end(), frame), shown.end()) << "not shown: " << frame;
    ASSERT_FALSE(flashedOn.empty());
    for (int frame : flashedOn)
        EXPECT_NE(std::find(std::begin(FLASH_FRAMES), std::end(FLASH_FRAMES), frame), std::end(FLASH_FRAMES))
            << "a flash on frame " << frame;
    // A frame stays up for several steps and may flash on more than one of them. Only neighbours
    // are merged: 107, 107, 118 becomes 107, 118, while a return to 107 later would remain and
    // fail the comparison.
    flashedOn.erase(std::unique(flashedOn.begin(), flashedOn.end()), flashedOn.end());
    EXPECT_EQ(flashedOn, std::vector<int>(std::begin(FLASH_FRAMES), std::end(FLASH_FRAMES)));
}

} // namespace
