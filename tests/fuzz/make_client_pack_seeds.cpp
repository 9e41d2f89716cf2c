// make_client_pack_seeds <folder>: packs from the content generator's writer,
// stored and compressed, as seeds for client_pack_fuzzer.

#include "contentgen/ResourcePack.h"

#include <cstdio>
#include <fstream>
#include <string>

// Builds the same records into one pack per storage mode and writes each to its own file in the
// given folder. The folder must exist, since an output stream creates no directories. A wrong
// argument count gives 2, a failure 1.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_client_pack_seeds <folder>\n");
        return 2;
    }
    using contentgen::PackMode;
    // The last record has no bytes, so both modes also pack a zero-length entry.
    const std::vector<contentgen::PackRecord> records = {
        {"menu.bsprite", {1, 2, 3, 4}}, {"EN.off", {2, 0, 3, 0, 5, 0}}, {"EN.bin", {'a', 0, 'b', 0, 0}}, {"empty", {}}};
    int written = 0;
    for (PackMode mode : {PackMode::Stored, PackMode::Zlib}) {
        std::vector<std::uint8_t> pack;
        std::string error;
        if (!contentgen::writeResourcePack(records, mode, pack, error)) {
            std::fprintf(stderr, "make_client_pack_seeds: %s\n", error.c_str());
            return 1;
        }
        // The name ends in the mode's number, which keeps the two packs apart.
        std::ofstream out(std::string(argv[1]) + "/pack_mode" + std::to_string(static_cast<int>(mode)),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
        written += out ? 1 : 0;
    }
    return written == 2 ? 0 : 1;
}
