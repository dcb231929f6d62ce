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
need_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${RECORDING_CHECK_PACKAGES[@]}" \
    libgtest-dev libgmock-dev \
    libbenchmark-dev xvfb xauth clang-format

# The code keeps the layout .clang-format describes.
(cd "$top" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror)

jobs=$(nproc)

build=$top/build-test
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOUNDRY_TESTS=ON -DMOUNDRY_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"
# ctest runs inside the build tree, which any CMake from 3.16 on takes (its
# --test-dir option needs 3.20).
(cd "$build" && with_display ctest --output-on-failure -j "$jobs")

# The same suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
asan=$top/build-asan
cmake -S "$top" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DMOUNDRY_TESTS=ON -DMOUNDRY_SANITIZE=ON >/dev/null
cmake --build "$asan" -j "$jobs"
use_sanitizer_options
(cd "$asan" && with_display ctest --output-on-failure -j "$jobs")
