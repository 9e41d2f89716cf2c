#pragma once

// The online client's country flags, drawn from content/online/flags.txt:
// one line per country code of the client's table, whose layers (bands,
// crosses, discs, stars...) are laid over each other in the country's
// colours, and the neutral flag ("--") the client shows for a code the
// table lacks.

#include "SpriteArt.h"

#include <string>
#include <vector>

namespace contentgen {

constexpr int kFlagWidth = 78, kFlagHeight = 53;

// The pictures in the order of the "flag" sprite's frames: the neutral flag
// first, then country 1..83 of the client's table. Fails naming the recipe's
// line, a country without a flag, a code the table lacks, or two flags alike.
bool drawFlags(const std::string& recipe, std::vector<RgbaImage>& frames, std::string& error);

} // namespace contentgen
