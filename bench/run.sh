#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench) and runs them all: the site
# view's frame times against their display-list ceiling, with heap
# allocations per frame, the controls' costs (the undo history, a pick), the
# overlays' and the keyframe playback's costs, recording's costs per frame
# and form, posing by the tool, then
# the program's start-up time and peak memory. Ends with one table of every
# ratio a case measures (each taken with its two sides alternated frame by
# frame), with its median and spread over the repetitions, and writes that
# table as a CSV in bench/results/ (docs/performance.md says how to read it).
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
started=$(date -u '+%Y-%m-%d %H:%M')
loadStart=$(cut -d ' ' -f 1 /proc/loadavg)
for program in moundry_bench moundry_site_file_bench moundry_controls_bench moundry_motion_bench \
    moundry_recording_bench moundry_pose_bench moundry_clearance_bench moundry_export_bench moundry_drawing_bench \
    moundry_zones_bench; do
    with_display "$bench_build/bench/$program" "${options[@]}" | tee -a "$log"
    echo
done
bash "$top/bench/startup.sh" "$bench_build/moundry" | tee -a "$log"

# Every program's ratio table, gathered into one: the rows are the lines
# whose second word names a ratio (the tables are not followed by a blank
# line in the log, which holds the programs' output alone).
loadEnd=$(cut -d ' ' -f 1 /proc/loadavg)
echo
echo "Ratios (load at the end: $(cut -d ' ' -f 1-3 /proc/loadavg))"
awk '/^case and ratio/ { if (!shown) print; shown = 1; next }
     $2 ~ /^vs_/ && NF >= 4 { print }' "$log"

# The same ratios, and the start-up's, as data: one CSV a run in
# bench/results/ (MOUNDRY_BENCH_RESULTS names another folder), with the
# machine, the load and the commit beside each row.
results=${MOUNDRY_BENCH_RESULTS:-$top/bench/results}
mkdir -p "$results"
table=$results/$(date -u -d "$started" '+%Y-%m-%d-%H%M')-ratios.csv
commit=$(git -C "$top" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$top" diff --quiet HEAD 2>/dev/null || commit="$commit+changes"
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1 | tr -d ',')
awk -v day="${started% *}" -v start="${started#* }" -v end="$(date -u '+%H:%M')" \
    -v commit="$commit" -v machine="$(nproc) cores $cpu" -v loadStart="$loadStart" \
    -v loadEnd="$loadEnd" -v command="bash bench/run.sh ${options[*]}" '
    BEGIN {
        OFS = ","
        print "date,start_utc,end_utc,commit,machine,load_start,load_end,command,case,ratio,median,spread,repetitions"
        head = day OFS start OFS end OFS commit OFS machine OFS loadStart OFS loadEnd OFS command
    }
    $2 ~ /^vs_/ && NF >= 5 && $3 ~ /^[0-9.]+$/ { print head, $1, $2, $3, $4, $5 }
    /^Start-up of / { for (i = 2; i <= NF; i++) if ($i == "runs") { runs = $(i - 1); sub(/\(/, "", runs) } }
    /^first frame \/ reference: median/ {
        low = $8; high = $10; sub(/\)/, "", high)
        spread = $6 - low > high - $6 ? $6 - low : high - $6
        print head, "Startup", "first_frame_vs_reference", $6, sprintf("%.3f", spread), runs
    }
    /^peak RSS - reference: median/ { print head, "Startup", "peak_rss_minus_reference_mib", $6, "", runs }
    ' "$log" >"$table"
echo
echo "Written as data: $table"
