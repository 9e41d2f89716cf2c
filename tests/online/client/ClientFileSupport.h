#pragma once

// The client reads its files below g_lmoResourcePath: a test points it at a
// folder of its own, fills it with packs from the content generator's writer
// and plain files, and puts the path back afterwards.

#include "client/resource/CLumoraRawFile.h"
#include "contentgen/ResourcePack.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test {

inline std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

inline std::string textOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class ClientFiles
{
public:
    ClientFiles() { setPrefix(Dir.root() + "/"); }
    ~ClientFiles() { setPrefix(""); }

    // Writes a pack of the records; the test fails when the writer refuses.
    void writePack(const std::string& name, const std::vector<contentgen::PackRecord>& records,
                   contentgen::PackMode mode) const
    {
        std::vector<std::uint8_t> pack;
        std::string error;
        ASSERT_TRUE(contentgen::writeResourcePack(records, mode, pack, error)) << error;
        write(name, textOf(pack));
    }

    void write(const std::string& name, const std::string& content) const { Dir.write(name, content); }
    std::string path(const std::string& name) const { return Dir.path(name); }

    ClientFiles(const ClientFiles&) = delete;
    ClientFiles& operator=(const ClientFiles&) = delete;

private:
    static void setPrefix(const std::string& prefix)
    {
        ASSERT_LT(prefix.size(), sizeof g_lmoResourcePath);
        std::strcpy(g_lmoResourcePath, prefix.c_str());
    }

    TempDir Dir;
};

} // namespace test
