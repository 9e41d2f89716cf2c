#pragma once

// A write file that counts every byte it is given and keeps none: a test
// reaches gigabytes, and a bench times what is written, at no cost. Given
// a room, it takes no more than that in all, as a disk that fills up; told
// to, it loses bytes at its flush, as a buffered file on such a disk does.

#include "io/IWriteFile.h"

namespace test {

class CountingWriteFile : public vuz::io::IWriteFile
{
public:
    vuz::s32 write(const void*, vuz::u32 sizeToWrite) override
    {
        vuz::s64 taken = sizeToWrite;
        if (Room >= 0 && Bytes + taken > Room)
            taken = Room > Bytes ? Room - Bytes : 0;
        Bytes += taken;
        return static_cast<vuz::s32>(taken);
    }
    bool seek(vuz::s32, bool) override { return false; }
    vuz::s32 getPos() const override { return 0; }
    const vuz::c8* getFileName() const override { return "counted.xml"; }
    bool flush() override { return !FlushLoses; }

    vuz::s64 Bytes = 0;
    // The most taken in all; negative for no end.
    vuz::s64 Room = -1;
    bool FlushLoses = false;
};

} // namespace test
