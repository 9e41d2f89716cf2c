/*
 * Checks what the maggot's death does to the rest of the level and when the maggot itself leaves
 * play. The fixture fills the level's actor list with actors that differ in class and condition
 * and bands two triggers to the maggot. The death's changes are kept up rather than made once:
 * tests undo them by hand and expect later frames to make them again, for the wall even when the
 * maggot is inactive.
 */
#include "ai/framework/triggers/CTrigger.h"
#include "ai/thorn/maggot/CMaggotStateDead.h"

#include "MaggotTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using test::MaggotTest;
using vuz::core::vector2df;

// A level with one actor of each class the maggot's death changes, and two
// of the queen and the slide platform, beside others it must leave alone;
// a boss trigger and a camera lock banded to the maggot.
class MaggotDeath : public MaggotTest
{
protected:
    void SetUp() override
    {
        MaggotTest::SetUp();
        platform = add(69);
        platform->SetHP(300);
        wound = add(70, true);
        deadQueen = add(72);
        // Full and current hit points differ on purpose: the dead queen must rise from 0 to 400,
        // while the living one must stay at 50 and not be topped up.
        deadQueen->m_maxHP = 400;
        deadQueen->SetHP(0);
        liveQueen = add(72);
        liveQueen->m_maxHP = 400;
        liveQueen->SetHP(50);
        queenPlatform = add(73, true);
        secondPlatformKind = add(142, true);
        wall = add(101);
        waitingSlide = add(102, true);
        waitingSlide->m_playing = false;
        waitingSlide->m_visible = false;
        playingSlide = add(102, true);
        playingSlide->m_playing = true;
        playingSlide->m_visible = false;
        dog = add(13, true);
        dog->SetHP(20);

        boss.m_id = 1;
        boss.m_tag = TQ_MESSAGE_TAG_BOSS;
        lock.m_id = 2;
        lock.m_tag = static_cast<TQ_MESSAGE_TAG>(CTrigger::TRIGGER_TYPE_CAMERA_LOCK);
    }

    // Others owns the actor and the level list holds a plain pointer to it. Growth of Others moves
    // the owners, not the actors, so the pointers kept by SetUp stay valid.
    test::TaggedActor* add(int classId, bool removed = false)
    {
        Others.emplace_back(new test::TaggedActor());
        test::TaggedActor* actor = Others.back().get();
        actor->m_classId = classId;
        actor->m_bRemoved = removed;
        Level.Actors.push_back(actor);
        return actor;
    }

    // Idle, with the triggers banded and main player 0 right beside it.
    CMaggot* bandedMaggot()
    {
        CMaggot* maggot = idleMaggot(0);
        maggot->BandTrigger(&boss);
        maggot->BandTrigger(&lock);
        Level.Actors.push_back(maggot);
        hero(10.0f);
        return maggot;
    }

    // Every change its death makes, as it stands now.
    void expectLevelChanged()
    {
        EXPECT_EQ(platform->GetHP(), 0) << "the maggot platform dies";
        EXPECT_FALSE(wound->m_bRemoved) << "the wound comes into play";
        EXPECT_EQ(deadQueen->GetHP(), 400) << "the queen wakes";
        EXPECT_EQ(liveQueen->GetHP(), 50) << "a living queen is left alone";
        EXPECT_FALSE(queenPlatform->m_bRemoved);
        EXPECT_TRUE(secondPlatformKind->m_bRemoved) << "class 142 is left alone";
        EXPECT_TRUE(wall->m_bRemoved) << "the invisible wall leaves play";
        // It starts removed, hidden and not playing, and the death turns all three round. The
        // slide that already plays is passed over, which is why it ends still removed and hidden.
        EXPECT_TRUE(waitingSlide->m_playing && waitingSlide->m_visible && !waitingSlide->m_bRemoved);
        EXPECT_TRUE(playingSlide->m_bRemoved && !playingSlide->m_visible) << "only a slide platform not playing";
        EXPECT_TRUE(dog->m_bRemoved);
        EXPECT_EQ(dog->GetHP(), 20);
        EXPECT_FALSE(boss.m_bActive) << "boss triggers off";
        EXPECT_TRUE(lock.m_bActive) << "the others on";
    }

    std::vector<std::unique_ptr<test::TaggedActor>> Others;
    test::TaggedActor *platform, *wound, *deadQueen, *liveQueen, *queenPlatform, *secondPlatformKind, *wall,
        *waitingSlide, *playingSlide, *dog;
    // Banded by address, so the triggers must outlive the maggots; TearDown clears those before
    // the fixture's members are destroyed.
    CTrigger boss;
    CTrigger lock;
};

TEST_F(MaggotDeath, WhileItLivesItKeepsItsOtherBandedTriggersOffAndTheLevelAsItIs)
{
    CMaggot* maggot = makeMaggot(0);
    maggot->BandTrigger(&boss);
    maggot->BandTrigger(&lock);
    boss.SetActive(false);
    // The centre given is far from the maggot at (2000, 600) and Activate is not called, so the
    // activation check alone turns the lock off.
    maggot->CheckActivate(0.0f, 0.0f);
    EXPECT_FALSE(lock.m_bActive) << "also before it comes into play";
    EXPECT_FALSE(boss.m_bActive) << "a boss trigger is left as it is";

    levelFrame(*maggot);
    // Both are switched on by hand: the lock must go off again, while the boss trigger, off before
    // and on now, must keep either setting.
    lock.SetActive(true);
    boss.SetActive(true);
    levelFrame(*maggot);
    EXPECT_FALSE(lock.m_bActive) << "every frame";
    EXPECT_TRUE(boss.m_bActive);
    EXPECT_FALSE(wall->m_bRemoved);
    EXPECT_TRUE(wound->m_bRemoved);
    EXPECT_EQ(deadQueen->GetHP(), 0);
}

TEST_F(MaggotDeath, AFatalHitOfAnyKindBurstsAllEightAsVenomAndChangesTheLevelEveryFrame)
{
    CMaggot* maggot = bandedMaggot();
    hitThenFrame(*maggot, *Heroes.List[0], test::WHIP, 1000);
    ASSERT_EQ(maggot->GetCurrentState(), CMaggotStateDead::GetSingletonPtr()) << "near, by the whip, yet dead";
    EXPECT_EQ(maggot->GetHP(), 0);
    EXPECT_EQ(maggot->m_curAnim, CMaggot::ANIM_IDLE);
    EXPECT_TRUE(maggot->m_bDeathThrow);
    EXPECT_EQ(played("SFX/BUBBLES3"), 1);
    for (CExudant* blob : blobs(*maggot)) {
        EXPECT_EQ(blob->m_kind, CExudant::KIND_VENOM) << "eggs too, for good";
        EXPECT_FALSE(blob->m_bRemoved);
        // Speeds lie from -301 up to but not including 301, and the y speed is still 0 because no
        // fall has been added in the launching frame.
        EXPECT_GE(blob->GetV().X, -test::BURST_HALF_WIDTH);
        EXPECT_LT(blob->GetV().X, test::BURST_HALF_WIDTH);
        EXPECT_EQ(blob->GetV().Y, 0.0f);
        EXPECT_EQ(blob->GetA(), vector2df(0.0f, test::BLOB_FALL));
    }
    expectLevelChanged();

    // Undone by others, done again at the next frame.
    wall->m_bRemoved = false;
    wound->m_bRemoved = true;
    deadQueen->SetHP(0);
    // Set back to not playing together with removed, because a slide that plays is passed over and
    // would stay removed.
    waitingSlide->m_playing = false;
    waitingSlide->m_bRemoved = true;
    boss.SetActive(true);
    lock.SetActive(false);
    levelFrame(*maggot);
    expectLevelChanged();
}

TEST_F(MaggotDeath, ItLeavesPlayOnceItsBurstHasAndLeavingItSavesAchievementTwelve)
{
    CMaggot* maggot = bandedMaggot();
    hitThenFrame(*maggot, *Heroes.List[0], test::GUN, 1000);
    ASSERT_EQ(maggot->GetCurrentState(), CMaggotStateDead::GetSingletonPtr());
    int frames = 0;
    // Before each frame it is visible with nothing saved; the frame that ends the loop does the
    // removal, deactivation and saving together. At 20 ms a frame, the limit of 400 allows 8
    // seconds.
    while (!maggot->m_bRemoved && frames < 400) {
        EXPECT_TRUE(maggot->m_visible) << "it lies there while its burst flies";
        EXPECT_TRUE(Level.Achievements.empty());
        levelFrame(*maggot);
        ++frames;
    }
    ASSERT_TRUE(maggot->m_bRemoved) << "the burst fell out of view";
    EXPECT_GT(frames, 20) << "not before the blobs were launched and gone";
    for (CExudant* blob : blobs(*maggot))
        EXPECT_FALSE(blob->m_bActive);
    EXPECT_FALSE(maggot->m_bActive) << "taken out of the level in the same frame, no longer drawn";
    ASSERT_EQ(Level.Achievements.size(), 1u);
    const test::MaggotLevel::Achievement& saved = Level.Achievements[0];
    EXPECT_EQ(saved.player, 0);
    EXPECT_EQ(saved.id, 12);
    EXPECT_EQ(saved.next, -1) << "the level goes on";
    EXPECT_EQ(saved.anim, -1);
    EXPECT_TRUE(saved.save);
    EXPECT_FALSE(saved.wait);

    // levelFrame no longer calls Update on the inactive maggot, so the wall is removed again from
    // within the activation checks.
    wall->m_bRemoved = false;
    for (int f = 0; f < 5; ++f)
        levelFrame(*maggot);
    EXPECT_FALSE(maggot->m_bActive) << "it never comes back";
    EXPECT_TRUE(wall->m_bRemoved) << "its death still holds";
    EXPECT_EQ(Level.Achievements.size(), 1u);

    maggot->Reset();
    levelFrame(*maggot);
    EXPECT_TRUE(maggot->m_bRemoved) << "not even after the level's reset";
    EXPECT_FALSE(maggot->m_bActive);
}

TEST_F(MaggotDeath, AResetKeepsTheHitPointsOfALivingMaggotUntilItsNextActivation)
{
    CMaggot* maggot = bandedMaggot();
    // 30 from 100 leaves 70, a hit it survives. Reset must neither refill that nor undo the flags
    // set to 5 below; Activate is what restores the full 100.
    hitThenFrame(*maggot, *Heroes.List[0], test::WHIP, 30);
    ASSERT_EQ(maggot->GetHP(), test::MAGGOT_HP - 30);
    maggot->InActivate();
    maggot->m_flags = 5;
    maggot->Reset();
    EXPECT_EQ(maggot->GetHP(), test::MAGGOT_HP - 30);
    EXPECT_EQ(maggot->m_flags, 5);
    EXPECT_FALSE(maggot->m_bRemoved);
    maggot->Activate();
    EXPECT_EQ(maggot->GetHP(), test::MAGGOT_HP);
}

} // namespace
