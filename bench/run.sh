#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench) and runs them all: the site
# view's frame times against their display-list ceiling, with heap
# allocations per frame, the controls' costs (the undo history, a pick), the
# overlays' and the keyframe playback's costs, posing by the tool, then
# the program's start-up time and peak memory.
# Installs what is missing first; runs under a private Xvfb when there is no
# display. Arguments go to the frame benchmark (e.g. --benchmark_filter=Machine).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

build_bench_tree
echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo
with_display "$bench_build/bench/moundry_bench" "$@"
echo
with_display "$bench_build/bench/moundry_site_file_bench" "$@"
echo
with_display "$bench_build/bench/moundry_controls_bench"
echo
with_display "$bench_build/bench/moundry_motion_bench"
echo
with_display "$bench_build/bench/moundry_pose_bench"
echo
bash "$top/bench/startup.sh" "$bench_build/moundry"
