#pragma once

// The fuzzer's input as a read file with a positional read, so archive
// readers and their entry windows can work over it. The bytes are not copied:
// the file must not outlive the input it was made for.

#include "io/IReadFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

class FuzzReadFile : public vuz::io::IReadFile
{
public:
    // With seekPastEnd, seeks behave like a disk file's (any position at or
    // after 0 is accepted); without, like a memory file's (only 0..size).
    FuzzReadFile(const uint8_t* data, size_t size, bool seekPastEnd = false, const char* name = "fuzz-input")
        : Data(data), Size(size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<vuz::s32>(size)), Pos(0),
          SeekPastEnd(seekPastEnd), Name(name)
    {
    }

    vuz::s32 read(void* buffer, vuz::u32 sizeToRead, vuz::s32 position) override
    {
        if (position < 0 || position >= Size)
            return 0;
        vuz::s64 amount = sizeToRead;
        if (amount > static_cast<vuz::s64>(Size) - position)
            amount = static_cast<vuz::s64>(Size) - position;
        std::memcpy(buffer, Data + position, static_cast<size_t>(amount));
        return static_cast<vuz::s32>(amount);
    }

    vuz::s32 read(void* buffer, vuz::u32 sizeToRead) override
    {
        const vuz::s32 got = read(buffer, sizeToRead, Pos);
        Pos += got;
        return got;
    }

    bool seek(vuz::s32 finalPos, bool relativeMovement = false) override
    {
        const vuz::s64 target = relativeMovement ? static_cast<vuz::s64>(Pos) + finalPos : finalPos;
        if (target < 0 || target > 0x7FFFFFFF || (!SeekPastEnd && target > Size))
            return false;
        Pos = static_cast<vuz::s32>(target);
        return true;
    }

    vuz::s32 getSize() const override { return Size; }
    vuz::s32 getPos() const override { return Pos; }
    const char* getFileName() const override { return Name; }

private:
    const uint8_t* Data;
    vuz::s32 Size;
    vuz::s32 Pos;
    bool SeekPastEnd;
    const char* Name;
};

} // namespace fuzz
