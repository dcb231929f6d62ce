#!/usr/bin/env bash
# Makes the README's pictures from the real program: the whole window at
# start, and each machine in its chase ("machine") and driver's view.
# Usage: bash docs/make-screenshots.sh [path/to/moundry]
# Needs xvfb, xdotool and imagemagick (installed when missing).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
# shellcheck source=../scripts/display.sh
source "$top/scripts/display.sh"
need_packages xvfb xauth xdotool imagemagick

program=${1:-$top/build/moundry}
if [ ! -x "$program" ]; then
    cmake -S "$top" -B "$top/build" -DMOUNDRY_TESTS=OFF >/dev/null
    cmake --build "$top/build" --target moundry -j "$(nproc)"
fi

if [ -z "${INSIDE_XVFB:-}" ]; then
    INSIDE_XVFB=1 exec xvfb-run "${XVFB_ARGS[@]}" bash "$0" "$program"
fi

out=$top/docs
"$program" >/dev/null &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
xdotool search --sync --name '^Moundry$' >/dev/null
xdotool mousemove 1000 740  # keep the pointer (and tooltips) off the window
sleep 1

# The window stands at (50, 50) on the screen; the view is its left 625 x 590
# from (5, 5), the panel's widgets are at their window positions plus 50.
click() { xdotool mousemove $((50 + $1)) $((50 + $2)) click 1 mousemove 1000 740; sleep 0.6; }
grab_window() { import -window root -crop 800x600+50+50 +repage "$1"; }
grab_view() { import -window root -crop 625x590+55+55 +repage "$1"; }

grab_window "$out/moundry.png"
names=(bulldozer excavator dumptruck truckcrane)
for line in 1 2 3 4; do
    name=${names[$((line - 1))]}
    click 700 $((-5 + 17 * line))  # the machine's line in the list
    click 715 142                  # "machine"
    grab_view "$out/$name-machine.png"
    click 770 142                  # "driver"
    grab_view "$out/$name-driver.png"
    click 660 142                  # "world"
done
# Side by side, chase view left, driver's view right, at half size.
for name in "${names[@]}"; do
    convert "$out/$name-machine.png" "$out/$name-driver.png" +append -resize 50% "$out/$name.png"
    rm "$out/$name-machine.png" "$out/$name-driver.png"
done
echo "wrote $out/moundry.png and ${names[*]/%/.png} in $out"
