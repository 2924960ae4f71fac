#!/usr/bin/env bash
# Builds the benchmarks in a release build and runs them all, then writes the figures side by
# side with their aims into build/bench/figures.md (the raw results stay in build/bench/results/,
# the start traces in build/bench/results/start-trace*.md).
# Usage: scripts/bench.sh [build-dir]   (default build/bench)
# BASELINE=<commit> also builds that commit's program and autoplay benchmark and measures them in
# the same run, for before-and-after ratios.
# PINNED_CORES=<list> names the two cores of the pinned figures (default 0,1); JOBS=<n> bounds the
# build's parallel jobs (default 6).
# WINDOW_ONLY=1 runs only the figures of the window against the floor (start, idle and memory of
# the window benchmark, and the offscreen frames of a whole game on the two cores), keeping the
# other results there; the window benchmark on all cores then runs beside the pinned runs, which
# have their two cores to themselves. The baseline's build is kept and used again for the same commit.
# FIGURES_ONLY=1 writes the table again from the results already there, without running.
# Run it on an otherwise idle machine: the process figures (first frame, idle CPU) are wall-clock.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${1:-build/bench}
results="$build/results"
programs=(rules_bench engine_bench screen_bench autoplay_bench program_bench window_bench)
cores=${PINNED_CORES:-0,1}
jobs=${JOBS:-6}
pinned=(taskset -c "$cores" env LP_NUM_THREADS=2)

find_binary() {
  find "$1" -name "$2" -type f -executable | head -n 1
}

if [ -z "${FIGURES_ONLY:-}" ]; then
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${programs[@]}" quorvel quorvel_assets
mkdir -p "$results"
if [ -z "${WINDOW_ONLY:-}" ]; then
  rm -f "$results"/*.json
fi

before_autoplay=
if [ -n "${BASELINE:-}" ]; then
  source_dir="$build/baseline-source"
  commit=$(git rev-parse "$BASELINE^{commit}")
  if [ "$(cat "$source_dir/.commit" 2>/dev/null)" != "$commit" ]; then
    rm -rf "$source_dir"
    mkdir -p "$source_dir"
    git archive "$commit" | tar -x -C "$source_dir"
    echo "$commit" >"$source_dir/.commit"
  fi
  cmake -S "$source_dir" -B "$source_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUORVEL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$source_dir/build" -j "$jobs" --target quorvel autoplay_bench quorvel_assets
  export QUORVEL_PROGRAM_BEFORE="$PWD/$source_dir/build/src/main/quorvel"
  before_autoplay=$(find_binary "$source_dir/build/bench" autoplay_bench)
fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QUORVEL_ASSETS="$PWD/$build/asset-root"
run() {  # run NAME COMMAND...: one benchmark program (its command line) into $results/NAME.json
  local name=$1
  shift
  echo "== $name"
  "$@" --benchmark_out="$PWD/$results/$name.json" --benchmark_out_format=json \
    2> >(grep -v '^warning:' >&2)
}
if [ -z "${WINDOW_ONLY:-}" ]; then
  for program in rules_bench engine_bench screen_bench autoplay_bench program_bench; do
    run "$program" "$(find_binary "$build/bench" "$program")"
  done
fi
# Each program of the window benchmark uses the pictures of its own build.
window=$(find_binary "$build/bench" window_bench)
window_all_cores() {  # window_all_cores [BENCHMARK OPTIONS...]
  (unset QUORVEL_ASSETS SDL_VIDEODRIVER
    QUORVEL_TRACE_OUT="$PWD/$results/start-trace.md" run window_bench "$window" "$@")
}
# WINDOW_ONLY leaves out the frames of whole games played in the window (ten minutes of real time).
window_filter=()
if [ -n "${WINDOW_ONLY:-}" ]; then
  window_filter=(--benchmark_filter='BM_(StartToFirstPresent|IdleBoardInWindow|PeakMemory)')
  window_all_cores "${window_filter[@]}" >"$results/window_bench.log" 2>&1 &
  beside=$!
fi
# Frames of a whole game on two cores, Mesa's rasteriser on two threads.
run autoplay_pinned "${pinned[@]}" "$(find_binary "$build/bench" autoplay_bench)" \
  --benchmark_filter=BM_AutoplayedGameFramesOffscreen
if [ -n "$before_autoplay" ]; then
  QUORVEL_ASSETS="$PWD/$source_dir/build/asset-root" run autoplay_pinned_before \
    "${pinned[@]}" "$before_autoplay" --benchmark_filter=BM_AutoplayedGameFramesOffscreen
fi
(unset QUORVEL_ASSETS SDL_VIDEODRIVER
  QUORVEL_PINNED=1 QUORVEL_PINNED_CORES="$cores" QUORVEL_TRACE_OUT="$PWD/$results/start-trace-pinned.md" \
    run window_bench_pinned "$window" "${window_filter[@]}")
if [ -n "${WINDOW_ONLY:-}" ]; then
  wait "$beside"
  cat "$results/window_bench.log"
else
  window_all_cores
fi
fi

python3 - "$results" "$build/figures.md" "$cores" <<'PY'
import json, pathlib, sys

results, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
cores = "cores " + sys.argv[3].replace(",", " and ")
runs_by_file = {}
for file in results.glob("*.json"):
    for run in json.loads(file.read_text()).get("benchmarks", []):
        runs_by_file.setdefault(file.stem, {})[run["name"]] = run

def value(name, field="real_time", unit=None, file=None):
    runs = {}
    for stem, found in sorted(runs_by_file.items()):
        if file is None or stem == file:
            runs.update(found)
    # Google Benchmark appends "/iterations:N", "/manual_time" and the like to fixed runs.
    run = runs.get(name) or next(
        (r for n, r in sorted(runs.items()) if n.startswith(name + "/")), None)
    if run is None or run.get("error_occurred"):
        return None
    number = run.get(field)
    if number is None:
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    if field in ("real_time", "cpu_time"):
        number *= scale[run["time_unit"]] / scale[unit or "ms"]
    return number

def fmt(number, digits=3):
    return "n/a" if number is None else f"{number:.{digits}g}"

rows = []
def row(figure, measured, unit, aim, met):
    if met is None:
        verdict = "—"
    else:
        verdict = "n/a" if measured is None else ("yes" if met(measured) else "NO")
    rows.append(f"| {figure} | {fmt(measured)} {unit} | {aim} | {verdict} |")

row("rules: one drop move through the move function", value("BM_DropMove", unit="us"), "µs", "—", None)
row("storeGameProgress() (durable)", value("BM_StoreGameProgress", unit="us"), "µs", "—", None)
batched = value("BM_BusiestScreenBatched")
per_quad = value("BM_BusiestScreenOneCallPerQuad")
row("busiest game screen, batched", batched, "ms", "≤ ½ per-quad", None)
row("busiest game screen, one call per quad", per_quad, "ms", "baseline", None)
ratio = batched / per_quad if batched and per_quad else None
row("batched / per-quad", ratio, "", "≤ 0.5", lambda v: v <= 0.5)
busy = value("BM_BusyFrameBatched")
copy_each = value("BM_BusyFrameCopyEachBaseline")
row("engine busy scene, batched / one copy per sprite",
    busy / copy_each if busy and copy_each else None, "", "≤ 0.5", lambda v: v <= 0.5)
row("engine cost per frame, null renderer (autoplayed game, mean)",
    value("BM_AutoplayedGameEngineCostNullRenderer", "mean ms"), "ms", "< 0.3 ms", lambda v: v < 0.3)
row("engine cost per frame, null renderer (busy scene)",
    value("BM_BusyFrameNullRenderer", unit="ms"), "ms", "< 0.3 ms", lambda v: v < 0.3)
for label, field in (("p50", "p50 ms"), ("p99", "p99 ms"), ("max", "max ms")):
    aim = "< 16.7 ms" if label == "p99" else "—"
    row(f"frame cost over an autoplayed game offscreen, {label}",
        value("BM_AutoplayedGameFramesOffscreen", field, file="autoplay_bench"), "ms", aim,
        (lambda v: v < 16.7) if label == "p99" else None)
row("process start to first drawn frame",
    value("BM_StartToFirstFrame"), "ms", "< 150 ms", lambda v: v < 150)
row("peak memory over a game", value("BM_PeakMemoryOverAGame", "peak MB"), "MB",
    "< 150 MB", lambda v: v < 150)
row("idle board CPU", value("BM_IdleBoardCpu", "% of a core"), "% of a core",
    "< 2 %", lambda v: v < 2)

# The window on Xvfb against the floor program, and the earlier build where one was measured.
def ratio_row(figure, after, before, unit, aim, met):
    measured = fmt(after) + f" {unit}"
    if before:
        measured += f" (before {fmt(before)} {unit}, after/before {fmt(after / before, 2) if after else 'n/a'})"
    verdict = "—" if met is None else ("n/a" if after is None else ("yes" if met(after) else "NO"))
    rows.append(f"| {figure} | {measured} | {aim} | {verdict} |")

for stem, where in (("window_bench", "all cores"), ("window_bench_pinned", cores)):
    start = lambda field: value("BM_StartToFirstPresent", field, file=stem)
    floor_ms, floor_mb = start("floor ms"), start("floor MB")
    ratio_row(f"exec to first present / floor ({where}; floor {fmt(floor_ms)} ms)",
              start("after/floor"), start("before/floor"), "×", "≤ 1.2 ×",
              lambda v: v <= 1.2)
    ratio_row(f"exec to first present ({where})", start("after ms"), start("before ms"), "ms",
              "—", None)
    ratio_row(f"resident at first present ({where}; floor {fmt(floor_mb)} MB)",
              start("after MB"), start("before MB"), "MB", "—", None)
    idle = lambda field: value("BM_IdleBoardInWindow", field, file=stem)
    ratio_row(f"idle board in the window ({where})", idle("after % of a core"),
              idle("before % of a core"), "% of a core", "< 0.5 %", lambda v: v < 0.5)
    ratio_row(f"of it SDL's audio thread, mixing the music ({where})", idle("after audio % of a core"),
              idle("before audio % of a core"), "% of a core", "—", None)
    memory = lambda field: value("BM_PeakMemoryTwentyGames", field, file=stem)
    aim_mb = 1.25 * floor_mb if floor_mb else None
    ratio_row(f"peak resident over 20 autoplayed games ({where})", memory("after peak MB"),
              memory("before peak MB"), "MB", f"≤ 1.25 × floor = {fmt(aim_mb)} MB",
              (lambda v: v <= aim_mb) if aim_mb else None)
for label, field in (("p50", "p50 ms"), ("p99", "p99 ms"), ("max", "max ms")):
    aims = {"p99": ("< 16.7 ms", lambda v: v < 16.7), "max": ("≤ 33 ms", lambda v: v <= 33)}
    aim, met = aims.get(label, ("—", None))
    ratio_row(f"frames of a whole game on {cores} (offscreen GL), {label}",
              value("BM_AutoplayedGameFramesOffscreen", field, file="autoplay_pinned"),
              value("BM_AutoplayedGameFramesOffscreen", field, file="autoplay_pinned_before"),
              "ms", aim, met)

header = ["| figure | measured | aim | met |", "|---|---|---|---|"]
out.write_text("\n".join(header + rows) + "\n")
print(out.read_text())
PY
