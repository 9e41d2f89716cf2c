#pragma once

// The online client reads packs and string tables from files below
// g_lmoResourcePath: its fuzzers write their input into a folder beside the
// fuzzer (inside the build tree), one per process.

#include "client/resource/CLumoraRawFile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace fuzz {

inline void useClientFolder()
{
    static bool ready = false;
    if (ready)
        return;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path()
        / ("client_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    const std::string prefix = folder.string() + "/";
    if (prefix.size() < sizeof g_lmoResourcePath)
        std::strcpy(g_lmoResourcePath, prefix.c_str());
    ready = true;
}

inline void writeClientFile(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = std::string(g_lmoResourcePath) + name;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

} // namespace fuzz
