/*
 * Drives the sound manager through its public calls and checks each result against the mixer's
 * voices and slots. The fixture writes small WAV files and a Lua script into a temporary folder,
 * starts the manager over them, and borrows its pointer for the test. Most tests load the banks
 * first, then play, pause or stop sounds. They advance time by running the mixer callback by hand,
 * so positions and sample values are exact. Manager, mixer, Lua state, volumes and pause flag are
 * globals, so setup and teardown must put them back around each test.
 */
#include "common/sound/CSoundManager.h"

#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/sound/SDLAudioPlayer.h"
#include "lua/LuaTinker.h"

#include "DrivenClock.h"
#include "TempDir.h"
#include "game/common/sound/MixerTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

namespace {

// The banks overlap on purpose. ALL_LEVEL names BROWSE twice and a file that is never written, and
// LEVEL_1 names JUMP again, so loading both should fill just three effect slots. The info table
// covers an entry with a negative BankID and one with a negative SoundID. GetInfoByName returns an
// empty table for an unknown name, so its fields read as nil.
const char* const SOUND_CONFIG = R"(
local banks = {
    ALL_LEVEL = { "SFX/BROWSE", "SFX/JUMP", "SFX/MISSING", "SFX/BROWSE" },
    LEVEL_1 = { "SFX/JUMP", "SFX/HIT" },
}
function GetSFXCount(bank)
    local names = banks[bank]
    if names == nil then return 0 end
    return #names
end
function GetSFXFileNames(bank, index)
    return banks[bank][index]
end
local info = {
    ["SFX/BROWSE"] = { BankID = 0, SoundID = 3, Duration = 2 },
    ["SFX/LOST"] = { BankID = -1, SoundID = 1, Duration = 5 },
    ["SFX/UNNUMBERED"] = { BankID = 2, SoundID = -1, Duration = 5 },
}
function GetInfoByName(name)
    return info[name] or {}
end
)";

// Counted in samples. They are 16-bit, so one mixed buffer moves a voice by BUFFER * 2 bytes.
const int BUFFER = SDLAudioPlayer::BUFFER_SAMPLES;
using test::voiceOf;

// Each sound's length in buffers decides when its voice ends: BROWSE lasts two, JUMP three, HIT
// one and the menu music two. The tests' calls to mix() rely on these lengths.
class SoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Effects are constant waves, so a mixed sample tells which sounds were heard. The music
        // is a rising tone whose sample i is i + 1, so its value also tells the position.
        writeSound("SFX/BROWSE", test::constant(2 * BUFFER, 1000));
        writeSound("SFX/JUMP", test::constant(3 * BUFFER, 2000));
        writeSound("SFX/HIT", test::constant(BUFFER, 3000));
        writeSound("MUSIC/m_menu", test::tone(2 * BUFFER, 1, 1));

        // These globals outlive a test, and several tests change them, so each test must start
        // from the same values.
        BGMVolume = 1.0f;
        SFXVolume = 1.0f;
        isPausing = false;
        sound.reset(new test::StartedSoundManager(dir.root(), SOUND_CONFIG));
        manager = sound->manager;
    }

    void TearDown() override
    {
        // Deletes the manager and closes the Lua state, so the manager pointer must not be used
        // after this.
        sound.reset();
        isPausing = false;
    }

    void writeSound(const std::string& name, const std::vector<std::int16_t>& samples)
    {
        dir.write("data/sounds/" + name + ".wav", test::wavFile(samples));
    }

    // Slots are handed out in load order, which gives BROWSE 1, JUMP 2 and HIT 3. Tests compare
    // handles with these numbers, so the order of the two loads matters.
    void loadBanks()
    {
        testing::internal::CaptureStderr(); // SFX/MISSING has no file
        manager->LoadSound("ALL_LEVEL");
        manager->LoadSound("LEVEL_1");
        // Kept for the one test that checks the text. Capturing it here also keeps the expected
        // message out of the other tests' output.
        missingMessage = testing::internal::GetCapturedStderr();
    }

    // Runs the mixer callback over n silent buffers; returns the last.
    std::vector<std::int16_t> mix(int buffers = 1) { return test::mixBuffers(buffers); }

    // An idle voice carries slot -1, so voicesPlaying(-1) counts the free voices.
    int voicesPlaying(int slot) const
    {
        int count = 0;
        for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i)
            count += SDLPlayer->voice(i).slot == slot;
        return count;
    }

    // Bytes of the slot already mixed by its voice.
    long played(int slot) const
    {
        // Gives -1 when no voice holds the slot, which keeps an ended sound apart from one that
        // has just started at 0.
        const SDLAudioVoice* v = voiceOf(slot);
        return v ? v->position - SDLPlayer->slotEntry(slot).data : -1;
    }

    test::TempDir dir;
    std::unique_ptr<test::StartedSoundManager> sound;
    // Borrowed from sound, which deletes it.
    CSoundManager* manager = nullptr;
    std::string missingMessage;
};

// Loading ALL_LEVEL a second time must add no slot. The count of 4 is the three effects plus slot
// 0, which is kept for the music.
TEST_F(SoundManagerTest, BanksLoadEachFileOnceIntoEffectSlots)
{
    loadBanks();
    manager->LoadSound("ALL_LEVEL");
    EXPECT_EQ(SDLPlayer->slotCount(), 4); // BROWSE 1, JUMP 2, HIT 3; MISSING took none
    EXPECT_EQ(manager->PlaySound("SFX/BROWSE", 0, false), 1);
    EXPECT_EQ(manager->PlaySound("SFX/JUMP", 0, false), 2);
    EXPECT_EQ(manager->PlaySound("SFX/HIT", 0, false), 3);
    // rfind with position 0 is a prefix test, so the reason that follows the path is left open.
    EXPECT_EQ(missingMessage.rfind("game: data/sounds/SFX/MISSING.wav: ", 0), 0u)
        << missingMessage;

    // A failed file and an unknown name give no sound and no handle.
    EXPECT_EQ(manager->PlaySound("SFX/MISSING", 0, false), -1);
    EXPECT_EQ(manager->PlaySound("SFX/MISSING", 0, true), -1);
    EXPECT_EQ(manager->PlaySound("SFX/NOWHERE", 0, false), -1);
    // Three sounds started, so the refused calls must have taken no voice.
    EXPECT_EQ(voicesPlaying(-1), SDLAudioPlayer::VOICE_COUNT - 3);

    // A null name returns 0, while a bank the script does not know counts as an empty one and
    // returns 1.
    EXPECT_EQ(manager->LoadSound(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(manager->LoadSound(""), 1);
    EXPECT_EQ(manager->LoadSound("NO_SUCH_BANK"), 1);
    EXPECT_EQ(SDLPlayer->slotCount(), 4);
}

// The manager's own record of a playing name, not the voice, holds back a second start. That
// record lasts until Update clears it.
TEST_F(SoundManagerTest, PlayingAPlayingSoundDoesNotRestartIt)
{
    loadBanks();
    const CSoundHandel first = manager->PlaySound("SFX/BROWSE", 0, false);
    mix();
    EXPECT_EQ(manager->PlaySound("SFX/BROWSE", 0, false), first);
    // One of BROWSE's two buffers has been mixed. A restart would have put this back to 0.
    EXPECT_EQ(played(first), BUFFER * 2);
    EXPECT_EQ(voicesPlaying(first), 1);

    // Ended but not yet forgotten: still not started again.
    mix();
    EXPECT_EQ(voiceOf(first), nullptr);
    EXPECT_FALSE(manager->IsFinishedPlay(first));
    EXPECT_EQ(manager->PlaySound("SFX/BROWSE", 0, false), first);
    EXPECT_EQ(voiceOf(first), nullptr);

    // The media player is created by the first Update, not when the manager starts.
    EXPECT_EQ(InGameMediaPlayer::Instance(), nullptr);
    manager->Update();
    EXPECT_NE(InGameMediaPlayer::Instance(), nullptr);
    EXPECT_TRUE(manager->IsFinishedPlay(first));
    EXPECT_EQ(manager->PlaySound("SFX/BROWSE", 0, false), first);
    // Update has dropped the record, so the same call now starts the sound from its first byte.
    EXPECT_EQ(played(first), 0);
}

// The force flag rewinds the sound on the same handle and leaves it with a single voice.
TEST_F(SoundManagerTest, ForcedSoundRestartsOnEveryCall)
{
    loadBanks();
    const CSoundHandel h = manager->PlaySound("SFX/JUMP", 0, true);
    mix();
    EXPECT_EQ(played(h), BUFFER * 2);
    EXPECT_EQ(manager->PlaySound("SFX/JUMP", 0, true), h);
    EXPECT_EQ(played(h), 0);
    EXPECT_EQ(voicesPlaying(h), 1);
    EXPECT_FALSE(manager->IsFinishedPlay(h));

    // A forced start leaves no mark that would hold back an unforced one.
    mix();
    // JUMP still has a buffer or more to play here, yet the unforced call rewinds it. After an
    // unforced start the same call would have left it alone.
    EXPECT_EQ(manager->PlaySound("SFX/JUMP", 0, false), h);
    EXPECT_EQ(played(h), 0);
}

TEST_F(SoundManagerTest, NamesAreCopiedFromTheCallersBuffer)
{
    loadBanks();
    // The buffer is overwritten and then freed, so a manager that kept the pointer would compare
    // against the wrong name or freed memory.
    std::unique_ptr<char[]> name(new char[32]);
    std::strcpy(name.get(), "SFX/BROWSE");
    const CSoundHandel h = manager->PlaySound(name.get(), 0, false);
    ASSERT_EQ(h, 1);
    std::strcpy(name.get(), "SFX/JUMP");
    name.reset();
    mix();

    // Still known by its text: not restarted, stoppable by another pointer.
    const std::string again = "SFX/BROWSE";
    EXPECT_EQ(manager->PlaySound(again.c_str(), 0, false), h);
    EXPECT_EQ(played(h), BUFFER * 2);
    EXPECT_EQ(manager->StopSound(again.c_str()), 1);
    EXPECT_EQ(voiceOf(h), nullptr);
    EXPECT_TRUE(manager->IsFinishedPlay(h));
    // The first stop removed the record, so there is nothing left to stop under that name.
    EXPECT_EQ(manager->StopSound(again.c_str()), 0);

    std::unique_ptr<char[]> music(new char[32]);
    std::strcpy(music.get(), "MUSIC/m_menu");
    manager->PlaySoundAsBG(music.get(), -1);
    std::memset(music.get(), 'x', 31);
    music.reset();
    EXPECT_TRUE(manager->IsBGMPlaying());
    EXPECT_EQ(manager->StopSound(CSoundManager::BGM_HANDLE), 1);
}

// The first stop returns 1 and removes both voice and record. A second stop of the same handle
// returns 0.
TEST_F(SoundManagerTest, StopByHandleForgetsTheSound)
{
    loadBanks();
    const CSoundHandel h = manager->PlaySound("SFX/JUMP", 0, false);
    mix();
    EXPECT_EQ(manager->StopSound(h), 1);
    EXPECT_EQ(voiceOf(h), nullptr);
    EXPECT_TRUE(manager->IsFinishedPlay(h));
    EXPECT_EQ(manager->StopSound(h), 0);
    // Free to start again at once.
    EXPECT_EQ(manager->PlaySound("SFX/JUMP", 0, false), h);
    EXPECT_EQ(played(h), 0);
    EXPECT_TRUE(manager->IsFinishedPlay(-1));
}

TEST_F(SoundManagerTest, MusicLivesInSlotZeroAndIsReadAfreshEachTime)
{
    loadBanks();
    BGMVolume = 1.0f;
    EXPECT_EQ(manager->PlaySoundAsBG("MUSIC/m_menu", -1), 1);
    ASSERT_NE(voiceOf(0), nullptr);
    EXPECT_TRUE(voiceOf(0)->loop);
    EXPECT_EQ(voiceOf(0)->volume, 100);
    EXPECT_TRUE(manager->IsBGMPlaying());
    EXPECT_EQ(manager->PlaySound("SFX/HIT", 0, false), 3);
    // Each voice is scaled by volume / 128 in whole numbers before the sum: 1 * 100 / 128 is 0 and
    // 3000 * 100 / 128 is 2343, so the sample is 2343.
    EXPECT_EQ(mix()[0], 1 * 100 / 128 + 3000 * 100 / 128);

    // The same name again loads the file again, from the start.
    writeSound("MUSIC/m_menu", test::constant(BUFFER, 6400));
    // A count of 0 plays the track once, where -1 above made it loop.
    manager->PlaySoundAsBG("MUSIC/m_menu", 0);
    EXPECT_EQ(voicesPlaying(0), 1);
    EXPECT_FALSE(voiceOf(0)->loop);
    // HIT was one buffer long and ended in the mix before, so the music is heard alone: 6400 * 100
    // / 128 = 5000.
    EXPECT_EQ(mix()[0], 5000);
    // Played once, and then no longer playing.
    EXPECT_FALSE(manager->IsBGMPlaying());
    // Its entry outlives the end; a handle below 0 always reads as finished.
    manager->Update();
    EXPECT_TRUE(manager->IsFinishedPlay(CSoundManager::BGM_HANDLE));
    EXPECT_EQ(manager->StopSound(CSoundManager::BGM_HANDLE), 1);

    // A missing track: the mixer's message, and silence.
    testing::internal::CaptureStderr();
    // The call returns 1 even when the file cannot be read, so callers cannot detect a missing
    // track from the result. The previous track's data is gone from slot 0 as well.
    EXPECT_EQ(manager->PlaySoundAsBG("MUSIC/none", -1), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("MUSIC/none.wav"), std::string::npos);
    EXPECT_EQ(SDLPlayer->slotEntry(0).data, nullptr);
    EXPECT_FALSE(manager->IsBGMPlaying());
}

// A pipe in the music's place neither holds the screen that starts it nor
// fills the log each time it starts: named once, and the game plays on
// without it, with the music that loads next.
TEST_F(SoundManagerTest, AMusicFileRefusedIsNamedOnceHoweverOftenItStarts)
{
    loadBanks();
    std::filesystem::create_directories(dir.path("data/sounds/MUSIC"));
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here does.
    ASSERT_EQ(mkfifo(dir.path("data/sounds/MUSIC/m_pipe.wav").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    {
        // An open that waits on the pipe would never end.
        const test::EndsWithin deadline("starting music that is a pipe", std::chrono::seconds(10));
        for (int start = 0; start < 3; ++start)
            EXPECT_EQ(manager->PlaySoundAsBG("MUSIC/m_pipe", -1), 1);
    }
    // An exact match, so a second or third copy of the message from the later starts would fail.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "game: data/sounds/MUSIC/m_pipe.wav: not a regular file\n");
    EXPECT_FALSE(manager->IsBGMPlaying());
    EXPECT_EQ(manager->PlaySoundAsBG("MUSIC/m_menu", -1), 1);
    EXPECT_TRUE(manager->IsBGMPlaying());
}

TEST_F(SoundManagerTest, StopAllSelectorSilencesEverythingAndFreesTheMusic)
{
    loadBanks();
    manager->PlaySoundAsBG("MUSIC/m_menu", -1);
    const CSoundHandel a = manager->PlaySound("SFX/BROWSE", 0, false);
    const CSoundHandel b = manager->PlaySound("SFX/JUMP", 0, true);

    // A second argument of 5 returns 1 but stops nothing: the music and both effects keep their
    // voices. Only the -1 below stops them.
    EXPECT_EQ(manager->StopSound(0, 5), 1);
    EXPECT_EQ(voicesPlaying(-1), SDLAudioPlayer::VOICE_COUNT - 3);

    EXPECT_EQ(manager->StopSound(0, -1), 1);
    EXPECT_EQ(voicesPlaying(-1), SDLAudioPlayer::VOICE_COUNT);
    EXPECT_EQ(SDLPlayer->slotEntry(0).data, nullptr);
    EXPECT_TRUE(manager->IsFinishedPlay(a));
    EXPECT_TRUE(manager->IsFinishedPlay(b));
    // The music's record went with its data, so stopping it again returns 0.
    EXPECT_EQ(manager->StopSound(CSoundManager::BGM_HANDLE), 0);
    EXPECT_FALSE(manager->IsBGMPlaying());
    // Effects stay loaded.
    EXPECT_EQ(manager->PlaySound("SFX/BROWSE", 0, false), a);
    EXPECT_NE(voiceOf(a), nullptr);
}

TEST_F(SoundManagerTest, PauseAllPausesTheMusicAndDropsEffectsOnce)
{
    loadBanks();
    manager->PlaySoundAsBG("MUSIC/m_menu", -1);
    const CSoundHandel effect = manager->PlaySound("SFX/JUMP", 0, false);
    mix();

    ASSERT_TRUE(manager->IsBGMPlaying());
    EXPECT_EQ(manager->PauseSoundALl(), 1);
    EXPECT_TRUE(isPausing);
    EXPECT_TRUE(manager->IsBGMPaused());
    EXPECT_FALSE(manager->IsBGMPlaying());
    // The paused music keeps its voice and its place, one buffer in, while the effect's voice is
    // released.
    EXPECT_EQ(played(0), BUFFER * 2);
    EXPECT_EQ(voiceOf(effect), nullptr);
    EXPECT_TRUE(manager->IsFinishedPlay(effect));
    EXPECT_EQ(mix()[0], 0);

    // Twice is once: the music stays paused where it was, and an effect
    // started in between is left alone.
    const CSoundHandel during = manager->PlaySound("SFX/HIT", 0, false);
    // A copy of every voice, so that a second pause which moved, stopped or reassigned one of them
    // would show.
    std::vector<SDLAudioVoice> before;
    for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i)
        before.push_back(SDLPlayer->voice(i));
    EXPECT_EQ(manager->PauseSoundALl(), 1);
    for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i) {
        EXPECT_EQ(SDLPlayer->voice(i).slot, before[i].slot);
        EXPECT_EQ(SDLPlayer->voice(i).active, before[i].active);
        EXPECT_EQ(SDLPlayer->voice(i).position, before[i].position);
    }
    EXPECT_NE(voiceOf(during), nullptr);
    EXPECT_FALSE(manager->IsFinishedPlay(during));
    // Stopped so that HIT adds nothing to the music sample checked after resuming.
    manager->StopSound(during);

    EXPECT_EQ(manager->ResumeSoundAll(), 1);
    EXPECT_FALSE(isPausing);
    EXPECT_TRUE(manager->IsBGMPlaying());
    // One buffer was mixed before the pause, so the music continues at sample index BUFFER, whose
    // value in the tone is BUFFER + 1. A restart would give 1 * 100 / 128 = 0.
    EXPECT_EQ(mix()[0], (BUFFER + 1) * 100 / 128);
    // Effects were stopped for good.
    EXPECT_EQ(voiceOf(effect), nullptr);
    EXPECT_EQ(manager->ResumeSoundAll(), 1);
    EXPECT_TRUE(manager->IsBGMPlaying());
}

// Pausing sets the flag even when no music plays, so a caller that resumes only for music leaves
// it set.
TEST_F(SoundManagerTest, DeactivationWithoutMusicLeavesThePauseSet)
{
    loadBanks();
    const CSoundHandel effect = manager->PlaySound("SFX/HIT", 0, false);
    // What the interrupt handler does: remember the music, pause everything,
    // and resume on reactivation only when music was playing.
    const bool musicWasPlaying = manager->IsBGMPlaying();
    manager->PauseSoundALl();
    EXPECT_FALSE(musicWasPlaying);
    EXPECT_TRUE(isPausing);

    // While paused, Update forgets nothing and effects may still start.
    EXPECT_EQ(manager->PlaySound("SFX/HIT", 0, false), effect);
    // HIT lasts one buffer, so its voice has ended by now. Its record stays because Update clears
    // nothing during a pause, and the next PlaySound returns the handle without starting a voice.
    mix(2);
    manager->Update();
    EXPECT_FALSE(manager->IsFinishedPlay(effect));
    EXPECT_EQ(manager->PlaySound("SFX/HIT", 0, false), effect);
    EXPECT_EQ(voiceOf(effect), nullptr);

    // Cleared by the next music, by Reset, or by ResumeSoundAll.
    manager->PlaySoundAsBG("MUSIC/m_menu", -1);
    EXPECT_FALSE(isPausing);
    manager->PauseSoundALl();
    EXPECT_EQ(manager->Reset(), 1);
    EXPECT_FALSE(isPausing);
    manager->Update();
    EXPECT_TRUE(manager->IsFinishedPlay(effect));
}

// While the interrupt flag is set, effects are refused with -1, forced or not. Music still returns
// 1 but loads nothing.
TEST_F(SoundManagerTest, InterruptedGameStartsNoSound)
{
    loadBanks();
    g_isInterrupted = true;
    EXPECT_EQ(manager->PlaySound("SFX/BROWSE", 0, false), -1);
    EXPECT_EQ(manager->PlaySound("SFX/BROWSE", 0, true), -1);
    // Set by hand to show that music which is refused does not clear the pause, as music that
    // starts would.
    isPausing = true;
    EXPECT_EQ(manager->PlaySoundAsBG("MUSIC/m_menu", -1), 1);
    EXPECT_TRUE(isPausing);
    EXPECT_EQ(SDLPlayer->slotEntry(0).data, nullptr);
    EXPECT_EQ(voicesPlaying(-1), SDLAudioPlayer::VOICE_COUNT);
    g_isInterrupted = false;
    EXPECT_EQ(manager->PlaySound("SFX/BROWSE", 0, false), 1);
}

// The volume is multiplied by 100 and cut to a whole number: 0.999 gives 99, and 1.5 gives 150
// because nothing limits it. A volume of 0 still takes a voice.
TEST_F(SoundManagerTest, EffectsStartAtTheUnclampedEffectVolume)
{
    loadBanks();
    const struct
    {
        float volume;
        int expected;
    } cases[] = {{0.5f, 50}, {1.5f, 150}, {0.0f, 0}, {0.999f, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        SFXVolume = c.volume;
        // Forced, so that each round starts HIT anew with the new volume instead of leaving the
        // playing one alone.
        const CSoundHandel h = manager->PlaySound("SFX/HIT", 0, true);
        ASSERT_NE(voiceOf(h), nullptr);
        EXPECT_EQ(voiceOf(h)->volume, c.expected);
    }
    BGMVolume = 0.25f;
    manager->PlaySoundAsBG("MUSIC/m_menu", -1);
    EXPECT_EQ(voiceOf(0)->volume, 25);
}

// Each setter changes the voices of its own kind at once and stores the value for sounds started
// later.
TEST_F(SoundManagerTest, VolumeSettersReachTheirVoicesAndTheGlobals)
{
    loadBanks();
    manager->PlaySoundAsBG("MUSIC/m_menu", -1);
    const CSoundHandel a = manager->PlaySound("SFX/BROWSE", 0, false);
    const CSoundHandel b = manager->PlaySound("SFX/JUMP", 0, false);

    EXPECT_EQ(manager->SetSFXVolume(0.3f), 1);
    EXPECT_EQ(voiceOf(a)->volume, 30);
    EXPECT_EQ(voiceOf(b)->volume, 30);
    EXPECT_EQ(voiceOf(0)->volume, 100);
    EXPECT_FLOAT_EQ(SFXVolume, 0.3f);
    EXPECT_FLOAT_EQ(manager->GetSFXVolume(), 0.3f);

    EXPECT_EQ(manager->SetBGMVolume(2.0f), 1);
    // A setting of 2.0 leaves the music at 100, unlike an effect's starting volume, which may go
    // above it.
    EXPECT_EQ(voiceOf(0)->volume, 100);
    EXPECT_EQ(manager->SetBGMVolume(0.6f), 1);
    EXPECT_EQ(voiceOf(0)->volume, 60);
    EXPECT_EQ(voiceOf(a)->volume, 30);
    EXPECT_FLOAT_EQ(BGMVolume, 0.6f);
    EXPECT_FLOAT_EQ(manager->GetBGMVolume(), 0.6f);

    // A new effect uses the stored value.
    EXPECT_EQ(voiceOf(manager->PlaySound("SFX/HIT", 0, false))->volume, 30);
}

// The unstarted state is reached through ShutDown, so there are loaded effects that the calls
// could wrongly touch.
TEST_F(SoundManagerTest, BeforeStartUpNothingHappens)
{
    loadBanks();
    manager->PlaySoundAsBG("MUSIC/m_menu", -1);
    manager->PlaySound("SFX/BROWSE", 0, false);
    EXPECT_EQ(manager->ShutDown(), 1);
    EXPECT_EQ(voicesPlaying(-1), SDLAudioPlayer::VOICE_COUNT);
    EXPECT_EQ(SDLPlayer->slotEntry(0).data, nullptr);
    ASSERT_NE(SDLPlayer->slotEntry(1).data, nullptr); // effects stay until the mixer goes

    EXPECT_EQ(manager->PlaySound("SFX/BROWSE", 0, false), -1);
    EXPECT_EQ(manager->PlaySoundAsBG("MUSIC/m_menu", -1), 1);
    EXPECT_EQ(manager->LoadSound("LEVEL_1"), 1);
    // The setters return 0 here and leave the globals as they were, while most other calls return
    // 1 and do nothing.
    EXPECT_EQ(manager->SetBGMVolume(0.5f), 0);
    EXPECT_EQ(manager->SetSFXVolume(0.5f), 0);
    EXPECT_FLOAT_EQ(BGMVolume, 1.0f);
    EXPECT_EQ(manager->PauseSoundALl(), 1);
    EXPECT_FALSE(isPausing);
    EXPECT_EQ(manager->StopSound(1), 1);
    EXPECT_EQ(manager->StopSound("SFX/BROWSE"), 1);
    EXPECT_EQ(manager->ReleaseSound(0), 1);
    EXPECT_TRUE(manager->IsFinishedPlay(1));
    EXPECT_FALSE(manager->IsBGMPlaying());
    EXPECT_EQ(manager->GetDurationTime("SFX/BROWSE"), 0.0f);
    EXPECT_EQ(voicesPlaying(-1), SDLAudioPlayer::VOICE_COUNT);
    EXPECT_EQ(SDLPlayer->slotCount(), 4);

    // Returns 1 when it had to start the manager and 0 when it was already running. BROWSE then
    // plays from slot 1 without its bank being loaded again.
    EXPECT_EQ(manager->StartUpIfNecessary(), 1);
    EXPECT_EQ(manager->StartUpIfNecessary(), 0);
    EXPECT_EQ(manager->PlaySound("SFX/BROWSE", 0, false), 1);
}

// Disabling is not stopping: the voice goes on and its record is kept, though the manager reports
// the sound as finished until it is enabled again.
TEST_F(SoundManagerTest, DisabledManagerLeavesSoundsAlone)
{
    loadBanks();
    const CSoundHandel h = manager->PlaySound("SFX/JUMP", 0, false);
    manager->SetEnabled(false);
    EXPECT_EQ(manager->PlaySoundAsBG("MUSIC/m_menu", -1), 1);
    EXPECT_EQ(SDLPlayer->slotEntry(0).data, nullptr);
    EXPECT_EQ(manager->StopSound(h), 1);
    EXPECT_EQ(manager->StopSound(0, -1), 1);
    // Stopping by name returns 0 while disabled, whereas stopping by handle returns 1. Neither
    // touches the voice.
    EXPECT_EQ(manager->StopSound("SFX/JUMP"), 0);
    EXPECT_NE(voiceOf(h), nullptr);
    EXPECT_TRUE(manager->IsFinishedPlay(h));
    EXPECT_EQ(manager->GetDurationTime("SFX/BROWSE"), 0.0f);
    manager->SetEnabled(true);
    EXPECT_FALSE(manager->IsFinishedPlay(h));
}

// No bank is loaded, so the duration cannot depend on the sound file. LOST and UNNUMBERED both
// give a Duration of 5, but a negative BankID or SoundID turns the answer into 0.
TEST_F(SoundManagerTest, DurationComesFromTheScript)
{
    EXPECT_FLOAT_EQ(manager->GetDurationTime("SFX/BROWSE"), 2.0f);
    EXPECT_EQ(manager->GetDurationTime("SFX/LOST"), 0.0f);
    EXPECT_EQ(manager->GetDurationTime("SFX/UNNUMBERED"), 0.0f);
    EXPECT_EQ(manager->GetDurationTime("SFX/UNKNOWN"), 0.0f); // nil fields read as 0
    // The lookups must leave nothing on the shared Lua stack, or it would grow with every call.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(SoundManagerTest, UnusedEntryPointsReturnTheirFixedValues)
{
    EXPECT_EQ(manager->LoadSound(3), 0);
    EXPECT_EQ(manager->iphoneLoadEffect(3), 0xFFFFFF);
    EXPECT_EQ(manager->PauseSound(1, 2), 0);
    EXPECT_EQ(manager->ResumeSound(1, 2), 0);
    // The path is built from the application path, which the fixture points at the temporary
    // folder.
    EXPECT_EQ(manager->MakePathNameMp3("MUSIC/m_menu"), dir.root() + "/data/sounds/MUSIC/m_menu.mp3");
}

TEST_F(SoundManagerTest, DeletingTheManagerClosesTheMixer)
{
    loadBanks();
    manager->PlaySoundAsBG("MUSIC/m_menu", -1);
    // The fixture's manager pointer dangles from here until it is assigned again below.
    SAFE_DELETE(CSoundManager::Instance());
    EXPECT_EQ(SDLPlayer, nullptr);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
    // A later use opens the device again.
    manager = CSoundManager::GetSingleton();
    EXPECT_NE(SDLPlayer, nullptr);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
}

} // namespace
