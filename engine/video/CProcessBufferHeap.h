#pragma once

// Process-wide stack allocator for the driver's short-lived scratch blocks.
//
// Storage is a run of 32-bit words. A block is a header word, its data words
// and a trailer word; header and trailer hold the block's size in words, +n
// while allocated and -n once freed. Allocation always takes from the top;
// freed blocks merge with free neighbours and the top retreats only when the
// free blocks reach it, so blocks should be given back in LIFO order.
// Requests that do not fit come from the general allocator instead.
//
// Blocks are only 4-byte aligned: keep them to floats, 32-bit integers and bytes.

#include "core/ILogger.h"
#include "core/vuzTypes.h"

namespace vuz {

class CProcessBufferHeap
{
public:
    // Constant-initialised, so the global heap exists before any static
    // constructor could ask it for memory.
    constexpr CProcessBufferHeap() : Storage(nullptr), Start(nullptr), End(nullptr), Top(nullptr), DefaultSize(0) {}
    ~CProcessBufferHeap();

    CProcessBufferHeap(const CProcessBufferHeap&) = delete;
    CProcessBufferHeap& operator=(const CProcessBufferHeap&) = delete;

    // Makes the storage ceil(bytes / 4) words. 0: done or already that size;
    // 1: blocks are still allocated, nothing changes; 2: no memory, the old
    // storage stays. A size of 0 frees the storage.
    s32 setSize(u32 bytes);

    // Never fails: what does not fit comes from the general allocator
    // (null only for a zero-byte request that does not fit).
    void* alloc(u32 bytes);

    // Takes back a block of this heap or one of its fallbacks; null is ignored.
    void release(void* p);

    // Logs every allocated block as "address: data bytes"; returns how many.
    // A null logger sends the lines to the engine log.
    s32 dump(ILogger* logger, ELOG_LEVEL level) const;

    // The largest request that still fits; negative when none does.
    s32 getAvailableMemory() const;

    // Inspection, for the owner of a heap and for tests.
    const s32* getStart() const { return Start; }
    const s32* getTop() const { return Top; }
    u32 getCapacity() const { return static_cast<u32>(End - Start); }
    bool contains(const void* p) const;

private:
    void freeStorage();

    s32* Storage; // the block from the allocator: the guard word, then Start
    s32* Start;
    s32* End;
    s32* Top;
    s32 DefaultSize;
};

// The one heap of the process.
s32 setProcessBufferHeapSize(u32 bytes);
void* allocProcessBuffer(u32 bytes);
void releaseProcessBuffer(void* p);
s32 dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level);
s32 getProcessBufferHeapAvailableMemory();

} // namespace vuz
