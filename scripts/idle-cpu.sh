#!/usr/bin/env bash
# Measures what an idle game board costs: the program runs in a real window on a private Xvfb
# display, waits until the splash and the tray have settled, then the CPU time it uses over a
# stretch of wall time is read from /proc and printed as seconds of CPU per minute.
#
#   scripts/idle-cpu.sh [PROGRAM] [SECONDS] [DATA_DIR]
#
# PROGRAM defaults to build/release/src/main/quorvel, SECONDS (the measured stretch) to 60.
# DATA_DIR, when given, is a data folder whose settings.db is copied in first (a saved game to
# look at); otherwise a new game past the first launch is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/release/src/main/quorvel}
seconds=${2:-60}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }

display=
for n in $(seq 90 189); do
  if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 2; }

data=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

if [ -n "${3:-}" ]; then
  cp "$3/settings.db" "$data/settings.db"
else
  # Past the first launch, so the board itself is what stays on screen.
  sqlite3 "$data/settings.db" "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER, value);
    INSERT INTO settings VALUES('key_first_launch', 0, 0), ('user_did_finish_tutorial', 0, 1);"
fi

DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=0 "$program" --data-dir "$data" >/dev/null 2>&1 &
game_pid=$!
sleep 8

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
before=$(cpu)
start=$(date +%s.%N)
sleep "$seconds"
after=$(cpu)
end=$(date +%s.%N)
awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v t="$ticks" 'BEGIN {
  cpu = (a - b) / t; wall = e - s;
  printf "idle board: %.3f s of CPU over %.1f s of wall time = %.3f s of CPU per minute\n",
         cpu, wall, cpu * 60 / wall }'
