#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and sanitizers into fuzz-build/ and
# runs each for FUZZ_SECONDS (default 300). Crashing inputs land in
# fuzz-build/artifacts/<fuzzer>/; keep them as regression cases in tests/.
# Ends listing the fuzzers that found something, with status 1 if any did.
#   bash scripts/fuzz.sh                 # every fuzzer
#   bash scripts/fuzz.sh zip_fuzzer      # one of them; JOBS=3 to share the machine
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --fuzz
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B fuzz-build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" -DCMAKE_EXE_LINKER_FLAGS="$SAN" \
  -DVUZ_BUILD_TESTS=OFF -DVUZ_FUZZ=ON >/dev/null
cmake --build fuzz-build -- -j "${JOBS:-$(nproc)}"
SECONDS_EACH=${FUZZ_SECONDS:-300}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*_fuzzer.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
# Every target runs its time whatever an earlier one found; the run ends
# with the targets that stopped on an input, and a non-zero status if any did.
found=()
for t in "${targets[@]}"; do
  # Absolute: a fuzzer may change its working folder as the game does.
  corpus="$PWD/fuzz-build/corpus/$t"; artifacts="$PWD/fuzz-build/artifacts/$t/"
  mkdir -p "$corpus" "$artifacts"
  seeds="tests/fuzz/seeds/$t"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  # Seeds a writer of the engine or the generator makes, where there is one.
  maker="fuzz-build/tests/fuzz/make_${t%_fuzzer}_seeds"
  if [ -x "$maker" ] && ! "$maker" "$corpus"; then
    echo "== $t: its seed writer failed"
    found+=("$t (seed writer)")
    continue
  fi
  echo "== $t for ${SECONDS_EACH}s"
  if ! ASAN_OPTIONS=detect_leaks=1 "fuzz-build/tests/fuzz/$t" -max_total_time="$SECONDS_EACH" \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" 2>&1 | tail -n 20; then
    found+=("$t")
  fi
done
if [ ${#found[@]} -gt 0 ]; then
  echo "== ${#found[@]} of ${#targets[@]} targets found something (inputs in fuzz-build/artifacts/<target>/):"
  printf '  %s\n' "${found[@]}"
  exit 1
fi
echo "== all ${#targets[@]} targets ran ${SECONDS_EACH}s without a finding"
