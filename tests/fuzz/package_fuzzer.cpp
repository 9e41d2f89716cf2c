// Any bytes as a binary package: the cache holds them whole, and a stream
// over the package reads them as stored, stays within them whatever it is
// asked, and keeps the package alive after the cache has let it go. The
// input also scripts the stream: one step per byte, with its argument taken
// from the bytes after it.

#include "GameFuzz.h"

#include "common/files/BinaryPackageManager.h"
#include "common/files/BinaryPackageStream.h"

#include <cstring>

namespace {

std::string s_packagePath;

// What a little-endian read of n bytes at pos must give: the bytes there,
// those past the end as 0.
vuz::u32 expectedValue(const uint8_t* data, size_t size, int pos, int n)
{
    vuz::u32 value = 0;
    for (int i = n; i-- > 0;)
        value = (value << 8) | (static_cast<size_t>(pos) + i < size ? data[pos + i] : 0);
    return value;
}

int expectedAdvance(size_t size, int pos, int n)
{
    const int left = static_cast<int>(size) - pos;
    return left < n ? left : n;
}

vuz::s32 argument(const uint8_t* data, size_t size, size_t& k)
{
    vuz::u32 value = 0;
    for (int i = 0; i < 4 && k < size; ++i)
        value |= static_cast<vuz::u32>(data[k++]) << (8 * i);
    return static_cast<vuz::s32>(value);
}

// Where the stream must be after Seek(offset, whence) from pos.
int expectedSeek(size_t size, int pos, vuz::s32 offset, int whence)
{
    long long target;
    switch (whence) {
    case 0:
        target = offset;
        break;
    case 1:
        target = static_cast<long long>(pos) + offset;
        break;
    case 2:
        target = static_cast<long long>(size) + offset;
        break;
    default:
        return pos;
    }
    return target < 0 || target > static_cast<long long>(size) ? pos : static_cast<int>(target);
}

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void checkPackage(const BinPackPtr& package, const uint8_t* data, size_t size)
{
    check(package && package->GetSize() == static_cast<vuz::s32>(size));
    check(package->GetAllocatedLength() % 4 == 0 && package->GetAllocatedLength() >= package->GetSize()
          && package->GetAllocatedLength() < package->GetSize() + 4);
    check(size == 0 || std::memcmp(package->GetData(), data, size) == 0);
    for (vuz::s32 i = package->GetSize(); i < package->GetAllocatedLength(); ++i)
        check(package->GetData()[i] == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_packagePath = fuzz::startGame("package_fuzzer") + "package.bin";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeFile(s_packagePath, data, size);
    const char* name = s_packagePath.c_str();
    BinaryPackageManager* cache = BinaryPackageManager::GetSingleton();
    checkPackage(cache->LoadPackage(name), data, size);

    BinaryPackageStream stream;
    stream.Open(name);
    bool cached = true;
    size_t k = 0;
    for (int steps = 0; k < size && steps < 1024; ++steps) {
        const uint8_t op = data[k++];
        const int pos = stream.Tell();
        check(pos >= 0 && static_cast<size_t>(pos) <= size);
        int n = 0;
        vuz::u32 got = 0;
        switch (op % 10) {
        case 0: got = stream.ReadU8(), n = 1; break;
        case 1: got = static_cast<vuz::u8>(stream.ReadS8()), n = 1; break;
        case 2: got = stream.ReadU16(), n = 2; break;
        case 3: got = static_cast<vuz::u16>(stream.ReadS16()), n = 2; break;
        case 4: got = stream.ReadU32(), n = 4; break;
        case 5: got = static_cast<vuz::u32>(stream.ReadS32()), n = 4; break;
        case 6: {
            const vuz::f32 value = stream.ReadF32();
            std::memcpy(&got, &value, sizeof got);
            n = 4;
            break;
        }
        case 7: case 8: {
            const vuz::s32 offset = argument(data, size, k);
            const int whence = op / 10 % 4;
            stream.Seek(offset, whence);
            check(stream.Tell() == expectedSeek(size, pos, offset, whence));
            continue;
        }
        default:
            // The stream's shared pointer keeps the bytes after the cache lets go.
            if (cached)
                cache->RemovePackage(name);
            cached = false;
            continue;
        }
        check(got == expectedValue(data, size, pos, n));
        check(stream.Tell() == pos + expectedAdvance(size, pos, n));
    }
    stream.Close();
    check(stream.Tell() == -1 && stream.ReadU32() == 0);
    if (cached)
        cache->RemovePackage(name);
    check(!cache->GetPackage(name));
    return 0;
}
