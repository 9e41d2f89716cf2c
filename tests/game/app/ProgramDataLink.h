#pragma once

// The game looks for its data folder beside the program that runs it: a test
// or bench executable that starts the game in its own process links the
// folder the build writes beside the game there.

#include <filesystem>
#include <system_error>

namespace test {

inline void linkGameDataBesideThisProgram(const char* gameExecutable)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    const fs::path link = self.parent_path() / "data";
    const fs::path target = fs::path(gameExecutable).parent_path() / "data";
    if (fs::exists(fs::symlink_status(link, error)))
        return;
    // Another process may have made it meanwhile; either link serves.
    fs::create_directory_symlink(target, link, error);
}

} // namespace test
