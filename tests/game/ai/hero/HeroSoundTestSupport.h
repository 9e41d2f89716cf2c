#pragma once

// The hero's states with real sounds: a bank of named test sounds, each a
// constant wave of its own level, played through the game's sound manager
// with the mixer run by the test itself.

#include "game/ai/hero/HeroStateTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

class HeroSoundTest : public HeroStateTest
{
protected:
    explicit HeroSoundTest(std::vector<std::string> names) : m_names(std::move(names)) {}

    void SetUp() override
    {
        HeroStateTest::SetUp();
        // The sound manager brings its own script state; the hero's comes back after.
        m_heroScript = L;
        m_sound.reset(new NamedSoundBank(Dir, m_names));
    }

    void TearDown() override
    {
        m_sound.reset();
        L = m_heroScript;
        HeroStateTest::TearDown();
    }

    // The names of the bank's sounds that play now.
    std::vector<std::string> playing() const { return m_sound->playing(); }

private:
    std::vector<std::string> m_names;
    std::unique_ptr<NamedSoundBank> m_sound;
    lua_State* m_heroScript = nullptr;
};

} // namespace test
