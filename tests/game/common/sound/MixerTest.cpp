/*
 * Tests the sound mixer from file to output samples. A load turns a WAV file into the data of a
 * slot, play ties a slot to one of the voices, and the audio callback adds the active voices into
 * a buffer and moves their positions on. The fixture stops the device's thread, so that most tests
 * run the callback themselves, one buffer at a time, and can compare exact samples. Later tests
 * bring in the device's own thread, the game clock and the opening of the device.
 */
#include "common/sound/SDLAudioPlayer.h"

#include "DrivenClock.h"
#include "EndsWithin.h"
#include "TempDir.h"
#include "game/common/sound/MixerTestSupport.h"
#include "game/common/sound/WavTestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A mono sample of 16 bits takes two bytes, so a buffer of 512 samples is 1024 bytes.
const int BUFFER_BYTES = SDLAudioPlayer::BUFFER_SAMPLES * 2;
// A load refused unread takes microseconds.
const std::chrono::seconds LOAD_DEADLINE(10);

// SDL's mixing of one 16-bit sample: the source scaled by volume/128 with C
// division, added, and the sum clipped.
std::int16_t mixedSample(int dst, int src, int volume)
{
    // Division goes toward zero, so a source of -5 at volume 100 gives -500 / 128 = -3, not -4. A
    // shift would round down and miss SDL's result by one.
    const int sum = dst + (src * volume) / 128;
    return static_cast<std::int16_t>(std::min(32767, std::max(-32768, sum)));
}

class MixerTest : public ::testing::Test
{
protected:
    // The thread is stopped after the player is built, so that from then on a voice moves only
    // when a test mixes. Otherwise the positions and samples expected below would depend on
    // timing.
    void SetUp() override
    {
        test::useHeadlessSDL();
        player.reset(new SDLAudioPlayer());
        test::stopMixerThread();
    }

    void TearDown() override { player.reset(); }

    std::string writeWav(const std::string& name, const std::string& bytes) { return dir.write(name, bytes); }

    // Writes the samples as a WAV file and loads it. A slot of -1 leaves the choice to the player;
    // the result is the slot taken, or -1 when the file is refused.
    int load(const std::string& name, const std::vector<std::int16_t>& samples, int slot = -1)
    {
        return player->load(writeWav(name + ".wav", test::wavFile(samples)).c_str(), slot);
    }

    // One callback on a silent buffer of the given size.
    std::vector<std::int16_t> mix(int bytes = BUFFER_BYTES)
    {
        std::vector<unsigned char> buffer(static_cast<size_t>(bytes), 0);
        SDLAudioPlayer::mixAudio(player.get(), buffer.data(), bytes);
        std::vector<std::int16_t> out;
        // Puts each sample together from its low and high byte. The bound i + 1 drops an odd last
        // byte instead of reading past the buffer.
        for (int i = 0; i + 1 < bytes; i += 2)
            out.push_back(static_cast<std::int16_t>(buffer[i] | (buffer[i + 1] << 8)));
        return out;
    }

    // Finds the first voice tied to a slot, whether it is playing or paused. Free voices carry
    // slot -1, so this is meaningful only for real slot numbers.
    int voiceOf(int slot) const
    {
        for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i)
            if (player->voice(i).slot == slot)
                return i;
        return -1;
    }

    test::TempDir dir;
    std::unique_ptr<SDLAudioPlayer> player;
};

TEST_F(MixerTest, AutomaticLoadsTakeEffectSlotsAndNeverSlotZero)
{
    const auto samples = test::constant(64, 1000);
    EXPECT_EQ(load("a", samples), 1);
    EXPECT_EQ(load("b", samples), 2);
    // Slot 0 is filled only when asked for by number; the automatic choice starts at 1 even while
    // 0 is empty.
    EXPECT_EQ(load("music", samples, 0), 0);
    EXPECT_EQ(player->slotCount(), 3);

    // A freed slot is the first one taken again.
    player->freeSound(1);
    // A null data pointer is what marks a slot as empty.
    EXPECT_EQ(player->slotEntry(1).data, nullptr);
    EXPECT_EQ(load("c", samples), 1);
    EXPECT_EQ(load("d", samples), 3);
    EXPECT_EQ(player->slotCount(), 4);

    // A slot beyond the table is refused instead of written past its end.
    EXPECT_EQ(load("e", samples, SDLAudioPlayer::SLOT_COUNT), -1);
}

TEST_F(MixerTest, LoadFailsWhenEveryEffectSlotIsTaken)
{
    const std::string path = writeWav("s.wav", test::wavFile(test::constant(4, 1)));
    // Loading the same path again takes a new slot each time, so one file is enough to fill the
    // table.
    for (int i = 1; i < SDLAudioPlayer::SLOT_COUNT; ++i)
        ASSERT_EQ(player->load(path.c_str(), -1), i);
    EXPECT_EQ(player->load(path.c_str(), -1), -1);
    // Slot 0 was still empty, but only a load that names it may use it, so music still fits when
    // the effects are full.
    EXPECT_EQ(player->load(path.c_str(), 0), 0);
    EXPECT_EQ(player->slotCount(), SDLAudioPlayer::SLOT_COUNT);
}

// One file that must not load: its name, also used in failure traces, its whole content and the
// exact line expected on standard error.
struct RefusedFile
{
    const char* name;
    std::string bytes;
    std::string message; // the path stands for "@"
};

// Builds the bad files either from a changed format or by cutting up a good file. The good one has
// a 44-byte header: 12 bytes of RIFF header, a format chunk up to byte 36, then 8 bytes of data
// chunk header before the samples.
std::vector<RefusedFile> refusedFiles()
{
    test::WavFormat wrongRate;
    wrongRate.rate = 22050;
    test::WavFormat stereo;
    stereo.channels = 2;
    test::WavFormat eightBit;
    eightBit.bits = 8;
    test::WavFormat floats;
    floats.tag = 3;
    floats.bits = 32;

    const std::string good = test::wavFile(test::constant(100, 5));
    // The format chunk claims 8 bytes and holds just the first 8 of its usual 16. The explicit
    // length of 4 is needed because the size field contains zero bytes, which would end a plain
    // literal.
    std::string shortFormat = good.substr(0, 12) + "fmt " + std::string("\x08\0\0\0", 4) + good.substr(20, 8);
    shortFormat += "data" + std::string("\x02\0\0\0", 4) + "ab";
    // The first 40 bytes end right after the data chunk's tag, so the new size field follows. It
    // claims 0x7FFFFFF0 bytes where only 4 are present.
    std::string hugeData = good.substr(0, 40);
    hugeData += std::string("\xF0\xFF\xFF\x7F", 4) + "abcd";

    return {
        {"rate", test::wavFile(test::pcm16(test::constant(100, 5)), wrongRate), "game: @: Freq is 22050, not 16000\n"},
        {"stereo", test::wavFile(test::pcm16(test::constant(100, 5)), stereo), "game: @: Channels is 2, not mono\n"},
        {"eight", test::wavFile(std::string(100, '\x80'), eightBit), "game: @: Format is 0x8, not S16LSB\n"},
        {"float", test::wavFile(std::string(400, '\0'), floats), "game: @: Unknown WAVE data format: 0x0003\n"},
        {"truncated", good.substr(0, good.size() - 10), "game: @: Truncated WAVE file\n"},
        {"hugedata", hugeData, "game: @: Truncated WAVE file\n"},
        {"headeronly", good.substr(0, 30), "game: @: Truncated WAVE file\n"},
        {"shortfmt", shortFormat, "game: @: Truncated WAVE format chunk\n"},
        {"nodata", good.substr(0, 36), "game: @: Truncated WAVE file\n"},
        {"text", "this is not a sound at all, just some text", "game: @: Unrecognized file type (not WAVE)\n"},
        {"empty", "", "game: @: Unrecognized file type (not WAVE)\n"},
    };
}

std::string withPath(std::string message, const std::string& path)
{
    const size_t at = message.find('@');
    if (at != std::string::npos)
        message.replace(at, 1, path);
    return message;
}

// Every file gets its own path, which matters because a path refused twice in a row is reported
// only the first time. Standard error is captured around the load alone, so the whole text can be
// compared.
TEST_F(MixerTest, WrongFilesAreRefusedWithTheirMessage)
{
    for (const RefusedFile& file : refusedFiles()) {
        SCOPED_TRACE(file.name);
        const std::string path = writeWav(std::string(file.name) + ".wav", file.bytes);
        testing::internal::CaptureStderr();
        const int slot = player->load(path.c_str(), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(slot, -1);
        EXPECT_EQ(err, withPath(file.message, path));
    }
    // An automatic choice leaves every slot as it was.
    EXPECT_EQ(player->slotCount(), 0);
    EXPECT_EQ(player->slotEntry(1).data, nullptr);
    // A good file still gets slot 1, so the refusals above have used up no slot.
    EXPECT_EQ(load("fine", test::constant(8, 1)), 1);
}

TEST_F(MixerTest, MissingFileIsRefusedWithSDLsReason)
{
    const std::string path = dir.path("none.wav");
    testing::internal::CaptureStderr();
    EXPECT_EQ(player->load(path.c_str(), 3), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    // The reason's wording belongs to SDL and the system, so only the start of the line is fixed.
    EXPECT_EQ(err.rfind("game: " + path + ": ", 0), 0u) << err;
    // "game: ", the ": " after the path and the newline make 6 + 2 + 1 = 9 characters; anything
    // beyond them is the reason, which must not be empty.
    EXPECT_GT(err.size(), path.size() + 9);
    EXPECT_EQ(err.back(), '\n');
}

// What stands in a sound's place is named with the engine opener's reason,
// never waited on (a pipe's open would wait for a writer for ever) and never
// read past the most its kind holds: music in slot 0, effects elsewhere. A
// file of 4 GiB + 3 is not 3 bytes long.
TEST_F(MixerTest, WhatIsNotASoundFileIsRefusedUnreadWithItsReason)
{
    // Writes a short head and then stretches the file to the wanted size. The stretched part is a
    // hole on file systems that support it, so even the 4 GiB case writes next to nothing.
    const auto sparse = [&](const std::string& name, std::uint64_t size, const std::string& head) {
        const std::string path = writeWav(name, head);
        EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0) << name;
        return path;
    };
    const std::uint64_t FOUR_GIB = 0x100000000ULL;
    const std::uint64_t MOST_MUSIC = 32 << 20;
    const std::uint64_t MOST_EFFECT = 4 << 20;
    std::filesystem::create_directories(dir.path("folder.wav"));
    for (const char* pipe : {"pipe.wav", "effect_pipe.wav"})
        ASSERT_EQ(mkfifo(dir.path(pipe).c_str(), 0600), 0);
    // The slot picks the limit: 0 is measured against the music limit, while 5 and the automatic
    // -1 are measured against the effect limit. The sizes lie one byte above a limit where
    // possible. The file of 2147483647 bytes just passes the general limit, so it is the effect
    // limit that refuses it.
    const struct
    {
        std::string path;
        int slot;
        std::string reason;
    } cases[] = {
        {dir.path("folder.wav"), 0, "a folder"},
        {dir.path("pipe.wav"), 0, "not a regular file"},
        {dir.path("effect_pipe.wav"), -1, "not a regular file"},
        {sparse("huge.wav", FOUR_GIB + 3, "RIFF"), 0,
         "too large: 4294967299 bytes, more than the 2147483647 a file may hold"},
        {sparse("long_music.wav", MOST_MUSIC + 1, "RIFF"), 0,
         "too large: 33554433 bytes, more than the 33554432 a music file holds"},
        {sparse("long_effect.wav", MOST_EFFECT + 1, "RIFF"), 5,
         "too large: 4194305 bytes, more than the 4194304 a sound effect holds"},
        {sparse("largest_2gib.wav", 0x7FFFFFFF, "RIFF"), -1,
         "too large: 2147483647 bytes, more than the 4194304 a sound effect holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " in slot " + std::to_string(c.slot));
        testing::internal::CaptureStderr();
        // An open that waits on the pipe would never end.
        const test::EndsWithin deadline("the load of " + c.path, LOAD_DEADLINE);
        EXPECT_EQ(player->load(c.path.c_str(), c.slot), -1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "game: " + c.path + ": " + c.reason + "\n");
    }
    EXPECT_EQ(player->slotCount(), 0);

    // At its most an effect loads: the most is the largest file taken.
    const std::string samples(MOST_EFFECT - 44, '\0');
    // With the 44 header bytes the file is exactly 4194304 bytes long. The slot's length counts
    // the sample bytes without the header.
    EXPECT_EQ(player->load(writeWav("longest_effect.wav", test::wavFile(samples)).c_str(), -1), 1);
    EXPECT_EQ(player->slotEntry(1).length, MOST_EFFECT - 44);
}

// Music is read afresh each time it starts: a file refused is named the
// first time only, and again once it has loaded and is refused anew.
TEST_F(MixerTest, ARefusedFileIsNamedOnceUntilItLoads)
{
    const std::string path = writeWav("music.wav", "not a sound");
    // Loads the same path into slot 0 and returns only what was printed. The load's result is
    // ignored, since a silent refusal and a success both print nothing.
    const auto loadAndTell = [&] {
        testing::internal::CaptureStderr();
        player->load(path.c_str(), 0);
        return testing::internal::GetCapturedStderr();
    };
    const std::string named = "game: " + path + ": Unrecognized file type (not WAVE)\n";
    EXPECT_EQ(loadAndTell(), named);
    EXPECT_EQ(loadAndTell(), "");
    EXPECT_EQ(loadAndTell(), "");
    writeWav("music.wav", test::wavFile(test::constant(8, 1)));
    EXPECT_EQ(loadAndTell(), "");
    // Silence alone would not tell a load from a repeated refusal, so the data is checked too.
    EXPECT_NE(player->slotEntry(0).data, nullptr);
    writeWav("music.wav", "broken again");
    EXPECT_EQ(loadAndTell(), named);
}

// Unlike an automatic load, one into a given slot gives up the old sound even when the new file is
// refused. The looping voice has to go with it, because it reads from the old data.
TEST_F(MixerTest, RefusedFileInANumberedSlotLeavesItEmptyAndStopsItsVoice)
{
    ASSERT_EQ(load("music", test::constant(2000, 100), 0), 0);
    player->play(0, 100, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(player->load(writeWav("bad.wav", "nonsense").c_str(), 0), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(player->slotEntry(0).data, nullptr);
    EXPECT_EQ(voiceOf(0), -1);
    EXPECT_EQ(player->play(0, 100, 0), 0);
}

TEST_F(MixerTest, OneToneIsScaledByItsVolume)
{
    // From -32768 in steps of 257 the tone reaches 32767 after 255 steps, so both ends of the
    // 16-bit range are scaled.
    const auto samples = test::tone(SDLAudioPlayer::BUFFER_SAMPLES, -32768, 257);
    ASSERT_EQ(load("t", samples), 1);
    for (int volume : {128, 100, 64, 1}) {
        SCOPED_TRACE(volume);
        // The sound fills one buffer exactly, so each round has to play it again from the start.
        player->play(1, volume, 1);
        const auto out = mix();
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(out[i], mixedSample(0, samples[i], volume)) << "sample " << i;
    }
    player->play(1, 0, 0);
    const auto silent = mix();
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](std::int16_t s) { return s == 0; }));
}

// Two voices overlap for a whole buffer. The first sample is 20000 at full volume plus -30000 *
// 100 / 128 = -23437, which makes -3437.
TEST_F(MixerTest, TwoTonesAddSampleBySampleAndClip)
{
    const auto a = test::tone(SDLAudioPlayer::BUFFER_SAMPLES, 20000, 1000);
    const auto b = test::tone(SDLAudioPlayer::BUFFER_SAMPLES, -30000, -3001);
    ASSERT_EQ(load("a", a), 1);
    ASSERT_EQ(load("b", b), 2);
    player->play(1, 128, 0);
    player->play(2, 100, 0);

    const auto out = mix();
    // These counts prove that the chosen tones really reach both limits; without them the test
    // could pass with no clipping at all.
    int clippedHigh = 0;
    int clippedLow = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Voice 0 first, then voice 1 onto its result, as SDL clips each addition.
        const std::int16_t expected = mixedSample(mixedSample(0, a[i], 128), b[i], 100);
        ASSERT_EQ(out[i], expected) << "sample " << i;
        clippedHigh += expected == 32767;
        clippedLow += expected == -32768;
    }
    EXPECT_GT(clippedHigh, 0);
    EXPECT_GT(clippedLow, 0);
}

TEST_F(MixerTest, OneShotVoiceFreesItselfAfterItsLastSample)
{
    // Ends exactly at a buffer's end.
    ASSERT_EQ(load("exact", test::constant(SDLAudioPlayer::BUFFER_SAMPLES, 1280)), 1);
    player->play(1, 100, 0);
    EXPECT_EQ(player->isPlaying(1), 1);
    // 1280 * 100 / 128 = 1000, heard up to the very last sample. The voice is freed in this same
    // callback, not in the next one.
    EXPECT_EQ(mix()[SDLAudioPlayer::BUFFER_SAMPLES - 1], 1000);
    EXPECT_EQ(player->isPlaying(1), 0);
    EXPECT_EQ(voiceOf(1), -1);
    EXPECT_FALSE(player->voice(0).active);

    // Ends inside a buffer: the rest of it stays silent.
    ASSERT_EQ(load("longer", test::constant(SDLAudioPlayer::BUFFER_SAMPLES + 100, 1280)), 2);
    player->play(2, 128, 0);
    mix();
    EXPECT_EQ(player->isPlaying(2), 1);
    // Of the 612 samples 100 are left, so indexes 0 to 99 sound. Playing to the end frees the
    // voice but keeps the slot's data, as the length below shows.
    const auto tail = mix();
    EXPECT_EQ(tail[99], 1280);
    EXPECT_EQ(tail[100], 0);
    EXPECT_EQ(player->isPlaying(2), 0);
    EXPECT_EQ(player->slotEntry(2).length, static_cast<vuz::u32>((SDLAudioPlayer::BUFFER_SAMPLES + 100) * 2));
}

TEST_F(MixerTest, LoopingVoiceRestartsAtTheNextCallbackAfterAGap)
{
    ASSERT_EQ(load("loop", test::tone(600, 1, 1)), 1);
    player->play(1, 128, 1);
    EXPECT_EQ(mix()[0], 1);
    // After 512 samples of 600 only 88 remain, so index 87 holds the last one. The rest of the
    // buffer stays silent and the loop starts over in the third callback.
    const auto second = mix();
    EXPECT_EQ(second[87], 600);
    EXPECT_EQ(second[88], 0);
    EXPECT_EQ(player->isPlaying(1), 1);
    const auto third = mix();
    EXPECT_EQ(third[0], 1);
    EXPECT_EQ(third[511], 512);
}

TEST_F(MixerTest, SeventhSoundIsDroppedWhileSixPlay)
{
    for (int i = 1; i <= 7; ++i)
        ASSERT_EQ(load("s" + std::to_string(i), test::constant(4000, static_cast<std::int16_t>(i))), i);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(player->play(i, 100, 0), 1);
    // The answer 1 says that the slot holds a sound, not that it got a voice. No playing sound is
    // pushed out to make room.
    EXPECT_EQ(player->play(7, 100, 0), 1);
    EXPECT_EQ(player->isPlaying(7), 0);
    EXPECT_EQ(voiceOf(7), -1);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(voiceOf(i), i - 1);
    EXPECT_EQ(player->getNumberPlayingFiles(), 6);
}

// Each tone sample equals its own index, so the first sample of a buffer tells how far the voice
// had got.
TEST_F(MixerTest, PlayingAPlayingSlotRestartsItOnOneVoice)
{
    ASSERT_EQ(load("a", test::tone(3000, 0, 1)), 1);
    ASSERT_EQ(load("b", test::constant(3000, 0)), 2);
    player->play(1, 128, 0);
    player->play(2, 128, 0);
    mix();
    EXPECT_EQ(mix()[0], 512);
    // This frees the second voice, so a faulty second start of slot 1 would have a free voice to
    // take. The count of holders below would then be 2.
    player->stop(2);

    EXPECT_EQ(player->play(1, 64, 0), 1);
    EXPECT_EQ(voiceOf(1), 0);
    int holders = 0;
    for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i)
        holders += player->voice(i).slot == 1;
    EXPECT_EQ(holders, 1);
    EXPECT_EQ(player->voice(0).volume, 64);
    EXPECT_EQ(player->voice(0).position, player->slotEntry(1).data);
}

TEST_F(MixerTest, PausedVoiceKeepsItsSlotAndResumesWhereItStopped)
{
    ASSERT_EQ(load("a", test::tone(3000, 0, 1)), 1);
    player->play(1, 128, 0);
    mix();
    player->pause(1);
    EXPECT_EQ(player->isPlaying(1), 0);
    EXPECT_EQ(voiceOf(1), 0);
    // Mixing while paused gives silence and must not move the position, so the tone goes on at 512
    // after the resume.
    EXPECT_EQ(mix()[5], 0);
    player->resume(1);
    EXPECT_EQ(player->isPlaying(1), 1);
    EXPECT_EQ(mix()[0], 512);

    // The whole-mixer forms touch free voices too.
    player->pauseAll();
    EXPECT_EQ(player->isPlaying(1), 0);
    player->resumeAll();
    EXPECT_EQ(player->isPlaying(1), 1);
    // An active flag alone does not mean that a voice sounds: after resumeAll a free voice is
    // active too, and only its slot of -1 tells it apart.
    EXPECT_TRUE(player->voice(5).active);
    EXPECT_EQ(player->voice(5).slot, -1);
    EXPECT_EQ(mix()[0], 1024);
}

// The setters take 0 to 1 and scale it to 0 to 100, cutting off the fraction: 0.999 gives 99 and
// 0.014 gives 1. Values outside the range end at 0 or 100. Since mixing divides by 128, a setter's
// highest value is still below full volume.
TEST_F(MixerTest, VolumeSettersTruncateAndClamp)
{
    ASSERT_EQ(load("m", test::constant(3000, 1), 0), 0);
    player->play(0, 100, 1);
    const struct
    {
        float v;
        int volume;
    } cases[] = {{2.0f, 100}, {-1.0f, 0}, {0.999f, 99}, {0.5f, 50}, {0.0f, 0}, {1.0f, 100}, {0.014f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        player->setVolume(0, c.v);
        EXPECT_EQ(player->voice(0).volume, c.volume);
    }
    // play keeps its argument as given.
    player->play(0, 150, 1);
    EXPECT_EQ(player->voice(0).volume, 150);
}

TEST_F(MixerTest, EffectVolumeSkipsTheMusicVoiceOnly)
{
    ASSERT_EQ(load("m", test::constant(3000, 1), 0), 0);
    ASSERT_EQ(load("e", test::constant(3000, 1)), 1);
    player->play(0, 80, 1);
    player->play(1, 80, 0);
    player->setVolumeSFX(0.25f);
    EXPECT_EQ(player->voice(0).volume, 80);
    // The voices without a sound take the new volume as well; only the one playing slot 0 keeps
    // its 80.
    for (int i = 1; i < SDLAudioPlayer::VOICE_COUNT; ++i)
        EXPECT_EQ(player->voice(i).volume, 25) << "voice " << i;
    player->setVolumeAll(0.75f);
    for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i)
        EXPECT_EQ(player->voice(i).volume, 75) << "voice " << i;
}

TEST_F(MixerTest, EmptyOrNegativeSlotsDoNotPlay)
{
    // Covers a negative number, two empty slots and the first number past the table; each must be
    // turned down with 0 and take no voice.
    for (int slot : {-1, 0, 5, SDLAudioPlayer::SLOT_COUNT})
        EXPECT_EQ(player->play(slot, 100, 0), 0) << slot;
    for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i)
        EXPECT_EQ(player->voice(i).slot, -1);
    EXPECT_EQ(player->isPlaying(3), 0);
}

// A voice's position points into the slot's data, so it has to let go before that data is
// released, or the next callback would read freed memory.
TEST_F(MixerTest, FreeingStopsTheVoiceBeforeTheData)
{
    ASSERT_EQ(load("a", test::constant(3000, 1)), 1);
    ASSERT_EQ(load("m", test::constant(3000, 1), 0), 0);
    player->play(1, 100, 0);
    player->play(0, 100, 1);
    player->freeSound(1);
    EXPECT_EQ(voiceOf(1), -1);
    EXPECT_EQ(player->slotEntry(1).data, nullptr);
    EXPECT_EQ(player->isPlaying(0), 1);
    player->freeAll();
    EXPECT_EQ(voiceOf(0), -1);
    EXPECT_EQ(player->slotEntry(0).data, nullptr);
    // Mixing after everything is freed shows that no voice still reads the old data.
    EXPECT_EQ(mix()[0], 0);
}

TEST_F(MixerTest, DeviceThreadRunsTheCallback)
{
    ASSERT_EQ(load("short", test::constant(SDLAudioPlayer::BUFFER_SAMPLES * 3, 10)), 1);
    player->play(1, 100, 0);
    // SetUp stopped the device's thread, so the device is opened again here. It starts paused, and
    // the callback runs only after SDL_PauseAudio(0).
    ASSERT_TRUE(SDLAudioPlayer::openDevice(player.get()));
    SDL_PauseAudio(0);
    // The device plays it in 96 ms of real time; the deadline is generous
    // for a busy machine, and the sleep is how often the test looks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (player->isPlaying(1) && std::chrono::steady_clock::now() < deadline)
        SDL_Delay(10);
    // Checked again after the loop, because the loop also ends when the deadline passes.
    EXPECT_EQ(player->isPlaying(1), 0);
    EXPECT_EQ(voiceOf(1), -1);
}

// A run at full speed moves the sounds by the game clock: 16 samples a
// millisecond of the game, none while the device's thread waits.
TEST_F(MixerTest, GameClockedMixerPlaysTheGamesMillisecondsAndNotTheDevices)
{
    // Clocked by the game, the device's thread stands paused; the rest runs
    // without it, so that only the game's milliseconds move the sound.
    ASSERT_TRUE(SDLAudioPlayer::openDevice(player.get()));
    SDL_PauseAudio(0);
    player->setGameClocked(true);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    player->setGameClocked(false);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    test::stopMixerThread();

    ASSERT_EQ(load("clocked", test::constant(1000, 10)), 1); // 62.5 ms
    player->play(1, 100, 0);
    player->advance(1000);
    EXPECT_EQ(player->isPlaying(1), 1) << "advancing does nothing unless clocked by the game";

    player->setGameClocked(true);
    ASSERT_EQ(player->isPlaying(1), 1);
    // A reference, so each look at the position shows where the latest advance has left it.
    const SDLAudioVoice& voice = player->voice(voiceOf(1));
    player->advance(33);
    player->advance(29);
    // 33 + 29 = 62 ms are 992 samples of two bytes each, which leaves 8 of the 1000.
    EXPECT_EQ(voice.position - player->slotEntry(1).data, 992 * 2);
    player->advance(0);
    EXPECT_EQ(player->isPlaying(1), 1);
    // One more millisecond asks for 16 samples, more than the 8 left, so the sound ends and its
    // voice is freed.
    player->advance(1);
    EXPECT_EQ(player->isPlaying(1), 0);

    // A long step is mixed in device-sized pieces, so a loop restarts where the
    // device's next callback would restart it: 512, then 88 and the restart,
    // then 512 again.
    ASSERT_EQ(load("loop", test::tone(600, 1, 1)), 2);
    player->play(2, 128, 1);
    // 96 * 16 = 1536 samples, which is three pieces of 512.
    player->advance(96);
    const SDLAudioVoice& looping = player->voice(voiceOf(2));
    EXPECT_EQ(looping.position - player->slotEntry(2).data, 512 * 2);
    player->setGameClocked(false);
}

TEST(MixerDevice, OpeningReportsWhetherADeviceTookTheFormat)
{
    test::useHeadlessSDL();
    // Copied into a string at once, because the setenv below may make the pointer from getenv
    // invalid. The value is needed again to restore the driver at the end.
    const std::string driver = getenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(SDLAudioPlayer::openDevice(nullptr));
    // Paused until the mixer is ready: a probe that passes no mixer is never called back.
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    SDL_CloseAudio();
    // The buffer is filled with 7 rather than 0, so that even writing silence would show. Without
    // a mixer the callback has to leave every byte alone.
    std::vector<unsigned char> buffer(BUFFER_BYTES, 7);
    SDLAudioPlayer::mixAudio(nullptr, buffer.data(), BUFFER_BYTES);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 7), BUFFER_BYTES);

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(SDLAudioPlayer::openDevice(nullptr));
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
    // SDL keeps its audio part started without a driver; later opens need it restarted.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The environment belongs to the whole process, so the working driver is put back for the
    // tests that follow.
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

TEST(MixerDeathTest, NoAudioDeviceEndsTheProcess)
{
    // In this style the child process starts the test program afresh instead of carrying on from a
    // fork, which matters once SDL may have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process, so the changed driver and the redirected output do not
    // reach the other tests. The constructor itself has to end the process with code 1.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            // The message goes to standard output; the check reads standard error.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            SDLAudioPlayer player;
        },
        testing::ExitedWithCode(1), "Can't open audio device$");
}

} // namespace
