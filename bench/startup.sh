#!/usr/bin/env bash
# Start-up of the real program against the least FLTK GL window with one
# label (bench/LeastWindow.cpp): the time from starting each until its window
# is mapped and until its first frame is on screen (the view's dark blue sky
# shows in the window), and its peak resident memory (VmHWM or VmRSS,
# whichever is higher) a second after that. The two are started alternately,
# run by run, so a change in the machine's load falls on both; each run's
# ratio and difference are taken from the pair, and the medians printed.
# Runs under a private Xvfb when there is no display.
# Usage: bash bench/startup.sh [path/to/moundry] [runs]
# Without a path it builds build-bench first; with one, the reference and
# the watcher are taken from the bench/ folder beside it.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

program_or_bench_build "${1:-}"
runs=${2:-9}
need_display "$0" "$bin" "$runs"
tools=$(dirname "$bin")/bench
reference=$tools/moundry_least_window
watch=$tools/moundry_startup_watch
for tool in "$reference" "$watch"; do
    if [ ! -x "$tool" ]; then
        echo "$tool is missing: build the benchmarks (bash bench/run.sh builds them)" >&2
        exit 1
    fi
done

# A point of the view's sky at the start pose, in window coordinates (the
# view begins at (5, 5)), its colour (0, 0, 0.3) and the tolerance a channel
# may differ by.
skyX=20
skyY=20
sky=00004c
tolerance=12

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Prints "MAPPED_MS FIRST_FRAME_MS PEAK_KIB" of one start.
start_once() {
    "$watch" "$1" "$skyX" "$skyY" "$sky" "$tolerance" 30000 -- "${@:2}"
}

frameRatios=()
peakDifferences=()
programFrames=()
referenceFrames=()
programPeaks=()
referencePeaks=()
echo "Start-up of $bin against the least GL window with one label ($runs runs each, alternated)"
printf '%-5s %-10s %10s %15s %14s\n' run start "mapped ms" "first frame ms" "peak RSS MiB"
for run in $(seq 1 "$runs"); do
    read -r programMapped programFrame programPeak < <(start_once Moundry "$bin")
    read -r referenceMapped referenceFrame referencePeak < <(start_once "Least window" "$reference")
    programMiB=$(awk -v k="$programPeak" 'BEGIN { printf "%.1f", k / 1024 }')
    referenceMiB=$(awk -v k="$referencePeak" 'BEGIN { printf "%.1f", k / 1024 }')
    printf '%-5s %-10s %10s %15s %14s\n' "$run" moundry "$programMapped" "$programFrame" "$programMiB"
    printf '%-5s %-10s %10s %15s %14s\n' "" reference "$referenceMapped" "$referenceFrame" \
        "$referenceMiB"
    frameRatios+=("$(awk -v p="$programFrame" -v r="$referenceFrame" 'BEGIN { printf "%.3f", p / r }')")
    peakDifferences+=("$(awk -v p="$programPeak" -v r="$referencePeak" \
        'BEGIN { printf "%.1f", (p - r) / 1024 }')")
    programFrames+=("$programFrame")
    referenceFrames+=("$referenceFrame")
    programPeaks+=("$programMiB")
    referencePeaks+=("$referenceMiB")
done
frameRatio=$(printf '%s\n' "${frameRatios[@]}" | median)
lowest=$(printf '%s\n' "${frameRatios[@]}" | sort -g | head -n 1)
highest=$(printf '%s\n' "${frameRatios[@]}" | sort -g | tail -n 1)
echo
echo "median first frame: moundry $(printf '%s\n' "${programFrames[@]}" | median) ms," \
    "reference $(printf '%s\n' "${referenceFrames[@]}" | median) ms"
echo "median peak RSS: moundry $(printf '%s\n' "${programPeaks[@]}" | median) MiB," \
    "reference $(printf '%s\n' "${referencePeaks[@]}" | median) MiB"
echo "first frame / reference: median $frameRatio (runs $lowest to $highest)"
echo "peak RSS - reference: median $(printf '%s\n' "${peakDifferences[@]}" | median) MiB"
echo "first frame: time until the view's sky was seen, looked for once a millisecond"
