/*
 * Saves and reads the player's profile through CLumora and compares the file byte for byte with
 * one built here by hand. Its 64 bytes are a header with a closing zero, the remember byte at 31,
 * the name at 32 and the password at 48, 16 bytes each; a time stamp above zero adds four more.
 * Each test works in a data folder of its own, so no profile is left over from another. Besides
 * the round trip, the tests cover cut, foreign and overlong files, bad arguments and saves that
 * fail.
 */
#include "client/app/CLumora.h"

#include "LumoraDataFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using test::Bytes;
using test::LumoraDataFolder;

const char PROFILE[] = "profile.sav";
// The length is given so that the 30 characters stand without their terminator; the zero behind
// them comes from profileBytes.
const std::string PROFILE_HEADER("_Lumora_Profile_Head_V_0.0.0.1", 30);

// A profile as the client writes it; name and password fill their fields.
Bytes profileBytes(bool remember, const std::string& name, const std::string& password)
{
    Bytes bytes(PROFILE_HEADER.begin(), PROFILE_HEADER.end());
    // Fills with zeros what is not set below: byte 30, which closes the header, and the rest of a
    // short name or password.
    bytes.resize(64, 0);
    bytes[31] = remember ? 1 : 0;
    // Copied without a check, so neither may exceed 16 bytes: a longer name would run into the
    // password, a longer password past the end of the vector.
    std::memcpy(bytes.data() + 32, name.data(), name.size());
    std::memcpy(bytes.data() + 48, password.data(), password.size());
    return bytes;
}

struct Profile
{
    int result;
    std::string name;
    std::string password;
    int timeStamp;
};

Profile readProfile(int nameSize = 32, int passwordSize = 32)
{
    char name[64];
    char password[64];
    // Marks the buffers, so that a refused read can be told from one that returned empty strings.
    // The sizes passed in must not exceed the 64 bytes here.
    std::memset(name, '#', sizeof name);
    std::memset(password, '#', sizeof password);
    int timeStamp = -99;
    const int result = CLumora::ReadUserInfo(name, nameSize, password, passwordSize, &timeStamp);
    // A refused read leaves no terminator in the buffers, hence strnlen: such a name comes back as
    // 64 marks.
    return {result, std::string(name, strnlen(name, sizeof name)), std::string(password, strnlen(password, sizeof password)),
            timeStamp};
}

TEST(ProfileFileTest, ForgottenPasswordIsWrittenAsZerosAndReadBackEmpty)
{
    LumoraDataFolder folder;
    ASSERT_EQ(CLumora::SaveUserInfo(false, "alice", "secret", 0), 1);
    // The password was given to the save but must not be in the file: its field is all zeros,
    // exactly as for an empty one.
    EXPECT_EQ(folder.read(PROFILE), profileBytes(false, "alice", ""));
    const Profile profile = readProfile();
    EXPECT_EQ(profile.result, 1);
    EXPECT_EQ(profile.name, "alice");
    EXPECT_EQ(profile.password, "");
    EXPECT_EQ(profile.timeStamp, 0);
}

TEST(ProfileFileTest, TimeStampIsStoredOnlyAboveZero)
{
    struct Case
    {
        int stamp;
        size_t size;
        int readBack;
    };
    // Zero and below add no stamp, so the file stays at 64 bytes and reads back as 0, even for -7.
    const Case cases[] = {{5, 68, 5}, {0x12345678, 68, 0x12345678}, {0, 64, 0}, {-7, 64, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        LumoraDataFolder folder;
        ASSERT_EQ(CLumora::SaveUserInfo(true, "bob", "pw", c.stamp), 1);
        const Bytes bytes = folder.read(PROFILE);
        ASSERT_EQ(bytes.size(), c.size);
        if (c.size == 68) {
            // The lowest byte comes first: 0x12345678 puts 0x78 at 64. The other three are covered
            // by the value read back.
            EXPECT_EQ(bytes[64], c.stamp & 0xff) << "little-endian";
        }
        const Profile profile = readProfile();
        EXPECT_EQ(profile.result, 1);
        EXPECT_EQ(profile.name, "bob");
        EXPECT_EQ(profile.password, "pw");
        EXPECT_EQ(profile.timeStamp, c.readBack);
    }
}

TEST(ProfileFileTest, LongNamesAndPasswordsAreCutToTheirFieldsAndBuffers)
{
    LumoraDataFolder folder;
    ASSERT_EQ(CLumora::SaveUserInfo(true, "abcdefghijklmnopqrst", "0123456789ABCDEFGH", 0), 1);
    EXPECT_EQ(folder.read(PROFILE), profileBytes(true, "abcdefghijklmnop", "0123456789ABCDEF"))
        << "16 bytes each, no terminator";
    const Profile wide = readProfile();
    EXPECT_EQ(wide.name, "abcdefghijklmnop");
    EXPECT_EQ(wide.password, "0123456789ABCDEF");
    // The buffer sizes include the terminator, so 4 leaves "012" of the password.
    const Profile narrow = readProfile(16, 4);
    EXPECT_EQ(narrow.name, "abcdefghijklmno") << "a 16-byte buffer keeps 15 characters";
    EXPECT_EQ(narrow.password, "012");
}

TEST(ProfileFileTest, DamagedProfilesAreIgnoredOrReadWithinTheirBytes)
{
    Bytes unterminatedHeader = profileBytes(true, "x", "y");
    // Byte 30 is the zero that closes the header; all 30 characters before it are still right.
    unterminatedHeader[30] = '!';
    Bytes wrongHeader = profileBytes(true, "x", "y");
    wrongHeader[0] = '-';
    Bytes headerOnly = profileBytes(false, "", "");
    // The header and its zero, but not the remember byte that follows.
    headerOnly.resize(31);
    Bytes cutInName = profileBytes(true, "carol", "pw");
    // 35 bytes end three into the name, which leaves "car" and no password.
    cutInName.resize(35);
    Bytes withPartOfStamp = profileBytes(true, "dave", "pw");
    // Two of the four stamp bytes: the stamp counts as absent and reads as 0, not as 9.
    withPartOfStamp.insert(withPartOfStamp.end(), {9, 0});
    Bytes longFile = profileBytes(true, "erin", "pw");
    longFile.insert(longFile.end(), {7, 0, 0, 0});
    // What lies behind the stamp is ignored, so the filler must not show up in any value.
    longFile.resize(300, 0x55);
    // Full fields: neither may run into the next.
    const Bytes fullFields = profileBytes(true, std::string(16, 'n'), std::string(16, 'p'));

    struct Case
    {
        const char* what;
        Bytes bytes;
        Profile expected;
    };
    // A refused profile returns 0 and leaves all three outputs as they were.
    const Profile untouched{0, std::string(64, '#'), std::string(64, '#'), -99};
    const Case cases[] = {
        {"unterminated header", unterminatedHeader, untouched},
        {"wrong header", wrongHeader, untouched},
        {"31 bytes", headerOnly, untouched},
        {"empty", {}, untouched},
        {"cut in the name", cutInName, {1, "car", "", 0}},
        {"part of a time stamp", withPartOfStamp, {1, "dave", "pw", 0}},
        {"longer than 68 bytes", longFile, {1, "erin", "pw", 7}},
        {"full fields", fullFields, {1, std::string(16, 'n'), std::string(16, 'p'), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LumoraDataFolder folder;
        folder.write(PROFILE, c.bytes);
        const Profile profile = readProfile();
        EXPECT_EQ(profile.result, c.expected.result);
        EXPECT_EQ(profile.name, c.expected.name);
        EXPECT_EQ(profile.password, c.expected.password);
        EXPECT_EQ(profile.timeStamp, c.expected.timeStamp);
    }
}

TEST(ProfileFileTest, MissingFileOrBuffersReadNothing)
{
    LumoraDataFolder folder;
    EXPECT_EQ(readProfile().result, 0) << "no file";
    // A good profile is in place from here on, so the zeros below come from the arguments alone.
    ASSERT_EQ(CLumora::SaveUserInfo(true, "frank", "pw", 3), 1);
    char name[16];
    char password[16];
    EXPECT_EQ(CLumora::ReadUserInfo(nullptr, 16, password, 16, nullptr), 0);
    EXPECT_EQ(CLumora::ReadUserInfo(name, 16, nullptr, 16, nullptr), 0);
    EXPECT_EQ(CLumora::ReadUserInfo(name, 0, password, 16, nullptr), 0);
    EXPECT_EQ(CLumora::ReadUserInfo(name, 16, password, 0, nullptr), 0);
    ASSERT_EQ(CLumora::ReadUserInfo(name, 16, password, 16, nullptr), 1) << "the time stamp is optional";
    EXPECT_STREQ(name, "frank");
}

TEST(ProfileFileTest, FailedWriteKeepsTheOldProfile)
{
    {
        // The inner block ends before the next folder is made, so the old working folder is
        // restored first and the second one starts from there.
        LumoraDataFolder noDataFolder(false);
        EXPECT_EQ(CLumora::SaveUserInfo(true, "gina", "pw", 0), 0) << "the folder is never made";
        EXPECT_FALSE(noDataFolder.exists(PROFILE));
    }
    LumoraDataFolder folder;
    ASSERT_EQ(CLumora::SaveUserInfo(true, "gina", "pw", 0), 1);
    const Bytes before = folder.read(PROFILE);
    folder.blockWritesOf(PROFILE);
    // On POSIX a rename over a read-only file succeeds if the folder is writable, so a save that
    // replaces the file has to refuse by itself to keep the old bytes.
    EXPECT_EQ(CLumora::SaveUserInfo(true, "hank", "pw", 0), 0);
    EXPECT_EQ(folder.read(PROFILE), before);
}

} // namespace
