#include "video/CProcessBufferHeap.h"

#include "core/os.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <new>

namespace vuz {

namespace {

CProcessBufferHeap processBufferHeap;

// Words of a block for a request: the data words plus header and trailer.
std::size_t blockWords(u32 bytes) { return (static_cast<std::size_t>(bytes) + 3) / 4 + 2; }

} // namespace

CProcessBufferHeap::~CProcessBufferHeap()
{
    if (setSize(0) == 1) {
        os::Printer::logTo(os::Printer::Logger, "Destroying process buffer heap with allocated blocks:", ELL_ERROR);
        dump(os::Printer::Logger, ELL_ERROR);
        freeStorage();
    }
}

s32 CProcessBufferHeap::setSize(u32 bytes)
{
    const std::size_t words = (static_cast<std::size_t>(bytes) + 3) / 4;
    if (words == static_cast<std::size_t>(End - Start))
        return 0;
    // Free blocks never stay at the top, so anything below it is still in use.
    if (Top != Start)
        return 1;

    if (words == 0) {
        freeStorage();
        return 0;
    }

    // Allocate before freeing, so a failure leaves the old storage usable.
    s32* storage = new (std::nothrow) s32[words + 1];
    if (!storage)
        return 2;

    freeStorage();
    Storage = storage;
    Storage[0] = 0; // the guard below Start is never a free-block marker
    Start = Storage + 1;
    End = Start + words;
    Top = Start;
    return 0;
}

void* CProcessBufferHeap::alloc(u32 bytes)
{
    if (!Storage)
        setSize(static_cast<u32>(DefaultSize));

    const std::size_t n = blockWords(bytes);
    if (Storage && n <= static_cast<std::size_t>(End - Top)) {
        const s32 size = static_cast<s32>(n);
        Top[0] = size;
        Top[n - 1] = size;
        s32* data = Top + 1;
        Top += n;
        return data;
    }

    return new u8[bytes];
}

bool CProcessBufferHeap::contains(const void* p) const
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(p);
    return Storage && address >= reinterpret_cast<std::uintptr_t>(Start) &&
           address < reinterpret_cast<std::uintptr_t>(End);
}

void CProcessBufferHeap::release(void* p)
{
    if (!p)
        return;
    if (!contains(p)) {
        delete[] static_cast<u8*>(p);
        return;
    }

    s32* header = static_cast<s32*>(p) - 1;
    s32 n = header[0];
    header[0] = -n;
    header[n - 1] = -n;

    if (Top[-1] < 0) {
        // The top block is free now. Free blocks below the top are always
        // merged, so a second step reaches the first allocated block (or the
        // guard word at Start).
        Top += Top[-1];
        if (Top[-1] < 0)
            Top += Top[-1];
        return;
    }

    if (header[-1] < 0) {
        header += header[-1];
        n -= header[0];
        header[0] = -n;
        header[n - 1] = -n;
    }
    // The top block is allocated, so a header always follows this block.
    if (header[n] < 0) {
        n -= header[n];
        header[0] = -n;
        header[n - 1] = -n;
    }
}

s32 CProcessBufferHeap::dump(ILogger* logger, ELOG_LEVEL level) const
{
    s32 count = 0;
    for (const s32* block = Start; block < Top;) {
        const s32 n = block[0];
        if (n > 0) {
            // The full pointer width, at least eight digits as in a 32-bit build.
            c8 line[64];
            std::snprintf(line, sizeof line, "0x%08" PRIxPTR ": %8d", reinterpret_cast<std::uintptr_t>(block + 1),
                          (n - 2) * 4);
            os::Printer::logTo(logger, line, level);
            ++count;
        }
        // A zero word means the blocks were overwritten; stop rather than loop.
        if (n == 0)
            break;
        block += n > 0 ? n : -n;
    }
    return count;
}

s32 CProcessBufferHeap::getAvailableMemory() const
{
    const std::int64_t bytes = static_cast<std::int64_t>(End - Top) * 4 - 8;
    return bytes > INT32_MAX ? INT32_MAX : static_cast<s32>(bytes);
}

void CProcessBufferHeap::freeStorage()
{
    delete[] Storage;
    Storage = nullptr;
    Start = nullptr;
    End = nullptr;
    Top = nullptr;
}

s32 setProcessBufferHeapSize(u32 bytes) { return processBufferHeap.setSize(bytes); }

void* allocProcessBuffer(u32 bytes) { return processBufferHeap.alloc(bytes); }

void releaseProcessBuffer(void* p) { processBufferHeap.release(p); }

s32 dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level)
{
    return processBufferHeap.dump(logger, level);
}

s32 getProcessBufferHeapAvailableMemory() { return processBufferHeap.getAvailableMemory(); }

} // namespace vuz
