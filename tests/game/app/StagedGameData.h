#pragma once

// The game and its data in a folder of the build tree, for runs on a copy
// whose files a test replaces. The data's files are links to the build's own
// (copies where no link can be made): a replaced file takes the place of its
// link and never writes through it.

#include "TempDir.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test {

class StagedGameData
{
public:
    StagedGameData()
    {
        namespace fs = std::filesystem;
        const fs::path data = gameDir() / "data";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
            if (!entry.is_regular_file())
                continue;
            const std::string relative = "data/" + fs::relative(entry.path(), data).generic_string();
            fs::create_directories(fs::path(m_dir.path(relative)).parent_path());
            place(entry.path(), relative);
        }
        // The program finds its data beside the path it was started by.
        place(GAME_EXECUTABLE, "game");
    }

    // The build's own bytes of a file (relative to the game's folder).
    static std::string original(const std::string& file)
    {
        std::ifstream in(gameDir() / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void replace(const std::string& file, const std::string& bytes)
    {
        std::filesystem::remove(m_dir.path(file));
        m_dir.write(file, bytes);
    }

    void remove(const std::string& file) { std::filesystem::remove(m_dir.path(file)); }

    // A file of `size` zeros, sparse: it takes no disk, however large.
    void sparse(const std::string& file, std::uintmax_t size)
    {
        replace(file, "");
        std::filesystem::resize_file(m_dir.path(file), size);
    }

    // A folder of that name in the file's place.
    void folder(const std::string& file)
    {
        remove(file);
        std::filesystem::create_directories(m_dir.path(file));
    }

    void restore(const std::string& file)
    {
        std::filesystem::remove_all(m_dir.path(file));
        place(gameDir() / file, file);
    }

    // A file of the test's own, such as a run script.
    void write(const std::string& file, const std::string& bytes) { m_dir.write(file, bytes); }

    std::string program() const { return m_dir.path("game"); }
    const std::string& root() const { return m_dir.root(); }

private:
    static std::filesystem::path gameDir() { return std::filesystem::path(GAME_EXECUTABLE).parent_path(); }

    void place(const std::filesystem::path& from, const std::string& relative)
    {
        std::error_code linkFailed;
        std::filesystem::create_hard_link(from, m_dir.path(relative), linkFailed);
        if (linkFailed)
            std::filesystem::copy_file(from, m_dir.path(relative));
    }

    TempDir m_dir;
};

} // namespace test
