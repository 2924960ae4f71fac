#!/usr/bin/env bash
# Measures the browser build in headless Chromium (transfer size, navigation to first frame,
# frame cost, peak JS heap and wasm memory) and writes the figures to build/web/figures.json.
# The desktop figures to set beside them come from scripts/bench.sh.
#   scripts/web-figures.sh [seconds of autoplayed play]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/web.sh
tests/web/install-modules.sh tests/web build/web/node
NODE_PATH="$PWD/build/web/node/node_modules" node tests/web/figures.js "${1:-30}" |
  tee build/web/figures.json
