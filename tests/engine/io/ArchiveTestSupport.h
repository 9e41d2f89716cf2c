#pragma once

// Shared by the archive tests: owning handles for reference-counted objects,
// reading a file to its end, and mounting bytes written to disk.

#include "core/IReferenceCounted.h"
#include "io/IReadFile.h"

#include "TempDir.h"

#include <memory>
#include <string>

namespace test {

struct Drop
{
    void operator()(const vuz::IReferenceCounted* object) const
    {
        if (object)
            object->drop();
    }
};

template <class T>
using Ref = std::unique_ptr<T, Drop>;

// Reads in small pieces until a read comes up empty.
inline std::string readRest(vuz::io::IReadFile* file)
{
    std::string out;
    char chunk[97];
    for (;;) {
        const vuz::s32 got = file->read(chunk, sizeof chunk);
        if (got <= 0)
            break;
        out.append(chunk, static_cast<size_t>(got));
    }
    return out;
}

// Writes bytes to a file of the folder and builds a reader over it; the reader
// ends up holding the only reference to the disk file.
template <class Reader>
Ref<Reader> mountBytes(const TempDir& dir, const std::string& name, const std::string& bytes, bool foldCase,
                       bool dropPaths)
{
    const std::string path = dir.write(name, bytes);
    Ref<vuz::io::IReadFile> file(vuz::io::createReadFile(path.c_str()));
    if (!file)
        return nullptr;
    return Ref<Reader>(new Reader(file.get(), foldCase, dropPaths));
}

// What opening a name gives when nothing opens.
inline const std::string NONE = "<null>";

// What opening a name gives: the entry's bytes, or NONE when nothing opens.
template <class Reader>
std::string openAndRead(Reader* reader, const char* name)
{
    Ref<vuz::io::IReadFile> file(reader->openFile(name));
    return file ? readRest(file.get()) : NONE;
}

// Bytes from a hex dump, for inputs kept from fuzzing.
inline std::string fromHex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Opens every entry by index and reads it as the fuzzers do: to its end, then
// at both edges of the window. Returns how many entries opened.
template <class Reader>
vuz::s32 openEveryEntry(Reader* reader)
{
    vuz::s32 opened = 0;
    for (vuz::s32 i = 0; i < reader->getFileCount(); ++i) {
        Ref<vuz::io::IReadFile> file(reader->openFile(i));
        if (!file)
            continue;
        ++opened;
        readRest(file.get());
        char c;
        file->read(&c, 1, 0);
        file->read(&c, 1, file->getSize() - 1);
    }
    return opened;
}

} // namespace test
