// The client's own files reach the disk before they replace the old ones,
// and a file that cannot be flushed is reported and leaves the old one.

#include "client/app/CLumora.h"
#include "client/files/LumoraProfileFile.h"
#include "client/files/LumoraTrophyFile.h"
#include "io/DurableFile.h"

#include "EndsWithin.h"
#include "LumoraDataFolder.h"
#include "WithoutCapabilities.h"
#include "engine/io/RecordingFileCalls.h"
#include "engine/io/SaveTargets.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(ClientFilesDurability, ProfileAndTrophiesAreFlushedBeforeTheirRenameAndTheFolderAfter)
{
    const struct
    {
        const char* name;
        int (*save)(const char* player);
    } files[] = {
        {"profile.sav", [](const char* player) { return CLumora::SaveUserInfo(true, player, "pw", 0); }},
        {"trophy.sav", [](const char* player) { return CLumora::BindTrophyAccount(player[0]); }},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        test::LumoraDataFolder folder;
        const std::string path = folder.pathOf(file.name);
        {
            test::RecordingFileCalls calls;
            ASSERT_EQ(file.save("ann"), 1);
            EXPECT_TRUE(calls.madeInOrder(test::RecordingFileCalls::durableReplacement(path, "Lumora_Data")))
                << testing::PrintToString(calls.calls);
        }
        const test::Bytes before = folder.read(file.name);
        test::RecordingFileCalls calls;
        calls.failNext("fsync", path + ".tmp", EIO);
        EXPECT_EQ(file.save("bob"), 0);
        EXPECT_EQ(folder.read(file.name), before);
        EXPECT_TRUE(test::leftTemporaries("Lumora_Data").empty());
    }
}

// A file of the client's that stands but is not as the client writes it is
// told apart from a missing one; kept aside (as the game does at start-up),
// the client's next write moves it to "<name>.bad" before writing anew.
TEST(ClientFilesDurability, ADamagedFileIsToldApartFromAMissingOneAndTheNextWriteKeepsItAside)
{
    unsigned char profile[lumora::LumoraProfileFile::MAX_SIZE];
    const int profileSize = lumora::LumoraProfileFile::Encode(true, "ann", "pw", 0, profile);
    const test::Bytes goodProfile(profile, profile + profileSize);
    lumora::LumoraTrophyFile trophies;
    trophies.Reset(7);
    const test::Bytes goodTrophies(trophies.Image(), trophies.Image() + lumora::LumoraTrophyFile::SIZE);
    const test::Bytes garbage(100, 0xA5);

    const struct
    {
        const char* name;
        bool (*isDamaged)(std::string&);
        int (*save)();
        test::Bytes good;
    } files[] = {
        {"profile.sav", lumora::LumoraProfileFile::IsDamaged,
         [] { return CLumora::SaveUserInfo(true, "bob", "pw", 0); }, goodProfile},
        {"trophy.sav", lumora::LumoraTrophyFile::IsDamaged, [] { return CLumora::NotifyTrophy(3); }, goodTrophies},
    };
    const struct
    {
        const char* what;
        bool missing;
        bool folder;
        test::Bytes bytes;
        bool damaged;
    } cases[] = {
        {"missing", true, false, {}, false},
        {"as the client writes it", false, false, {}, false},
        {"a folder", false, true, {}, true},
        {"empty", false, false, test::Bytes(), true},
        {"cut", false, false, {}, true},
        {"of another kind", false, false, garbage, true},
    };
    for (const auto& file : files) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(file.name) + ", " + c.what);
            test::LumoraDataFolder folder;
            const std::string path = folder.pathOf(file.name);
            test::Bytes old = c.bytes;
            if (std::string(c.what) == "as the client writes it")
                old = file.good;
            else if (std::string(c.what) == "cut")
                old.assign(file.good.begin(), file.good.begin() + 20);
            if (c.folder)
                std::filesystem::create_directories(path);
            else if (!c.missing)
                folder.write(file.name, old);

            std::string why;
            EXPECT_EQ(file.isDamaged(why), c.damaged);
            if (!c.damaged)
                continue;
            vuz::io::keepAsideBeforeReplacing(path.c_str());
            EXPECT_EQ(file.save(), 1);
            if (c.folder)
                EXPECT_TRUE(std::filesystem::is_directory(path + ".bad"));
            else
                EXPECT_EQ(folder.read(std::string(file.name) + ".bad"), old);
            EXPECT_FALSE(file.isDamaged(why)) << "written anew: " << why;
        }
    }
    vuz::io::forgetPathsKeptAside();
}

// A file of the client's that stands but does not open is named with why,
// as the game names its own: a folder, a pipe (whose open would wait for a
// writer for ever) and a file the player may not read.
TEST(ClientFilesDurability, AFileThatStandsButDoesNotOpenIsNamedWithWhy)
{
    const struct
    {
        const char* name;
        bool (*isDamaged)(std::string&);
    } files[] = {
        {"profile.sav", lumora::LumoraProfileFile::IsDamaged},
        {"trophy.sav", lumora::LumoraTrophyFile::IsDamaged},
    };
    const auto told = [](bool (*isDamaged)(std::string&)) {
        std::string why;
        return isDamaged(why) ? "damaged: " + why : std::string("whole");
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        {
            test::LumoraDataFolder folder;
            std::filesystem::create_directories(folder.pathOf(file.name));
            EXPECT_EQ(told(file.isDamaged), "damaged: a folder");
        }
        {
            test::LumoraDataFolder folder;
            ASSERT_EQ(mkfifo(folder.pathOf(file.name).c_str(), 0600), 0);
            // An open that waits on the pipe would never end.
            const test::EndsWithin deadline("reading a pipe for " + std::string(file.name), std::chrono::seconds(10));
            EXPECT_EQ(told(file.isDamaged), "damaged: not a regular file");
        }
        test::LumoraDataFolder folder;
        folder.write(file.name, test::Bytes(64, 1));
        ASSERT_EQ(chmod(folder.pathOf(file.name).c_str(), 0), 0);
        EXPECT_EQ(test::askedWithoutCapabilities([&] { return told(file.isDamaged); }), "damaged: permission denied");
    }
}

} // namespace
