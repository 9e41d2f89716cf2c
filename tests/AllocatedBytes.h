#pragma once

// Bytes this thread has asked the C library's allocator for since it
// started. Every block the engine allocates and every copy of a text ends
// there, so a copy made again and again shows here as work, for tests that
// count work rather than time it. Only a test executable linked with the
// allocator wrapped has it (vuz_count_allocations, tests/CMakeLists.txt).

namespace test {

unsigned long long bytesAllocated();

} // namespace test
