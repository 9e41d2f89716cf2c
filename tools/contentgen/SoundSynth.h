#pragma once

// Stand-in sounds made from nothing but the sound's name: the same name always
// gives the same samples, and different names give audibly different sounds.

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// Music lives under this prefix; everything else is a one-shot effect.
bool isMusicName(const std::string& name);

// A short tone, sweep, warble, blip run or noise burst of the given length.
std::vector<std::int16_t> synthesiseEffect(const std::string& name, int lengthMs);

// A looping tune: a two-bar phrase over bass and light percussion, ending where
// it began so that it repeats without a jump.
std::vector<std::int16_t> synthesiseMusic(const std::string& name, int lengthMs);

// Music or effect by the name's prefix, 16000 samples per second.
std::vector<std::int16_t> synthesiseSound(const std::string& name, int lengthMs);

} // namespace contentgen
