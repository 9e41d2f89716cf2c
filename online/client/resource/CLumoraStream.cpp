/*
 * Builds the typed reads and writes of every stream on the virtual Read and Write. Values pass
 * through an unsigned int one byte at a time, so the result does not depend on the machine's own
 * byte order. The sign is applied last, by the cast in each typed read.
 */
#include "client/resource/CLumoraStream.h"

#include <cstdint>

namespace lumora {

unsigned CLumoraStream::readUnsigned(int size, bool bigEndian)
{
    // Zeroed because the result of Read is ignored: with one byte 0x34 left, a two-byte read gives
    // 0x0034 in little-endian order and 0x3400 in big-endian.
    unsigned char bytes[4] = {0, 0, 0, 0};
    Read(bytes, size);
    unsigned value = 0;
    for (int i = 0; i < size; ++i) {
        // Takes the highest byte first. Little-endian 34 12 is read from index 1 down: 0x12, then
        // 0x1234.
        const int index = bigEndian ? i : size - 1 - i;
        value = (value << 8) | bytes[index];
    }
    return value;
}

int CLumoraStream::writeValue(unsigned value, int size, bool bigEndian)
{
    unsigned char bytes[4];
    for (int i = 0; i < size; ++i) {
        const int index = bigEndian ? size - 1 - i : i;
        // Bits above the given size are dropped, so WriteByte(300) writes 44.
        bytes[index] = static_cast<unsigned char>(value >> (8 * i));
    }
    return Write(bytes, size);
}

int CLumoraStream::ReadByte() { return static_cast<std::int8_t>(readUnsigned(1, false)); }
int CLumoraStream::ReadUByte() { return static_cast<int>(readUnsigned(1, false)); }
int CLumoraStream::ReadShortLE() { return static_cast<std::int16_t>(readUnsigned(2, false)); }
int CLumoraStream::ReadUShortLE() { return static_cast<int>(readUnsigned(2, false)); }
int CLumoraStream::ReadIntLE() { return static_cast<std::int32_t>(readUnsigned(4, false)); }
// Values above 2147483647 come back negative; callers that need them cast to a 32-bit unsigned
// type.
int CLumoraStream::ReadUIntLE() { return static_cast<std::int32_t>(readUnsigned(4, false)); }
int CLumoraStream::ReadShortBE() { return static_cast<std::int16_t>(readUnsigned(2, true)); }
int CLumoraStream::ReadUShortBE() { return static_cast<int>(readUnsigned(2, true)); }
int CLumoraStream::ReadIntBE() { return static_cast<std::int32_t>(readUnsigned(4, true)); }
int CLumoraStream::ReadUIntBE() { return static_cast<std::int32_t>(readUnsigned(4, true)); }

int CLumoraStream::WriteByte(int value) { return writeValue(static_cast<unsigned>(value), 1, false); }
int CLumoraStream::WriteShortLE(int value) { return writeValue(static_cast<unsigned>(value), 2, false); }
int CLumoraStream::WriteIntLE(int value) { return writeValue(static_cast<unsigned>(value), 4, false); }
int CLumoraStream::WriteShortBE(int value) { return writeValue(static_cast<unsigned>(value), 2, true); }
int CLumoraStream::WriteIntBE(int value) { return writeValue(static_cast<unsigned>(value), 4, true); }

} // namespace lumora
