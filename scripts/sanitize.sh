#!/usr/bin/env bash
# Builds the whole project and its tests with the address and undefined-
# behaviour sanitizers into san-build/ and runs every test under them, each
# test executable whole: any finding fails its executable. Only third-party
# findings are suppressed, in scripts/sanitize.supp. The compiler is the build's own (GCC): clang 14 has
# no -fcheck-new, so it drops the null tests after zero-byte new-expressions
# that the allocator's null answer relies on. Clang's UBSan checks more (enum
# loads, null pointer arithmetic): CC=clang CXX=clang++ into a fresh san-build/
# is worth a look, where the tests of zero-byte allocations then fail.
#   bash scripts/sanitize.sh             # JOBS=3 to share the machine
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=${JOBS:-$(nproc)}
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# The checked tests run several times slower: so do their time limits.
cmake -S . -B san-build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVUZ_TEST_TIMEOUT_SCALE=4 \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" -DCMAKE_EXE_LINKER_FLAGS="$SAN" >/dev/null
cmake --build san-build -- -j "$JOBS"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A huge request must come back null, so the allocator's own check reports it.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:allocator_may_return_null=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
# No thread-local storage is scanned for roots (the project has none of its
# own): the loader leaves a stale dynamic-TLS entry of a library the GL driver
# unloaded, and reading it crashes the leak checker's tracer at a game's exit
# ("Tracer caught signal 11").
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize.supp:print_suppressions=0:use_tls=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The checked game runs several times slower than the optimised one.
export VUZ_RUN_LIMIT_SCALE=4
# The tests that are programs of their own (window runs, runs without graphics,
# the layer check) as the test command runs them; then every test executable
# whole, in one process, where state left between tests shows.
(cd san-build && bash ../scripts/private-net.sh ctest --output-on-failure -j "$JOBS" -E '[.]')
WHOLE_TIMEOUT=14400 bash scripts/test-whole.sh san-build
