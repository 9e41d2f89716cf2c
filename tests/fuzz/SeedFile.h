#pragma once

// A seed input written into a fuzzer's corpus folder by a seed maker.

#include <cstdio>
#include <fstream>
#include <string>

namespace test {

inline bool writeSeedFile(const std::string& folder, const char* name, const std::string& bytes)
{
    const std::string path = folder + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The corpus folder named on a seed maker's command line; empty, after the
// usage line, when there is not exactly one.
inline std::string corpusFolder(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return std::string();
    }
    return argv[1];
}

} // namespace test
