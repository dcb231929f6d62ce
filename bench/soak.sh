#!/usr/bin/env bash
# Soak run: the real program under Xvfb, driven with xdotool as a user would
# drive it, for a bounded time. Round after round it picks each machine in the
# list, drags and clicks every slider, drops rocks (clearing them now and then
# so their number stays bounded), and in each viewpoint turns, pans, zooms and
# double-clicks the camera, then presses "reset".
#
# It checks that the program stays up and keeps answering: the process lives,
# its window still answers by name, the picture keeps changing, and every
# click on a machine's line is answered by its "Selected Machine" line. It
# samples resident memory (VmRSS) as it goes. At the end it closes the window
# with Escape and expects a clean exit.
#
# Usage: bash bench/soak.sh [seconds (default 120)] [path/to/moundry]
# Without a path it builds build-bench/moundry first. Not part of the tests.

# The helpers below build xdotool's words, which are split on purpose.
# shellcheck disable=SC2046
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

duration=${1:-120}
if [ $# -ge 2 ]; then
    bin=$2
else
    build_bench_tree
    bin=$bench_build/moundry
fi
need_display "$0" "$duration" "$bin"

# Panel layout, window coordinates (the window is 800 x 600).
listX=660
listLineY=(0 15 32 49 66)  # middle of list lines 1 to 4
sliderLeft=672              # the slider track, right of its value box
sliderRight=792
sliderY() { echo $((210 + 40 * $1)); }
declare -A button=([world]="660 142" [machine]="715 142" [driver]="770 142"
    [reset]="660 161" [addRock]="672 180" [clearRocks]="755 180")
viewLeft=30 viewRight=600 viewTop=30 viewBottom=570
maxRocks=200

RANDOM=4242  # a fixed sequence of choices, so runs repeat
between() { echo $(($1 + RANDOM % ($2 - $1 + 1))); }

log=$(mktemp)
shots=$(mktemp -d)
trap 'rm -rf "$log" "$shots"' EXIT

"$bin" >"$log" 2>&1 &
pid=$!
start=$(now_ms)
wid=""
until [ -n "$wid" ] && shows_sky "$wid" 20 20; do
    if ! kill -0 "$pid" 2>/dev/null || [ $(($(now_ms) - start)) -gt 30000 ]; then
        echo "FAIL: the program did not come up"
        exit 1
    fi
    [ -z "$wid" ] && wid=$(moundry_window)
done

declare -A count=()
tally() { count[$1]=$((${count[$1]:-0} + ${2:-1})); }
failures=()
xdotoolErrors=0

# One xdotool command line; a refused one is counted, not fatal.
act() { xdotool "$@" >/dev/null 2>&1 || xdotoolErrors=$((xdotoolErrors + 1)); }
at() { echo "mousemove --window $wid $1 $2"; }
# Presses and releases of one button; xdotool's own "click" waits about
# 100 ms after each, which would slow the run down tenfold.
clicks() {
    local i
    for ((i = 0; i < $2; ++i)); do echo "mousedown $1 mouseup $1"; done
}

press() {
    local x y
    read -r x y <<<"${button[$1]}"
    act $(at "$x" "$y") $(clicks 1 1)
    tally "button $1"
}

listClicks=0  # clicks on lines that hold a machine
machineLines=4
chooseLine() {
    act $(at "$listX" "${listLineY[$1]}") $(clicks 1 1)
    tally "list clicks"
    [ "$1" -le "$machineLines" ] && listClicks=$((listClicks + 1))
    return 0
}

# A drag along slider i from one point of its track to another, in steps,
# then a click at a third point (the knob jumps there).
moveSlider() {
    local y from to step steps=4 moves=()
    y=$(sliderY "$1")
    from=$(between "$sliderLeft" "$sliderRight")
    to=$(between "$sliderLeft" "$sliderRight")
    for step in $(seq 1 "$steps"); do
        moves+=(mousemove --window "$wid" $((from + (to - from) * step / steps)) "$y")
    done
    act $(at "$from" "$y") mousedown 1 "${moves[@]}" mouseup 1
    act $(at "$(between "$sliderLeft" "$sliderRight")" "$y") $(clicks 1 1)
    tally "slider moves" 2
}

# A right-button drag over the view; with "alt" it is begun with Alt held.
cameraDrag() {
    local x0 y0 x1 y1 step steps=5 moves=() keyDown=() keyUp=()
    x0=$(between "$viewLeft" "$viewRight")
    y0=$(between "$viewTop" "$viewBottom")
    x1=$(between "$viewLeft" "$viewRight")
    y1=$(between "$viewTop" "$viewBottom")
    for step in $(seq 1 "$steps"); do
        moves+=(mousemove --window "$wid" $((x0 + (x1 - x0) * step / steps))
            $((y0 + (y1 - y0) * step / steps)))
    done
    if [ "${1:-}" = alt ]; then
        keyDown=(keydown Alt_L)
        keyUp=(keyup Alt_L)
        tally "camera pans (Alt+right drag)"
    else
        tally "camera turns (right drag)"
    fi
    act $(at "$x0" "$y0") "${keyDown[@]}" mousedown 3 "${moves[@]}" mouseup 3 "${keyUp[@]}"
}

wheel() {
    local turns=$1 wheelButton=4
    [ "$2" = out ] && wheelButton=5
    act $(at "$(between "$viewLeft" "$viewRight")" "$(between "$viewTop" "$viewBottom")") \
        $(clicks "$wheelButton" "$turns")
    tally "wheel turns" "$turns"
}

doubleClick() {
    act $(at 300 300) $(clicks 3 2)
    tally "right double clicks"
}

# Health: the process is alive, the window answers by name, the view's
# picture changed since the last look; and a memory sample.
rssFirst="" rssLast="" rssMax=0 samples=0 stale=0 lastShot=""
check() {
    tally checks
    if ! kill -0 "$pid" 2>/dev/null; then
        failures+=("the program exited during the run")
        return 1
    fi
    if [ "$(xdotool getwindowname "$wid" 2>/dev/null || true)" != Moundry ]; then
        failures+=("the window stopped answering by name")
        return 1
    fi
    local shot sum rss
    shot=$shots/view.png
    import -window "$wid" -crop 625x590+5+5 "$shot" 2>/dev/null || true
    sum=$(md5sum <"$shot" | cut -d' ' -f1)
    if [ "$sum" = "$lastShot" ]; then
        stale=$((stale + 1))
        tally "unchanged pictures"
        if [ "$stale" -ge 3 ]; then
            failures+=("the picture did not change over three looks")
            return 1
        fi
    else
        stale=0
    fi
    lastShot=$sum
    rss=$(memory_kib "$pid" VmRSS)
    [ -z "$rssFirst" ] && rssFirst=$rss
    rssLast=$rss
    [ "$rss" -gt "$rssMax" ] && rssMax=$rss
    samples=$((samples + 1))
    return 0
}

selectedLines() { grep -c '^Selected Machine' "$log" || true; }

rocksDropped=0
round=0
deadline=$(($(now_ms) + duration * 1000))
echo "Soak run of $bin for ${duration} s (window $wid, pid $pid)"
while [ "$(now_ms)" -lt "$deadline" ] && [ ${#failures[@]} -eq 0 ]; do
    round=$((round + 1))
    for line in 1 2 3 4; do
        chooseLine "$line"
        for slider in 0 1 2 3 4 5 6 7 8 9; do moveSlider "$slider"; done
        for _ in 1 2 3; do
            press addRock
            rocksDropped=$((rocksDropped + 1))
        done
        if [ "$rocksDropped" -ge "$maxRocks" ]; then
            press clearRocks
            rocksDropped=0
        fi
        for viewpoint in world machine driver; do
            press "$viewpoint"
            cameraDrag
            cameraDrag alt
            wheel "$(between 1 4)" in
            wheel "$(between 1 4)" out
            [ $((RANDOM % 4)) -eq 0 ] && doubleClick
        done
        press world
        cameraDrag
        check || break
        press reset
        [ "$(now_ms)" -ge "$deadline" ] && break
    done
    if [ "$round" -eq 1 ] && [ ${#failures[@]} -eq 0 ]; then
        # How many lines hold a machine: the distinct line numbers printed
        # in the first round, once the program has caught up.
        printed=-1
        while [ "$(selectedLines)" -ne "$printed" ]; do
            printed=$(selectedLines)
            sleep 0.5
        done
        machineLines=$(sed -n 's/^Selected Machine \([0-9]*\) .*/\1/p' "$log" | sort -u | wc -l)
        listClicks=$printed
    fi
done

# Every click on a machine's line must be answered once the program has
# caught up with the input.
if [ ${#failures[@]} -eq 0 ] && [ "$machineLines" -gt 0 ]; then
    for _ in $(seq 1 100); do
        [ "$(selectedLines)" -ge "$listClicks" ] && break
        sleep 0.1
    done
    if [ "$(selectedLines)" -ne "$listClicks" ]; then
        failures+=("$listClicks clicks on machine lines, $(selectedLines) lines printed")
    fi
fi
rssPeak=$(memory_kib "$pid" VmHWM || true)
# The kernel brings VmHWM up to date only now and then.
[ "${rssPeak:-0}" -lt "$rssMax" ] && rssPeak=$rssMax
# Rocks stay bounded and nothing else accumulates, so resident memory should
# level off soon after the start: growth past this means something leaks.
maxGrowthKiB=$((32 * 1024))
if [ -n "$rssFirst" ] && [ $((rssLast - rssFirst)) -gt "$maxGrowthKiB" ]; then
    failures+=("resident memory grew by more than $((maxGrowthKiB / 1024)) MiB")
fi

# Escape closes the main window; the program should then end by itself.
exitStatus="-"
if kill -0 "$pid" 2>/dev/null; then
    act windowfocus "$wid" key Escape
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        failures+=("the program did not end after Escape")
        kill "$pid"
    fi
    exitStatus=0
    wait "$pid" || exitStatus=$?
    [ "$exitStatus" = 0 ] || failures+=("the program ended with status $exitStatus")
fi

mib() { awk -v k="${1:-0}" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
echo
echo "rounds: $round, machine lines answering: $machineLines"
while IFS= read -r key; do
    printf '  %-30s %s\n' "$key" "${count[$key]}"
done < <(printf '%s\n' "${!count[@]}" | sort)
echo "  selected lines printed         $(selectedLines)"
echo "  refused xdotool commands       $xdotoolErrors"
echo "RSS over $samples samples: first $(mib "$rssFirst"), last $(mib "$rssLast"), max $(mib "$rssMax"), peak $(mib "$rssPeak")"
echo "exit status after Escape: $exitStatus"
if [ ${#failures[@]} -eq 0 ]; then
    echo PASS
else
    printf 'FAIL: %s\n' "${failures[@]}"
    exit 1
fi
