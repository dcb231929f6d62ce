#!/usr/bin/env bash
# Input-to-picture latency of the real program by rocks held: the time from a
# wheel turn over the site view (sent with xdotool) to the first changed
# picture of the window, each turn starting from a settled picture. The rocks
# are dropped at the bulldozer's blade at its start pose, in the world
# camera's start view, so every run draws the same scene.
#
# Usage: bash bench/latency.sh [turns per count (default 20)] [path/to/moundry]
# It builds the Release tree in build-bench first, for its picture watcher,
# and without a path runs the moundry built there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
source "$here/common.sh"
# shellcheck source=panel-layout.sh
source "$here/panel-layout.sh"
need_display "$0" "$@"

turns=${1:-20}
build_bench_tree
bin=${2:-$bench_build/moundry}
watch=$bench_build/bench/moundry_picture_watch

"$bin" >/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
if ! wait_for_window "$pid" 30000; then
    echo "FAIL: the program did not come up"
    exit 1
fi

read -r viewX viewY viewW viewH <<<"$view"
centre="$((viewX + viewW / 2)) $((viewY + viewH / 2))"
# shellcheck disable=SC2086  # the points are "x y" pairs
xdotool mousemove --window "$wid" "$listX" "${listLineY[0]}" mousedown 1 mouseup 1
thousandClicks=$(for _ in $(seq 1 1000); do echo "mousedown 1 mouseup 1"; done)
rocks=0
echo "Input-to-picture latency of $bin, $turns wheel turns at each count:"
for level in 0 1000 10000 20000; do
    while [ "$rocks" -lt "$level" ]; do
        # shellcheck disable=SC2086
        xdotool mousemove --window "$wid" $addRockButton $thousandClicks
        rocks=$((rocks + 1000))
    done
    quiet=$((100 + level / 40))
    "$watch" --settle-only "$wid" 30000 $((4 * quiet)) true
    for ((i = 0; i < turns; ++i)); do
        # shellcheck disable=SC2086
        "$watch" "$wid" 10000 "$quiet" xdotool mousemove --window "$wid" $centre \
            mousedown $((4 + i % 2)) mouseup $((4 + i % 2))
    done | sort -n | awk -v level="$level" '
        { t[NR] = $1 }
        END {
            printf "  %6d rocks: median %.0f ms, 90th percentile %.0f ms, min %.0f ms\n",
                level, t[int((NR + 1) / 2)], t[int(NR * 0.9 + 0.999)], t[1]
        }'
done
