#!/usr/bin/env bash
# Runs clang-tidy (the repository's .clang-tidy) over every translation unit of a build and
# checks that every C++ file is formatted by the repository's .clang-format.
#
#   scripts/lint.sh [BUILD_DIR] [PATH_REGEX]
#
# BUILD_DIR holds the compile_commands.json (default build/lint, configured here if it has
# none). PATH_REGEX narrows both checks to matching paths (default: the whole tree).
# Exits non-zero when either check has findings.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=${1:-build/lint}
filter=${2:-.}
jobs=$(nproc)

tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "lint: run-clang-tidy not found (Debian package clang-tidy-14)" >&2
  exit 2
fi

if [ ! -f "$build_dir/compile_commands.json" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi

status=0

# Translation units of our own tree only (the build may compile third-party or generated code).
units_regex="^$root/(src|tests|bench|tools)/.*\\.cpp\$"
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
"$tidy" -quiet -j "$jobs" -p "$build_dir" "$units_regex" >"$tidy_log" 2>&1 || status=1
# run-clang-tidy colours its output; the colour codes are dropped before matching.
findings=$(sed -e 's/\x1b\[[0-9;]*m//g' "$tidy_log" |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' |
  grep -E "$filter" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "lint: clang-tidy: $(echo "$findings" | wc -l) finding(s)"
  status=1
elif [ "$status" -ne 0 ]; then
  cat "$tidy_log"
  echo "lint: clang-tidy failed"
fi

mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- \
  'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'tools/*.cpp' 'tools/*.h' | grep -E "$filter" || true)
if [ "${#sources[@]}" -gt 0 ]; then
  if ! printf '%s\0' "${sources[@]}" |
    xargs -0 -P "$jobs" -n 16 clang-format --dry-run -Werror; then
    echo "lint: clang-format: files above need clang-format -i"
    status=1
  fi
fi

exit "$status"
