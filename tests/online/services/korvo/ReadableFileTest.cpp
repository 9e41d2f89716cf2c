#include "services/korvo/KVApi.h"
#include "io/ReadableFile.h"

#include "TempDir.h"
#include "WithoutCapabilities.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

using namespace lumora;

namespace {

// What the file gives: "<opened>" with its length, or why it does not open.
std::string opened(const std::string& path)
{
    vuz::io::SFileOpenError why;
    std::FILE* file = vuz::io::openReadableFile(path.c_str(), nullptr, &why);
    if (!file)
        return vuz::io::describeFileOpenError(why);
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fclose(file);
    return "<opened> " + std::to_string(length);
}

} // namespace

// Only a regular file of at most 2^31-1 bytes opens to read, through the
// client's table of files as well; whatever else stands there is named with
// its reason rather than read as an empty file (a folder) or waited on for
// ever (a pipe, whose open waits for a writer). Files past 2^31-1 bytes are
// sparse here, so they cost no disk.
TEST(ReadableFile, OnlyARegularFileOpensAndAnyOtherIsNamedWithItsReason)
{
    test::TempDir dir;
    dir.write("plain.bin", "bytes");
    dir.write("not a folder", "bytes");
    std::filesystem::create_directories(dir.path("folder.bin"));
    ASSERT_EQ(mkfifo(dir.path("pipe.bin").c_str(), 0600), 0);
    for (const auto& [name, size] : {std::pair<const char*, off_t>{"largest.bin", 0x7FFFFFFF},
                                     {"two.bin", 0x80000000LL}, {"four_and_three.bin", 0x100000003LL}})
        ASSERT_EQ(truncate(dir.write(name, "").c_str(), size), 0) << name;
    const struct
    {
        const char* name;
        std::string reason;
    } cases[] = {
        {"plain.bin", ""},
        {"largest.bin", ""},
        {"missing.bin", "missing"},
        {"not a folder/inside.bin", "missing"},
        {"folder.bin", "a folder"},
        {"pipe.bin", "not a regular file"},
        {"two.bin", "too large: 2147483648 bytes, more than the 2147483647 a file may hold"},
        {"four_and_three.bin", "too large: 4294967299 bytes, more than the 2147483647 a file may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path(c.name);
        EXPECT_EQ(vuz::io::whyUnreadable(path.c_str()), c.reason);
        if (c.reason.empty())
            EXPECT_EQ(opened(path), std::string("<opened> ") + (c.name == std::string("plain.bin") ? "5" : "2147483647"));
        else
            EXPECT_EQ(opened(path), c.reason);
        const int handle = KV_API_FILE_OPEN(path.c_str(), "rb");
        EXPECT_EQ(handle != 0, c.reason.empty());
        KV_API_FILE_CLOSE(handle);
    }
    // Written, a file is made as before.
    const int written = KV_API_FILE_OPEN(dir.path("new.bin").c_str(), "wb");
    EXPECT_NE(written, 0);
    KV_API_FILE_CLOSE(written);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path("new.bin")));

    const std::string locked = dir.write("locked.bin", "bytes");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    EXPECT_EQ(test::askedWithoutCapabilities([&] { return vuz::io::whyUnreadable(locked.c_str()); }),
              "permission denied");
    EXPECT_EQ(test::askedWithoutCapabilities([&] { return opened(dir.path("plain.bin")); }), "<opened> 5");
}
