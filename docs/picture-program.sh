# shellcheck shell=bash
# Sourced by the documentation's picture scripts: sets `program` to the
# program named ($1), or, without one, to build/'s, brought up to date first
# so that the pictures show the code as it is (its folder configured only
# when new, so that its options stay as they were set). Needs `top` and
# scripts/packages.sh.
program=${1:-}
if [ -z "$program" ]; then
    program=$top/build/moundry
    need_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
    [ -f "$top/build/CMakeCache.txt" ] ||
        cmake -S "$top" -B "$top/build" -DMOUNDRY_TESTS=OFF -DMOUNDRY_WERROR=ON
    cmake --build "$top/build" --target moundry -j "$(nproc)"
fi
