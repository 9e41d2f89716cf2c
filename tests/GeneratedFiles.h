#pragma once

// The data/ folder the build generated beside the game (GAME_DATA_DIR), read
// once per test process: content tests check the files the game itself reads,
// and never spend seconds generating them again.

#include "contentgen/Generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace test {

// Every file the generator listed in data/'s manifest, by its path in data/.
inline const contentgen::DataFiles& projectData()
{
    static const contentgen::DataFiles files = [] {
        contentgen::DataFiles read;
        const std::filesystem::path data(GAME_DATA_DIR);
        std::ifstream manifest(data / contentgen::kManifestName);
        EXPECT_TRUE(manifest) << "no generated data at " << GAME_DATA_DIR;
        std::string name;
        while (std::getline(manifest, name)) {
            if (name.empty())
                continue;
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(data / name, error);
            std::ifstream file(data / name, std::ios::binary);
            EXPECT_TRUE(file && !error) << name << " is listed but missing from " << GAME_DATA_DIR;
            std::vector<std::uint8_t>& bytes = read[name];
            bytes.resize(error ? 0 : static_cast<std::size_t>(size));
            file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            EXPECT_EQ(file.gcount(), static_cast<std::streamsize>(bytes.size())) << name;
        }
        EXPECT_FALSE(read.empty()) << GAME_DATA_DIR;
        return read;
    }();
    return files;
}

} // namespace test
