#pragma once

// What may stand at a save's name or beside it, and where each saver's
// bytes must land: one table that every saver by name is run against (the
// game's two save files, a GUI, a scene), in the current folder, with every
// other name in that folder checked byte for byte.

#include "EndsWithin.h"
#include "io/DurableFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test {

// Every name below the folder, with what stands there: "file 644 <size>
// bytes <hash>", "link <text>", "folder" or "pipe"; links are not followed.
inline std::map<std::string, std::string> standing(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            names[name] = "link " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_directory(status)) {
            names[name] = "folder";
        } else if (fs::is_fifo(status)) {
            names[name] = "pipe";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::ostringstream what;
            what << "file " << std::oct << (static_cast<unsigned>(status.permissions()) & 0777) << std::dec << " "
                 << bytes.size() << " bytes " << std::hex << std::hash<std::string>()(bytes);
            names[name] = what.str();
        }
    }
    return names;
}

// The temporary files of saves below the folder.
inline std::vector<std::string> leftTemporaries(const std::string& folder)
{
    std::vector<std::string> left;
    for (const auto& [name, what] : standing(folder))
        if (name.find(vuz::io::TEMPORARY_MARK) != std::string::npos)
            left.push_back(name);
    return left;
}

// A saver that writes one file under its name in the current folder.
struct SaverUnderTest
{
    std::string name;
    // A file of its kind, which it reads whole.
    std::string old;
    // Saves; "" when it says it saved, else the words it refused with.
    std::function<std::string()> save;
    // Whether it reads the name first and keeps what it could not read
    // aside before saving over it (the game's save files).
    bool keepsUnreadAside;
};

// Runs the saver once for each thing that may stand at its name or at its
// old temporary name, in the current folder, and checks where the bytes
// landed (or why it refused) and that nothing else in the folder changed.
// A save that opened a named pipe would wait for ever: the rows have a
// deadline.
inline void checkSavesBesideWhatStands(const SaverUnderTest& saver)
{
    namespace fs = std::filesystem;
    const std::string name = saver.name;
    const std::string temporary = name + ".tmp";
    const auto file = [](const std::string& path, const std::string& bytes, fs::perms mode) {
        std::ofstream(path, std::ios::binary) << bytes;
        fs::permissions(path, mode);
    };
    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                             | fs::perms::others_read;
    const fs::perms own = fs::perms::owner_read | fs::perms::owner_write;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read;
    const auto pipe = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const auto link = [&](const std::string& to, const std::string& at) {
        file("elsewhere/" + to, "their own bytes", shared);
        fs::create_symlink("elsewhere/" + to, at);
    };

    const struct
    {
        const char* what;
        std::function<void()> stage;
        // Where the bytes land; empty when refused.
        std::string savedAt;
        // The refusal's words, as the saver gives them.
        const char* refused;
        // What stands there cannot be read: a saver that reads first keeps
        // it aside as "<name>.bad" and saves at the name.
        bool unreadable;
    } rows[] = {
        {"nothing", [] {}, name, nullptr, false},
        {"a file", [&] { file(name, saver.old, shared); }, name, nullptr, false},
        {"a file of its owner's alone", [&] { file(name, saver.old, own); }, name, nullptr, false},
        {"a read-only file", [&] { file(name, saver.old, readOnly); }, "", "read-only", false},
        // The rename splits a hard link: the other name keeps the old bytes.
        {"a hard link", [&] {
             file("elsewhere/other", saver.old, shared);
             fs::create_hard_link("elsewhere/other", name);
         }, name, nullptr, false},
        {"a link to a file", [&] {
             file("elsewhere/linked", saver.old, shared);
             fs::create_symlink("elsewhere/linked", name);
         }, "elsewhere/linked", nullptr, false},
        {"a link to a read-only file", [&] {
             file("elsewhere/linked", saver.old, readOnly);
             fs::create_symlink("elsewhere/linked", name);
         }, "", "read-only", false},
        {"a dangling link", [&] { fs::create_symlink("elsewhere/gone", name); }, "elsewhere/gone", nullptr, true},
        {"a loop of links", [&] { fs::create_symlink(name, name); }, "", "a loop of links", true},
        {"a named pipe", [&] { pipe(name); }, "", "not a regular file", true},
        {"a folder", [&] {
             fs::create_directory(name);
             file(name + "/inside", "inside", shared);
         }, "", "a folder", true},
        {"the user's own .tmp", [&] { file(temporary, "mine", shared); }, name, nullptr, false},
        {"a link to a file at .tmp", [&] { link("theirs", temporary); }, name, nullptr, false},
        {"a dangling link at .tmp", [&] { fs::create_symlink("elsewhere/made", temporary); }, name, nullptr, false},
        {"a named pipe at .tmp", [&] { pipe(temporary); }, name, nullptr, false},
        {"a folder at .tmp", [&] { fs::create_directory(temporary); }, name, nullptr, false},
        {"a temporary a killed save left", [&] { file(name + vuz::io::TEMPORARY_MARK + "Ab12Cd", "cut", shared); },
         name, nullptr, false},
    };

    const EndsWithin deadline("saves of " + name + " beside what stands at their names", std::chrono::seconds(30));
    std::string written;
    for (const auto& row : rows) {
        SCOPED_TRACE(name + " over " + row.what);
        for (const auto& entry : fs::directory_iterator(".")) {
            const std::string there = entry.path().filename().string();
            if (there.compare(0, name.size(), name) == 0 || there == "elsewhere")
                fs::remove_all(entry.path());
        }
        vuz::io::forgetPathsKeptAside();
        fs::create_directory("elsewhere");
        row.stage();
        const std::map<std::string, std::string> before = standing(".");

        const std::string refusal = saver.save();
        std::map<std::string, std::string> expected = before;
        const bool aside = saver.keepsUnreadAside && row.unreadable;
        if (aside) {
            for (const auto& [there, what] : before) {
                if (there == name || there.compare(0, name.size() + 1, name + "/") == 0) {
                    expected.erase(there);
                    expected[name + ".bad" + there.substr(name.size())] = what;
                }
            }
        }
        if (!aside && row.refused) {
            EXPECT_NE(refusal.find(row.refused), std::string::npos) << refusal;
        } else {
            EXPECT_EQ(refusal, "");
            const std::string at = aside ? name : row.savedAt;
            if (written.empty()) {
                // The first row's save is the one every other row must make.
                written = standing(".")[at];
                ASSERT_EQ(written.compare(0, 5, "file "), 0) << written;
            }
            const auto old = expected.find(at);
            const bool keepsMode = old != expected.end() && old->second.compare(0, 5, "file ") == 0;
            // The old file's mode with the new bytes.
            expected[at] = keepsMode ? old->second.substr(0, 9) + written.substr(9) : written;
        }
        EXPECT_EQ(standing("."), expected);
    }
}

} // namespace test
