#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game on the generated demo content.
# Without a display it runs under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
GAME="${BUILD_DIR:-build}/game/app/game"
if [ -n "${DISPLAY:-}" ]; then
  exec "$GAME"
else
  exec xvfb-run -a -s '-screen 0 640x480x24' "$GAME"
fi
