#pragma once

// A write file that counts every byte it is given and keeps none: a test
// reaches gigabytes, and a bench times what is written, at no cost.

#include "io/IWriteFile.h"

namespace test {

class CountingWriteFile : public vuz::io::IWriteFile
{
public:
    vuz::s32 write(const void*, vuz::u32 sizeToWrite) override
    {
        Bytes += sizeToWrite;
        return static_cast<vuz::s32>(sizeToWrite);
    }
    bool seek(vuz::s32, bool) override { return false; }
    vuz::s32 getPos() const override { return 0; }
    const vuz::c8* getFileName() const override { return "counted.xml"; }

    vuz::s64 Bytes = 0;
};

} // namespace test
