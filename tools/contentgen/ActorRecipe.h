#pragma once

// A level's actors in readable form (content/levels/<name>/actors.txt
// becomes data/level/<name>/actors.bin, the packed actor file). The format
// is described at the top of content/levels/scrapvale/actors.txt.

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// One level record as written: the 68 named fields (-1 where not given)
// followed by the trigger ids that BANDED_TRIGGERS counts.
using ActorRecordFields = std::vector<std::int16_t>;

// False with "<fileName>:<line>: <reason>" in error when the text is
// malformed or describes a record the game would refuse.
bool parseActorRecipe(const std::string& text, const std::string& fileName, std::vector<ActorRecordFields>& records,
                      std::string& error);

// The packed file: per record its field count (one byte) and the fields,
// 16-bit little-endian. Empty, with the reason in *error, for a record of
// no fields or of more than the game's 127.
std::vector<std::uint8_t> writeActorFile(const std::vector<ActorRecordFields>& records, std::string* error);

} // namespace contentgen
