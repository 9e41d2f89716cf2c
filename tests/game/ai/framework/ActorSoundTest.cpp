/*
 * Tests the per-actor list of sounds against the real sound manager and mixer. MyPlaySound()
 * starts a sound and lists it with its name and whether it may be cut off; MySoundUpdate() drops
 * entries whose sound is finished. The manager and the mixer are shared, while each
 * CMySoundManager keeps a list of its own. The tests advance the mixer by hand, so positions are
 * exact and a sound ends only when enough buffers were mixed.
 */
#include "ai/framework/CMySoundManager.h"

#include "common/sound/SDLAudioPlayer.h"

#include "game/ai/framework/ActorTestSupport.h"
#include "game/common/sound/MixerTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Stands in for the game's sound script. A Lua table written like this counts from 1, so the four
// names answer to the indexes 1 to 4.
const char* const SOUND_CONFIG = R"(
local bank = { "SFX/A", "SFX/B", "SFX/C", "SFX/D" }
function GetSFXCount(name) if name == "ALL_LEVEL" then return #bank end return 0 end
function GetSFXFileNames(name, index) return bank[index] end
function GetInfoByName(name) return {} end
)";

const int BUFFER = SDLAudioPlayer::BUFFER_SAMPLES;

// Four effects, each four mixer buffers long, played by the real sound
// manager; the test runs the mixer itself.
class ActorSounds : public test::ActorFrameTest
{
protected:
    void SetUp() override
    {
        // The order matters: the base makes the directory, the sound files go into it, and only
        // then can the manager start there and load them.
        ActorFrameTest::SetUp();
        for (const char* name : {"SFX/A", "SFX/B", "SFX/C", "SFX/D"})
            Dir.write(std::string("data/sounds/") + name + ".wav", test::wavFile(test::constant(4 * BUFFER, 1000)));
        sound.reset(new test::StartedSoundManager(Dir.root(), SOUND_CONFIG));
        // Points to the manager held by `sound` and is not valid after TearDown() resets that.
        manager = sound->manager;
        manager->LoadSound("ALL_LEVEL");
    }

    void TearDown() override
    {
        sound.reset();
        ActorFrameTest::TearDown();
    }

    // Bytes of the handle's sound already mixed; -1 when no voice plays it.
    static long played(CSoundHandel handle)
    {
        const SDLAudioVoice* voice = test::voiceOf(handle);
        // 0 means a voice has the sound but nothing is mixed yet. A sample takes two bytes, so one
        // mixed buffer gives BUFFER * 2.
        return voice ? voice->position - SDLPlayer->slotEntry(handle).data : -1;
    }

    static std::vector<std::string> names(const CMySoundManager& sounds)
    {
        std::vector<std::string> out;
        for (const SoundObject& sound : sounds.GetSounds())
            out.push_back(sound.name);
        return out;
    }

    std::unique_ptr<test::StartedSoundManager> sound;
    CSoundManager* manager = nullptr;
    CMySoundManager sounds;
};

typedef std::vector<std::string> Names;

TEST_F(ActorSounds, OnlyIfNotPlayingReturnsTheFirstHandleAndPlaysOnce)
{
    // The three flags in order: play only if not already playing, may be cut off later, cut off
    // this actor's sounds that may be.
    const CSoundHandel first = sounds.MyPlaySound("SFX/A", true, false, false, 0);
    ASSERT_GE(first, 0);
    test::mixBuffers(1);
    EXPECT_EQ(sounds.MyPlaySound("SFX/A", true, false, false, 0), first);
    EXPECT_EQ(played(first), BUFFER * 2) << "not started again";
    EXPECT_EQ(names(sounds), (Names{"SFX/A"}));

    // Without the flag it starts anew, and both are listed.
    const CSoundHandel b = sounds.MyPlaySound("SFX/B", false, false, false, 0);
    test::mixBuffers(1);
    // The handle stands for the loaded sound, not for one playing of it. The restart therefore
    // returns the same number, and two list entries share it.
    EXPECT_EQ(sounds.MyPlaySound("SFX/B", false, false, false, 0), b);
    EXPECT_EQ(played(b), 0);
    EXPECT_EQ(names(sounds), (Names{"SFX/A", "SFX/B", "SFX/B"}));
}

TEST_F(ActorSounds, ASoundCutsOffOnlyItsOwnActorsStoppableSounds)
{
    CMySoundManager otherActor;
    const CSoundHandel stoppable = sounds.MyPlaySound("SFX/A", false, true, false, 0);
    const CSoundHandel kept = sounds.MyPlaySound("SFX/B", false, false, false, 0);
    const CSoundHandel others = otherActor.MyPlaySound("SFX/C", false, true, false, 0);

    // The cut-off sound leaves the list at once, unlike one ended by MyStopSound(). SFX/B stays
    // because it was not marked as stoppable, SFX/C because another actor's list holds it.
    const CSoundHandel cutting = sounds.MyPlaySound("SFX/D", false, true, true, 0);
    EXPECT_EQ(played(stoppable), -1);
    EXPECT_EQ(played(kept), 0);
    EXPECT_EQ(played(others), 0);
    EXPECT_EQ(played(cutting), 0);
    EXPECT_EQ(names(sounds), (Names{"SFX/B", "SFX/D"}));
    ASSERT_EQ(sounds.GetSounds().size(), 2u);
    EXPECT_TRUE(sounds.GetSounds()[1].stoppable);
    EXPECT_EQ(names(otherActor), (Names{"SFX/C"}));
}

TEST_F(ActorSounds, StoppedAndEndedSoundsStayListedUntilTheUpdateSeesThemFinished)
{
    const CSoundHandel a = sounds.MyPlaySound("SFX/A", false, false, false, 0);
    const CSoundHandel b = sounds.MyPlaySound("SFX/B", false, false, false, 0);
    sounds.MyPlaySound("SFX/C", false, false, false, 0);

    // Silences the voice at once but leaves the entry; removing entries is the work of
    // MySoundUpdate().
    sounds.MyStopSound("SFX/A");
    EXPECT_EQ(played(a), -1);
    EXPECT_EQ(names(sounds), (Names{"SFX/A", "SFX/B", "SFX/C"}));
    sounds.MySoundUpdate();
    EXPECT_EQ(names(sounds), (Names{"SFX/B", "SFX/C"}));

    // By handle: stopped, and the list left alone.
    sounds.MyStopSound(b);
    EXPECT_EQ(played(b), -1);
    EXPECT_EQ(names(sounds), (Names{"SFX/B", "SFX/C"}));

    // A sound that ends by itself goes once the sound manager forgot it.
    test::mixBuffers(5);
    sounds.MySoundUpdate();
    // SFX/B, stopped by handle, is gone. SFX/C has ended too, but the sound manager still counts
    // it as playing until its own Update(), so the list keeps it for now.
    EXPECT_EQ(names(sounds), (Names{"SFX/C"}));
    manager->Update();
    sounds.MySoundUpdate();
    EXPECT_TRUE(sounds.GetSounds().empty());
}

TEST_F(ActorSounds, AnUnknownNamePlaysNothingAndIsForgottenAtTheNextUpdate)
{
    EXPECT_EQ(sounds.MyPlaySound("SFX/NOWHERE", false, false, false, 0), -1);
    // The name is listed even though nothing started. The update then treats the handle -1 as
    // finished.
    EXPECT_EQ(names(sounds), (Names{"SFX/NOWHERE"}));
    EXPECT_EQ(sounds.MyPlaySound("SFX/NOWHERE", true, false, false, 0), -1);
    sounds.MySoundUpdate();
    EXPECT_TRUE(sounds.GetSounds().empty());
}

// Update() clears ended sounds only while the actor is active; SoundUpdate() does it on request.
// Sounds stopped on an inactive actor stay listed until one of the two runs.
TEST_F(ActorSounds, AnActiveActorForgetsItsEndedSoundsEveryUpdate)
{
    test::TaggedActor actor;
    const CSoundHandel a = actor.playSound("SFX/A", false, false, false, 0);
    actor.stopSound(a);
    actor.Update();
    EXPECT_EQ(actor.m_soundManager->GetSounds().size(), 1u) << "not while inactive";
    actor.Activate();
    actor.Update();
    EXPECT_TRUE(actor.m_soundManager->GetSounds().empty());

    actor.playSound("SFX/B", false, false, false, 0);
    actor.stopSound("SFX/B");
    actor.SoundUpdate();
    EXPECT_TRUE(actor.m_soundManager->GetSounds().empty());
}

} // namespace
