// Writes the seed inputs of actor_fuzzer: packed actor files from the
// content generator's writer, and XML actor files as the editor saves them.
//   make_actor_seeds tests/fuzz/seeds/actor_fuzzer

#include "contentgen/ActorRecipe.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

// Turns three built-in texts into seed files in the folder named on the command line. Two are
// recipes, parsed into records and encoded as packed bytes; the third is XML and is written as it
// stands. Both routes end in the same file write, and a failure at any step makes the exit code 1.
bool writeSeed(const std::string& folder, const char* name, const std::string& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A missing folder is not created: the open fails, the write does nothing, and this check
    // catches it.
    if (!out) {
        std::fprintf(stderr, "make_actor_seeds: cannot write %s\n", name);
        return false;
    }
    return true;
}

bool writePacked(const std::string& folder, const char* name, const std::string& recipe)
{
    std::vector<ActorRecordFields> records;
    std::string error;
    if (!parseActorRecipe(recipe, name, records, error)) {
        std::fprintf(stderr, "make_actor_seeds: %s\n", error.c_str());
        return false;
    }
    const std::vector<std::uint8_t> bytes = writeActorFile(records, &error);
    // Encoding failure shows in the error text, so the bytes are used only when it is empty.
    if (!error.empty()) {
        std::fprintf(stderr, "make_actor_seeds: %s: %s\n", name, error.c_str());
        return false;
    }
    return writeSeed(folder, name, std::string(bytes.begin(), bytes.end()));
}

const char* const kHero = "actor\nCLASS_ID 1\nID 0\nPOSX 300\nPOSY 580\nEX_FLAGS 0\nPOSZ 10\nBANDED_TRIGGERS\n";
const char* const kLinked = "actor\nCLASS_ID 13\nPOSX 900\nPOSY 560\nEX_FLAGS 32\nKILLSCORE 50\n"
                            "BANDED_TRIGGERS 3 4 5\nactor\nCLASS_ID 1\nPOSZ -1\n";

// ParamNum equals the number of child elements, 6 and 2 here. BANDED_TRIGGERS holds 2, matching
// the two numbered entries after it.
const char* const kXmlHero = R"(<?xml version="1.0"?>
<Actors>
  <Actor ParamNum="6">
    <CLASS_ID data="1"/>
    <POSX data="300"/>
    <POSY data="580"/>
    <BANDED_TRIGGERS data="2"/>
    <BANDED_TRIGGERS0 data="7"/>
    <BANDED_TRIGGERS1 data="8"/>
  </Actor>
  <Actor ParamNum="2"><CLASS_ID data="13"/><EX_FLAGS data="16"/></Actor>
</Actors>
)";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_actor_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The first failure skips the remaining seeds; those already written stay.
    const bool written = writePacked(folder, "hero.bin", kHero) && writePacked(folder, "linked.bin", kLinked) &&
                         writeSeed(folder, "hero.xml", kXmlHero);
    return written ? 0 : 1;
}
