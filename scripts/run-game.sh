#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game on the generated demo content.
# Without a display it runs under a virtual X server; without a sound device it
# plays silently (a driver chosen in SDL_AUDIODRIVER is left alone).
set -euo pipefail
cd "$(dirname "$0")/.."
# Until the game runs, Ctrl+C (or a hang-up or kill) ends the script then and
# there, as the signal itself: nothing is installed, built or started after it.
end_on() {
  trap - "$1"
  kill -s "$1" $$
}
for signal in INT TERM HUP; do
  trap "end_on $signal" "$signal"
done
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
fi

# No display: a virtual X server of our own. It runs in a session of its own,
# so that Ctrl+C reaches only the game (which ends with 0) and the server
# outlives it; the server goes once the game has.
AUTHORITY=$(mktemp)
XVFB_PID=
stop_server() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -f "$AUTHORITY"
}
trap stop_server EXIT
# One cookie for whatever display number the server takes.
{ printf '\377\377\000\000\000\000\000\022MIT-MAGIC-COOKIE-1\000\020'; head -c 16 /dev/urandom; } >"$AUTHORITY"
# The server writes the display number it took once it listens. One that
# ends without it did not start; one slow to start (a busy machine) is
# waited for, and said to be, up to a minute.
exec {READY}< <(exec setsid Xvfb -displayfd 1 -auth "$AUTHORITY" -nolisten tcp -screen 0 640x480x24 2>/dev/null)
XVFB_PID=$!
read_status=0
read -r -t 5 NUMBER <&"$READY" || read_status=$?
if [ "$read_status" -gt 128 ]; then
  echo "Waiting for the virtual X server (Xvfb) to start ..."
  read_status=0
  read -r -t 55 NUMBER <&"$READY" || read_status=$?
fi
if [ "$read_status" -gt 128 ]; then
  echo "The virtual X server (Xvfb) did not start within a minute." >&2
  exit 1
elif [ "$read_status" -ne 0 ]; then
  echo "The virtual X server (Xvfb) did not start." >&2
  exit 1
fi
exec {READY}<&-
echo "No display: the game runs on a virtual X server (:$NUMBER); Ctrl+C ends both."
# A signal for the whole terminal's job is the game's to answer: the server
# is stopped after the game has ended, not under it.
trap : INT HUP TERM
status=0
DISPLAY=":$NUMBER" XAUTHORITY="$AUTHORITY" "$GAME" "$@" || status=$?
exit "$status"
