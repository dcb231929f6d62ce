#!/usr/bin/env bash
# Builds Moundry with its tests and runs every one. Installs what is missing
# first; runs the GUI tests under Xvfb when there is no display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
# shellcheck source=display.sh
source "$top/scripts/display.sh"
# shellcheck source=sanitizers.sh
source "$top/scripts/sanitizers.sh"
need_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
    "${SANITIZER_PACKAGES[@]}" "${RECORDING_CHECK_PACKAGES[@]}" "${DRAWING_CHECK_PACKAGES[@]}" \
    "${DRAWING_VIEWER_PACKAGES[@]}" "${BROWSER_PACKAGES[@]}" "${EXPORT_CHECK_PACKAGES[@]}"
need_node_packages

# The npm packages the 3D export's tests read its files with, pinned in
# tests/export/js's lockfile, installed into a build folder's copy of it
# (tests/export-js): again only when the lockfile has changed.
install_export_checks() {
    local checks=$1/tests/export-js
    cmp -s "$checks/package-lock.json" "$checks/node_modules/.installed-lock" && return 0
    (cd "$checks" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$checks/package-lock.json" "$checks/node_modules/.installed-lock"
}

# The code keeps the layout .clang-format describes, as one named version of
# clang-format lays it out: another version would move other lines.
if ! command -v "$CLANG_FORMAT" >/dev/null; then
    echo "The layout check needs $CLANG_FORMAT (the Debian package of that name);" \
        "another clang-format version lays code out differently." >&2
    exit 1
fi
(cd "$top" && git ls-files '*.cpp' '*.h' | xargs "$CLANG_FORMAT" --dry-run --Werror)

# The commits since CONTRIBUTING.md keep its subject rule and merge nothing
# from main (it says why it skips where there is no history).
bash "$top/scripts/commit-check.sh" "$top"

jobs=$(nproc)

# The first build: GCC, the tests and the benchmarks, warnings as errors.
build=$top/build-test
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOUNDRY_TESTS=ON \
    -DMOUNDRY_BENCH=ON -DMOUNDRY_WERROR=ON
install_export_checks "$build"
cmake --build "$build" -j "$jobs"
# ctest runs inside the build tree, which any CMake from 3.16 on takes (its
# --test-dir option needs 3.20).
(cd "$build" && with_display ctest --output-on-failure -j "$jobs")

# The same suite once more, built by clang++ with AddressSanitizer and
# UndefinedBehaviorSanitizer: a second compiler, so that code only one of
# them accepts, or warns about, fails here.
asan=$top/build-asan
sanitizer_build "$asan" -DMOUNDRY_TESTS=ON
install_export_checks "$asan"
cmake --build "$asan" -j "$jobs"
use_sanitizer_options
(cd "$asan" && with_display ctest --output-on-failure -j "$jobs")
