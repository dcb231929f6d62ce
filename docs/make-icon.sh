#!/usr/bin/env bash
# Renders the program's icon from its own scene: starts moundry under a
# private Xvfb, waits for its first frame (the whole site under the world
# camera's start pose), takes a square of the site view around the machines
# and scales it to the icon sizes under data/icons/, in the freedesktop
# layout that `cmake --install` copies. Run it again when the scene changes.
# Usage: bash docs/make-icon.sh [path/to/moundry]
# Without a path it builds build-bench/moundry first (as the benchmarks do).
set -euo pipefail
# shellcheck source=../bench/common.sh
source "$(dirname "$0")/../bench/common.sh"

if [ $# -ge 1 ]; then
    bin=$1
else
    build_bench_tree
    bin=$bench_build/moundry
fi
need_display "$0" "$bin"

# The square of the window that holds the four machines at the start pose,
# with a little sky above them.
crop=540x540+45+40
sizes=(48 64 128 256)

shot=$(mktemp --suffix=.png)
trap 'rm -f "$shot"' EXIT

"$bin" >/dev/null 2>&1 &
pid=$!
start=$(now_ms)
wid=""
until [ -n "$wid" ] && shows_sky "$wid" 20 20; do
    if ! kill -0 "$pid" 2>/dev/null || [ $(($(now_ms) - start)) -gt 30000 ]; then
        echo "moundry showed no frame" >&2
        exit 1
    fi
    [ -z "$wid" ] && wid=$(moundry_window)
done
import -window "$wid" -crop "$crop" +repage "$shot"
kill "$pid"
wait "$pid" 2>/dev/null || true

for size in "${sizes[@]}"; do
    dir=$top/data/icons/hicolor/${size}x${size}/apps
    mkdir -p "$dir"
    # No time chunks, so an unchanged scene gives byte-identical files.
    convert "$shot" -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time \
        "$dir/moundry.png"
    echo "wrote $dir/moundry.png"
done
