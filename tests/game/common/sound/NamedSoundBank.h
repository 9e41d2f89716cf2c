#pragma once

// A bank of named test sounds, each a constant wave of its own level,
// loaded by the game's sound manager as the level's bank and played through
// the mixer the test runs itself; a playing sound is told by its level.

#include "common/sound/SDLAudioPlayer.h"

#include "TempDir.h"
#include "game/common/sound/MixerTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test {

class NamedSoundBank
{
public:
    static constexpr std::int16_t LEVEL_STEP = 500;

    // The sounds are written under the folder's "data/sounds/".
    NamedSoundBank(TempDir& dir, std::vector<std::string> names) : m_names(std::move(names))
    {
        std::string list;
        for (size_t i = 0; i < m_names.size(); ++i) {
            const auto level = static_cast<std::int16_t>(LEVEL_STEP * static_cast<int>(i + 1));
            dir.write("data/sounds/" + m_names[i] + ".wav", wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, level)));
            list += "\"" + m_names[i] + "\",";
        }
        const std::string script = "local names = {" + list + "}\n"
                                   "function GetSFXCount(name) if name == \"ALL_LEVEL\" then return #names end return 0 end\n"
                                   "function GetSFXFileNames(name, index) return names[index] end\n"
                                   "function GetInfoByName(name) return {} end\n";
        m_sound.reset(new StartedSoundManager(dir.root(), script.c_str()));
        m_sound->manager->LoadSound("ALL_LEVEL");
    }

    // The names of the bank's sounds that play now.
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
};

} // namespace test
