#pragma once

// A folder of its own for one test, removed with everything in it afterwards.
// Tests write only inside the build tree: every folder lies below
// VUZ_TEST_OUTPUT_DIR, which the build sets for each test executable.
//
// A death test run in the "threadsafe" style runs its test again in a child
// process that dies without cleaning up; the child therefore takes the very
// folder its parent made for the same place in the test, and leaves it to the
// parent.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace test {

class TempDir
{
public:
    TempDir() : InDeathTestChild(!GTEST_FLAG_GET(internal_run_death_test).empty())
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string testName = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
        // The n-th folder of this test in the parent is the n-th in the child.
        static std::map<std::string, int> madeInTest;
        const int number = madeInTest[testName]++;
        const long owner = InDeathTestChild ? static_cast<long>(::getppid()) : static_cast<long>(::getpid());
        Root = outputDir() + "/vuztest-" + std::to_string(owner) + "-" + std::to_string(number) + "-" +
               sanitized(testName);
        std::error_code ec;
        if (!InDeathTestChild)
            std::filesystem::remove_all(Root, ec);
        std::filesystem::create_directories(Root, ec);
    }

    static std::string outputDir() { return VUZ_TEST_OUTPUT_DIR; }
    ~TempDir()
    {
        if (InDeathTestChild)
            return;
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& root() const { return Root; }
    std::string path(const std::string& relative) const { return Root + "/" + relative; }

    // Writes a file below the folder, making the folders on the way.
    std::string write(const std::string& relative, const std::string& content) const
    {
        const std::string full = path(relative);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return full;
    }

    // The bytes of a file anywhere; empty when there is none.
    static std::string contents(const std::string& fullPath)
    {
        std::ifstream in(fullPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static std::string sanitized(std::string name)
    {
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_')
                c = '_';
        return name;
    }

    bool InDeathTestChild;
    std::string Root;
};

} // namespace test
