#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game on the generated demo content.
# Without a display it runs under a virtual X server; without a sound device it
# plays silently (a driver chosen in SDL_AUDIODRIVER is left alone).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD="${BUILD_DIR:-build}"
GAME="$BUILD/game/app/game"
# The game ends at start-up when no sound device opens, so ask first.
if [ -z "${SDL_AUDIODRIVER:-}" ] && ! "$BUILD/tools/audioprobe/audioprobe" 2>/dev/null; then
  echo "No sound device could be opened: playing without sound (SDL_AUDIODRIVER=dummy)."
  export SDL_AUDIODRIVER=dummy
fi
if [ -n "${DISPLAY:-}" ]; then
  exec "$GAME" "$@"
else
  exec xvfb-run -a -s '-screen 0 640x480x24' "$GAME" "$@"
fi
