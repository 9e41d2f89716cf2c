// The game's bridge on its own: the game id from "oconf.bar", the
// remembered account read when it is made, the data folder it makes, and a
// client that has ended no longer running.

#include "client/CLumoraobject.h"
#include "client/app/CLumora.h"

#include "online/client/files/LumoraDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(Bridge, ReadsTheGameIdAndTheRememberedAccountAndMakesTheDataFolder)
{
    test::LumoraDataFolder folder(false);
    // The stream is a temporary, so the file is closed before the bridge reads it. The second GGI
    // stands after the blank line and must not replace 42.
    std::ofstream("oconf.bar") << "KorvoURL: http://127.0.0.1/korvo/api.php\r\n  GGI:  42\r\n\r\nGGI: 7\n";
    {
        // This bridge is gone before the account is saved, so the one made below has to read it
        // afresh.
        CLumoraobject bridge;
        EXPECT_TRUE(std::filesystem::is_directory("Lumora_Data"));
        EXPECT_EQ(CLumoraobject::GetGGIValue(), 42) << "leading spaces go; the blank line ends the file";
        EXPECT_STREQ(CLumoraobject::GetPlayerName(), "");
        EXPECT_EQ(bridge.IsLogin(), 0) << "no client";
    }
    ASSERT_EQ(CLumora::SaveUserInfo(true, "bob", "pw", 900), 1);
    std::filesystem::remove("oconf.bar");
    CLumoraobject bridge;
    EXPECT_EQ(bridge.LoadConfig(), 0);
    EXPECT_EQ(CLumoraobject::GetGGIValue(), 42) << "a missing file keeps the id";
    EXPECT_STREQ(g_username, "bob");
    EXPECT_STREQ(g_pwd, "pw");
    // Remembering an account is not a login, so there is still no uid.
    EXPECT_EQ(CLumoraobject::GetPlayerUid(), nullptr);
}

TEST(Bridge, AnEndedClientIsNoLongerRunAndIsRemoved)
{
    test::LumoraDataFolder folder;
    CLumoraobject bridge;
    EXPECT_FALSE(bridge.isTerminal()) << "no client";
    // Without a client an update has nothing to run and must simply return.
    bridge.update();
    bridge.createLumora(nullptr, nullptr, nullptr, 0, nullptr);
    ASSERT_TRUE(bridge.hasClient());
    EXPECT_EQ(bridge.m_lumora->GetLanguageIndex(), 0) << "English without the game's language";
    bridge.m_lumora->TerminateGame();
    EXPECT_TRUE(bridge.isTerminal());
    bridge.update();
    // The update leaves the ended client in place, so it can still be asked here; it goes only
    // with removeLumora, after which the bridge is no longer terminal.
    EXPECT_EQ(bridge.m_lumora->GetGraphics(), nullptr) << "an ended client is not run";
    bridge.removeLumora();
    EXPECT_FALSE(bridge.hasClient());
    EXPECT_FALSE(bridge.isTerminal());
}

} // namespace
