#!/usr/bin/env bash
# Builds Moundry and starts it. Installs what is missing first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
need_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOUNDRY_TESTS=OFF \
    -DMOUNDRY_WERROR=ON
cmake --build "$top/build" --target moundry -j "$(nproc)"
exec "$top/build/moundry" "$@"
