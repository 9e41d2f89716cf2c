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
# Each core counts as four parts: a test takes four, and a run that mostly
# waits for a server's pace takes one (cmake/VuzTargets.cmake), so that the
# waiting runs do not keep the cores idle. CTest reads the count of parts
# from tests/cores.json, written here for the cores this command may use.
PARTS=$(($(nproc) * 4))
echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"cores\": [{\"id\": \"all\", \"slots\": $PARTS}]}]}" > tests/cores.json
exec bash "$ROOT/scripts/private-net.sh" ctest --output-on-failure -j "$PARTS"
