#!/usr/bin/env bash
# Makes the pictures of the README and the user guide from the real program:
# the whole window at start, the help, the plan view, the true plan and an
# undo over the quarry example, the overlays, the excavator's transform chain
# and a step of its build, the zones,
# the clearance and the timeline over the dig-and-dump example, a drag of a
# tool point, the notice of a site kept for recovery, each machine in its
# chase ("machine") and driver's view (written by the program's --screenshot
# from a site file that chooses them), the quarry example's picture and plan
# drawing, and the dig-and-dump cycle recorded.
# Usage: bash docs/make-screenshots.sh [path/to/moundry]
# Needs xvfb, xdotool (to find the window) and imagemagick (installed when missing).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
# shellcheck source=../scripts/display.sh
source "$top/scripts/display.sh"
need_packages "${DRIVE_PACKAGES[@]}" poppler-utils

program=${1:-$top/build/moundry}
if [ ! -x "$program" ]; then
    need_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
    cmake -S "$top" -B "$top/build" -DMOUNDRY_TESTS=OFF -DMOUNDRY_WERROR=ON
    cmake --build "$top/build" --target moundry -j "$(nproc)"
fi

# Always on a private Xvfb, even under a desktop: the pictures are cut from
# the screen's root window, where nothing but the program may show.
if [ -z "${INSIDE_XVFB:-}" ]; then
    INSIDE_XVFB=1 exec xvfb-run "${XVFB_ARGS[@]}" bash "$0" "$program"
fi

out=$top/docs
# The whole window at start: started, left alone until it has drawn, grabbed.
"$program" >/dev/null &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# The title ends in "Moundry" ("dig-and-dump.moundry.json — Moundry" with a site file open).
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 1000 740  # keep the pointer (and tooltips) off the window
sleep 1
import -window root -crop 800x600+50+50 +repage "$out/moundry.png"
kill $pid

# The help (F1) over the quarry example.
"$program" "$top/examples/quarry.moundry.json" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 750 645
sleep 1
xdotool key F1
sleep 0.5
import -window root -crop 625x590+55+55 +repage "$out/help.png"
kill $pid

# The plan view (V) of the quarry example, the whole site framed first
# (Shift+F).
"$program" "$top/examples/quarry.moundry.json" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 750 645
sleep 1
xdotool key shift+f v
sleep 0.5
import -window root -crop 625x590+55+55 +repage "$out/plan.png"
kill $pid

# The true plan (N) of the quarry example, with its grid, scale bar, north
# arrow and the machines' footprints.
"$program" "$top/examples/quarry.moundry.json" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 750 645
sleep 1
xdotool key n
sleep 0.5
import -window root -crop 625x590+55+55 +repage "$out/site-plan.png"
kill $pid

# An undo: the excavator chosen, a rock added at its bucket and taken back,
# the view grabbed while its notice says so.
"$program" "$top/examples/quarry.moundry.json" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 750 645
sleep 1
xdotool key 2 a ctrl+z
sleep 0.5
import -window root -crop 625x590+55+55 +repage "$out/undo.png"
kill $pid

# The overlays over the dig-and-dump cycle: every envelope and every joint
# frame shown, the cycle played until the excavator empties its bucket over
# the truck's bed (5.5 s in), the view grabbed.
"$program" "$top/examples/dig-and-dump.moundry.json" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
# The keys go to the window under the pointer: the strip below the panel,
# where no tooltip shows.
xdotool mousemove 750 645
sleep 1
xdotool key shift+e shift+j p
sleep 5.6
import -window root -crop 625x590+55+55 +repage "$out/overlays.png"
kill $pid

# The excavator's transform chain (X) at the start site, framed (F), the
# boom's rotation chosen (six rows down); then its build stepped to the boom
# (B), the boom's first row chosen, the frames built so far shown.
"$program" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 750 645
sleep 1
xdotool key 2 f x
sleep 0.2
xdotool key ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+Down
sleep 0.5
import -window root -crop 625x590+55+55 +repage "$out/chain.png"
xdotool key b ctrl+Up
sleep 0.5
import -window root -crop 625x590+55+55 +repage "$out/chain-step.png"
kill $pid

# The clearance over the dig-and-dump cycle: every machine's shown, the
# cycle played for a second, while the bulldozer's blade is still in the
# excavator's bucket (until 2.2 s, its notice given at 0.00 s), then paused,
# the view grabbed.
"$program" "$top/examples/dig-and-dump.moundry.json" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 750 645
sleep 1
xdotool key shift+c p
sleep 1
xdotool key p
sleep 0.5
import -window root -crop 625x590+55+55 +repage "$out/clearance.png"
kill $pid

# The quarry example in metres: U sets a world unit of 0.25 m, every
# machine's clearance and reach shown in metres, U opened again over the
# panel, the whole window grabbed.
"$program" "$top/examples/quarry.moundry.json" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 845 645
sleep 1
xdotool key u ctrl+a
xdotool type '0.25 m 1 A3 landscape'
xdotool key Return shift+c shift+e u
sleep 1
import -window root -crop 800x600+50+50 +repage "$out/units.png"
# Then every machine's zones with the margin of 1 m: the entry, the
# clearance and the envelopes put away, Shift+Z, the site fitted and looked
# at from straight above, the view grabbed.
xdotool key Escape shift+c shift+e shift+z shift+f v
sleep 1
import -window root -crop 625x590+55+55 +repage "$out/zones.png"
kill $pid

# The timeline and the excavator's plot over the dig-and-dump cycle: shown
# with Shift+L, the cursor taken to 5.5 s (End, then three keyframes back)
# and three frames on, the keyframe at 4.5 s clicked and its segment eased
# (I), the pointer left over its tick so that its time shows.
"$program" "$top/examples/dig-and-dump.moundry.json" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 750 645
sleep 1
xdotool key shift+l End bracketleft bracketleft bracketleft period period period
# The tick at 4.5 s: the view's left edge at x = 55, the span from 28 to 597
# pixels in, running from 0 s to 11 s (a second past the last keyframe); the
# strip's line 24 pixels up from the view's bottom at 645.
xdotool mousemove 316 620 click 1
xdotool key i
sleep 1
import -window root -crop 625x590+55+55 +repage "$out/timeline.png"
kill $pid

# A drag of the excavator's tool point out past its reach toward the dump
# truck: Ctrl held, the left button down, the pointer moved in steps, the
# window grabbed before the release (the marker and its line show only while
# the drag lasts).
"$program" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 750 645
sleep 1
xdotool key 2
sleep 0.3
xdotool mousemove 440 322 keydown ctrl mousedown 1
for i in $(seq 1 20); do
    xdotool mousemove $((440 - 14 * i)) $((322 + 2 * i))
    sleep 0.03
done
sleep 0.5
import -window root -crop 800x600+50+50 +repage "$out/tool-drag.png"
xdotool mouseup 1 keyup ctrl
kill $pid

# The notice of a site kept for recovery: the quarry example changed (the
# excavator chosen, a rock added), left until its recovery file is written
# (within 2 s) and its lock is old enough to be taken for one left behind
# (10 s), killed, and the program started again with the same state folder.
state=$(mktemp -d)
XDG_STATE_HOME=$state "$program" "$top/examples/quarry.moundry.json" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 750 645
sleep 1
xdotool key 2 a
sleep 11
kill -KILL $pid
wait $pid 2>/dev/null || true
XDG_STATE_HOME=$state "$program" >/dev/null &
pid=$!
xdotool search --sync --name 'Moundry$' >/dev/null
xdotool mousemove 750 645
sleep 1
import -window root -crop 625x590+55+55 +repage "$out/recovery.png"
kill $pid
wait $pid 2>/dev/null || true
rm -rf "$state"

# Each machine's views: a site file choosing the machine and the viewpoint,
# drawn by the program itself into a picture of its view.
site=$(mktemp --suffix=.json)
trap 'kill $pid 2>/dev/null || true; rm -f "$site"' EXIT
machines=(Bulldozer Excavator DumpTruck TruckCrane)
names=(bulldozer excavator dumptruck truckcrane)
for i in 0 1 2 3; do
    name=${names[$i]}
    for view in machine driver; do
        printf '{"format": "moundry-site", "version": 1, "selected": "%s", "viewpoint": "%s"}\n' \
            "${machines[$i]}" "$view" >"$site"
        "$program" --screenshot "$out/$name-$view.png" "$site"
    done
done
# Side by side, chase view left, driver's view right, at half size.
for name in "${names[@]}"; do
    convert "$out/$name-machine.png" "$out/$name-driver.png" +append -resize 50% "$out/$name.png"
    rm "$out/$name-machine.png" "$out/$name-driver.png"
done
# The quarry example as the program's --screenshot writes it.
"$program" --screenshot "$out/quarry.png" "$top/examples/quarry.moundry.json"
# The quarry example in metres with three lengths measured with the tape.
"$program" --screenshot "$out/tape.png" "$top/examples/measured-quarry.moundry.json"
# The quarry example's plan drawing as --plan writes it (a PDF on A3),
# rendered at 60 dots an inch by poppler's pdftoppm.
"$program" --plan "$out/site-drawing.pdf" "$top/examples/quarry.moundry.json"
pdftoppm -r 60 -png -singlefile "$out/site-drawing.pdf" "$out/site-drawing"
rm "$out/site-drawing.pdf"
# The dig-and-dump cycle as an animated WebP, recorded by the program
# itself, at two thirds of the view's size and 15 frames a second.
"$program" --record "$out/dig-and-dump.webp" --size 416x392 --fps 15 \
    "$top/examples/dig-and-dump.moundry.json"
echo "wrote moundry.png, help.png, plan.png, site-plan.png, undo.png, overlays.png, clearance.png, units.png, timeline.png," \
    "tool-drag.png, recovery.png, ${names[*]/%/.png}, quarry.png, tape.png, site-drawing.png and" \
    "dig-and-dump.webp in $out"
