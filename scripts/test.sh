#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
bash scripts/install-deps.sh
bash scripts/build.sh
# No display and no sound card are assumed.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd "${BUILD_DIR:-build}"
exec bash "$ROOT/scripts/private-net.sh" ctest --output-on-failure -j "$(nproc)"
