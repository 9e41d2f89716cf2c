#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
bash scripts/install-deps.sh
# Each core counts as four parts: a test takes four, and a run that mostly
# waits for a server's pace takes one (cmake/VuzTargets.cmake), so that the
# waiting runs do not keep the cores idle. The build writes the count of
# parts for CTest from the cores this command may use.
export VUZ_TEST_CORES=$(nproc)
bash scripts/build.sh
# No display and no sound card are assumed.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd "${BUILD_DIR:-build}"
exec bash "$ROOT/scripts/private-net.sh" ctest --output-on-failure -j $((VUZ_TEST_CORES * 4))
