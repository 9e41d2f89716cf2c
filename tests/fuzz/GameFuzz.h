#pragma once

// What the game's readers need around them in a fuzzer: SDL's headless
// drivers, a device with the null driver in Root (the readers reach files
// through it), and a folder of the fuzzer's own beside its executable, so in
// the build tree, for the files each input is written to.

#include "common/runtime/Root.h"
#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// Stops the fuzzer: without its files or device no input means anything.
[[noreturn]] inline void setUpFailed(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "fuzzer set-up: %s %s\n", what, detail.c_str());
    std::abort();
}

// Returns the fuzzer's folder, "<executable's folder>/<name>.files/".
inline std::string startGame(const char* name, bool withDevice = true)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        setUpFailed("cannot find its executable", error.message());
    const std::filesystem::path folder = exe.parent_path() / (std::string(name) + ".files");
    std::filesystem::create_directories(folder, error);
    if (error)
        setUpFailed("cannot make", folder.string());

    if (withDevice) {
        vuz::SVuzCreationParameters parameters;
        parameters.driverType = vuz::video::EDT_NULL;
        vuz::VuzDevice* device = vuz::createDeviceEx(parameters);
        if (!device)
            setUpFailed("no device", "");
        // Kept for the whole run: the readers look it up through Root.
        Root::GetSingleton()->m_device = device;
    }
    return folder.string() + "/";
}

inline void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        setUpFailed("cannot write", path);
    const bool whole = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !whole)
        setUpFailed("cannot write", path);
}

} // namespace fuzz
