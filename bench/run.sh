#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench) and runs them all: the site
# view's frame times against their display-list ceiling, with heap
# allocations per frame, the controls' costs (the undo history, a pick), the
# overlays' and the keyframe playback's costs, recording's costs per frame
# and form, posing by the tool, then
# the program's start-up time and peak memory. Ends with one table of every
# ratio a case measures (each taken with its two sides alternated frame by
# frame), with its median and spread over the repetitions.
# Installs what is missing first; runs under a private Xvfb when there is no
# display. Arguments go to every benchmark program; without any, each case
# runs 5 repetitions in random interleaving.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

options=("$@")
[ ${#options[@]} -eq 0 ] &&
    options=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true)

build_bench_tree
echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo "Load at the start: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo

log=$(mktemp)
trap 'rm -f "$log"' EXIT
for program in moundry_bench moundry_site_file_bench moundry_controls_bench moundry_motion_bench \
    moundry_recording_bench moundry_pose_bench moundry_clearance_bench; do
    with_display "$bench_build/bench/$program" "${options[@]}" | tee -a "$log"
    echo
done
bash "$top/bench/startup.sh" "$bench_build/moundry"

# Every program's ratio table, gathered into one: the rows are the lines
# whose second word names a ratio (the tables are not followed by a blank
# line in the log, which holds the programs' output alone).
echo
echo "Ratios (load at the end: $(cut -d ' ' -f 1-3 /proc/loadavg))"
awk '/^case and ratio/ { if (!shown) print; shown = 1; next }
     $2 ~ /^vs_/ && NF >= 4 { print }' "$log"
