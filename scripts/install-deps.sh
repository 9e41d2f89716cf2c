#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config libgtest-dev googletest zip
  libsdl1.2-dev libsdl-net1.2-dev libsdl-image1.2-dev zlib1g-dev libpng-dev liblua5.1-0-dev
  libbox2d-dev libgloox-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libfreetype-dev fonts-dejavu-core fonts-vlgothic xvfb xauth xdotool prosody iproute2
)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

# Ctrl+C (or a hang-up or kill) ends the script then and there, as the
# signal itself, so that a calling script ends too: no package is installed
# after it.
for signal in INT TERM HUP; do
  trap "trap - $signal; kill -s $signal \$\$" "$signal"
done

# dpkg-query's answer is read whole and its status checked: one cut short by
# a signal says nothing of the package, where a pipe into grep would read as
# "not installed".
missing=()
for p in "${PACKAGES[@]}"; do
  status=0
  state=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) || status=$?
  if [ "$status" -gt 128 ]; then
    kill -s "$(kill -l "$status")" $$
  fi
  if [ "$status" -gt 1 ]; then
    echo "dpkg-query failed ($status) asking about $p" >&2
    exit 1
  fi
  if [[ "$state" != *"install ok installed"* ]]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
