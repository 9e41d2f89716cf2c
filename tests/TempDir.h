#pragma once

// A folder of its own for one test, removed with everything in it afterwards.
// Tests write only inside the build tree: every folder lies below
// VUZ_TEST_OUTPUT_DIR, which the build sets for each test executable.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace test {

class TempDir
{
public:
    TempDir()
    {
        std::filesystem::create_directories(outputDir());
        std::string pattern = outputDir() + "/vuztest-XXXXXX";
        Root = ::mkdtemp(pattern.data());
    }

    static std::string outputDir() { return VUZ_TEST_OUTPUT_DIR; }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& root() const { return Root; }
    std::string path(const std::string& relative) const { return Root + "/" + relative; }

    // Writes a file below the folder, making the folders on the way.
    std::string write(const std::string& relative, const std::string& content) const
    {
        const std::string full = path(relative);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return full;
    }

private:
    std::string Root;
};

} // namespace test
