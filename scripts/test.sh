#!/usr/bin/env bash
# Installs what is missing, builds the browser site (scripts/web.sh: the libraries come from their
# cache) and the CI preset (optimised, with sanitizers), and runs every test, the browser's too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/web.sh
cmake --preset ci -DQUORVEL_WEB_TESTS=ON >/dev/null
cmake --build --preset ci
ctest --preset ci "$@"
