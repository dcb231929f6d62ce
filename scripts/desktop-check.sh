#!/usr/bin/env bash
# Builds the Debian package (`cpack -G DEB` in build-package/) and checks it
# with the tools of its ecosystem: lintian (no errors), appstreamcli, the
# desktop entry's and the manual page's checks. Then installs it with apt and
# checks it as a desktop sees it: the installed program writes the start
# picture with a display and without; xdg-mime and GIO know the example
# sites' type; `gio open` starts the program on a site; and GNOME's
# thumbnail factory, running the thumbnailer under bubblewrap, makes the
# thumbnail `moundry --screenshot --size 128` writes, with a display and
# without.
#
# Usage: bash scripts/desktop-check.sh             install in a throw-away
#            sandbox (this machine's /usr, /etc and /var stay as they were)
#        bash scripts/desktop-check.sh --install   install on this system
#            for real (the fresh-root check does, in its root)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
# shellcheck source=display.sh
source "$top/scripts/display.sh"

log() { printf '[desktop-check] %s\n' "$*"; }
fail() {
    log "FAIL: $*"
    exit 1
}

# The installed program, as a desktop finds it; called in the system that has
# the package installed.
installed_checks() {
    local scratch examples=/usr/share/doc/moundry/examples
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' RETURN
    [ -x /usr/bin/moundry ] || fail "/usr/bin/moundry is not installed"

    # The start picture, with a display and without one.
    with_display /usr/bin/moundry --screenshot "$scratch/start-display.png"
    env -u DISPLAY /usr/bin/moundry --screenshot "$scratch/start-offscreen.png"
    cmp -s "$scratch/start-display.png" "$scratch/start-offscreen.png" ||
        fail "the start picture differs with a display and without one"
    log "installed moundry --screenshot: the start picture, the same with a display and without"

    # A video, through the module the installed program loads from its
    # library folder.
    env -u DISPLAY /usr/bin/moundry --record "$scratch/dig.mp4" --size 64 --fps 5 \
        "$examples/dig-and-dump.moundry.json"
    [ "$(od -A n -c -j 4 -N 4 "$scratch/dig.mp4" | tr -d ' ')" = ftyp ] ||
        fail "the installed moundry --record wrote no MP4"
    log "installed moundry --record: an MP4, through $(ls /usr/lib/*/moundry/moundry-mp4.so)"
    env -u DISPLAY /usr/bin/moundry --record "$scratch/dig.webp" --size 64 --fps 5 \
        "$examples/dig-and-dump.moundry.json"
    [ "$(od -A n -c -j 8 -N 4 "$scratch/dig.webp" | tr -d ' ')" = WEBP ] ||
        fail "the installed moundry --record wrote no WebP"
    log "installed moundry --record: a WebP, through $(ls /usr/lib/*/moundry/moundry-webp.so)"

    # The user guide the help names, with every picture it shows beside it.
    local guide=/usr/share/doc/moundry/user-guide.md picture pictures=0
    [ -s "$guide" ] || fail "$guide is not installed"
    while read -r picture; do
        [ -s "/usr/share/doc/moundry/$picture" ] || fail "the guide's $picture is not installed"
        pictures=$((pictures + 1))
    done < <(grep -o '!\[[^]]*\]([^)]*)' "$guide" | sed 's/.*(\(.*\))/\1/')
    [ "$pictures" -gt 0 ] || fail "the installed guide shows no picture"
    log "the user guide and its $pictures pictures are in /usr/share/doc/moundry/"

    # The file type, by name and by content.
    local site type
    for site in "$examples"/*.moundry.json; do
        type=$(xdg-mime query filetype "$site")
        [ "$type" = application/x-moundry-site ] || fail "xdg-mime: $site is $type"
        type=$(gio info -a standard::content-type "$site" | sed -n 's/^ *standard::content-type: //p')
        [ "$type" = application/x-moundry-site ] || fail "gio: $site is $type"
    done
    cp "$examples/quarry.moundry.json" "$scratch/quarry"
    type=$(gio info -a standard::content-type "$scratch/quarry" | sed -n 's/^ *standard::content-type: //p')
    [ "$type" = application/x-moundry-site ] || fail "gio: a site file with no extension is $type"
    log "xdg-mime and gio: every example is application/x-moundry-site (by content too)"

    # The desktop entry opens a site file: the program starts with the
    # file's path as its one argument (found by that whole command line, as
    # other programs called moundry may be running on this machine).
    with_display bash -c '
        gio open "$1"
        for i in $(seq 100); do
            pid=$(pgrep -xf "moundry $1") && break
            sleep 0.1
        done
        [ -n "${pid:-}" ] || { echo "gio open started no \"moundry $1\""; exit 1; }
        kill "$pid"' gio-open "$examples/quarry.moundry.json" || fail "gio open"
    log "gio open $examples/quarry.moundry.json: starts moundry on it"

    # The file manager's thumbnail.
    with_display /usr/bin/moundry --screenshot "$scratch/display.png" --size 128 \
        "$examples/quarry.moundry.json"
    env -u DISPLAY /usr/bin/moundry --screenshot "$scratch/offscreen.png" --size 128 \
        "$examples/quarry.moundry.json"
    # The factory, started from a desktop session and from none (it keeps
    # its sandbox's caches under the home).
    local where
    for where in with_display "env -u DISPLAY"; do
        HOME=$scratch XDG_CACHE_HOME=$scratch/cache $where python3 \
            "$top/scripts/thumbnail-factory.py" "$examples/quarry.moundry.json" \
            "$scratch/display.png" "$scratch/offscreen.png" ||
            fail "GNOME's thumbnail factory ($where)"
    done
    log "GNOME's thumbnail factory, with a display and without: the quarry's thumbnail is" \
        "moundry --screenshot --size 128"
}

if [ "${1:-}" = --installed-checks ]; then
    installed_checks
    exit 0
fi

need_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
    "${DESKTOP_CHECK_PACKAGES[@]}"

# The package, built as a user would build a release.
build=$top/build-package
rm -f "$build"/moundry_*.deb
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOUNDRY_TESTS=OFF \
    -DMOUNDRY_WERROR=ON
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/moundry_*.deb)
log "built $deb"
depends=$(dpkg-deb --field "$deb" Depends)
echo "$depends"
# The copyright file names the licence of every library the program and its
# video module link: each package dpkg-shlibdeps found for them (one of
# each set of alternatives). Mesa's drivers, which are loaded rather than
# linked, are left out.
while read -r alternatives; do
    case $alternatives in libgl1-mesa-dri | libglx-mesa0 | libegl-mesa0) continue ;; esac
    named=
    for package in ${alternatives//|/ }; do
        pattern=${package//./\\.}
        grep -qE "[ (,]${pattern//+/\\+}[),]" "$top/data/copyright" && named=$package
    done
    [ -n "$named" ] || fail "data/copyright does not name $alternatives, which the package depends on"
done < <(sed 's/ *([^)]*)//g; s/, */\n/g; s/ *| */|/g' <<<"$depends")
log "data/copyright names every library package the program links"

# Debian's and the desktop's checks of what it installs.
lintian --display-info --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
    fail "lintian reports errors"
log "lintian: no errors"
# The metadata and the manual page as the build wrote them, the version in.
appstreamcli validate --no-net "$build"/doc/*.metainfo.xml
desktop-file-validate "$top/data/moundry.desktop" || fail "desktop-file-validate"
log "desktop-file-validate: passes"
warnings=$(MANWIDTH=80 man --warnings -l "$build/doc/moundry.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"
log "MANWIDTH=80 man --warnings -l build-package/doc/moundry.1: no warnings"

if [ "${1:-}" = --install ]; then
    DEBIAN_FRONTEND=noninteractive apt install -y "$deb"
    installed_checks
else
    # The system's own folders under overlays that vanish with the sandbox.
    [ "$(id -u)" -eq 0 ] || fail "installing in the sandbox needs root (or use --install)"
    bwrap --dev-bind / / \
        --overlay-src /usr --tmp-overlay /usr \
        --overlay-src /etc --tmp-overlay /etc \
        --overlay-src /var --tmp-overlay /var \
        --tmpfs /root --die-with-parent \
        bash -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$1" >/dev/null &&
            bash "$2" --installed-checks' sandbox "$deb" "$0"
fi
log "PASS"
