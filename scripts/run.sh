#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts the game; arguments go to build/quorvel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
if [ ! -f build/CMakeCache.txt ]; then
  cmake --preset default >/dev/null
fi
cmake --build build --target quorvel quorvel-server
exec build/quorvel "$@"
