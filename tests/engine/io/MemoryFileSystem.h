#pragma once

// A file system whose files are named byte strings held in memory: mesh and
// texture readers open their files through it without touching the disk.
// Names are matched exactly, as given; every other operation is the real
// file system's.

#include "io/CFileSystem.h"
#include "io/CMemoryReadFile.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace test {

class MemoryFileSystem : public vuz::io::CFileSystem
{
public:
    // Replaces a file of the same name.
    void addFile(const std::string& name, const std::string& bytes) { Files[name] = bytes; }
    void removeFile(const std::string& name) { Files.erase(name); }

    // A new file over a copy of the bytes, so that a reader may keep it
    // after the entry is replaced; null for a name the map lacks.
    vuz::io::IReadFile* createAndOpenFile(const vuz::c8* filename) override
    {
        OpenRequests.push_back(filename ? filename : "");
        const auto found = filename ? Files.find(filename) : Files.end();
        if (found == Files.end())
            return nullptr;
        const std::string& bytes = found->second;
        // One byte more: the engine's allocator answers a zero-byte request with null.
        vuz::c8* copy = new vuz::c8[bytes.size() + 1];
        std::memcpy(copy, bytes.data(), bytes.size());
        return new vuz::io::CMemoryReadFile(copy, static_cast<vuz::s32>(bytes.size()), filename, true);
    }

    bool existFile(const vuz::c8* filename) const override { return filename && Files.count(filename) != 0; }
    bool existFile(const vuz::core::stringc& filename) const override { return existFile(filename.c_str()); }

    // The map's names are already the full names.
    vuz::core::stringc getAbsolutePath(const vuz::core::stringc& filename) const override { return filename; }

    // Every name createAndOpenFile was asked for, found or not, in order.
    std::vector<std::string> OpenRequests;

private:
    std::map<std::string, std::string> Files;
};

} // namespace test
