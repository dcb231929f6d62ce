#!/usr/bin/env bash
# Makes the user guide's pictures of the 3D export opened in another
# program: the start site and the dig-and-dump cycle (at its third second),
# each exported by the program and shown by three.js's glTF loader in headless
# Chromium, on a page served from the loopback address (tests/export/js's
# show.py, with the npm packages of its lockfile installed into a temporary
# folder).
# Usage: bash docs/make-export-pictures.sh [path/to/moundry]
# Needs chromium, python3, node and npm (installed when missing).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
need_packages "${BROWSER_PACKAGES[@]}" "${EXPORT_CHECK_PACKAGES[@]}"
need_node_packages

# The program named, or build/'s brought up to date.
# shellcheck source=picture-program.sh
source "$top/docs/picture-program.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$top"/tests/export/js/{package.json,package-lock.json,show.html,show.mjs,show.py} "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

# The export needs no display: it draws offscreen.
env -u DISPLAY "$program" --export "$work/start.glb"
env -u DISPLAY "$program" --export "$work/dig-and-dump.glb" \
    "$top/examples/dig-and-dump.moundry.json"
python3 "$work/show.py" --size 640x480 "$work/start.glb" "$work/start.json" \
    "$top/docs/export-start.png"
python3 "$work/show.py" --size 640x480 --at 3 "$work/dig-and-dump.glb" "$work/cycle.json" \
    "$top/docs/export-cycle.png"
echo "Wrote docs/export-start.png and docs/export-cycle.png"
