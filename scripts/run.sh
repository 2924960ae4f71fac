#!/usr/bin/env bash
# Installs what is missing, builds the game program and its asset root (release preset; not the
# tests or benchmarks) and starts the game. Arguments are passed on to the program (for example
# --headless --seconds 5). The libraries' own start-up chatter on a machine without a Wayland
# session or a sound card does not reach the terminal; the program's messages do.
#
# scripts/run.sh --web [--port N] builds the browser version instead (scripts/web.sh) and serves
# it on 127.0.0.1 (port 8000 unless told, 0 for any free one) until interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ "${1:-}" = "--web" ]; then
  shift
  scripts/web.sh
  exec python3 scripts/web-serve.py build/web/site "$@"
fi
cmake --preset release >/dev/null
cmake --build --preset release --target quorvel quorvel_assets
exec build/release/src/main/quorvel "$@" \
  2> >(grep --line-buffered -v -E '^(Error: XDG_RUNTIME_DIR |ALSA lib )' >&2)
