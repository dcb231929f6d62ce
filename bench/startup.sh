#!/usr/bin/env bash
# Start-up of the real program: the time from starting `moundry` until its
# window is mapped and until its first frame is on screen (the site view's
# dark blue sky shows in the window), and its peak resident memory (VmHWM or
# VmRSS, whichever is higher) a second after that. Runs under a private Xvfb when there is no display.
# Usage: bash bench/startup.sh [path/to/moundry] [runs]
# Without a path it builds build-bench/moundry first.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

program_or_bench_build "${1:-}"
runs=${2:-5}
need_display "$0" "$bin" "$runs"

# A point of the view's sky at the start pose, in window coordinates
# (the view begins at (5, 5)).
skyX=20
skyY=20

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

drawnTimes=()
mappedTimes=()
peaks=()
echo "Start-up of $bin ($runs runs)"
printf '%-5s %12s %14s %12s %14s\n' run "mapped ms" "first frame ms" "poll ms" "peak RSS MiB"
for run in $(seq 1 "$runs"); do
    if [ -n "$(moundry_window)" ]; then
        echo "another Moundry window is open on this display; close it first" >&2
        exit 1
    fi
    start=$(now_ms)
    "$bin" >/dev/null 2>&1 &
    pid=$!
    wid=""
    mapped=""
    drawn=""
    poll=0
    while [ -z "$drawn" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "moundry exited before its first frame" >&2
            exit 1
        fi
        if [ $(($(now_ms) - start)) -gt 30000 ]; then
            kill "$pid"
            echo "no frame within 30 s" >&2
            exit 1
        fi
        if [ -z "$wid" ]; then
            wid=$(moundry_window)
            [ -n "$wid" ] && mapped=$(($(now_ms) - start))
            continue
        fi
        pollStart=$(now_ms)
        if shows_sky "$wid" "$skyX" "$skyY"; then
            drawn=$(($(now_ms) - start))
        fi
        poll=$(($(now_ms) - pollStart))
    done
    sleep 1
    # The kernel brings VmHWM up to date only now and then, so the current
    # VmRSS can be the higher of the two.
    peak=$(memory_kib "$pid" VmHWM)
    rss=$(memory_kib "$pid" VmRSS)
    [ "$rss" -gt "$peak" ] && peak=$rss
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # Let the window go before the next run looks for one.
    while [ -n "$(moundry_window)" ]; do sleep 0.05; done

    peakMiB=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')
    printf '%-5s %12s %14s %12s %14s\n' "$run" "$mapped" "$drawn" "$poll" "$peakMiB"
    mappedTimes+=("$mapped")
    drawnTimes+=("$drawn")
    peaks+=("$peakMiB")
done
printf '%-5s %12s %14s %12s %14s\n' median \
    "$(printf '%s\n' "${mappedTimes[@]}" | median)" \
    "$(printf '%s\n' "${drawnTimes[@]}" | median)" "" \
    "$(printf '%s\n' "${peaks[@]}" | median)"
echo "first frame: time until the view's sky was seen; the poll column is how long one look takes"
