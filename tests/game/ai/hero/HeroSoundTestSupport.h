#pragma once

// The hero's states with real sounds: a bank of named test sounds, each a
// constant wave of its own level, played through the game's sound manager
// with the mixer run by the test itself.

#include "common/sound/SDLAudioPlayer.h"

#include "game/ai/hero/HeroStateTestSupport.h"
#include "game/common/sound/MixerTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test {

class HeroSoundTest : public HeroStateTest
{
protected:
    static const std::int16_t LEVEL_STEP = 500;

    explicit HeroSoundTest(std::vector<std::string> names) : m_names(std::move(names)) {}

    void SetUp() override
    {
        HeroStateTest::SetUp();
        std::string list;
        for (size_t i = 0; i < m_names.size(); ++i) {
            const auto level = static_cast<std::int16_t>(LEVEL_STEP * static_cast<int>(i + 1));
            Dir.write("data/sounds/" + m_names[i] + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, level)));
            list += "\"" + m_names[i] + "\",";
        }
        // The sound manager brings its own script state; the hero's comes back after.
        m_heroScript = L;
        const std::string script =
            "local names = {" + list + "}\n"
            "function GetSFXCount(name) if name == \"ALL_LEVEL\" then return #names end return 0 end\n"
            "function GetSFXFileNames(name, index) return names[index] end\n"
            "function GetInfoByName(name) return {} end\n";
        m_sound.reset(new StartedSoundManager(Dir.root(), script.c_str()));
        m_sound->manager->LoadSound("ALL_LEVEL");
    }

    void TearDown() override
    {
        m_sound.reset();
        L = m_heroScript;
        HeroStateTest::TearDown();
    }

    // The names of the bank's sounds that play now, told by their level.
    std::vector<std::string> playing() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i) {
            const SDLAudioVoice& voice = SDLPlayer->voice(i);
            if (!voice.active || voice.slot < 0)
                continue;
            std::int16_t first = 0;
            std::memcpy(&first, SDLPlayer->slotEntry(voice.slot).data, sizeof first);
            const size_t index = static_cast<size_t>(first / LEVEL_STEP - 1);
            names.push_back(index < m_names.size() ? m_names[index] : "?");
        }
        return names;
    }

private:
    std::vector<std::string> m_names;
    std::unique_ptr<StartedSoundManager> m_sound;
    lua_State* m_heroScript = nullptr;
};

} // namespace test
