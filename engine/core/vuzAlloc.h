#pragma once

// The engine's allocation hooks. The host program supplies them together with
// the global operator new; every block they hand out is zero-filled, a request
// for zero bytes gives null, and a failed allocation stops the program.

#include <cstddef>

namespace vuz {
// Every caller passes 0; the allocator ignores it.
enum MemHint { EMH_DEFAULT = 0 };
} // namespace vuz

void* VuzAlloc(std::size_t size, vuz::MemHint hint);
void* VuzAlloc(std::size_t size, vuz::MemHint hint, int kind, const char* file, int line);
void VuzFree(void* p);
void VuzFree(void* p, vuz::MemHint hint);

void* vuz_malloc(std::size_t size);
int vuz_free(void* p);

void PrintMemoryStatus(bool verbose);

void* operator new(std::size_t size, vuz::MemHint hint);
void* operator new[](std::size_t size, vuz::MemHint hint);
void* operator new(std::size_t size, vuz::MemHint hint, int kind, const char* file, int line);
void* operator new[](std::size_t size, vuz::MemHint hint, int kind, const char* file, int line);
void operator delete(void* p, vuz::MemHint hint) noexcept;
void operator delete[](void* p, vuz::MemHint hint) noexcept;
void operator delete(void* p, vuz::MemHint hint, int kind, const char* file, int line) noexcept;
void operator delete[](void* p, vuz::MemHint hint, int kind, const char* file, int line) noexcept;
