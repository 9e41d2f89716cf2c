#pragma once

// The client keeps its files in "Lumora_Data" below the working folder: a
// test works in a folder of its own below the build tree, with or without a
// "Lumora_Data" in it, and goes back to the old working folder afterwards.

#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test {

using Bytes = std::vector<std::uint8_t>;

class LumoraDataFolder
{
public:
    explicit LumoraDataFolder(bool withDataFolder = true) : Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(Dir.root());
        if (withDataFolder)
            std::filesystem::create_directory("Lumora_Data");
    }
    ~LumoraDataFolder() { std::filesystem::current_path(Previous); }

    static std::string pathOf(const std::string& name) { return "Lumora_Data/" + name; }

    static bool exists(const std::string& name) { return std::filesystem::exists(pathOf(name)); }

    static Bytes read(const std::string& name)
    {
        std::ifstream in(pathOf(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void write(const std::string& name, const Bytes& bytes)
    {
        std::ofstream out(pathOf(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The file made read-only, as a player may: no write of it can succeed.
    static void blockWritesOf(const std::string& name)
    {
        std::filesystem::permissions(pathOf(name), std::filesystem::perms::owner_read);
    }

    LumoraDataFolder(const LumoraDataFolder&) = delete;
    LumoraDataFolder& operator=(const LumoraDataFolder&) = delete;

private:
    TempDir Dir;
    std::filesystem::path Previous;
};

} // namespace test
