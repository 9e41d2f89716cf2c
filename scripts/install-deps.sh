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

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
