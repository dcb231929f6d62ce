#!/usr/bin/env bash
# Soak run: the real program under Xvfb, driven with xdotool as a user would
# drive it, for a bounded time, failing at the first sign of a fault.
#
# Each round takes every machine in turn: chooses its line in the list, brings
# the rocks to the next count of 0, 1,000, 10,000 and 20,000, drags each of
# its sliders from one end of the track to the other, and in each viewpoint
# turns, pans and zooms the camera; in the world view it also double-clicks,
# and then presses "reset".
#
# What must hold, action by action:
# - each choice prints exactly the line of the machine chosen, number and name;
# - the program answers: an action that changes the picture (a choice, a
#   slider drag, a viewpoint button, every camera action in the world view)
#   must change the window's picture within the time allowed; the actions that
#   need not change it (rocks, the world camera's events in the machine-bound
#   views) are followed by one that must;
# - drags pause between their motions, as a hand does;
# - the program keeps running, writes nothing to standard error and ends with
#   status 0 when Escape closes its window at the end;
# - resident memory shows no trend over the run once the rocks it holds are
#   taken into account (a least-squares fit of memory on time and rocks, after
#   the first round).
# It reports the time from each click or wheel turn to the changed picture by
# the number of rocks held; each action starts from a settled picture (one
# that has stopped changing), so the time is the program's own.
#
# Usage: bash bench/soak.sh [--sanitize] [seconds (default 120)] [path/to/moundry]
# It builds the Release tree in build-bench first, for its picture watcher,
# and without a path runs the moundry built there (with --sanitize, the
# AddressSanitizer and UndefinedBehaviorSanitizer build in build-soak-asan,
# with longer waits). Not part of the tests.

# The helpers below build xdotool's words, which are split on purpose.
# shellcheck disable=SC2046
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
source "$here/common.sh"
# shellcheck source=panel-layout.sh
source "$here/panel-layout.sh"
# shellcheck source=../scripts/sanitizers.sh
source "$top/scripts/sanitizers.sh"
need_display "$0" "$@"

sanitize=0
if [ "${1:-}" = --sanitize ]; then
    sanitize=1
    shift
fi
duration=${1:-120}
build_bench_tree
watch=$bench_build/bench/moundry_picture_watch
slow=1
if [ $sanitize = 1 ]; then
    slow=6
    use_sanitizer_options
fi
if [ $# -ge 2 ]; then
    bin=$2
elif [ $sanitize = 1 ]; then
    need_packages "${SANITIZER_PACKAGES[@]}"
    sanitizer_build "$top/build-soak-asan" -DMOUNDRY_TESTS=OFF
    cmake --build "$top/build-soak-asan" -j "$(nproc)" --target moundry >/dev/null
    bin=$top/build-soak-asan/moundry
else
    bin=$bench_build/moundry
fi
answerMs=$((10000 * slow))  # the longest wait for a changed picture or a line

# A fixed sequence of choices, so runs repeat. The random helpers set
# variables instead of printing, since a subshell would not advance RANDOM.
RANDOM=4242
between() { picked=$(($1 + RANDOM % ($2 - $1 + 1))); }

work=$(mktemp -d)
out=$work/stdout err=$work/stderr latencies=$work/latencies samples=$work/samples
: >"$latencies"
: >"$samples"
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$bin" >"$out" 2>"$err" &
pid=$!
start=$(now_ms)
if ! wait_for_window "$pid" $((30000 * slow)); then
    echo "FAIL: the program did not come up"
    exit 1
fi
# The click points hold for the window at its default size.
size=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
if [ "$size" != "$windowSize" ]; then
    echo "FAIL: the window is $size, not at its default size $windowSize"
    exit 1
fi

declare -A count=()
tally() { count[$1]=$((${count[$1]:-0} + ${2:-1})); }
failure=""
rocks=0
round=0

mib() { awk -v k="${1:-0}" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

# Medians and 90th percentiles of the answer times, by rocks held: of the
# site view's picture (wheel turns, double clicks, "reset") and of the
# panel's (machine choices, viewpoint buttons; the toolkit draws the panel
# before the view).
latencyReport() {
    local kind level
    for kind in view panel; do
        echo "time from a click or wheel turn to the changed picture of the $kind, by rocks held:"
        for level in 0 1000 10000 20000; do
            awk -v level="$level" -v kind="$kind" '$1 == level && $3 == kind { print $2 }' \
                "$latencies" | sort -n | awk -v level="$level" '
                { t[NR] = $1 }
                END {
                    if (NR == 0) { printf "  %6d rocks: no samples\n", level; exit }
                    printf "  %6d rocks: median %.0f ms, 90th percentile %.0f ms (%d actions)\n",
                        level, t[int((NR + 1) / 2)], t[int(NR * 0.9 + 0.999)], NR
                }'
        done
    done
}

# Least-squares fit of resident memory on time and rocks held, over the
# samples after the first round (the first reaches the most rocks, and the
# memory the drawing of them needs): prints "growth-KiB-per-minute
# KiB-per-1000-rocks samples minutes-covered".
memoryTrend() {
    awk '$4 > 1 { n++; t[n] = $1 / 60000; r[n] = $3 / 1000; m[n] = $2 }
        END {
            if (n < 6) { print "- - " n + 0 " 0"; exit }
            span = t[n] - t[1]
            # Normal equations of m = a + b t + c r, solved by Cramer s rule.
            for (i = 1; i <= n; i++) {
                st += t[i]; sr += r[i]; sm += m[i]
                stt += t[i] * t[i]; srr += r[i] * r[i]; str += t[i] * r[i]
                stm += t[i] * m[i]; srm += r[i] * m[i]
            }
            d = n * (stt * srr - str * str) - st * (st * srr - str * sr) + sr * (st * str - stt * sr)
            if (d == 0) { print "- - " n " " span; exit }
            b = (n * (stm * srr - str * srm) - sm * (st * srr - str * sr) + sr * (st * srm - stm * sr)) / d
            c = (n * (stt * srm - stm * str) - st * (st * srm - stm * sr) + sm * (st * str - stt * sr)) / d
            printf "%.0f %.1f %d %.2f\n", b, c, n, span
        }' "$samples"
}

finish() {
    local status exitStatus="-" growth perRocks fitted
    if [ -z "$failure" ] && kill -0 "$pid" 2>/dev/null; then
        # Escape closes the main window; the program should then end by itself.
        xdotool windowfocus "$wid" key Escape >/dev/null 2>&1 || true
        for _ in $(seq 1 $((100 * slow))); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            failure="the program did not end after Escape"
        else
            exitStatus=0
            wait "$pid" || exitStatus=$?
            pid=""
            [ "$exitStatus" = 0 ] || failure="the program ended with status $exitStatus"
        fi
    fi
    if [ -z "$failure" ] && [ -s "$err" ]; then
        failure="the program wrote to standard error: $(head -c 2000 "$err")"
    fi
    read -r growth perRocks fitted span < <(memoryTrend)
    # Once the most rocks have been drawn, memory should stay level whatever
    # the rocks held: a trend that adds up to more than 24 MiB over the span
    # measured is a leak. (A single step of about 10 MiB has been seen once,
    # which a fit can stretch to 15 MiB; the sanitizer build's leak check at
    # exit sees small leaks.)
    if [ -z "$failure" ] && [ "$growth" != - ] &&
        awk -v g="$growth" -v s="$span" 'BEGIN { exit !(g * s > 24 * 1024) }'; then
        failure="resident memory grows by $(mib "$growth") a minute (over $span minutes)"
    fi

    echo
    echo "rounds: $round (last one cut short at the deadline or the first fault)"
    while IFS= read -r key; do
        printf '  %-34s %s\n' "$key" "${count[$key]}"
    done < <(printf '%s\n' "${!count[@]}" | sort)
    latencyReport
    echo "resident memory over $(wc -l <"$samples") samples: first $(mib "$(head -n 1 "$samples" | cut -d' ' -f2)"), last $(mib "$(tail -n 1 "$samples" | cut -d' ' -f2)"), max $(mib "$(cut -d' ' -f2 "$samples" | sort -n | tail -n 1)")"
    echo "resident memory by round and rocks held (median of the samples):"
    awk '{ key = $4 " " $3; n[key]++; v[key, n[key]] = $2; if (!(key in seen)) { seen[key]; order[++k] = key } }
        END {
            for (i = 1; i <= k; i++) {
                key = order[i]; m = n[key]
                for (a = 1; a <= m; a++) x[a] = v[key, a]
                for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++) if (x[b] < x[a]) { t = x[a]; x[a] = x[b]; x[b] = t }
                split(key, part, " ")
                printf "  round %d, %5d rocks: %.1f MiB\n", part[1], part[2], x[int((m + 1) / 2)] / 1024
            }
        }' "$samples"
    echo "trend after the first round ($fitted samples over $span minutes): ${growth} KiB a minute, ${perRocks} KiB per 1,000 rocks held"
    echo "exit status after Escape: $exitStatus"
    if [ -z "$failure" ]; then
        echo PASS
        status=0
    else
        echo "FAIL: $failure"
        status=1
    fi
    exit "$status"
}

fail() {
    failure=$*
    finish
}

alive() {
    kill -0 "$pid" 2>/dev/null || fail "the program exited during the run"
    if [ -s "$err" ]; then fail "the program wrote to standard error: $(head -c 2000 "$err")"; fi
}

# How long the picture must stay the same to count as settled: a few frames
# at the rocks held.
quietMs() { echo $(((80 + rocks / 50) * slow)); }

# One xdotool line whose effect on the picture is not checked; then the
# picture is left to settle.
send() {
    alive
    "$watch" --settle-only "$wid" "$answerMs" "$(quietMs)" xdotool "$@" >/dev/null 2>&1 ||
        fail "xdotool refused: $*"
}

# One xdotool line after which the window's picture must change, and then
# settle. With a kind, the answer time is kept for the report.
answer() {
    local what=$1 kind=$2 ms rc
    shift 2
    alive
    ms=$("$watch" "$wid" "$answerMs" "$(quietMs)" xdotool "$@" 2>/dev/null) && rc=0 || rc=$?
    case $rc in
    0) ;;
    1) fail "the program did not answer $what within $((answerMs / 1000)) s" ;;
    2) fail "xdotool refused: $*" ;;
    *) fail "the window could not be read after $what" ;;
    esac
    [ -n "$kind" ] && echo "$rocks $ms $kind" >>"$latencies"
    tally "$what"
    echo "$(($(now_ms) - start)) $(memory_kib "$pid" VmRSS) $rocks $round" >>"$samples"
}

at() { echo "mousemove --window $wid $1 $2"; }
click() { echo "mousedown $1 mouseup $1"; }
point() { at ${!1}; }  # the point of a button named in the layout file

# A drag with the given button from (x0, y0) to (x1, y1) in five steps with a
# pause after each, begun with Alt held when the last argument is "alt".
drag() {
    local button=$1 x0=$2 y0=$3 x1=$4 y1=$5 step words=()
    [ "${6:-}" = alt ] && words+=(keydown Alt_L)
    words+=($(at "$x0" "$y0") mousedown "$button")
    for step in 1 2 3 4 5; do
        words+=($(at $((x0 + (x1 - x0) * step / 5)) $((y0 + (y1 - y0) * step / 5))) sleep 0.03)
    done
    words+=(mouseup "$button")
    [ "${6:-}" = alt ] && words+=(keyup Alt_L)
    echo "${words[@]}"
}

read -r viewX viewY viewW viewH <<<"$view"
viewCentreX=$((viewX + viewW / 2))
viewCentreY=$((viewY + viewH / 2))
# A point (px, py) well inside the arcball's circle, so that any two
# distinct points turn the scene.
viewPoint() {
    between $((viewCentreX - 200)) $((viewCentreX + 200))
    px=$picked
    between $((viewCentreY - 190)) $((viewCentreY + 190))
    py=$picked
}
# Two such points (x0, y0) and (x1, y1), 60 to `limit` pixels apart.
viewStroke() {
    local limit=$1 d2
    while :; do
        viewPoint
        x0=$px y0=$py
        viewPoint
        x1=$px y1=$py
        d2=$(((x1 - x0) ** 2 + (y1 - y0) ** 2))
        [ "$d2" -ge 3600 ] && [ "$d2" -le $((limit * limit)) ] && break
    done
}

# The choice of list line `line`: the picture changes and exactly the line
# of that machine is printed.
printedBefore=0
choose() {
    local line=$1 expected printed
    expected="Selected Machine $line '${machineNames[line - 1]}'"
    answer "machine choices" panel $(at "$listX" "${listLineY[line - 1]}") $(click 1)
    for _ in $(seq 1 $((answerMs / 100))); do
        [ "$(wc -l <"$out")" -gt "$printedBefore" ] && break
        sleep 0.1
    done
    printed=$(tail -n +$((printedBefore + 1)) "$out")
    [ -n "$printed" ] ||
        fail "the choice of line $line printed nothing within $((answerMs / 1000)) s"
    [ "$printed" = "$expected" ] ||
        fail "the choice of line $line printed '${printed}' instead of '$expected'"
    printedBefore=$((printedBefore + 1))
}

# Brings the rocks held to `target`: "Clear Rocks" when there are more, then
# clicks on "Add Rock", a thousand to a command line.
setRocks() {
    local target=$1 n words
    if [ "$target" -lt "$rocks" ]; then
        send $(point clearRocksButton) $(click 1)
        rocks=0
        tally "clear rocks"
    fi
    while [ "$rocks" -lt "$target" ]; do
        n=$((target - rocks))
        [ "$n" -gt 1000 ] && n=1000
        words=$(for _ in $(seq 1 "$n"); do click 1; done)
        send $(point addRockButton) $words
        rocks=$((rocks + n))
        tally "rocks added" "$n"
    done
    # The clicks may still be queued when the settling above begins.
    sleep "$(awk -v ms="$(quietMs)" 'BEGIN { print 2 * ms / 1000 }')"
}

# Slider i of the machine on `line`, dragged to the end of the track it is
# not at (the first drag goes to the right: no start value is a maximum).
declare -A sliderAtRight=()
moveSlider() {
    local line=$1 i=$2 y from to
    y=$((sliderY0 + sliderSpacing * i))
    if [ "${sliderAtRight[$line,$i]:-0}" = 1 ]; then
        from=$sliderRight to=$sliderLeft
        sliderAtRight[$line,$i]=0
    else
        from=$sliderLeft to=$sliderRight
        sliderAtRight[$line,$i]=1
    fi
    answer "slider drags" "" $(drag 1 "$from" "$y" "$to" "$y")
}

# The camera's turn, pan and zoom; each must change the picture when `check`
# is "check" (the world view), none need to otherwise.
cameraActions() {
    local check=$1 turns
    act() {
        local what=$1 kind=$2
        shift 2
        if [ "$check" = check ]; then answer "$what" "$kind" "$@"; else send "$@"; fi
    }
    viewStroke 400
    act "camera turns (right drag)" "" $(drag 3 "$x0" "$y0" "$x1" "$y1")
    viewStroke 150
    act "camera pans (Alt+right drag)" "" $(drag 3 "$x0" "$y0" "$x1" "$y1" alt)
    between 1 4
    turns=$picked
    viewPoint
    act "wheel turns in" view $(at "$px" "$py") $(for _ in $(seq 1 "$turns"); do click 5; done)
    act "wheel turns out" view $(at "$px" "$py") $(for _ in $(seq 1 "$turns"); do click 4; done)
}

rockLevels=(0 1000 10000 20000)
block=0
deadline=$(($(now_ms) + duration * 1000))
echo "Soak run of $bin for ${duration} s (window $wid, pid $pid)"
# At least one whole round, so the rocks reach 20,000.
while [ "$round" -eq 0 ] || [ "$(now_ms)" -lt "$deadline" ]; do
    round=$((round + 1))
    for line in $(seq 1 ${#machineNames[@]}); do
        choose "$line"
        setRocks "${rockLevels[block % ${#rockLevels[@]}]}"
        block=$((block + 1))
        for ((i = 0; i < machineSliders[line - 1]; ++i)); do moveSlider "$line" "$i"; done
        answer "viewpoint buttons" panel $(point machineButton) $(click 1)
        cameraActions no
        answer "viewpoint buttons" panel $(point driverButton) $(click 1)
        cameraActions no
        answer "viewpoint buttons" panel $(point worldButton) $(click 1)
        cameraActions check
        answer "right double clicks" view $(at "$viewCentreX" "$viewCentreY") $(click 3) $(click 3)
        answer "reset" view $(point resetButton) $(click 1)
        [ "$round" -gt 1 ] && [ "$(now_ms)" -ge "$deadline" ] && break
    done
done
finish
