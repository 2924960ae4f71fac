#!/usr/bin/env bash
# Installs the browser tests' node modules exactly as the lock file pins them, into a folder of
# the build; nothing is done when that folder already holds this lock's install.
#   tests/web/install-modules.sh SOURCE_DIR TARGET_DIR
set -euo pipefail
source_dir=${1:?source folder}
target=${2:?target folder}
mkdir -p "$target"
if cmp -s "$source_dir/package-lock.json" "$target/node_modules/.installed-lock.json"; then
  exit 0
fi
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$target"/
(cd "$target" && npm ci --no-audit --no-fund --ignore-scripts)
cp "$source_dir/package-lock.json" "$target/node_modules/.installed-lock.json"
