#include "io/DurableFile.h"

#include "CurrentDirectory.h"
#include "EndsWithin.h"
#include "RecordingFileCalls.h"
#include "SaveTargets.h"
#include "TempDir.h"
#include "WithoutCapabilities.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using vuz::io::replaceFileDurably;

const std::string OLD = "old contents, longer than the new";
const std::string NEW = "new bytes";

// Write, flush and close the temporary file, rename it, then flush the folder.
std::vector<std::string> durableSequence(const std::string& path, const std::string& folder)
{
    const std::string temporary = path + ".tmp";
    return {"open " + temporary,  "write " + temporary,  "fsync " + temporary, "close " + temporary,
            "rename " + temporary + " " + path, "open " + folder, "fsync " + folder,      "close " + folder};
}

TEST(DurableFile, TheFileIsFlushedBeforeTheRenameAndItsFolderAfter)
{
    test::TempDir dir;
    const test::CurrentDirectory here(dir.root());
    const struct
    {
        std::string path;
        std::string folder;
    } cases[] = {
        {dir.path("sub/game.sav"), dir.path("sub")},
        {"option.sav", "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        dir.write("sub/game.sav", OLD);
        test::RecordingFileCalls calls;
        ASSERT_TRUE(replaceFileDurably(c.path.c_str(), NEW.data(), NEW.size()));
        EXPECT_EQ(calls.calls, durableSequence(c.path, c.folder));
        EXPECT_EQ(test::TempDir::contents(c.path), NEW);
        EXPECT_TRUE(test::leftTemporaries(dir.root()).empty());
    }
}

TEST(DurableFile, AFailureBeforeTheRenameLeavesTheOldFileWholeAndNoTemporaryFile)
{
    test::TempDir dir;
    const std::string path = dir.write("game.sav", OLD);
    const std::string temporary = path + ".tmp";
    const struct
    {
        const char* what;
        const char* call;
        int error;
        size_t writeFirst;
    } cases[] = {
        {"the temporary file cannot be made", "open", EACCES, 0},
        {"the disk is full at once", "write", ENOSPC, 0},
        {"the disk fills up after a part", "write", ENOSPC, 3},
        {"the flush to the disk fails", "fsync", EIO, 0},
        {"the close reports a lost write", "close", EIO, 0},
        {"the rename is refused", "rename", EXDEV, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingFileCalls calls;
        const bool renaming = std::string(c.call) == "rename";
        // A rename is noted with both names; it ends with the target's.
        calls.failNext(c.call, renaming ? path : temporary, c.error, c.writeFirst);
        EXPECT_FALSE(replaceFileDurably(path.c_str(), NEW.data(), NEW.size()));
        EXPECT_EQ(test::TempDir::contents(path), OLD);
        EXPECT_FALSE(std::filesystem::exists(temporary));
        bool renamed = false;
        for (const std::string& call : calls.calls)
            renamed = renamed || call.rfind("rename", 0) == 0;
        EXPECT_EQ(renamed, renaming) << "nothing is renamed after a failure";
    }
}

TEST(DurableFile, AfterTheRenameOnlyAFolderFlushThatFailsIsAFailure)
{
    test::TempDir dir;
    const std::string path = dir.write("profile.sav", OLD);
    const struct
    {
        const char* what;
        const char* call;
        const std::string pathEnd;
        int error;
        bool replaced;
    } cases[] = {
        {"the folder's flush fails", "fsync", dir.root(), EIO, false},
        {"the folder cannot be opened", "open", dir.root(), EACCES, false},
        {"a file system that cannot flush folders", "fsync", dir.root(), EINVAL, true},
        {"an interrupted write goes on", "write", ".tmp", EINTR, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("profile.sav", OLD);
        test::RecordingFileCalls calls;
        calls.failNext(c.call, c.pathEnd, c.error);
        EXPECT_EQ(replaceFileDurably(path.c_str(), NEW.data(), NEW.size()), c.replaced);
        // The new file is in place either way: only its lasting is in doubt.
        EXPECT_EQ(test::TempDir::contents(path), NEW);
        EXPECT_TRUE(test::leftTemporaries(dir.root()).empty());
    }
}

TEST(DurableFile, NothingIsWrittenWithoutAPathOrWithoutBytes)
{
    test::TempDir dir;
    test::RecordingFileCalls calls;
    EXPECT_FALSE(replaceFileDurably(nullptr, NEW.data(), NEW.size()));
    EXPECT_FALSE(replaceFileDurably("", NEW.data(), NEW.size()));
    EXPECT_FALSE(replaceFileDurably(dir.path("x.sav").c_str(), nullptr, 4));
    EXPECT_TRUE(calls.calls.empty());
    // No bytes at all is an empty file.
    EXPECT_TRUE(replaceFileDurably(dir.path("empty.sav").c_str(), nullptr, 0));
    EXPECT_EQ(std::filesystem::file_size(dir.path("empty.sav")), 0u);
}

// A save that could not be read is kept aside by the first replacement of its
// path, under the first .bad name free beside it, whatever stands there: a
// file, a folder, or nothing any more. A second replacement replaces.
TEST(DurableFile, APathKeptAsideIsMovedToAFreshNameBeforeItsFirstReplacement)
{
    const struct
    {
        const char* what;
        std::vector<std::string> earlierCopies;
        bool folder;
        bool gone;
        std::string aside;
    } cases[] = {
        {"a file", {}, false, false, "game.sav.bad"},
        {"a file with two earlier copies", {"game.sav.bad", "game.sav.bad2"}, false, false, "game.sav.bad3"},
        {"a folder", {}, true, false, "game.sav.bad"},
        {"a file gone meanwhile", {}, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.path("game.sav");
        for (const std::string& copy : c.earlierCopies)
            dir.write(copy, "earlier " + copy);
        if (c.folder)
            dir.write("game.sav/inside", OLD);
        else if (!c.gone)
            dir.write("game.sav", OLD);
        vuz::io::keepAsideBeforeReplacing(path.c_str());

        ASSERT_TRUE(replaceFileDurably(path.c_str(), NEW.data(), NEW.size()));
        EXPECT_EQ(test::TempDir::contents(path), NEW);
        for (const std::string& copy : c.earlierCopies)
            EXPECT_EQ(test::TempDir::contents(dir.path(copy)), "earlier " + copy) << "never over an earlier copy";
        if (!c.aside.empty()) {
            const std::string kept = c.folder ? c.aside + "/inside" : c.aside;
            EXPECT_EQ(test::TempDir::contents(dir.path(kept)), OLD);
        }
        EXPECT_FALSE(vuz::io::isKeptAsideBeforeReplacing(path.c_str()));

        const std::string newer = "newer";
        ASSERT_TRUE(replaceFileDurably(path.c_str(), newer.data(), newer.size()));
        EXPECT_EQ(test::TempDir::contents(path), newer);
        const size_t names = static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.root()),
                                                               std::filesystem::directory_iterator()));
        EXPECT_EQ(names, 1 + c.earlierCopies.size() + (c.aside.empty() ? 0 : 1)) << "nothing more kept aside";
    }
}

// What cannot be moved aside is not written over: the replacement fails and
// leaves it, and the next replacement tries again.
TEST(DurableFile, APathThatCannotBeKeptAsideIsNotReplaced)
{
    test::TempDir dir;
    const std::string path = dir.write("option.sav", OLD);
    vuz::io::keepAsideBeforeReplacing(path.c_str());
    {
        test::RecordingFileCalls calls;
        calls.failNext("renameNoReplace", ".bad", EACCES);
        EXPECT_FALSE(replaceFileDurably(path.c_str(), NEW.data(), NEW.size()));
        EXPECT_EQ(test::TempDir::contents(path), OLD);
        EXPECT_TRUE(test::leftTemporaries(dir.root()).empty());
        EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
        EXPECT_TRUE(calls.madeInOrder({"fsync " + path + ".tmp", "renameNoReplace " + path + " " + path + ".bad",
                                       "unlink " + path + ".tmp"}))
            << "the new bytes were ready first";
    }
    EXPECT_TRUE(vuz::io::isKeptAsideBeforeReplacing(path.c_str()));
    ASSERT_TRUE(replaceFileDurably(path.c_str(), NEW.data(), NEW.size()));
    EXPECT_EQ(test::TempDir::contents(path + ".bad"), OLD);
    EXPECT_EQ(test::TempDir::contents(path), NEW);
}

// The temporary file is made new under a name nobody holds: whatever
// stands at the very name chosen (another save's file, a link to a file of
// the user's, a named pipe) is passed over, never opened, followed or
// written, and another name is taken.
TEST(DurableFile, WhatStandsAtTheTemporarysNameIsPassedOver)
{
    test::TempDir dir;
    const std::string path = dir.write("game.sav", OLD);
    const std::string victim = dir.write("victim", "the user's");
    const struct
    {
        const char* what;
        std::function<void(const std::string&)> stage;
    } cases[] = {
        {"a file", [](const std::string& at) { std::ofstream(at) << "another save's"; }},
        {"a link to a file", [&](const std::string& at) { std::filesystem::create_symlink(victim, at); }},
        {"a dangling link", [&](const std::string& at) { std::filesystem::create_symlink(victim + "2", at); }},
        {"a named pipe", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    };
    const test::EndsWithin deadline("saves beside what stands at their temporary names", std::chrono::seconds(30));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingFileCalls calls;
        std::string taken;
        calls.beforeOpeningTemporary = [&](const std::string& at) {
            if (taken.empty())
                c.stage(taken = at);
        };
        ASSERT_TRUE(replaceFileDurably(path.c_str(), NEW.data(), NEW.size()));
        EXPECT_EQ(test::TempDir::contents(path), NEW);
        ASSERT_EQ(calls.temporaries.size(), 2u);
        EXPECT_NE(calls.temporaries[1], taken);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(taken))) << "left where it stood";
        EXPECT_EQ(test::TempDir::contents(victim), "the user's");
        EXPECT_FALSE(std::filesystem::exists(victim + "2"));
        std::filesystem::remove(taken);
    }
}

// A file the user may not write is refused by the kernel's own answer, as a
// player meets it (the child gives up the rights that pass over a file's
// mode): one that its group may write but not its owner, the user, stays.
TEST(DurableFile, AFileTheUserMayNotWriteIsNotReplaced)
{
    test::TempDir dir;
    const std::string path = dir.write("game.sav", OLD);
    ASSERT_EQ(::chmod(path.c_str(), 0464), 0);
    const std::string answer = test::askedWithoutCapabilities([&] {
        std::string why;
        const bool replaced = replaceFileDurably(path.c_str(), NEW.data(), NEW.size(), &why);
        return (replaced ? "replaced " : "refused ") + why;
    });
    EXPECT_EQ(answer, "refused read-only");
    EXPECT_EQ(test::TempDir::contents(path), OLD);
    EXPECT_TRUE(test::leftTemporaries(dir.root()).empty());
}

// Two saves of one file at once each write their own temporary file: one
// begun, the other made whole meanwhile, the first ends whole too, and the
// last to finish is the file, never a mix of both.
TEST(DurableFile, TwoSavesAtOnceLeaveTheLastWhole)
{
    test::TempDir dir;
    const std::string path = dir.write("gui.xml", OLD);
    const std::string first(64 * 1024, 'a');
    const std::string second(16 * 1024, 'b');
    const size_t half = first.size() / 2;

    vuz::io::DurableReplacement one(path.c_str());
    vuz::io::DurableReplacement other(path.c_str());
    ASSERT_TRUE(one.write(first.data(), half));
    ASSERT_TRUE(other.write(second.data(), second.size()));
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(test::TempDir::contents(path), second);
    ASSERT_TRUE(one.write(first.data() + half, first.size() - half));
    ASSERT_TRUE(one.finish());
    EXPECT_EQ(test::TempDir::contents(path), first);
    EXPECT_TRUE(test::leftTemporaries(dir.root()).empty());
}

} // namespace
