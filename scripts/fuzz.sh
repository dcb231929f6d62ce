#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for as long as asked:
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS is each target's time (default 60); the targets are site-reader,
# command-line, typed-value, tool-target and recovery-reader (default all).
# Each starts from its seeds in fuzz/corpus/TARGET and keeps what it learns
# in build-fuzz/corpus/TARGET. An input that finds a fault is written to
# build-fuzz/found/TARGET/ and the run fails: add the input to
# fuzz/regressions/TARGET/, where the ordinary tests check it from then on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
# shellcheck source=sanitizers.sh
source "$top/scripts/sanitizers.sh"
need_packages "${BUILD_PACKAGES[@]}" "${SANITIZER_PACKAGES[@]}"

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(site-reader command-line typed-value tool-target recovery-reader)

build=$top/build-fuzz
sanitizer_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOUNDRY_TESTS=OFF \
    -DMOUNDRY_FUZZ=ON
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz-}"
use_sanitizer_options

status=0
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    found=$build/found/$target
    mkdir -p "$corpus" "$found"
    echo "== $target: $seconds s"
    if ! "$build/fuzz/fuzz-$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$found/" "$corpus" "$top/fuzz/corpus/$target" \
        2>"$build/$target.log"; then
        tail -n 30 "$build/$target.log" >&2
        echo "FAULT in $target: the input is in $found/; add it to fuzz/regressions/$target/" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units|^Done' "$build/$target.log" || true
    fi
done
exit $status
