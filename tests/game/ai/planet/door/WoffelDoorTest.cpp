/*
 * Plays the level's ending between the door and the companion. The door's update looks for the
 * level's companion in its attack box, starts to close and sends a message; the companion's next
 * update takes it and hides in the goodbye state. A second message follows once the closing
 * animation has ended, upon which the companion appears, plays its goodbye and asks the level to
 * end. The tests therefore update the door before the companion and step past each animation
 * before they look at the next stage.
 */
#include "ai/framework/mechanisms/CMoveHook.h"
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelBye.h"
#include "ai/planet/companion/CWoffelHang.h"
#include "ai/planet/companion/CWoffelMove.h"
#include "ai/planet/door/CWoffelDoor.h"

#include "game/ai/planet/companion/WoffelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test::MechanismHero;

class WoffelDoor : public test::WoffelTest
{
protected:
    static constexpr int DOOR_X = 1300;

    // The door at (DOOR_X, Y), activated, with the companion of the level
    // walking at (x, Y) behind a hero.
    CWoffelDoor* door(CWoffel*& woffel, int x = X)
    {
        hero(static_cast<float>(X - 300), static_cast<float>(Y));
        woffel = makeWoffel(x, Y);
        woffel->Activate();
        woffel->ChangeState(CWoffelMove::GetSingletonPtr());
        // No ground is laid here, so its pull downwards is taken away, and that after the state
        // change, so that entering the state cannot set it again.
        woffel->SetA(0.0f, 0.0f);
        Door.reset(new CWoffelDoor());
        const std::vector<short> fields = record(CWoffelDoor::CLASS_ID, DOOR_X, Y);
        EXPECT_TRUE(Door->Init(fields.data()));
        EXPECT_TRUE(Door->LoadRes());
        Door->Activate();
        return Door.get();
    }

    // The door's update, then the companion's, as the level runs them.
    void both(CWoffelDoor& door, CWoffel& woffel, unsigned ms = FRAME_MS)
    {
        // Only this call moves the game clock; the companion is updated bare, so both see the same
        // time and `ms` counts once.
        frame(door, ms);
        woffel.Update();
    }

    std::unique_ptr<CWoffelDoor> Door;
};

TEST_F(WoffelDoor, ItIsAnOpenDoorOfItsOwnKindThatStaysActive)
{
    CWoffel* woffel = nullptr;
    CWoffelDoor* d = door(woffel);
    EXPECT_EQ(d->GetType(), TQ_MESSAGE_TAG_WOFFEL_DOOR);
    EXPECT_EQ(d->m_classId, 94);
    EXPECT_EQ(d->GetMaxHP(), 1);
    EXPECT_TRUE(d->HasCollision());
    EXPECT_TRUE(d->CheckActivate(-100000.0f, 0.0f));
    EXPECT_FALSE(d->CheckInActivate(-100000.0f, 0.0f));
    EXPECT_EQ(d->m_curAnim, CWoffelDoor::ANIM_OPEN);
    EXPECT_FALSE(d->IsCollisionWithWoffel());
    Level.Companion = nullptr;
    woffel->SetPosition(static_cast<float>(DOOR_X), static_cast<float>(Y), 0.0f);
    EXPECT_FALSE(d->IsCollisionWithWoffel()) << "no companion in the level";
    Level.Companion = woffel;
    EXPECT_TRUE(d->IsCollisionWithWoffel());
    woffel->m_visible = false;
    EXPECT_TRUE(d->IsCollisionWithWoffel()) << "seen or not";
    // The door's box spans 1270 to 1330; at 1360 the companion's body begins at 1330, and a shared
    // edge is no overlap.
    woffel->SetPosition(DOOR_X + 60.0f, static_cast<float>(Y), 0.0f);
    EXPECT_FALSE(d->IsCollisionWithWoffel()) << "edges touching only";
}

// The companion walks in: the door closes, the companion hides, says goodbye
// in front of the closed door, and the level ends into the next one once.
TEST_F(WoffelDoor, TheCompanionReachingTheDoorSaysGoodbyeAndTheLevelEndsOnce)
{
    CWoffel* woffel = nullptr;
    // At 1241 its body reaches 1271, one pixel into the door's box that begins at 1270, so the
    // first update already triggers.
    CWoffelDoor* d = door(woffel, DOOR_X - 59);
    both(*d, *woffel, 0);
    EXPECT_EQ(d->m_curAnim, CWoffelDoor::ANIM_CLOSE);
    EXPECT_TRUE(d->m_bTriggered);
    ASSERT_EQ(woffel->GetCurrentState(), CWoffelBye::GetSingletonPtr());
    EXPECT_FALSE(woffel->m_visible);
    ASSERT_EQ(Level.Achievements.size(), 1u) << "granted on arrival";
    const test::WoffelLevel::Achievement& a = Level.Achievements[0];
    EXPECT_EQ(a.player, 0);
    EXPECT_EQ(a.id, 9);
    EXPECT_EQ(a.next, -1);
    EXPECT_EQ(a.anim, -1);
    EXPECT_TRUE(a.save);
    EXPECT_FALSE(a.wait);
    both(*d, *woffel);
    EXPECT_TRUE(Level.Ends.empty());
    EXPECT_FALSE(woffel->m_visible) << "hidden while the door closes";

    // This frame takes the closing animation past its end; the 0 ms round after it gives both
    // actors an update that finds it ended.
    frame(*d, static_cast<unsigned>(d->GetCurrentAnimationTotalTime()));
    woffel->Update();
    both(*d, *woffel, 0);
    EXPECT_TRUE(d->m_bClosed);
    EXPECT_EQ(played("SFX/CLOSE2"), 1);
    EXPECT_TRUE(woffel->m_visible);
    EXPECT_EQ(woffel->m_pos.X, static_cast<float>(DOOR_X));
    EXPECT_EQ(woffel->m_pos.Y, Y - 100.0f);
    EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_BYE_APPEAR);

    playOut(*woffel);
    frame(*woffel);
    EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_BYE_LEAVE);
    EXPECT_TRUE(Level.Ends.empty());
    playOut(*woffel);
    frame(*woffel);
    ASSERT_EQ(Level.Ends.size(), 1u);
    // The fake level says it is level 18, so 19 is the one after it.
    EXPECT_EQ(Level.Ends[0].next, 19);
    EXPECT_EQ(Level.Ends[0].anim, 1);
    EXPECT_TRUE(Level.Ends[0].save);
    for (int i = 0; i < 20; ++i) {
        frame(*woffel, 200);
        frame(*d, 200);
    }
    EXPECT_EQ(Level.Ends.size(), 1u) << "once";
    EXPECT_EQ(Level.Achievements.size(), 1u);
    EXPECT_EQ(played("SFX/CLOSE2"), 1);
}

TEST_F(WoffelDoor, ACompanionHangingThroughBothMessagesNeverSaysGoodbye)
{
    CWoffel* woffel = nullptr;
    // It starts at 0, far from the door, so that only the hook can bring it there.
    CWoffelDoor* d = door(woffel, 0);
    CMoveHook hook;
    hook.SetPosition(static_cast<float>(DOOR_X), Y - 100.0f, 0.0f);
    tell(*woffel, TQ_MESSAGE_TAG_MOVE_HOOK, 1024, static_cast<CActor*>(&hook));
    frame(*woffel, 0);
    ASSERT_EQ(woffel->GetCurrentState(), CWoffelHang::GetSingletonPtr());
    EXPECT_EQ(woffel->m_pos.X, static_cast<float>(DOOR_X)) << "carried into the doorway";
    both(*d, *woffel, 0);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelHang::GetSingletonPtr());
    EXPECT_TRUE(d->m_bTriggered) << "the door closes all the same";
    frame(*d, static_cast<unsigned>(d->GetCurrentAnimationTotalTime()));
    woffel->Update();
    for (int i = 0; i < 5; ++i)
        both(*d, *woffel);
    EXPECT_TRUE(d->m_bClosed);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelHang::GetSingletonPtr());
    // Both messages came while it hung. Changing the hook's phase shows that they were not kept
    // for later: five more rounds bring neither a goodbye nor a level end.
    hook.m_phase = CMoveHook::PHASE_LEFT;
    for (int i = 0; i < 5; ++i)
        both(*d, *woffel);
    EXPECT_NE(woffel->GetCurrentState(), CWoffelBye::GetSingletonPtr());
    EXPECT_TRUE(Level.Achievements.empty());
    EXPECT_TRUE(Level.Ends.empty());

    d->InActivate();
    d->Activate();
    EXPECT_FALSE(d->m_bTriggered) << "a restart opens it again";
    EXPECT_FALSE(d->m_bClosed);
    EXPECT_EQ(d->m_curAnim, CWoffelDoor::ANIM_OPEN);
}

} // namespace
