#!/usr/bin/env bash
# Builds Moundry with its tests and runs every one. Installs what is missing
# first; runs the GUI tests under Xvfb when there is no display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
need_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" libgtest-dev libgmock-dev xvfb xauth

jobs=$(nproc)

# Runs a command with an X display: the current one, or a private Xvfb.
with_display() {
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s '-screen 0 1024x768x24' "$@"
    fi
}

build=$top/build-test
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOUNDRY_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
with_display ctest --test-dir "$build" --output-on-failure -j "$jobs"
