#pragma once

// Changes the process's working directory for one test and restores it after,
// so a failing test cannot leave later ones in the wrong folder.

#include <string>
#include <unistd.h>

namespace test {

class CurrentDirectory
{
public:
    CurrentDirectory()
    {
        char buffer[4096];
        if (::getcwd(buffer, sizeof(buffer)))
            Saved = buffer;
    }
    explicit CurrentDirectory(const std::string& enter) : CurrentDirectory() { change(enter); }
    ~CurrentDirectory()
    {
        if (!Saved.empty())
            (void)::chdir(Saved.c_str());
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

    bool change(const std::string& path) { return ::chdir(path.c_str()) == 0; }

    static std::string current()
    {
        char buffer[4096];
        return ::getcwd(buffer, sizeof(buffer)) ? std::string(buffer) : std::string();
    }

private:
    std::string Saved;
};

} // namespace test
