/*
 * Checks the generated sounds from synthesis to file: samples come from a name and a length in
 * milliseconds, and encodeWav wraps them in a WAV header. The header is read once by the test
 * support's parser and once by SDL's own loader, so the bytes are judged by two readers. The
 * synthesiser tests work on raw samples and bound length, loudness, repeatability and the ends of
 * a sound.
 */
#include "contentgen/SoundSynth.h"
#include "contentgen/Wav.h"

#include "ContentTestSupport.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace contentgen;

namespace {

int peak(const std::vector<std::int16_t>& samples)
{
    int loudest = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t s : samples)
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
}

} // namespace

TEST(Wav, HeaderDescribesSixteenKilohertzMonoSixteenBitPcm)
{
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768};
    const std::vector<std::uint8_t> bytes = encodeWav(samples);
    ASSERT_EQ(bytes.size(), 44u + 10u);
    const test::WavInfo info = test::readWavHeader(bytes);
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.rate, 16000u);
    EXPECT_EQ(info.byteRate, 32000u);
    EXPECT_EQ(info.blockAlign, 2);
    EXPECT_EQ(info.bits, 16);
    EXPECT_EQ(info.dataBytes, 10u);
    // Past the 44 header bytes each sample is stored low byte first, so 32767 (0x7FFF) becomes FF
    // 7F.
    const std::vector<std::uint8_t> data(bytes.begin() + 44, bytes.end());
    const std::vector<std::uint8_t> expected = {0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80};
    EXPECT_EQ(data, expected);
}

TEST(Wav, TheMixersDecoderTakesTheFile)
{
    const std::vector<std::uint8_t> bytes = encodeWav(synthesiseEffect("SFX/BROWSE", 90));
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // SDL reads straight from this memory without copying, so bytes must outlive the load; the 1
    // passed below makes the loader close the source.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_NE(SDL_LoadWAV_RW(source, 1, &wavFormat, &data, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(wavFormat.freq, 16000);
    EXPECT_EQ(wavFormat.channels, 1);
    EXPECT_EQ(wavFormat.format, AUDIO_S16LSB);
    EXPECT_EQ(length, 90u * 16u * 2u);
    SDL_FreeWAV(data);
}

TEST(SoundSynth, EffectsHaveTheirLengthAreAudibleAndEndQuietly)
{
    const struct
    {
        const char* name;
        int ms;
    } cases[] = {{"SFX/BROWSE", 90}, {"SFX/EXPLOSION", 900}, {"SFX/MENUBAR", 70}, {"SFX/DRIP4", 170}, {"SFX/A", 1}};
    for (const auto& c : cases) {
        const std::vector<std::int16_t> samples = synthesiseEffect(c.name, c.ms);
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(c.ms) * 16u) << c.name;
        // At 1 ms there are just 16 samples, so only the length is checked.
        if (c.ms < 10)
            continue;
        EXPECT_GT(peak(samples), 10000) << c.name;
        EXPECT_LE(peak(samples), 19661) << c.name; // headroom for six voices mixed together
        EXPECT_LT(std::abs(static_cast<int>(samples.back())), 200) << c.name;
    }
}

TEST(SoundSynth, SameNameSameSoundOtherNameOtherSound)
{
    EXPECT_EQ(synthesiseEffect("SFX/BONK8", 200), synthesiseEffect("SFX/BONK8", 200));
    EXPECT_NE(synthesiseEffect("SFX/BONK8", 200), synthesiseEffect("SFX/BOINK", 200));
    EXPECT_EQ(synthesiseMusic("MUSIC/m_menu", 1000), synthesiseMusic("MUSIC/m_menu", 1000));
    EXPECT_NE(synthesiseMusic("MUSIC/m_menu", 1000), synthesiseMusic("MUSIC/m_win", 1000));
}

TEST(SoundSynth, MusicLoopsWithoutAJumpAtTheSeam)
{
    const std::vector<std::int16_t> samples = synthesiseSound("MUSIC/m_space", 4000);
    ASSERT_EQ(samples.size(), 64000u);
    EXPECT_GT(peak(samples), 10000);
    // When looped, the first sample follows the last; with both under 500 in size, the step
    // between them stays below 1000.
    EXPECT_LT(std::abs(static_cast<int>(samples.front())), 500);
    EXPECT_LT(std::abs(static_cast<int>(samples.back())), 500);
}

TEST(SoundSynth, NamesUnderTheMusicFolderAreMusic)
{
    // The prefix must open the name, include its slash and match in case.
    EXPECT_TRUE(isMusicName("MUSIC/m_menu"));
    EXPECT_FALSE(isMusicName("SFX/MUSIC"));
    EXPECT_FALSE(isMusicName("MUSIC"));
    EXPECT_FALSE(isMusicName("music/m_menu"));
}
