/*
 * Exercises packages that hold a whole file in memory, the manager that finds them by name, and
 * the stream that reads typed values out of them. A package must be loaded through the manager
 * before a stream can open it by name. Manager, stream and caller share ownership, so a package
 * outlives its removal from the manager while someone still holds it.
 */
#include "common/files/BinaryPackage.h"
#include "common/files/BinaryPackageManager.h"
#include "common/files/BinaryPackageStream.h"

#include "game/GameFileSystemFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Little-endian fields: s8 -2, u8 200, s16 -300, u16 0xBEEF, s32 -5, u32
// 0xDEADBEEF, f32 2.5.
const std::string FIELDS("\xFE\xC8\xD4\xFE\xEF\xBE\xFB\xFF\xFF\xFF\xEF\xBE\xAD\xDE\x00\x00\x20\x40", 18);

class BinaryPackageTest : public test::GameFileSystemFixture
{
protected:
    void TearDown() override
    {
        // The manager is a process-wide singleton, so without this the packages of one test would
        // still be registered in the next.
        SAFE_DELETE(BinaryPackageManager::Instance());
        GameFileSystemFixture::TearDown();
    }
};

TEST_F(BinaryPackageTest, LoadKeepsTheWholeFileRoundedUp)
{
    const std::string name = Dir.write("pack.bin", "12345");
    BinaryPackage package(name.c_str());
    ASSERT_TRUE(package.Load());
    EXPECT_EQ(package.GetName(), name);
    EXPECT_EQ(package.GetSize(), 5);
    // The size stays at the file's 5 bytes while the allocation is 8, and the three padding bytes
    // must read as zero.
    EXPECT_EQ(package.GetAllocatedLength(), 8);
    EXPECT_EQ(std::string(package.GetData(), 8), std::string("12345\0\0\0", 8));

    package.Release();
    EXPECT_EQ(package.GetData(), nullptr);
    EXPECT_EQ(package.GetSize(), 0);
    EXPECT_EQ(package.GetAllocatedLength(), 0);
}

TEST_F(BinaryPackageTest, ManagerLooksPackagesUpByName)
{
    BinaryPackageManager* manager = BinaryPackageManager::GetSingleton();
    const std::string a = Dir.write("a.bin", "aaaa");
    const std::string b = Dir.write("b.bin", "bb");

    BinPackPtr first = manager->LoadPackage(a.c_str());
    ASSERT_TRUE(first);
    BinPackPtr second = manager->LoadPackage(b.c_str());
    ASSERT_TRUE(second);
    EXPECT_EQ(manager->GetPackage(a.c_str()), first);
    EXPECT_EQ(manager->GetPackage(b.c_str()), second);
    EXPECT_EQ(second->GetSize(), 2);
    // Looking up a name that was not loaded gives an empty pointer, whereas loading a missing file
    // or opening a stream on it asserts.
    EXPECT_FALSE(manager->GetPackage(Dir.path("c.bin").c_str()));

    manager->RemovePackage(a.c_str());
    EXPECT_FALSE(manager->GetPackage(a.c_str()));
    // The name is already gone here, so a repeated removal has to be harmless.
    manager->RemovePackage(a.c_str());

    manager->RemovePackage(second);
    EXPECT_FALSE(manager->GetPackage(b.c_str()));

    // The caller's pointers keep the packages alive.
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(std::string(first->GetData(), 4), "aaaa");

    // A removed name can be loaded again.
    ASSERT_TRUE(manager->LoadPackage(a.c_str()));
    ASSERT_TRUE(manager->LoadPackage(b.c_str()));
    manager->RemoveAllPackages();
    EXPECT_FALSE(manager->GetPackage(a.c_str()));
    EXPECT_FALSE(manager->GetPackage(b.c_str()));
}

TEST_F(BinaryPackageTest, StreamReadsAPackageLittleEndian)
{
    const std::string name = Dir.write("fields.bin", FIELDS);
    BinaryPackageManager::GetSingleton()->LoadPackage(name.c_str());

    BinaryPackageStream stream;
    ASSERT_TRUE(stream.Open(name.c_str()));
    EXPECT_EQ(stream.Tell(), 0);
    EXPECT_EQ(stream.ReadS8(), -2);
    EXPECT_EQ(stream.ReadU8(), 200);
    EXPECT_EQ(stream.ReadS16(), -300);
    EXPECT_EQ(stream.ReadU16(), 0xBEEF);
    EXPECT_EQ(stream.ReadS32(), -5);
    EXPECT_EQ(stream.ReadU32(), 0xDEADBEEFu);
    EXPECT_FLOAT_EQ(stream.ReadF32(), 2.5f);
    // The fields take 1 + 1 + 2 + 2 + 4 + 4 + 4 = 18 bytes, with no padding between them.
    EXPECT_EQ(stream.Tell(), 18);

    // The stream shares the package: removing it from the cache is safe.
    BinaryPackageManager::GetSingleton()->RemoveAllPackages();
    stream.Seek(2, 0);
    EXPECT_EQ(stream.ReadS16(), -300);
    // The read left the position at 4, so going back 2 lands on the same bytes D4 FE. Read as
    // unsigned they give 0xFED4, which is 65536 - 300.
    stream.Seek(-2, 1);
    EXPECT_EQ(stream.ReadU16(), 0xFED4);
    // Whence 2 counts from the size: 18 - 4 = 14, the first byte of the float.
    stream.Seek(-4, 2);
    EXPECT_EQ(stream.ReadF32(), 2.5f);
    // Whence 7 is none of 0, 1 and 2, so the position stays where the float read left it.
    stream.Seek(0, 7);
    EXPECT_EQ(stream.Tell(), 18);

    // Past the end the missing bytes are 0.
    stream.Seek(-1, 2);
    // Only the last byte, 0x40, is left. It becomes the low byte of the result and the three
    // missing ones count as zero.
    EXPECT_EQ(stream.ReadU32(), 0x40u);
    EXPECT_EQ(stream.ReadS8(), 0);

    stream.Close();
    // A closed stream tells -1, reads zeros and ignores seeks instead of asserting.
    EXPECT_EQ(stream.Tell(), -1);
    EXPECT_EQ(stream.ReadU32(), 0u);
    EXPECT_EQ(stream.ReadF32(), 0.0f);
    stream.Seek(3, 0);
    EXPECT_EQ(stream.Tell(), -1);
}

TEST_F(BinaryPackageTest, EmptyPackageStreamsNothing)
{
    const std::string name = Dir.write("empty.bin", "");
    BinPackPtr package = BinaryPackageManager::GetSingleton()->LoadPackage(name.c_str());
    ASSERT_TRUE(package);
    EXPECT_EQ(package->GetSize(), 0);

    BinaryPackageStream stream;
    ASSERT_TRUE(stream.Open(name.c_str()));
    EXPECT_EQ(stream.Tell(), 0);
    EXPECT_EQ(stream.ReadU32(), 0u);
    EXPECT_EQ(stream.ReadS8(), 0);
    // The end of an empty package is position 0, and a seek to 1 lies beyond it, so neither call
    // moves the stream.
    stream.Seek(0, 2);
    stream.Seek(1, 0);
    EXPECT_EQ(stream.Tell(), 0);
}

using BinaryPackageDeathTest = BinaryPackageTest;

TEST_F(BinaryPackageDeathTest, MissingAndDuplicatePackagesStop)
{
    const std::string name = Dir.write("pack.bin", "data");
    const std::string missing = Dir.path("missing.bin");
    BinaryPackageManager* manager = BinaryPackageManager::GetSingleton();
    ASSERT_TRUE(manager->LoadPackage(name.c_str()));

    // Each death test runs its statement in a child process, so the parent's manager still holds
    // just the one package afterwards.
    EXPECT_DEATH(manager->LoadPackage(name.c_str()),
                 "Assertion `!\"An package with the same name already exist.\"' failed");
    EXPECT_DEATH(manager->LoadPackage(missing.c_str()), "Assertion `!\"Binary package not found.\"' failed");
    EXPECT_DEATH(
        {
            BinaryPackageStream stream;
            stream.Open(missing.c_str());
        },
        "Assertion `!\"BinaryPackageStream: Create stream from package failed. Package not found.\"' failed");
}

TEST_F(BinaryPackageDeathTest, StreamWithoutMemoryFileStops)
{
    const std::string name = Dir.write("pack.bin", "data");
    // The package is loaded first so that Open gets past the lookup by name and stops at the
    // memory file instead. The device is cleared only in the death test's child process, so the
    // fixture's own teardown still finds it.
    ASSERT_TRUE(BinaryPackageManager::GetSingleton()->LoadPackage(name.c_str()));
    // Without a file system no memory file can be made over the package.
    EXPECT_DEATH(
        {
            Root::GetSingleton()->m_device = nullptr;
            BinaryPackageStream stream;
            stream.Open(name.c_str());
        },
        "Assertion `!\"BinaryPackageStream: create memory read file failed.\"' failed");
}

} // namespace
