#pragma once

// Drives an archive reader over the fuzzer's input: lists the directory,
// checks that every listed name finds an entry of that name, and opens and
// reads every entry to its end, by index and by name.

#include "FuzzReadFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

inline void readToEnd(vuz::io::IReadFile* file)
{
    unsigned char chunk[512];
    while (file->read(chunk, sizeof chunk) > 0) {
    }
    // Positional reads at the edges of the window.
    const vuz::s32 size = file->getSize();
    file->read(chunk, sizeof chunk, 0);
    file->read(chunk, sizeof chunk, size > 0 ? size - 1 : 0);
    file->read(chunk, sizeof chunk, size);
    file->seek(-1, true);
    file->read(chunk, 1);
}

template <class Reader>
void exerciseArchive(const uint8_t* data, size_t size)
{
    for (int pass = 0; pass < 2; ++pass) {
        const bool foldCase = pass == 0;
        const bool dropPaths = pass == 1;
        FuzzReadFile* file = new FuzzReadFile(data, size, pass == 0);
        Reader* reader = new Reader(file, foldCase, dropPaths);
        file->drop();

        const vuz::s32 count = reader->getFileCount();
        for (vuz::s32 i = 0; i < count; ++i) {
            const char* name = reader->getFileInfo(i)->lookupName.c_str();
            // Only a request holding '\' may miss its own entry: requests are
            // cut after it, stored names are not.
            if (!dropPaths || !std::strchr(name, '\\')) {
                const vuz::s32 found = reader->findFile(name);
                if (found < 0 || std::strcmp(reader->getFileInfo(found)->lookupName.c_str(), name) != 0)
                    __builtin_trap();
            }

            if (vuz::io::IReadFile* entry = reader->openFile(i)) {
                readToEnd(entry);
                entry->drop();
            }
            if (vuz::io::IReadFile* entry = reader->openFile(name)) {
                readToEnd(entry);
                entry->drop();
            }
        }
        if (reader->findFile(nullptr) >= count || reader->getFileInfo(count) != nullptr)
            __builtin_trap();
        reader->drop();
    }
}

} // namespace fuzz
