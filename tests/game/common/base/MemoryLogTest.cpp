/*
 * Checks the program's own allocation functions, both the global operator new forms and the
 * engine's. They must hand out zeroed memory, give null for zero bytes and stop the process when
 * memory runs out. Blocks are dirtied and freed first, so that zeros found later come from the
 * allocator and not from fresh pages.
 */
#include "core/vuzAlloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// The empty constructor sets no member, so any zero seen in a new object was put there by the
// allocator.
struct Untouched {
    int a;
    float b;
    void* c;
    char text[24];
    Untouched() {}
};

// Fills a block with garbage and frees it, so that the next block of the same
// size is likely to be the same memory.
template <typename Alloc, typename Free>
void dirtyAndRelease(Alloc alloc, Free release, std::size_t size)
{
    unsigned char* p = static_cast<unsigned char*>(alloc(size));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xA5, size);
    release(p);
}

bool allZero(const void* p, std::size_t size)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < size; ++i)
        if (b[i])
            return false;
    return true;
}

TEST(MemoryLog, EveryEntryPointHandsOutZeroedBlocks)
{
    constexpr std::size_t size = 200;
    auto scalar = [](std::size_t n) { return ::operator new(n); };
    auto array = [](std::size_t n) { return ::operator new[](n); };
    auto hinted = [](std::size_t n) { return VuzAlloc(n, vuz::EMH_DEFAULT); };
    auto hintedFile = [](std::size_t n) { return VuzAlloc(n, vuz::EMH_DEFAULT, 0, __FILE__, __LINE__); };
    auto nothrowNew = [](std::size_t n) { return ::operator new(n, std::nothrow); };
    auto engineNew = [](std::size_t n) { return ::operator new(n, vuz::EMH_DEFAULT); };
    auto release = [](void* p) { ::operator delete(p); };

    for (int round = 0; round < 3; ++round) {
        // Each round leaves a freed block full of 0xA5 for the allocations after it.
        dirtyAndRelease(scalar, release, size);
        void* blocks[] = {scalar(size), array(size), hinted(size), hintedFile(size), nothrowNew(size),
                          engineNew(size), vuz_malloc(size)};
        for (void* p : blocks) {
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(allZero(p, size));
            // One release function takes the blocks of all seven calls, so the entry points must
            // stay interchangeable.
            VuzFree(p);
        }
    }
}

TEST(MemoryLog, ObjectsAndArraysStartAtZero)
{
    dirtyAndRelease([](std::size_t n) { return ::operator new(n); }, [](void* p) { ::operator delete(p); },
                    sizeof(Untouched));
    Untouched* u = new Untouched;
    EXPECT_EQ(u->a, 0);
    EXPECT_EQ(u->b, 0.0f);
    EXPECT_EQ(u->c, nullptr);
    EXPECT_TRUE(allZero(u->text, sizeof u->text));
    delete u;

    // Without an initialiser the language leaves these elements indeterminate; the zeros come from
    // operator new[].
    int* four = new int[4];
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(four[i], 0);
    delete[] four;

    // The 64-byte alignment makes C++17 choose the aligned form of operator new. The size is
    // rounded up to 128, the next multiple of 64.
    struct alignas(64) Wide {
        char bytes[100];
    };
    Wide* w = new Wide;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % 64, 0u);
    EXPECT_TRUE(allZero(w->bytes, sizeof w->bytes));
    delete w;
}

TEST(MemoryLog, ZeroBytesGiveNullAndNullReleasesAreHarmless)
{
    // Standard operator new gives a non-null pointer even for zero bytes; here null is the rule.
    EXPECT_EQ(::operator new(0), nullptr);
    EXPECT_EQ(::operator new[](0), nullptr);
    EXPECT_EQ(VuzAlloc(0, vuz::EMH_DEFAULT), nullptr);
    EXPECT_EQ(vuz_malloc(0), nullptr);
    int* none = new int[0];
    EXPECT_EQ(none, nullptr);
    delete[] none;
    delete static_cast<int*>(nullptr);
    VuzFree(nullptr);
    VuzFree(nullptr, vuz::EMH_DEFAULT);
    EXPECT_EQ(vuz_free(nullptr), 0);
}

using MemoryLogDeathTest = ::testing::Test;

TEST_F(MemoryLogDeathTest, FailedAllocationStopsWithTheMmCheck)
{
    // More than any machine has, but small enough that malloc just says no.
    const std::size_t huge = std::size_t(1) << 62;
    // Being volatile, the pointer has to be written, which keeps the compiler from dropping an
    // allocation nobody uses.
    void* volatile sink = nullptr;
    // Each pattern pins the place of one check in MemoryLog.cpp, so moving those checks means
    // changing the numbers here.
    EXPECT_DEATH(sink = ::operator new(huge), "MemoryLog\\.cpp:287: .*Assertion `mm' failed");
    EXPECT_DEATH(sink = ::operator new[](huge), "MemoryLog\\.cpp:303: .*Assertion `mm' failed");
    EXPECT_DEATH(sink = VuzAlloc(huge, vuz::EMH_DEFAULT), "MemoryLog\\.cpp:511: .*Assertion `mm' failed");
    EXPECT_DEATH(sink = VuzAlloc(huge, vuz::EMH_DEFAULT, 0, "x", 1), "MemoryLog\\.cpp:541: .*Assertion `mm' failed");
    // The assignments above ran in child processes, so the pointer here was never set.
    EXPECT_EQ(sink, nullptr);
}

} // namespace
