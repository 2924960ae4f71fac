#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_ttf with FreeType and HarfBuzz,
# SDL2_mixer, libpng with zlib, SQLite, pugixml) with Debian's emscripten from Debian's source
# packages, once. The result is cached outside the clone under a key made of the source package
# versions, the compiler version, the flags and this script, so later builds only find it.
# Prints the prefix (include/, lib/) on its last line.
set -euo pipefail

cache_root="${QUORVEL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel/web}"
jobs="${QUORVEL_WEB_JOBS:-6}"
cflags="-O2"
sources=(libsdl2 libsdl2-ttf libsdl2-mixer zlib libpng1.6 freetype harfbuzz sqlite3 pugixml)
src_list=/etc/apt/sources.list.d/quorvel-web-src.sources

export NODE_PATH=/usr/share/nodejs

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

log() { echo "web-deps: $*" >&2; }

# apt-get source needs a deb-src entry for the release the machine runs.
ensure_source_entries() {
  if apt-cache showsrc --only-source libsdl2 2>/dev/null | grep -q '^Version:'; then
    return
  fi
  if [ ! -f "$src_list" ]; then
    log "adding deb-src entries in $src_list"
    local codename
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    as_root tee "$src_list" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# The version apt-get source fetches: the candidate of the highest priority.
source_version() {
  source_versions "$1" | head -n 1
}

# Every version the source entries list, newest first.
source_versions() {
  apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -Vru
}

# The newest version of package $1 that the mirrors still hold (an index may list an update
# whose files are gone from its pool).
fetch_source() {
  local version
  for version in $(source_versions "$1"); do
    if apt-get source -qq --download-only "$1=$version" >/dev/null 2>&1; then
      return
    fi
  done
  apt-get source -qq --download-only "$1=$(source_version "$1")"
}

cache_key() {
  {
    for p in "${sources[@]}"; do echo "$p $(source_version "$p")"; done
    emcc --version | head -n 1
    echo "$cflags"
    cat "$0"
  } | sha256sum | cut -c1-16
}

fetch_sources() {
  local dir="$1"
  mkdir -p "$dir"
  (
    cd "$dir"
    for p in "${sources[@]}"; do
      fetch_source "$p"
    done
    for dsc in *.dsc; do
      dpkg-source -q -x "$dsc" >>dpkg-source.log 2>&1
    done
  )
}

src_dir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

build_sdl2() {
  log "SDL2"
  emcmake cmake -S "$(src_dir libsdl2)" -B "$work/b-sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >/dev/null
  cmake --build "$work/b-sdl2" -j "$jobs" >/dev/null
  cmake --install "$work/b-sdl2" >/dev/null
}

# FreeType's gzip support takes the zlib built here, not the copy FreeType carries, whose
# symbols would clash with it.
build_freetype() {
  log "FreeType"
  emcmake cmake -S "$(src_dir freetype)" -B "$work/b-freetype" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$work/b-freetype" -j "$jobs" >/dev/null
  cmake --install "$work/b-freetype" >/dev/null
}

# HarfBuzz ships a single-file build of its library, with the FreeType glue SDL2_ttf uses.
build_harfbuzz() {
  log "HarfBuzz"
  local src
  src="$(src_dir harfbuzz)"
  mkdir -p "$work/b-harfbuzz" "$prefix/include/harfbuzz"
  em++ $cflags -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 \
    -I"$prefix/include/freetype2" -c "$src/src/harfbuzz.cc" -o "$work/b-harfbuzz/harfbuzz.o"
  emar rcs "$prefix/lib/libharfbuzz.a" "$work/b-harfbuzz/harfbuzz.o"
  cp "$src"/src/hb.h "$src"/src/hb-*.h "$prefix/include/harfbuzz/"
}

# Compiles the C files given into lib/$name.a with the flags before the "--".
compile_library() {
  local name="$1"
  shift
  local flags=()
  while [ "$1" != "--" ]; do
    flags+=("$1")
    shift
  done
  shift
  local out="$work/b-$name"
  mkdir -p "$out"
  local objects=()
  local pids=()
  for f in "$@"; do
    local o="$out/$(basename "${f%.*}").o"
    objects+=("$o")
    emcc $cflags "${flags[@]}" -c "$f" -o "$o" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
      wait "${pids[0]}"
      pids=("${pids[@]:1}")
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  emar rcs "$prefix/lib/$name.a" "${objects[@]}"
}

build_sdl2_ttf() {
  log "SDL2_ttf"
  local src
  src="$(src_dir libsdl2-ttf)"
  compile_library libSDL2_ttf -DTTF_USE_HARFBUZZ=1 -I"$prefix/include/SDL2" \
    -I"$prefix/include/freetype2" -I"$prefix/include/harfbuzz" -- "$src/SDL_ttf.c"
  cp "$src/SDL_ttf.h" "$prefix/include/SDL2/"
}

build_sdl2_mixer() {
  log "SDL2_mixer"
  local src
  src="$(src_dir libsdl2-mixer)"
  compile_library libSDL2_mixer -DMUSIC_WAV -DMUSIC_MP3_DRMP3 -I"$prefix/include/SDL2" \
    -I"$src/include" -I"$src/src" -I"$src/src/codecs" -- "$src"/src/*.c "$src"/src/codecs/*.c
  cp "$src/include/SDL_mixer.h" "$prefix/include/SDL2/"
}

# zlib's inflate and deflate, all libpng needs of it.
build_zlib() {
  log "zlib"
  local src
  src="$(src_dir zlib)"
  local files=()
  for f in adler32 compress crc32 deflate inffast inflate inftrees trees uncompr zutil; do
    files+=("$src/$f.c")
  done
  compile_library libz -I"$src" -- "${files[@]}"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

# libpng with the configuration its source ships prebuilt (every reader and writer, the
# simplified ones among them).
build_libpng() {
  log "libpng"
  local src
  src="$(src_dir libpng1.6)"
  cp "$src/scripts/pnglibconf.h.prebuilt" "$prefix/include/pnglibconf.h"
  cp "$src/png.h" "$src/pngconf.h" "$prefix/include/"
  local files=()
  for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
    pngwio pngwrite pngwtran pngwutil; do
    files+=("$src/$f.c")
  done
  compile_library libpng -I"$prefix/include" -- "${files[@]}"
}

# SQLite's source tree makes its single-file amalgamation with tclsh.
build_sqlite() {
  log "SQLite"
  local src
  src="$(src_dir sqlite3)"
  mkdir -p "$work/b-sqlite"
  (cd "$work/b-sqlite" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  compile_library libsqlite3 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_FOREIGN_KEYS=0 -- "$work/b-sqlite/sqlite3.c"
  cp "$work/b-sqlite/sqlite3.h" "$prefix/include/"
}

build_pugixml() {
  log "pugixml"
  local src
  src="$(src_dir pugixml)"
  mkdir -p "$work/b-pugixml"
  em++ $cflags -c "$src/src/pugixml.cpp" -o "$work/b-pugixml/pugixml.o"
  emar rcs "$prefix/lib/libpugixml.a" "$work/b-pugixml/pugixml.o"
  cp "$src/src/pugixml.hpp" "$src/src/pugiconfig.hpp" "$prefix/include/"
}

ensure_source_entries
key="$(cache_key)"
final="$cache_root/$key"
if [ -f "$final/.complete" ]; then
  echo "$final"
  exit 0
fi

started=$(date +%s)
mkdir -p "$cache_root"
work="$(mktemp -d "$cache_root/.build-XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
mkdir -p "$prefix/lib" "$prefix/include"

log "fetching Debian sources into $work"
fetch_sources "$work"
build_zlib
build_freetype
# HarfBuzz is one large file: it compiles beside SDL2's many small ones.
build_harfbuzz &
harfbuzz_job=$!
jobs=$((jobs > 1 ? jobs - 1 : 1)) build_sdl2
wait "$harfbuzz_job"
build_sdl2_ttf
build_sdl2_mixer
build_libpng
build_sqlite
build_pugixml
(cd "$work" && ls -1 ./*.dsc) | sed 's|^\./||; s|\.dsc$||' >"$prefix/versions.txt"
echo "$cflags" >"$prefix/flags.txt"
touch "$prefix/.complete"

rm -rf "$final"
mv "$prefix" "$final"
log "built in $(($(date +%s) - started)) s"
echo "$final"
