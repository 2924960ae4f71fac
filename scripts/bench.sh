#!/usr/bin/env bash
# Builds the benchmarks in a release build and runs them all, then writes the figures side by
# side with their aims into build/bench/figures.md (the raw results stay in build/bench/results/).
# Usage: scripts/bench.sh [build-dir]   (default build/bench)
# FIGURES_ONLY=1 writes the table again from the results already there, without running.
# Run it on an otherwise idle machine: the process figures (first frame, idle CPU) are wall-clock.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${1:-build/bench}
results="$build/results"
programs=(rules_bench engine_bench screen_bench autoplay_bench program_bench)

if [ -z "${FIGURES_ONLY:-}" ]; then
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "${programs[@]}" quorvel quorvel_assets
mkdir -p "$results"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QUORVEL_ASSETS="$PWD/$build/asset-root"
for program in "${programs[@]}"; do
  binary=$(find "$build/bench" -name "$program" -type f -executable | head -n 1)
  echo "== $program"
  "$binary" --benchmark_out="$results/$program.json" --benchmark_out_format=json \
    2> >(grep -v '^warning:' >&2)
done
fi

python3 - "$results" "$build/figures.md" <<'PY'
import json, pathlib, sys

results, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
runs = {}
for file in results.glob("*.json"):
    for run in json.loads(file.read_text()).get("benchmarks", []):
        runs[run["name"]] = run

def value(name, field="real_time", unit=None):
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
        value("BM_AutoplayedGameFramesOffscreen", field), "ms", aim,
        (lambda v: v < 16.7) if label == "p99" else None)
row("process start to first drawn frame",
    value("BM_StartToFirstFrame"), "ms", "< 150 ms", lambda v: v < 150)
row("peak memory over a game", value("BM_PeakMemoryOverAGame", "peak MB"), "MB",
    "< 150 MB", lambda v: v < 150)
row("idle board CPU", value("BM_IdleBoardCpu", "% of a core"), "% of a core",
    "< 2 %", lambda v: v < 2)

header = ["| figure | measured | aim | met |", "|---|---|---|---|"]
out.write_text("\n".join(header + rows) + "\n")
print(out.read_text())
PY
