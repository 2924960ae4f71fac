#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game.
# Arguments are passed on to the program (for example --headless --seconds 5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -x build/release/src/main/quorvel ]; then
  exec build/release/src/main/quorvel "$@"
fi
# Until the window program exists, the headless rules demo is what there is to show.
exec build/release/tools/rules-demo/quorvel-rules-demo "$@"
