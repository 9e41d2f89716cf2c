#include "services/korvo/KVApi.h"

#include "EndsWithin.h"
#include "TempDir.h"
#include "WithoutCapabilities.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

using namespace lumora;

// The client's table of files opens to read only what the engine's opener
// opens (a regular file of at most 2^31-1 bytes; its reasons are the
// engine's to name): a folder is not read as an empty file, nor a pipe waited
// on for ever. Files past 2^31-1 bytes are sparse here, so they cost no disk.
TEST(ReadableFile, TheClientsFilesOpenOnlyWhatTheEnginesOpenerOpens) {
  test::TempDir dir;
  dir.write("plain.bin", "bytes");
  dir.write("not a folder", "bytes");
  std::filesystem::create_directories(dir.path("folder.bin"));
  ASSERT_EQ(mkfifo(dir.path("pipe.bin").c_str(), 0600), 0);
  for (const auto &[name, size] :
       {std::pair<const char *, off_t>{"largest.bin", 0x7FFFFFFF},
        {"two.bin", 0x80000000LL},
        {"four_and_three.bin", 0x100000003LL}})
    ASSERT_EQ(truncate(dir.write(name, "").c_str(), size), 0) << name;
  const struct {
    const char *name;
    bool opens;
  } cases[] = {
      {"plain.bin", true},    {"largest.bin", true},
      {"missing.bin", false}, {"not a folder/inside.bin", false},
      {"folder.bin", false},  {"pipe.bin", false},
      {"two.bin", false},     {"four_and_three.bin", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // An open that waits on the pipe would never end.
    const test::EndsWithin deadline(std::string("opening ") + c.name,
                                    std::chrono::seconds(10));
    const int handle = KV_API_FILE_OPEN(dir.path(c.name).c_str(), "rb");
    EXPECT_EQ(handle != 0, c.opens);
    KV_API_FILE_CLOSE(handle);
  }
  // Written, a file is made as before.
  const int written = KV_API_FILE_OPEN(dir.path("new.bin").c_str(), "wb");
  EXPECT_NE(written, 0);
  KV_API_FILE_CLOSE(written);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path("new.bin")));

  // A file the player may not read is not opened, where root's rights
  // would open it.
  const std::string locked = dir.write("locked.bin", "bytes");
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  EXPECT_EQ(test::askedWithoutCapabilities([&] {
              const int handle = KV_API_FILE_OPEN(locked.c_str(), "rb");
              KV_API_FILE_CLOSE(handle);
              return std::string(handle != 0 ? "opened" : "refused");
            }),
            "refused");
}
