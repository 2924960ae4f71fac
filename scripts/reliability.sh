#!/usr/bin/env bash
# The long reliability runs, beyond what CTest runs in every build:
#   kill  - the kill test: the autoplaying program is killed with SIGKILL at random moments
#           (KILL_MIN_MS to KILL_MAX_MS after its start), KILLS times for each of SEEDS, and
#           restarted on the same data directory; after every kill the settings database must
#           pass its integrity check and hold the state after a completed move (or no saved
#           game), a sound ranking and an intact player record. The program's status file says
#           which screen each kill came in; the summary counts the kills per screen.
#   fuzz  - every fuzz target under libFuzzer for FUZZ_SECONDS each (scripts/fuzz.sh).
#   soak  - SOAK_GAMES whole games autoplayed in one process through the real screens, built
#           with the address, leak and undefined-behaviour sanitizers; any report fails the run,
#           and so do live heap bytes after the last game more than 10 % above those after the
#           warm-up (the first tenth of the games, in which the caches fill).
# Usage: scripts/reliability.sh [kill|fuzz|soak|all]...   (default all)
# Environment: SEEDS (default 1,2,3,4,5), KILLS (per seed, default 45), KILL_MIN_MS (default 150),
#   KILL_MAX_MS (default 6000, long enough for the tour to reach its screens), FUZZ_SECONDS (default 60),
#   SOAK_GAMES (default 200), SOAK_SEED (default 1), BUILD (default build/reliability-long),
#   AUTOPLAY (tour, the default: the bot visits every screen around the game between its moves,
#   so every screen is soaked and killed in; play: the board only).
# Everything a run leaves (data directories, move logs, program output) is under $BUILD/runs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${BUILD:-build/reliability-long}
runs="$build/runs"
parts=("$@")
if [ ${#parts[@]} -eq 0 ] || [ "${parts[0]}" = all ]; then
  parts=(kill fuzz soak)
fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

configure() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVEL_SANITIZE="address;undefined" -DQUORVEL_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --target quorvel quorvel-killtest reliability_soak quorvel_assets
  export QUORVEL_ASSETS="$PWD/$build/asset-root"
  mkdir -p "$runs"
}

status=0
for part in "${parts[@]}"; do
  case "$part" in
    kill)
      configure
      echo "== kill test: seeds ${SEEDS:-1,2,3,4,5}, ${KILLS:-45} kills each"
      "$build/tools/killtest/quorvel-killtest" --program "$build/src/main/quorvel" \
        --autoplay "${AUTOPLAY:-tour}" \
        --root "$runs/kill" --seeds "${SEEDS:-1,2,3,4,5}" --kills "${KILLS:-45}" \
        --min-ms "${KILL_MIN_MS:-150}" --max-ms "${KILL_MAX_MS:-6000}" \
        --random "${RANDOM_SEED:-7}" | tee "$runs/kill.log" | grep -v ': ok$' || status=1
      ;;
    fuzz)
      echo "== fuzzing: ${FUZZ_SECONDS:-60} s per target"
      scripts/fuzz.sh "${FUZZ_SECONDS:-60}" || status=1
      ;;
    soak)
      configure
      echo "== soak: ${SOAK_GAMES:-200} games"
      "$build/tests/reliability/reliability_soak" --games "${SOAK_GAMES:-200}" \
        --seed "${SOAK_SEED:-1}" --autoplay "${AUTOPLAY:-tour}" --data-dir "$runs/soak" 2>&1 |
        grep -v '^warning:' |
        tee "$runs/soak.log" || status=1
      if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$runs/soak.log"; then
        status=1
      fi
      ;;
    *)
      echo "unknown part: $part (kill, fuzz, soak or all)" >&2
      exit 2
      ;;
  esac
done
exit $status
