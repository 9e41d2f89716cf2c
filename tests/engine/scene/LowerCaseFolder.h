#pragma once

// A folder below the build tree whose whole path is in lower case, so that the
// spelling of the names a test writes below it is all that varies: the
// engine's caches key names in lower case.

#include "TempDir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace test {

class LowerCaseFolder
{
public:
    // The stem names the folder (in lower case); the process id follows it.
    explicit LowerCaseFolder(const std::string& stem = "scene-roundtrip")
        : Root(TempDir::outputDir() + "/" + stem + "-" + std::to_string(static_cast<long>(::getpid())))
    {
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root);
    }
    ~LowerCaseFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }
    LowerCaseFolder(const LowerCaseFolder&) = delete;
    LowerCaseFolder& operator=(const LowerCaseFolder&) = delete;

    const std::string& root() const { return Root; }
    std::string path(const std::string& relative) const { return Root + "/" + relative; }
    void write(const std::string& relative, const std::string& content) const
    {
        const std::string full = path(relative);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

private:
    std::string Root;
};

} // namespace test
