#pragma once

// The client's account and trophy files live in "Lumora_Data" below the
// working folder: their fuzzers work in a folder beside the fuzzer (inside
// the build tree), one per process, and write their input there.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

inline void useLumoraDataFolder()
{
    static bool ready = false;
    if (ready)
        return;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path()
        / ("lumora_data_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Lumora_Data", ec);
    std::filesystem::current_path(folder, ec);
    ready = true;
}

inline void writeLumoraDataFile(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = std::string("Lumora_Data/") + name;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

inline long lumoraDataFileSize(const char* name)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(std::string("Lumora_Data/") + name, ec);
    return ec ? -1 : static_cast<long>(size);
}

} // namespace fuzz
