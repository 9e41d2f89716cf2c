// The stair switch: a hit starts the stair it is linked to; a lash of the
// whip re-arms the launcher it is linked to; linked to anything else it
// does nothing.

#include "ai/framework/mechanisms/CStairSwitch.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/ILauncher.h"
#include "ai/framework/mechanisms/CTransferBelt.h"
#include "common/sound/SDLAudioPlayer.h"

#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/ai/hero/WeaponKinds.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::GUN;
using test::PLASMA;
using test::WHIP;

// With 30 settling frames this makes 600 ms for an animation to run out.
const unsigned STAIR_FRAME_MS = 20;
// Longer than any of the switch's animations.
const int SETTLE_FRAMES = 30;
// Differs from the linked id, so that a switch linked to its own id can be told apart as a case.
const short SWITCH_ID = 20;
const short LINKED_ID = 7;


// A launcher as the switch sees it: something that can be re-armed.
class LauncherDouble : public test::TaggedActor, public ILauncher
{
public:
    // Counts the calls instead of re-arming anything, so a test can tell one reset from two.
    void ResetSingleLauncher() override { ++Resets; }
    int Resets = 0;
};

// Builds a switch and what it links to. The level's actor list holds plain pointers; the stair and
// the switch are owned here.
class StairSwitch : public test::TrackTest
{
protected:
    void SetUp() override
    {
        TrackTest::SetUp();
        writeTrack();
        Sound.reset(new test::NamedSoundBank(Dir, {"SFX/PYOONG", "SFX/METALHIT"}));
    }

    void TearDown() override
    {
        // The switch points at the stair it is linked to, so it goes first.
        Switch.reset();
        Stair.reset();
        Sound.reset();
        TrackTest::TearDown();
    }

    // A stopped stair of the level, with the id the switch links to.
    CTransferBelt& addStair()
    {
        Stair.reset(new CTransferBelt());
        test::Record record = test::makeRecord(74, LINKED_ID, 3000, 500);
        record[CActor::RECORD_TRANSFER_BELT_TYPE] = 0;
        record[CActor::RECORD_TRANSFER_BELT_LENGTH] = 200;
        EXPECT_TRUE(Stair->Init(record.data()));
        Level.Actors.push_back(Stair.get());
        return *Stair;
    }

    // Whatever the switch is to drive must already be in Level.Actors, because the link is looked
    // up while the switch is brought into play.
    CStairSwitch& placeSwitch(short linkedId = LINKED_ID)
    {
        Switch.reset(new CStairSwitch());
        test::Record record = test::makeRecord(82, SWITCH_ID, 2800, 600);
        record[CActor::RECORD_ATTACH_ACTOR_ID] = linkedId;
        EXPECT_TRUE(Switch->Init(record.data()));
        Switch->InitActorColBox();
        Switch->Activate();
        return *Switch;
    }

    void update(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            frame(STAIR_FRAME_MS);
            Switch->Update();
        }
    }

    // AddAttacker only records the hit; the update that follows acts on it. Each call therefore
    // also moves time on by one frame.
    void hit(int kind)
    {
        Switch->AddAttacker(&Hero, 10, kind);
        update();
    }

    std::vector<std::string> playing() const { return Sound->playing(); }

    // Whether the first voice playing is at the start of its sound.
    bool playingFromStart() const
    {
        // A voice that has not been mixed since it started still points at the first byte of its
        // slot's data. False is also the answer when nothing is playing.
        for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i) {
            const SDLAudioVoice& voice = SDLPlayer->voice(i);
            if (voice.active && voice.slot >= 0)
                return voice.position == SDLPlayer->slotEntry(voice.slot).data;
        }
        return false;
    }

    test::HeroActor Hero{0};
    std::unique_ptr<test::NamedSoundBank> Sound;
    std::unique_ptr<CTransferBelt> Stair;
    std::unique_ptr<CStairSwitch> Switch;
};

TEST_F(StairSwitch, AnyHitAfterItsAnimationStartsTheStairWithASound)
{
    CTransferBelt& stair = addStair();
    CStairSwitch& button = placeSwitch();
    EXPECT_EQ(button.m_attached, &stair);
    EXPECT_EQ(button.m_mode, CStairSwitch::MODE_STAIR);
    EXPECT_EQ(button.GetCurrentState(), CActorInitState::GetSingletonPtr());
    EXPECT_EQ(button.m_curAnim, CStairSwitch::ANIM_READY);
    EXPECT_TRUE(button.IsAutoAimingTarget(WHIP));
    EXPECT_FALSE(button.HasCollision());

    // This hit comes too early and is dropped, not kept: the stair is still stopped after the
    // animation has had time to end.
    hit(GUN);
    EXPECT_EQ(stair.m_stairState, STAIR_STATE_STOPPED) << "its animation has not ended";
    update(SETTLE_FRAMES);
    EXPECT_EQ(stair.m_stairState, STAIR_STATE_STOPPED) << "no hit, no start";
    EXPECT_TRUE(playing().empty());

    hit(PLASMA);
    EXPECT_EQ(stair.m_stairState, STAIR_STATE_RUNNING);
    EXPECT_EQ(button.m_curAnim, CStairSwitch::ANIM_HIT);
    EXPECT_FALSE(button.IsAutoAimingTarget(WHIP)) << "a target only while ready";
    EXPECT_EQ(playing(), std::vector<std::string>{"SFX/PYOONG"});

    // Every later hit after the animation ended does it again, the sound
    // from its start.
    test::mixBuffers(1);
    // Mixing one buffer moves the voice off its start. Without that, the later check could not
    // tell a restarted sound from one that was never touched.
    EXPECT_FALSE(playingFromStart());
    // The hit animation has to end before another hit counts.
    update(SETTLE_FRAMES);
    hit(WHIP);
    EXPECT_EQ(button.m_curAnim, CStairSwitch::ANIM_HIT);
    // The animation index is the same before and after the hit, so it is the animation not being
    // over that shows it was started again.
    EXPECT_FALSE(button.HasEnded());
    // One entry, not two: the sound is restarted instead of being laid over the first.
    EXPECT_EQ(playing(), std::vector<std::string>{"SFX/PYOONG"});
    EXPECT_TRUE(playingFromStart()) << "played again";
    EXPECT_EQ(stair.m_stairState, STAIR_STATE_RUNNING);
    EXPECT_FALSE(button.CheckInActivate(100000.0f, 100000.0f)) << "once active it stays active";
}

TEST_F(StairSwitch, OnlyAWhipLashAfterTheReadyAnimationReArmsALauncher)
{
    LauncherDouble launcher;
    // The class id and the ILauncher base are both needed for the link; the last test shows that
    // the id alone is not enough.
    launcher.m_classId = 85;
    launcher.m_id = LINKED_ID;
    Level.Actors.push_back(&launcher);
    CStairSwitch& button = placeSwitch();
    EXPECT_EQ(button.m_attached, &launcher);
    EXPECT_EQ(button.m_mode, CStairSwitch::MODE_LAUNCHER);
    EXPECT_EQ(button.m_drawFlags & 3, 3) << "mirrored both ways";
    // The opposite of a stair's switch, which starts in the ready animation: this one has to run
    // through the hit animation before it can be used.
    EXPECT_EQ(button.m_curAnim, CStairSwitch::ANIM_HIT);
    EXPECT_FALSE(button.IsAutoAimingTarget(WHIP));

    // Ready once the first animation is over, and only at the end of its own.
    update(SETTLE_FRAMES);
    ASSERT_EQ(button.m_curAnim, CStairSwitch::ANIM_READY);
    EXPECT_TRUE(button.IsAutoAimingTarget(0));
    EXPECT_FALSE(button.IsAutoAimingTarget(1)) << "main player 0 only";
    // The ready animation has just begun, so the lash is ignored. It is not remembered either: the
    // count is still 0 after the settling frames and the two shots.
    hit(WHIP);
    EXPECT_EQ(launcher.Resets, 0);
    update(SETTLE_FRAMES);
    EXPECT_EQ(button.m_curAnim, CStairSwitch::ANIM_READY);

    hit(GUN);
    hit(PLASMA);
    EXPECT_EQ(launcher.Resets, 0) << "shots do not trigger it";
    EXPECT_TRUE(playing().empty());

    hit(WHIP);
    EXPECT_EQ(launcher.Resets, 1);
    EXPECT_EQ(button.m_curAnim, CStairSwitch::ANIM_HIT);
    EXPECT_EQ(playing(), std::vector<std::string>{"SFX/METALHIT"});
    // One frame after the reset the hit animation is still running, so a second lash does nothing.
    hit(WHIP);
    EXPECT_EQ(launcher.Resets, 1) << "not ready again yet";

    // The full round between two resets: the hit animation runs out, the ready animation follows
    // and runs out too, and then a lash counts. The one tried in between is lost.
    update(SETTLE_FRAMES);
    EXPECT_EQ(button.m_curAnim, CStairSwitch::ANIM_READY);
    hit(WHIP);
    EXPECT_EQ(launcher.Resets, 1) << "the ready animation runs first";
    update(SETTLE_FRAMES);
    hit(WHIP);
    EXPECT_EQ(launcher.Resets, 2);
}

TEST_F(StairSwitch, LinkedToNothingItCanDriveItIgnoresEveryHit)
{
    // Of the class of a stair or a launcher without being one; another
    // class; nothing of that id; the first actor of the id is not a stair.
    test::TaggedActor stairLike, launcherLike, other;
    stairLike.m_classId = 74;
    launcherLike.m_classId = 85;
    other.m_classId = 13;
    // A null pointer in a list stands for a real stair, added at that place. In that case both
    // actors have id 7 and the search stops at the first, so the stair behind it is never reached.
    const struct
    {
        const char* name;
        std::vector<CActor*> actors;
        short linkedId;
    } cases[] = {
        {"a class-74 actor that is no belt", {&stairLike}, LINKED_ID},
        {"a class-85 actor that is no launcher", {&launcherLike}, LINKED_ID},
        {"another class", {&other}, LINKED_ID},
        {"no actor of the id", {&other}, 99},
        {"the first of the id is another class", {&other, nullptr}, LINKED_ID},
        {"itself", {}, SWITCH_ID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Level.Actors.clear();
        for (CActor* actor : c.actors) {
            if (actor) {
                actor->m_id = LINKED_ID;
                Level.Actors.push_back(actor);
            } else {
                addStair();
            }
        }
        CStairSwitch& button = placeSwitch(c.linkedId);
        // The switch can join the list only once it exists, after its first activation. Going out
        // of play and back below makes it look up its link again, this time with itself in the
        // list.
        if (c.linkedId == SWITCH_ID)
            Level.Actors.push_back(&button);
        button.InActivate();
        button.Activate();
        EXPECT_EQ(button.m_attached, nullptr);
        EXPECT_EQ(button.m_mode, CStairSwitch::MODE_NONE);
        const int anim = button.m_curAnim;
        // Each kind of hit comes after the settling frames, so neither the timing nor the weapon
        // can be the reason nothing happens.
        for (int kind : {WHIP, GUN, PLASMA}) {
            update(SETTLE_FRAMES);
            hit(kind);
        }
        EXPECT_EQ(button.m_curAnim, anim);
        EXPECT_EQ(button.m_drawFlags & 2, 0);
        EXPECT_TRUE(playing().empty());
        // The stair made for one case lives on into the next, where it is no longer in the level's
        // list; it must stay stopped in both.
        if (Stair) {
            EXPECT_EQ(Stair->m_stairState, STAIR_STATE_STOPPED);
        }
    }

    // Without a level there is nothing to link.
    IActorLevel::SetCurrent(nullptr);
    // The switch has to come into play and take a hit with no current level at all.
    CStairSwitch& alone = placeSwitch();
    EXPECT_EQ(alone.m_attached, nullptr);
    hit(WHIP);
    // The level is put back for the fixture's TearDown.
    IActorLevel::SetCurrent(&Level);
}

} // namespace
