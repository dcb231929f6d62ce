#!/usr/bin/env bash
# Makes the pictures of the README and the user guide from the real program:
# the whole window at start, the help, the site seen straight down (V), the
# true plan (N) and an undo over the quarry example, the overlays, the
# excavator's transform chain and a step of its build, the zones, the
# clearance and the timeline over the dig-and-dump example, a drag of a tool
# point, the notice of a site kept for recovery, each machine in its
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

# The program named, or build/'s brought up to date.
# shellcheck source=picture-program.sh
source "$top/docs/picture-program.sh"

# Always on a private Xvfb, even under a desktop: the pictures are cut from
# the screen's root window, where nothing but the program may show.
if [ -z "${INSIDE_XVFB:-}" ]; then
    INSIDE_XVFB=1 exec xvfb-run "${XVFB_ARGS[@]}" bash "$0" "$program"
fi

out=$top/docs
quarry=$top/examples/quarry.moundry.json
dig=$top/examples/dig-and-dump.moundry.json
view=625x590+55+55    # the 3D view, cut from the window at the top left
window=800x600+50+50  # the whole window
pid=
# A state folder of the run's own: the work a program leaves for recovery
# (the user's, or that of a program this script ended) would show its notice
# over the pictures.
XDG_STATE_HOME=$(mktemp -d)
export XDG_STATE_HOME
trap 'kill $pid 2>/dev/null || true; rm -rf "$XDG_STATE_HOME"' EXIT

# Starts the program on a site (on the start site with none), waits for its
# window, puts the pointer at x y (by default on the strip below the panel,
# where no tooltip shows: the keys go to the window under the pointer) and
# gives it a second to draw.
start() {  # start [SITE [X Y]]
    "$program" ${1:+"$1"} >/dev/null &
    pid=$!
    # The title ends in "Moundry" ("dig-and-dump.moundry.json — Moundry" with a site file open).
    xdotool search --sync --name 'Moundry$' >/dev/null
    xdotool mousemove "${2:-750}" "${3:-645}"
    sleep 1
}

# Sends keys, then waits for what they do to show.
press() {  # press SECONDS KEY...
    local seconds=$1
    shift
    xdotool key "$@"
    sleep "$seconds"
}

# Grabs the view (or what the crop names) into docs/NAME.png.
grab() {  # grab NAME [CROP]
    import -window root -crop "${2:-$view}" +repage "$out/$1.png"
}

# Ends the program and waits for its window to go, so that the next start
# finds its own; the work it leaves for recovery goes with it.
stop() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "${XDG_STATE_HOME:?}/moundry"
}

# The usual picture: the program started on a site, keys sent, a wait, the
# view grabbed.
shoot() {  # shoot NAME SITE SECONDS KEY...
    local name=$1 site=$2
    shift 2
    start "$site"
    press "$@"
    grab "$name"
    stop
}

# The whole window at start, left alone until it has drawn, the pointer
# (and tooltips) kept off it.
start "" 1000 740
grab moundry "$window"
stop

# The help (F1) over the quarry example.
shoot help "$quarry" 0.5 F1
# The quarry example seen straight down through the perspective camera (V),
# the whole site framed first (Shift+F).
shoot plan "$quarry" 0.5 shift+f v
# The true plan (N) of the quarry example, with its grid, scale bar, north
# arrow and the machines' footprints.
shoot site-plan "$quarry" 0.5 n
# An undo: the excavator chosen, a rock added at its bucket and taken back,
# the view grabbed while its notice says so.
shoot undo "$quarry" 0.5 2 a ctrl+z
# The overlays over the dig-and-dump cycle: every envelope and every joint
# frame shown, the cycle played until the excavator empties its bucket over
# the truck's bed (5.5 s in).
shoot overlays "$dig" 5.6 shift+e shift+j p

# The excavator's transform chain (X) at the start site, framed (F), the
# boom's rotation chosen (six rows down); then its build stepped to the boom
# (B), the boom's first row chosen, the frames built so far shown.
start
press 0.2 2 f x
press 0.5 ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+Down
grab chain
press 0.5 b ctrl+Up
grab chain-step
stop

# The clearance over the dig-and-dump cycle: every machine's shown, the
# cycle played for a second, while the bulldozer's blade is still in the
# excavator's bucket (until 2.2 s, its notice given at 0.00 s), then paused.
start "$dig"
press 1 shift+c p
press 0.5 p
grab clearance
stop

# The quarry example in metres: U sets a world unit of 0.25 m, every
# machine's clearance and reach shown in metres, U opened again over the
# panel, the whole window grabbed.
start "$quarry" 845 645
xdotool key u ctrl+a
xdotool type '0.25 m 1 A3 landscape'
press 1 Return shift+c shift+e u
grab units "$window"
# Then every machine's zones with the margin of 1 m: the entry, the
# clearance and the envelopes put away, Shift+Z, the site fitted and looked
# at from straight above.
press 1 Escape shift+c shift+e shift+z shift+f v
grab zones
stop

# The timeline and the excavator's plot over the dig-and-dump cycle: shown
# with Shift+L, the cursor taken to 5.5 s (End, then three keyframes back)
# and three frames on, the keyframe at 4.5 s clicked and its segment eased
# (I), the pointer left over its tick so that its time shows.
start "$dig"
xdotool key shift+l End bracketleft bracketleft bracketleft period period period
# The tick at 4.5 s: the view's left edge at x = 55, the span from 28 to 597
# pixels in, running from 0 s to 11 s (a second past the last keyframe); the
# strip's line 24 pixels up from the view's bottom at 645.
xdotool mousemove 316 620 click 1
press 1 i
grab timeline
stop

# A drag of the excavator's tool point out past its reach toward the dump
# truck: Ctrl held, the left button down, the pointer moved in steps, the
# window grabbed before the release (the marker and its line show only while
# the drag lasts).
start
press 0.3 2
xdotool mousemove 440 322 keydown ctrl mousedown 1
for i in $(seq 1 20); do
    xdotool mousemove $((440 - 14 * i)) $((322 + 2 * i))
    sleep 0.03
done
sleep 0.5
grab tool-drag "$window"
xdotool mouseup 1 keyup ctrl
stop

# The notice of a site kept for recovery: the quarry example changed (the
# excavator chosen, a rock added), left until its recovery file is written
# (within 2 s), killed, and the program started again with the same state
# folder.
start "$quarry"
press 3 2 a
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
start
grab recovery
stop

# Each machine's views: a site file choosing the machine and the viewpoint,
# drawn by the program itself into a picture of its view.
site=$(mktemp --suffix=.json)
trap 'kill $pid 2>/dev/null || true; rm -rf "$XDG_STATE_HOME" "$site"' EXIT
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
echo "wrote moundry.png, help.png, plan.png, site-plan.png, undo.png, overlays.png, chain.png, chain-step.png," \
    "clearance.png, units.png, zones.png, timeline.png," \
    "tool-drag.png, recovery.png, ${names[*]/%/.png}, quarry.png, tape.png, site-drawing.png and" \
    "dig-and-dump.webp in $out"
