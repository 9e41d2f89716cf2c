#pragma once

// A fuzz input read front to back as raw values: floats keep their bits
// (NaN and infinities included), and past the end everything reads as zeros.

#include "core/vector3d.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz {

class ByteInput
{
public:
    ByteInput(const uint8_t* data, size_t size) : Data(data), Size(size), At(0) {}

    template <class T>
    T take()
    {
        T value;
        uint8_t bytes[sizeof(T)] = {};
        for (size_t i = 0; i < sizeof(T) && At < Size; ++i)
            bytes[i] = Data[At++];
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    vuz::core::vector3df vector()
    {
        const float x = take<float>();
        const float y = take<float>();
        const float z = take<float>();
        return vuz::core::vector3df(x, y, z);
    }

    // The next count bytes, zeros past the end.
    std::vector<uint8_t> bytes(size_t count)
    {
        std::vector<uint8_t> out(count, 0);
        for (size_t i = 0; i < count && At < Size; ++i)
            out[i] = Data[At++];
        return out;
    }

    std::vector<uint8_t> rest() { return bytes(Size - At); }

private:
    const uint8_t* Data;
    size_t Size;
    size_t At;
};

} // namespace fuzz
