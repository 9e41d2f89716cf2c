/*
 * Exercises a stack-like scratch heap of 32-bit words through its public calls and through the
 * size words it writes around each block. A block is a header word, the data rounded up to whole
 * words and a trailer word, both holding the block's size in words: positive while allocated,
 * negative once freed. Allocation takes words at the top. Release marks the block, merges it with
 * free neighbours and lowers the top when the free run reaches it. Requests that do not fit are
 * served from outside the storage, so the tests compare pointers, the top and the available bytes
 * to tell the two apart.
 */
#include "RecordingLogger.h"

#include "core/os.h"
#include "video/CProcessBufferHeap.h"

#include "RecordingLogger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

using test::RecordingLogger;
using vuz::CProcessBufferHeap;
using vuz::s32;
using vuz::u32;

const s32* words(const void* p) { return static_cast<const s32*>(p); }
// The size word sits directly before the data; its sign tells an allocated block from a freed one.
s32 headerOf(const void* p) { return words(p)[-1]; }

// Offset of a block's data from the start of the storage, in words.
std::ptrdiff_t wordOffset(const CProcessBufferHeap& heap, const void* p) { return words(p) - heap.getStart(); }

// The dump line for a block, built independently of the heap's formatting.
std::string dumpLine(const void* p, int dataBytes)
{
    std::ostringstream out;
    // The width applies to one insertion only, while base and fill persist, so both are set back
    // before the byte count. Eight digits is a minimum: a longer address prints in full.
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << reinterpret_cast<std::uintptr_t>(p) << ": "
        << std::dec << std::setw(8) << std::setfill(' ') << dataBytes;
    return out.str();
}

TEST(ProcessBufferHeap, AllocationTakesDataWordsPlusHeaderAndTrailer)
{
    struct Case
    {
        u32 bytes;
        s32 words;
    };
    // Bytes round up to words and two are added: 13 bytes take 4 + 2 = 6 words, and 0 bytes still
    // take 2.
    const Case cases[] = {{0, 2}, {1, 3}, {4, 3}, {5, 4}, {10, 5}, {12, 5}, {13, 6}, {400, 102}};

    CProcessBufferHeap heap;
    ASSERT_EQ(heap.setSize(0x20000), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const s32* top = heap.getTop();
        void* p = heap.alloc(c.bytes);

        EXPECT_EQ(p, top + 1);
        EXPECT_EQ(heap.getTop(), top + c.words);
        // Filling the data before reading the size words shows that the requested bytes overlap
        // neither of them.
        std::memset(p, 0xAB, c.bytes);
        EXPECT_EQ(top[0], c.words);
        EXPECT_EQ(heap.getTop()[-1], c.words);
        // The last 8 bytes are the header and trailer that the next block would need.
        EXPECT_EQ(heap.getAvailableMemory(), 0x20000 - 4 * c.words - 8);

        heap.release(p);
        EXPECT_EQ(heap.getTop(), heap.getStart());
    }
}

TEST(ProcessBufferHeap, ReleasingInAllocationOrderReturnsTopToStart)
{
    CProcessBufferHeap heap;
    heap.setSize(0x20000);
    void* a = heap.alloc(10);
    void* b = heap.alloc(20);
    const s32* top = heap.getTop();

    // B still lies above A, so the top cannot move; A is only marked free at both ends. Its 10
    // bytes fill data words 0 to 2, which puts the trailer at index 3.
    heap.release(a);
    EXPECT_EQ(headerOf(a), -5);
    EXPECT_EQ(words(a)[3], -5);
    EXPECT_EQ(heap.getTop(), top);

    // B is the topmost block, and its release takes the top down past the free A as well.
    heap.release(b);
    EXPECT_EQ(heap.getTop(), heap.getStart());
    EXPECT_EQ(heap.getAvailableMemory(), 0x20000 - 8);
}

TEST(ProcessBufferHeap, FreedBlocksBelowAnAllocatedOneMergeIntoOne)
{
    CProcessBufferHeap heap;
    heap.setSize(0x20000);
    void* a = heap.alloc(10); // 5 words
    void* b = heap.alloc(20); // 7 words
    void* c = heap.alloc(8);  // 4 words
    const s32* top = heap.getTop();

    heap.release(b);
    EXPECT_EQ(headerOf(b), -7);
    heap.release(a);
    const s32* start = heap.getStart();
    // 5 + 7 = 12 words: A's header and B's trailer now describe one free block, at words 0 and 11.
    EXPECT_EQ(start[0], -12);
    EXPECT_EQ(start[11], -12);
    EXPECT_EQ(heap.getTop(), top);

    // The free run sits below C, so C's release takes the top home in two steps.
    heap.release(c);
    EXPECT_EQ(heap.getTop(), start);
}

TEST(ProcessBufferHeap, ReleaseMergesWithBothNeighbours)
{
    CProcessBufferHeap heap;
    heap.setSize(0x20000);
    void* a = heap.alloc(10); // 5 words
    void* b = heap.alloc(20); // 7 words
    void* c = heap.alloc(8);  // 4 words
    // Even an empty block holds the top, so releasing C below it leaves a hole instead of lowering
    // the top.
    void* d = heap.alloc(0);  // 2 words
    const s32* top = heap.getTop();

    heap.release(a);
    heap.release(c);
    EXPECT_EQ(headerOf(a), -5);
    EXPECT_EQ(headerOf(c), -4);

    heap.release(b);
    const s32* start = heap.getStart();
    // The 5, 7 and 4 words become one run of 16. D's header follows at word 16, so its data stays
    // at word 17.
    EXPECT_EQ(start[0], -16);
    EXPECT_EQ(start[15], -16);
    EXPECT_EQ(wordOffset(heap, d), 17);
    EXPECT_EQ(heap.getTop(), top);

    heap.release(d);
    EXPECT_EQ(heap.getTop(), start);
}

TEST(ProcessBufferHeap, MemoryFreedBelowAnAllocatedBlockIsNotReused)
{
    CProcessBufferHeap heap;
    heap.setSize(0x20000);
    void* a = heap.alloc(10);
    void* b = heap.alloc(10);
    heap.release(a);

    const s32* top = heap.getTop();
    // This needs 3 words and A's hole has 5, yet the block is placed at the top.
    void* c = heap.alloc(4);
    EXPECT_EQ(c, top + 1);

    heap.release(c);
    EXPECT_EQ(heap.getTop(), top);
    heap.release(b);
    EXPECT_EQ(heap.getTop(), heap.getStart());
}

TEST(ProcessBufferHeap, RequestThatDoesNotFitIsServedOutsideAndLeavesHeapAlone)
{
    CProcessBufferHeap heap;
    heap.setSize(64); // 16 words
    ASSERT_EQ(heap.getAvailableMemory(), 56);
    void* a = heap.alloc(10);
    const s32* top = heap.getTop();

    // A's 5 words leave 11, or 44 bytes, and 8 of those go to the size words: 36 bytes fit and 37
    // do not.
    void* big = heap.alloc(37);
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(heap.contains(big));
    std::memset(big, 0x5A, 37);
    EXPECT_EQ(heap.getTop(), top);

    heap.release(big);
    EXPECT_EQ(heap.getTop(), top);
    EXPECT_EQ(headerOf(a), 5);

    // What remains is taken exactly; after that even a word goes outside.
    void* rest = heap.alloc(36);
    // 36 bytes make 9 data words plus 2, exactly the 11 left. With no words remaining, the
    // available figure is 0 - 8.
    EXPECT_TRUE(heap.contains(rest));
    EXPECT_EQ(heap.getAvailableMemory(), -8);
    void* word = heap.alloc(4);
    ASSERT_NE(word, nullptr);
    EXPECT_FALSE(heap.contains(word));
    heap.release(word);

    heap.release(rest);
    heap.release(a);
    EXPECT_EQ(heap.getTop(), heap.getStart());
}

TEST(ProcessBufferHeap, WithoutStorageEveryRequestGoesToTheGeneralAllocator)
{
    CProcessBufferHeap heap;
    void* p = heap.alloc(16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(heap.getStart(), nullptr);
    std::memset(p, 1, 16);
    heap.release(p);
    heap.release(nullptr);

    heap.setSize(64);
    // Setting the size to 0 gives the storage up, and the heap then behaves as if it had never had
    // any.
    ASSERT_EQ(heap.setSize(0), 0);
    p = heap.alloc(4);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(heap.contains(p));
    EXPECT_EQ(heap.getStart(), nullptr);
    heap.release(p);
}

TEST(ProcessBufferHeap, ResizingIsRefusedWhileBlocksAreAllocated)
{
    CProcessBufferHeap heap;
    ASSERT_EQ(heap.setSize(0x4000), 0);
    EXPECT_EQ(heap.getCapacity(), 4096u);

    void* p = heap.alloc(8);
    // Seven letters and the terminator fill the 8 bytes exactly, so a refused resize that
    // disturbed the data would show.
    std::memcpy(p, "scratch", 8);
    const s32* start = heap.getStart();

    // A result of 1 means refused, and 0 accepted. Shrinking to nothing is refused like growing,
    // since either would pull the storage from under the live block.
    EXPECT_EQ(heap.setSize(0x20000), 1);
    EXPECT_EQ(heap.setSize(0), 1);
    EXPECT_EQ(heap.getStart(), start);
    EXPECT_EQ(heap.getCapacity(), 4096u);
    EXPECT_STREQ(static_cast<const char*>(p), "scratch");

    heap.release(p);
    EXPECT_EQ(heap.setSize(0x20000), 0);
    EXPECT_EQ(heap.getCapacity(), 32768u);
    // Zero cannot be mistaken for a block's size, because the smallest block is 2 words, or -2
    // when free.
    EXPECT_EQ(heap.getStart()[-1], 0); // the guard word
    EXPECT_EQ(heap.getTop(), heap.getStart());
    EXPECT_EQ(heap.getAvailableMemory(), 0x20000 - 8);

    // The same size again is accepted without a new block.
    const s32* resized = heap.getStart();
    void* q = heap.alloc(4);
    EXPECT_EQ(heap.setSize(0x20000), 0);
    EXPECT_EQ(heap.getStart(), resized);
    heap.release(q);

    EXPECT_EQ(heap.setSize(10), 0);
    // 10 bytes round up to 3 words.
    EXPECT_EQ(heap.getCapacity(), 3u);
    EXPECT_EQ(heap.setSize(0), 0);
    EXPECT_EQ(heap.getStart(), nullptr);
    EXPECT_EQ(heap.getCapacity(), 0u);
}

TEST(ProcessBufferHeap, AvailableMemoryIsTheLargestRequestThatFits)
{
    CProcessBufferHeap heap;
    // No storage counts as zero bytes left, less the 8 for the size words.
    EXPECT_EQ(heap.getAvailableMemory(), -8);

    heap.setSize(64);
    void* a = heap.alloc(52); // 15 of 16 words
    // One word is left, 4 - 8 = -4. A negative figure means that not even an empty request fits,
    // so it must not be cast to an unsigned size.
    EXPECT_EQ(heap.getAvailableMemory(), -4);
    heap.release(a);

    a = heap.alloc(10);
    const s32 available = heap.getAvailableMemory();
    EXPECT_EQ(available, 36);
    void* b = heap.alloc(static_cast<u32>(available));
    EXPECT_TRUE(heap.contains(b));
    heap.release(b);
    void* c = heap.alloc(static_cast<u32>(available) + 1);
    EXPECT_FALSE(heap.contains(c));
    heap.release(c);
    heap.release(a);
}

TEST(ProcessBufferHeap, DumpListsOnlyAllocatedBlocks)
{
    CProcessBufferHeap heap;
    heap.setSize(0x20000);
    RecordingLogger logger;
    // The return value is the number of allocated blocks listed.
    EXPECT_EQ(heap.dump(&logger, vuz::ELL_WARNING), 0);
    EXPECT_TRUE(logger.lines.empty());

    void* a = heap.alloc(10);
    void* b = heap.alloc(0);
    void* c = heap.alloc(100);
    void* d = heap.alloc(3);
    heap.release(b);

    EXPECT_EQ(heap.dump(&logger, vuz::ELL_WARNING), 3);
    ASSERT_EQ(logger.lines.size(), 3u);
    // The dump shows the data size rounded up to words, not the bytes requested: 10 appears as 12
    // and 3 as 4. Lines follow the blocks' order in storage.
    EXPECT_EQ(logger.lines[0].text, dumpLine(a, 12));
    EXPECT_EQ(logger.lines[1].text, dumpLine(c, 100));
    EXPECT_EQ(logger.lines[2].text, dumpLine(d, 4));
    for (const RecordingLogger::Line& line : logger.lines)
        EXPECT_EQ(line.level, vuz::ELL_WARNING);

    // A and B merge; the walk steps over the merged block in one go.
    heap.release(a);
    logger.lines.clear();
    EXPECT_EQ(heap.dump(&logger, vuz::ELL_ERROR), 2);
    ASSERT_EQ(logger.lines.size(), 2u);
    EXPECT_EQ(logger.lines[0].text, dumpLine(c, 100));
    EXPECT_EQ(logger.lines[1].level, vuz::ELL_ERROR);

    // Without a logger the lines go to the silent engine log but still count.
    EXPECT_EQ(heap.dump(nullptr, vuz::ELL_ERROR), 2);

    // Blocks still allocated when the heap is destroyed would be reported as an error.
    heap.release(d);
    heap.release(c);
}

TEST(ProcessBufferHeap, DestroyingWithLiveBlocksReportsThemToTheEngineLogger)
{
    RecordingLogger logger;
    // The logger pointer is global, so it must be in place before the inner scopes end, where the
    // destructors run.
    vuz::os::Printer::Logger = &logger;

    std::string expected;
    {
        CProcessBufferHeap heap;
        heap.setSize(64);
        void* p = heap.alloc(8);
        void* q = heap.alloc(4);
        heap.release(q);
        // Built while the block is still alive. The freed Q must not appear in the report.
        expected = dumpLine(p, 8);
    }
    {
        // A heap with nothing allocated must be destroyed silently; a report from it would raise
        // the line count above 2.
        CProcessBufferHeap emptied;
        emptied.setSize(64);
        emptied.release(emptied.alloc(8));
    }
    // Cleared before the assertions, since a failing ASSERT leaves the test at once and the global
    // would then point to a dead local logger.
    vuz::os::Printer::Logger = nullptr;

    ASSERT_EQ(logger.lines.size(), 2u);
    EXPECT_EQ(logger.lines[0].text, "Destroying process buffer heap with allocated blocks:");
    EXPECT_EQ(logger.lines[1].text, expected);
    EXPECT_EQ(logger.lines[0].level, vuz::ELL_ERROR);
    EXPECT_EQ(logger.lines[1].level, vuz::ELL_ERROR);
}

TEST(ProcessBufferHeap, GlobalFunctionsUseTheOneProcessHeap)
{
    // The process heap outlives this test, so it is brought to a known empty state here and left
    // without storage at the end.
    ASSERT_EQ(vuz::setProcessBufferHeapSize(0), 0);
    EXPECT_EQ(vuz::getProcessBufferHeapAvailableMemory(), -8);
    void* outside = vuz::allocProcessBuffer(16);
    ASSERT_NE(outside, nullptr);
    vuz::releaseProcessBuffer(outside);

    ASSERT_EQ(vuz::setProcessBufferHeapSize(0x20000), 0);
    EXPECT_EQ(vuz::getProcessBufferHeapAvailableMemory(), 0x20000 - 8);
    void* a = vuz::allocProcessBuffer(10);
    void* b = vuz::allocProcessBuffer(12);
    // A's 3 data words, its trailer and B's header lie between the two pointers: 5 words, 20
    // bytes.
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 20);
    EXPECT_EQ(vuz::getProcessBufferHeapAvailableMemory(), 0x20000 - 20 - 20 - 8);
    EXPECT_EQ(vuz::setProcessBufferHeapSize(0x4000), 1);

    RecordingLogger logger;
    EXPECT_EQ(vuz::dumpProcessBufferAllocations(&logger, vuz::ELL_ERROR), 2);
    ASSERT_EQ(logger.lines.size(), 2u);
    EXPECT_EQ(logger.lines[1].text, dumpLine(b, 12));

    vuz::releaseProcessBuffer(a);
    vuz::releaseProcessBuffer(b);
    EXPECT_EQ(vuz::getProcessBufferHeapAvailableMemory(), 0x20000 - 8);
    EXPECT_EQ(vuz::setProcessBufferHeapSize(0x4000), 0);
    EXPECT_EQ(vuz::getProcessBufferHeapAvailableMemory(), 0x4000 - 8);
    EXPECT_EQ(vuz::setProcessBufferHeapSize(0), 0);
}

} // namespace
