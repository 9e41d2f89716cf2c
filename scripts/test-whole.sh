#!/usr/bin/env bash
# Runs every test executable of a build whole, all its tests in one process,
# several executables at once. The test command runs each test in a process
# of its own, which hides state one test leaves for the next (statics,
# singletons, caches kept across drivers); this run finds it. Each executable
# has a network of its own (its servers take the client's fixed ports); the
# window tests share one virtual X server. Logs: <build>/tests/output/whole/.
#   bash scripts/test-whole.sh [BUILD_DIR]      # JOBS=3 to share the machine
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)

case "${1:-}" in
--one)  # one executable, from the list below
  cd "$BUILD/tests"
  # A hung test stops its executable, not the run.
  if timeout "${WHOLE_TIMEOUT:-3600}" bash "$HERE/private-net.sh" "./$2" --gtest_brief=1 > "$LOGS/$2.log" 2>&1; then
    echo "passed $2"
  else
    echo "FAILED $2 (see $LOGS/$2.log)"
  fi
  exit 0 ;;
--all)  # every executable, inside the X server
  find "$BUILD/tests" -maxdepth 1 -name 'test_*' -type f -perm -u+x -printf '%f\n' | sort |
    xargs -P "$JOBS" -I{} bash "$HERE/test-whole.sh" --one {} | tee "$LOGS/summary.txt"
  ! grep -q '^FAILED' "$LOGS/summary.txt"
  exit ;;
esac

cd "$HERE/.."
export BUILD=$(cd "${1:-${BUILD_DIR:-build}}" && pwd)
export JOBS=${JOBS:-$(nproc)}
export LOGS="$BUILD/tests/output/whole"
rm -rf "$LOGS" && mkdir -p "$LOGS"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export MESA_SHADER_CACHE_DIR="$BUILD/tests/output/mesa_shader_cache"
# Without xvfb-run the window tests fail, as they do in the test command.
if command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 640x480x24 -noreset" bash "$HERE/test-whole.sh" --all
fi
exec bash "$HERE/test-whole.sh" --all
