// The eye window and its flying eyes: the open-and-shut loop letting out an
// eye from the shared pool of five at each opening, the eyes' bursts at the
// nearest hero with rests between, their peck and their death back into the
// pool; the breakable window's whip-only damage, its smashing and its
// staying while its eye flies; the unbreakable window; a window stopped by
// its pump monkey; and the pool forgotten when the attach pool is rebuilt.

#include "ai/framework/CAttachActor.h"
#include "ai/lab/eyewindow/CEyeWindow.h"
#include "ai/lab/eyewindow/CFlyEyeState.h"

#include "game/ai/hero/WeaponKinds.h"
#include "game/ai/lab/eyewindow/MonkeyTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::GUN;
using test::WHIP;

class EyeWindow : public test::MonkeyTest
{
protected:
    CEyeWindow* window(int type, float x = 0.0f, float y = 0.0f)
    {
        std::vector<short> fields = record(CEyeWindow::CLASS_ID, static_cast<int>(x), static_cast<int>(y));
        fields[CEyeWindow::RECORD_EYE_WINDOW_TYPE] = static_cast<short>(type);
        CEyeWindow* w = make<CEyeWindow>(fields);
        w->Reset();
        w->Activate();
        return w;
    }

    void frame(CEyeWindow& w)
    {
        tick();
        w.Update();
        const vuz::core::vector2df centre = Level.GetCameraCentre();
        w.CheckInActivate(centre.X, centre.Y);
    }

    // Frames until the window has let out an eye, at most two loops.
    CAttachActor* firstEye(CEyeWindow& w)
    {
        for (int i = 0; i < 100; ++i) {
            frame(w);
            for (CAttachActor* eye : CEyeWindow::m_flyEyes)
                if (w.Owns(eye))
                    return eye;
        }
        return nullptr;
    }

    int eyesOut() const
    {
        int out = 0;
        for (CAttachActor* eye : CEyeWindow::m_flyEyes)
            out += eye && eye->m_owner ? 1 : 0;
        return out;
    }
};

TEST_F(EyeWindow, OnlyType1IsUnbreakableAndNeverAimedAt)
{
    const struct
    {
        int type;
        int stored;
        int autoAim;
    } cases[] = {{1, CEyeWindow::TYPE_UNBREAKABLE, 0}, {0, CEyeWindow::TYPE_BREAKABLE, -1},
                 {-1, CEyeWindow::TYPE_BREAKABLE, -1}, {2, CEyeWindow::TYPE_BREAKABLE, -1},
                 {7, CEyeWindow::TYPE_BREAKABLE, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CEyeWindow* w = window(c.type);
        EXPECT_EQ(w->m_windowType, c.stored);
        EXPECT_EQ(w->m_autoAimMask, c.autoAim);
        EXPECT_EQ(w->GetType(), TQ_MESSAGE_TAG_ANY_ENEMY);
        EXPECT_EQ(w->GetMaxHP(), 30) << "a blood bit's";
        EXPECT_EQ(w->m_curAnim, CEyeWindow::ANIM_OPEN);
    }
    // One pool for them all: five eyes, none out.
    for (CAttachActor* eye : CEyeWindow::m_flyEyes) {
        ASSERT_NE(eye, nullptr);
        EXPECT_EQ(eye->m_owner, nullptr);
    }
}

TEST_F(EyeWindow, EachOpeningLetsOutAnEyeThatDartsAtTheNearestHeroAndRests)
{
    test::MonkeyHero& h = hero(300.0f, 400.0f);
    CEyeWindow* w = window(CEyeWindow::TYPE_UNBREAKABLE, 0.0f, 0.0f);
    CAttachActor* eye = firstEye(*w);
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(w->m_curAnim, CEyeWindow::ANIM_SHUT) << "it shuts behind the eye";
    EXPECT_TRUE(eye->m_bActive);
    EXPECT_EQ(eye->GetCurrentState(), CFlyEyeState::GetSingletonPtr());
    EXPECT_EQ(eye->GetHP(), 30);
    EXPECT_EQ(eye->m_autoAimMask, -1);
    // Out this frame: placed at the window, then one step of its burst.
    EXPECT_NEAR(eye->m_pos.X, 2.0f, 0.01f);
    EXPECT_NEAR(eye->m_pos.Y, 3.46f, 0.01f);
    EXPECT_FLOAT_EQ(eye->GetV().X, 100.0f);
    EXPECT_FLOAT_EQ(eye->GetV().Y, 173.0f);

    // A burst of 300 ms, a rest of 100 ms, then a burst again.
    int burst = 1, rest = 0;
    while (eye->GetV().X != 0.0f && burst < 50) {
        frame(*w);
        ++burst;
    }
    while (eye->GetV().X == 0.0f && rest < 50) {
        frame(*w);
        ++rest;
    }
    EXPECT_EQ(burst * 20, 320) << "the timer must pass 300 ms";
    EXPECT_EQ(rest * 20, 120) << "and 100 ms";
    EXPECT_GT(eye->GetV().X, 0.0f);

    // The hero moves up and left: the next burst goes that way.
    h.place(-300.0f, -400.0f);
    while (eye->GetV().X != 0.0f)
        frame(*w);
    while (eye->GetV().X == 0.0f)
        frame(*w);
    EXPECT_FLOAT_EQ(eye->GetV().X, -100.0f);
    EXPECT_FLOAT_EQ(eye->GetV().Y, -173.0f);

    // Touching a hero pecks him (kind 1).
    h.place(eye->m_pos.X, eye->m_pos.Y + 10.0f);
    frame(*w);
    ASSERT_FALSE(h.Hits.empty());
    EXPECT_EQ(h.Hits[0].attacker, eye);
    EXPECT_EQ(h.Hits[0].kind, 1);
    EXPECT_EQ(h.Hits[0].damage, h.GetDamageFrom(1));
    EXPECT_GT(h.Hits[0].damage, 0);
}

TEST_F(EyeWindow, AtMostFiveEyesFlyAndAWindowFindingNoneShutsAgain)
{
    hero(0.0f, 2000.0f);
    std::vector<CEyeWindow*> windows;
    for (int i = 0; i < 6; ++i)
        windows.push_back(window(CEyeWindow::TYPE_UNBREAKABLE, static_cast<float>(i * 10), 0.0f));
    int sawShutEmpty = 0;
    for (int f = 0; f < 60; ++f) {
        tick();
        for (CEyeWindow* w : windows)
            w->Update();
        ASSERT_LE(eyesOut(), 5);
        for (CEyeWindow* w : windows) {
            bool owns = false;
            for (CAttachActor* eye : CEyeWindow::m_flyEyes)
                owns = owns || w->Owns(eye);
            sawShutEmpty += w->m_curAnim == CEyeWindow::ANIM_SHUT && !owns ? 1 : 0;
        }
    }
    EXPECT_EQ(eyesOut(), 5);
    EXPECT_GT(sawShutEmpty, 0) << "the sixth shuts without an eye";
    EXPECT_EQ(CEyeWindow::GetFlyEye(), nullptr);
}

TEST_F(EyeWindow, AnEyeLosingItsHitPointsBurstsBackIntoThePoolForTheNextWindow)
{
    hero(0.0f, 2000.0f);
    CEyeWindow* a = window(CEyeWindow::TYPE_UNBREAKABLE, 0.0f, 0.0f);
    CAttachActor* eye = firstEye(*a);
    ASSERT_NE(eye, nullptr);
    eye->AddAttacker(eye, 10, GUN);
    frame(*a);
    EXPECT_EQ(eye->GetHP(), 20);
    const size_t puffs = effects(CEffect::TQ_EFFECT_DIE);
    eye->AddAttacker(eye, 25, WHIP);
    frame(*a);
    EXPECT_FALSE(eye->m_bActive);
    EXPECT_EQ(eye->m_owner, nullptr);
    EXPECT_EQ(eye->m_autoAimMask, 0);
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_DIE), puffs + 1);

    // Free again, it comes out of another window.
    CEyeWindow* b = window(CEyeWindow::TYPE_UNBREAKABLE, 200.0f, 0.0f);
    bool fromB = false;
    for (int i = 0; i < 100 && !fromB; ++i) {
        frame(*b);
        fromB = b->Owns(CEyeWindow::m_flyEyes[0]);
    }
    EXPECT_TRUE(fromB) << "the first free slot goes first";
    EXPECT_TRUE(CEyeWindow::m_flyEyes[0]->m_bActive);
}

TEST_F(EyeWindow, ShotsBounceOffABreakableWindowTheWhipSmashesItAndItStaysWhileItsEyeFlies)
{
    hero(0.0f, 2000.0f);
    CEyeWindow* w = window(CEyeWindow::TYPE_BREAKABLE);
    CAttachActor* eye = firstEye(*w);
    ASSERT_NE(eye, nullptr);
    Played.clear();
    for (int kind : {1, 2, 6}) {
        w->AddAttacker(w, 100, kind);
        frame(*w);
        EXPECT_EQ(w->GetHP(), 30) << kind;
    }
    // The ricochet does not start again while it still rings.
    EXPECT_EQ(played("SFX/PYOONG"), 1);
    w->AddAttacker(w, 20, WHIP);
    frame(*w);
    EXPECT_EQ(w->GetHP(), 10);
    EXPECT_NE(w->m_curAnim, CEyeWindow::ANIM_BREAK);
    w->AddAttacker(w, 20, WHIP);
    frame(*w);
    EXPECT_EQ(w->m_curAnim, CEyeWindow::ANIM_BREAK);

    const size_t puffs = effects(CEffect::TQ_EFFECT_DIE);
    for (int i = 0; i < 40 && w->m_visible; ++i)
        frame(*w);
    EXPECT_FALSE(w->m_visible);
    EXPECT_EQ(w->m_autoAimMask, 0);
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_DIE), puffs + 1);
    EXPECT_EQ(eyesOut(), 1) << "no new eye from a smashed window";

    // Its eye flies on; with the camera far away the eye goes back to the
    // pool, and only then does the window leave, for good.
    EXPECT_TRUE(eye->m_bActive);
    EXPECT_FALSE(w->CheckInActivate(0.0f, 0.0f));
    Level.Centre = vuz::core::vector2df(9000.0f, 0.0f);
    EXPECT_TRUE(w->CheckInActivate(9000.0f, 0.0f));
    EXPECT_FALSE(eye->m_bActive);
    EXPECT_EQ(eye->m_owner, nullptr);
    w->InActivate();
    EXPECT_TRUE(w->m_bRemoved);
}

TEST_F(EyeWindow, AnUnbreakableWindowIgnoresEveryHitAndAStoppedOneLetsNoEyeOut)
{
    hero(0.0f, 2000.0f);
    CEyeWindow* w = window(CEyeWindow::TYPE_UNBREAKABLE);
    for (int kind : {WHIP, GUN}) {
        Played.clear();
        w->AddAttacker(w, 100, kind);
        frame(*w);
        EXPECT_EQ(w->GetHP(), 30);
        EXPECT_EQ(played("SFX/PYOONG"), 0);
    }
    EXPECT_NE(w->m_curAnim, CEyeWindow::ANIM_BREAK);

    // Stopped by its pump monkey, it stays stopped across deactivation.
    CEyeWindow* stopped = window(CEyeWindow::TYPE_UNBREAKABLE, 100.0f, 0.0f);
    stopped->m_playing = false;
    stopped->InActivate();
    stopped->Activate();
    EXPECT_FALSE(stopped->m_playing);
    const int out = eyesOut();
    for (int i = 0; i < 100; ++i) {
        tick();
        stopped->Update();
    }
    EXPECT_EQ(eyesOut(), out);
    EXPECT_EQ(stopped->m_curAnim, CEyeWindow::ANIM_OPEN);
}

TEST_F(EyeWindow, AfterThePoolIsResetTheNextWindowFillsItAfreshAndOldEyesAreNotTouched)
{
    hero(0.0f, 2000.0f);
    CEyeWindow* old = window(CEyeWindow::TYPE_UNBREAKABLE);
    CAttachActor* oldEye = firstEye(*old);
    ASSERT_NE(oldEye, nullptr);
    CAttachActor* before[CEyeWindow::EYE_COUNT];
    std::copy(std::begin(CEyeWindow::m_flyEyes), std::end(CEyeWindow::m_flyEyes), before);

    CEyeWindow::ResetFlyEyePool();
    for (CAttachActor* eye : CEyeWindow::m_flyEyes)
        EXPECT_EQ(eye, nullptr);
    EXPECT_EQ(CEyeWindow::GetFlyEye(), nullptr);
    CEyeWindow* fresh = window(CEyeWindow::TYPE_UNBREAKABLE, 300.0f, 0.0f);
    for (CAttachActor* eye : CEyeWindow::m_flyEyes) {
        ASSERT_NE(eye, nullptr);
        EXPECT_EQ(eye->m_owner, nullptr);
        EXPECT_EQ(std::count(std::begin(before), std::end(before), eye), 0);
    }
    const vuz::core::vector3df oldPos = oldEye->m_pos;
    for (int i = 0; i < 30; ++i)
        frame(*fresh);
    EXPECT_EQ(oldEye->m_pos, oldPos) << "the new window never updates an old eye";
    EXPECT_EQ(oldEye->m_owner, old);
}

} // namespace
