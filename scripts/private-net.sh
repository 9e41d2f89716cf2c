#!/usr/bin/env bash
# Runs a command in a network namespace of its own with just a loopback, so
# that the test servers on the client's fixed ports (the stand-in service on
# 127.0.0.1:80, prosody on 127.0.0.1:5222) never meet those of another test
# run on the same machine. Needs unprivileged user namespaces (Debian's
# default) or root; without them the command runs as it is, and says so.
#   bash scripts/private-net.sh ctest -j4
set -euo pipefail
if command -v unshare >/dev/null && command -v ip >/dev/null &&
   unshare -rn true 2>/dev/null; then
  exec unshare -rn bash -c 'ip link set lo up && exec "$@"' private-net "$@"
fi
echo "private-net: no network namespace here; the servers' ports are shared with other runs" >&2
exec "$@"
