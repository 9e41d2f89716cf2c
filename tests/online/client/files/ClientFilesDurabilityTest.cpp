// The client's own files reach the disk before they replace the old ones,
// and a file that cannot be flushed is reported and leaves the old one.

#include "client/app/CLumora.h"

#include "LumoraDataFolder.h"
#include "engine/io/RecordingFileCalls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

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
        EXPECT_FALSE(folder.exists(std::string(file.name) + ".tmp"));
    }
}

} // namespace
