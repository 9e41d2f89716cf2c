/*
 * Compares the trophy file left on disk, byte for byte, with one built in memory, after calls that
 * mark a trophy or bind the file to an account, and checks what the reading calls make of it. The
 * layout is a 15-byte header, a 4-byte account with -1 for unbound, then one byte per trophy up to
 * 1024 bytes. Each test makes its LumoraDataFolder before the first client call, because those
 * calls take no path.
 */
#include "client/CLumoraobject.h"
#include "client/app/CLumora.h"

#include "LumoraDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using test::Bytes;
using test::LumoraDataFolder;

const char TROPHY[] = "trophy.sav";
const std::string TROPHY_HEADER = "_Trophy_Header_";
// The header's 15 characters plus 4 account bytes. 1024 - 19 leaves 1005 flags, so the last valid
// index is 1004.
const size_t FLAGS = 19;

// Flags are set in a full 1024-byte file before it is cut to size, so an index up to 1004 stays in
// range even when a short size then drops its byte.
Bytes trophyBytes(int account, std::initializer_list<int> earned, size_t size = 1024)
{
    Bytes bytes(TROPHY_HEADER.begin(), TROPHY_HEADER.end());
    bytes.resize(1024, 0);
    // Least significant byte first: 42 gives 2A 00 00 00. Shifting as unsigned makes -1 come out
    // as four FF bytes.
    for (int i = 0; i < 4; ++i)
        bytes[15 + i] = static_cast<std::uint8_t>(static_cast<unsigned>(account) >> (8 * i));
    for (int index : earned)
        bytes[FLAGS + index] = 1;
    bytes.resize(size, 0);
    return bytes;
}

std::unique_ptr<unsigned char[]> loadFlags(int account)
{
    // The caller owns the array, and the array form of unique_ptr releases it with delete[].
    return std::unique_ptr<unsigned char[]>(CLumora::LoadTrophyData(account));
}

TEST(TrophyFileTest, FirstTrophyMakesAnUnboundFileAndOnlyValidIndexesMarkIt)
{
    LumoraDataFolder folder;
    ASSERT_EQ(CLumora::NotifyTrophy(3), 1);
    EXPECT_EQ(folder.read(TROPHY), trophyBytes(-1, {3}));
    EXPECT_EQ(CLumora::ReadTrophyAccount(), -1);

    ASSERT_EQ(CLumora::NotifyTrophy(1004), 1);
    EXPECT_EQ(folder.read(TROPHY).back(), 1) << "the last flag is the file's last byte";
    for (int refused : {1005, -1, 100000}) {
        EXPECT_EQ(CLumora::NotifyTrophy(refused), 0) << refused;
        EXPECT_EQ(folder.read(TROPHY), trophyBytes(-1, {3, 1004})) << refused;
    }
}

TEST(TrophyFileTest, BindingKeepsUnboundTrophiesAndClearsAnotherAccounts)
{
    LumoraDataFolder folder;
    CLumora::NotifyTrophy(0);
    CLumora::NotifyTrophy(7);
    ASSERT_EQ(CLumora::BindTrophyAccount(42), 1);
    EXPECT_EQ(folder.read(TROPHY), trophyBytes(42, {0, 7}));
    EXPECT_EQ(CLumora::ReadTrophyAccount(), 42);

    CLumora::NotifyTrophy(9);
    auto flags = loadFlags(42);
    ASSERT_NE(flags, nullptr);
    const Bytes expected = trophyBytes(42, {0, 7, 9});
    // The loaded array starts at trophy 0, without header or account, hence the comparison from
    // FLAGS on.
    EXPECT_EQ(Bytes(flags.get(), flags.get() + 1005), Bytes(expected.begin() + FLAGS, expected.end()));
    EXPECT_EQ(loadFlags(43), nullptr) << "another account's file is refused";

    ASSERT_EQ(CLumora::BindTrophyAccount(43), 1);
    EXPECT_EQ(folder.read(TROPHY), trophyBytes(43, {}));
    EXPECT_EQ(loadFlags(42), nullptr);
}

TEST(TrophyFileTest, DamagedTrophyFilesAreReadAsFarAsTheyGoAndRewrittenWhole)
{
    Bytes wrongHeader = trophyBytes(5, {1, 2});
    wrongHeader[3] = 'x';
    Bytes longFile = trophyBytes(5, {1});
    // The added bytes are all 1, so a rewrite that kept anything past byte 1024 would differ from
    // the expected file.
    longFile.resize(3000, 1);

    struct Case
    {
        const char* what;
        Bytes bytes;
        int account;    // ReadTrophyAccount, which ignores the header
        bool loadsFor5; // LoadTrophyData(5)
        Bytes notified; // after NotifyTrophy(4)
    };
    // Cut to 22 bytes, the file still holds flags 0 to 2, so trophies 1 and 2 survive. Cut to 17,
    // it has only two account bytes left, and the account reads as 0 rather than 5.
    const Case cases[] = {
        {"short, in the flags", trophyBytes(5, {1, 2}, 22), 5, true, trophyBytes(5, {1, 2, 4})},
        {"short, in the account", trophyBytes(5, {}, 17), 0, false, trophyBytes(-1, {4})},
        {"header only", Bytes(TROPHY_HEADER.begin(), TROPHY_HEADER.end()), 0, false, trophyBytes(-1, {4})},
        {"empty", {}, 0, false, trophyBytes(-1, {4})},
        {"wrong header", wrongHeader, 5, false, trophyBytes(-1, {4})},
        {"longer than 1024 bytes", longFile, 5, true, trophyBytes(5, {1, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LumoraDataFolder folder;
        folder.write(TROPHY, c.bytes);
        EXPECT_EQ(CLumora::ReadTrophyAccount(), c.account);
        EXPECT_EQ(loadFlags(5) != nullptr, c.loadsFor5);
        ASSERT_EQ(CLumora::NotifyTrophy(4), 1);
        EXPECT_EQ(folder.read(TROPHY), c.notified);
    }
}

TEST(TrophyFileTest, MissingFilesReadAsNothingAndFailedWritesKeepTheOldFile)
{
    {
        LumoraDataFolder noDataFolder(false);
        EXPECT_EQ(CLumora::ReadTrophyAccount(), -1);
        // A missing file reports account -1, yet loading for -1 still gives null, so the two
        // results must not be treated as one.
        EXPECT_EQ(loadFlags(-1), nullptr);
        EXPECT_EQ(CLumora::NotifyTrophy(1), 0);
        EXPECT_EQ(CLumora::BindTrophyAccount(42), 0) << "a binding that was not written says so";
        EXPECT_FALSE(noDataFolder.exists(TROPHY));
    }
    LumoraDataFolder folder;
    EXPECT_EQ(CLumora::ReadTrophyAccount(), -1);
    ASSERT_EQ(CLumora::BindTrophyAccount(42), 1) << "binding makes a missing file";
    EXPECT_EQ(folder.read(TROPHY), trophyBytes(42, {}));
    folder.blockWritesOf(TROPHY);
    EXPECT_EQ(CLumora::NotifyTrophy(1), 0);
    EXPECT_EQ(CLumora::BindTrophyAccount(43), 0);
    EXPECT_EQ(folder.read(TROPHY), trophyBytes(42, {}));
}

TEST(TrophyFileTest, GameBridgeMarksTrophiesWithoutAClient)
{
    LumoraDataFolder folder;
    CLumoraobject bridge;
    ASSERT_FALSE(bridge.hasClient());
    bridge.NotifyTrophy(19);
    bridge.NotifyTrophy(2);
    EXPECT_EQ(folder.read(TROPHY), trophyBytes(-1, {2, 19}));
}

} // namespace
