#!/usr/bin/env bash
# Renders the program's icon from its own scene: has moundry write a picture
# of its view at start under a private Xvfb (the whole site under the world
# camera's start pose), takes a square of it around the machines and scales
# it to the icon sizes under data/icons/, in the freedesktop layout that
# `cmake --install` copies. Run it again when the scene changes.
# Usage: bash docs/make-icon.sh [path/to/moundry]
# Without a path it builds build-bench/moundry first (as the benchmarks do).
set -euo pipefail
# shellcheck source=../bench/common.sh
source "$(dirname "$0")/../bench/common.sh"

program_or_bench_build "${1:-}"
need_display "$0" "$bin"

# The square of the site view that holds the four machines at the start
# pose, with a little sky above them.
crop=540x540+40+35
sizes=(48 64 128 256)

shot=$(mktemp --suffix=.png)
trap 'rm -f "$shot"' EXIT
"$bin" --screenshot "$shot"
convert "$shot" -crop "$crop" +repage "$shot"

for size in "${sizes[@]}"; do
    dir=$top/data/icons/hicolor/${size}x${size}/apps
    mkdir -p "$dir"
    # No time chunks, so an unchanged scene gives byte-identical files.
    convert "$shot" -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time \
        "$dir/moundry.png"
    echo "wrote $dir/moundry.png"
done
