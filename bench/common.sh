# shellcheck shell=bash
# Sourced by the benchmark, start-up and soak scripts: building the Release
# tree, running the real program on an X display and watching its window.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_build=$top/build-bench
# shellcheck source=../scripts/packages.sh
source "$top/scripts/packages.sh"
# shellcheck source=../scripts/display.sh
source "$top/scripts/display.sh"

# Installs what building and watching need, then builds the program and the
# frame benchmark in Release in build-bench.
build_bench_tree() {
    need_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" libbenchmark-dev \
        "${DRIVE_PACKAGES[@]}"
    cmake -S "$top" -B "$bench_build" -DCMAKE_BUILD_TYPE=Release -DMOUNDRY_BENCH=ON \
        -DMOUNDRY_TESTS=OFF -DMOUNDRY_WERROR=ON
    cmake --build "$bench_build" -j "$(nproc)" --target moundry moundry_bench \
        moundry_site_file_bench moundry_controls_bench moundry_motion_bench moundry_pose_bench \
        moundry_clearance_bench moundry_recording_bench moundry_export_bench \
        moundry_drawing_bench moundry_zones_bench \
        moundry_picture_watch moundry_least_window moundry_startup_watch \
        >/dev/null
}

# Sets `bin` to the program at the path given, or, without one, to
# build-bench's, built first.
program_or_bench_build() {
    if [ -n "${1:-}" ]; then
        bin=$1
    else
        build_bench_tree
        bin=$bench_build/moundry
    fi
}

# Milliseconds since the epoch, without starting a process.
now_ms() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((t / 1000))
}

# The id of the visible window titled "Moundry", or nothing.
moundry_window() {
    { xdotool search --onlyvisible --name '^Moundry$' 2>/dev/null || true; } | head -n 1
}

# "R G B" (0-255) of the pixel at (x, y) of a window, or nothing when the
# window cannot be read.
window_pixel() {
    { import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null || true; } |
        sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p'
}

# True when the pixel at (x, y) of the window shows the site view's clear
# colour, the dark blue (0, 0, 0.3) behind the scene: the view has drawn.
shows_sky() {
    local r g b
    read -r r g b < <(window_pixel "$1" "$2" "$3") || return 1
    [ -n "$b" ] && [ "$r" -lt 12 ] && [ "$g" -lt 12 ] && [ "$b" -ge 64 ] && [ "$b" -le 90 ]
}

# Resident memory of a process in KiB: VmRSS or VmHWM (the peak).
memory_kib() {
    awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status" 2>/dev/null
}

# Waits until the program `pid` shows its window with the site view drawn,
# and puts the window's id in `wid`. Fails when the program ends or the
# window has not shown within `timeoutMs`.
wait_for_window() {
    local pid=$1 timeoutMs=$2 start
    start=$(now_ms)
    wid=""
    until [ -n "$wid" ] && shows_sky "$wid" 20 20; do
        if ! kill -0 "$pid" 2>/dev/null || [ $(($(now_ms) - start)) -gt "$timeoutMs" ]; then
            return 1
        fi
        [ -z "$wid" ] && wid=$(moundry_window)
    done
    return 0
}
