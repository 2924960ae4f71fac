#!/usr/bin/env bash
# Installs what is missing, builds the browser site (scripts/web.sh: the libraries come from their
# cache) and the CI preset (optimised, with sanitizers), and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/web.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci "$@"
