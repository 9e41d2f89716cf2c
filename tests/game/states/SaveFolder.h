#pragma once

// The folder a test plays in when the game may write its save files: a
// folder of the test's own with a link to the generated data, so that the
// game reads "data/..." as usual while option.sav and game.sav land here,
// never beside the game. Make it once the test stands in the game's folder;
// the folder the test stood in comes back when it goes.

#include "TempDir.h"
#include "engine/io/CurrentDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test {

class SaveFolder
{
public:
    SaveFolder()
    {
        std::error_code error;
        std::filesystem::create_directory_symlink(std::filesystem::absolute(GAME_DATA_DIR), Dir.path("data"), error);
        EXPECT_FALSE(error) << error.message();
        EXPECT_TRUE(Here.change(Dir.root())) << Dir.root();
    }

    std::string path(const std::string& name) const { return Dir.path(name); }
    bool has(const std::string& name) const { return std::filesystem::exists(path(name)); }

    // The file's bytes; empty when there is none.
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void write(const std::string& name, const std::string& bytes) const { Dir.write(name, bytes); }
    void remove(const std::string& name) const { std::filesystem::remove(path(name)); }

private:
    // The folder outlives the time the test stands in it.
    TempDir Dir;
    CurrentDirectory Here;
};

} // namespace test
