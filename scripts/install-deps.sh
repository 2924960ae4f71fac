#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quorvel needs.
# Idempotent: packages already present are left alone, and apt is not touched at all
# when nothing is missing.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ ccache pkg-config clang-format clang-tidy
  # engine and game
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libmpg123-dev
  libsqlite3-dev rapidjson-dev libpugixml-dev libfontconfig-dev
  libgl1-mesa-dri libegl-mesa0
  # asset generation
  libcairo2-dev libpango1.0-dev lame
  fonts-motoya-l-maruberi fonts-yanone-kaffeesatz fontconfig
  # tests, fuzzing, benchmarks (zlib: PNG files made byte by byte)
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  clang libclang-rt-14-dev
  xvfb xdotool xauth libx11-dev openbox
  default-jdk-headless
  sqlite3
  # the Debian package: cpack's dependency list, its validation and the install test
  dpkg-dev lintian desktop-file-utils appstream file
  # the figures table of scripts/bench.sh, the site server of scripts/run.sh --web
  python3
  # the browser tests (playwright-core comes from npm, pinned by tests/web/package-lock.json)
  chromium nodejs
  # the browser build: emscripten, and tclsh for SQLite's amalgamation (dpkg-dev, above,
  # unpacks Debian's source packages)
  emscripten tcl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Debian's npm, unless a nodejs package that brings its own npm (and conflicts with Debian's) is in.
if ! command -v npm >/dev/null; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
