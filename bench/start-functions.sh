#!/usr/bin/env bash
# Writes cmake/start-functions.txt: the program's own functions that its
# window's start runs, from its start until a second after its first frame,
# as the sections the linker lays out side by side at the program's link (see
# CMakeLists.txt). Each program given is started three times under
# Valgrind's callgrind, watched as bench/startup.sh watches it, and the list
# is every function that any start ran: what a start runs depends a little
# on what it finds (the recovery folder's files, how soon the window shows).
# Give the Release build (the benchmarks') and the RelWithDebInfo build (the
# package's and the run command's): their inlining differs, and with it the
# functions that exist.
# Run it again after a change to what the start does; a function missing
# from the list still works, it only lies apart from the others.
# Runs under a private Xvfb when there is no display.
# Usage: bash bench/start-functions.sh path/to/moundry [path/to/moundry...]
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

[ $# -ge 1 ] || {
    echo "usage: bash bench/start-functions.sh path/to/moundry [path/to/moundry...]" >&2
    exit 2
}
need_packages "${PROFILE_PACKAGES[@]}"
need_display "$0" "$@"
list=$top/cmake/start-functions.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the names of the program's own functions that one start of `$1`
# ran, as the program's symbol table has them.
functions_run() {
    local bin=$1 out=$work/callgrind.out
    # The same start as bench/startup.sh's (its sky point and colour), with
    # time for the program running some fifty times slower; the watcher ends
    # it with SIGTERM, on which callgrind writes what it saw.
    rm -f "$out"
    "$(dirname "$bin")/bench/moundry_startup_watch" Moundry 20 20 00004c 12 600000 -- \
        valgrind --tool=callgrind --demangle=no --callgrind-out-file="$out" "$bin" >/dev/null
    if [ ! -s "$out" ]; then
        echo "callgrind wrote nothing for $bin" >&2
        exit 1
    fi
    # Each line of the summary: "COUNT (PERCENT) FILE:FUNCTION [OBJECT]".
    callgrind_annotate --threshold=100 "$out" |
        awk -v object="[$bin]" '$NF == object { f = $(NF - 1); sub(/^[^:]*:/, "", f); print f }'
}

for bin in "$@"; do
    bin=$(realpath "$bin")
    if [ ! -x "$(dirname "$bin")/bench/moundry_startup_watch" ]; then
        echo "$(dirname "$bin")/bench/moundry_startup_watch is missing: build the benchmarks" \
            "(bash bench/run.sh builds them)" >&2
        exit 1
    fi
    for _ in 1 2 3; do functions_run "$bin"; done >"$work/ran"
    # A function has a section under one of its names, and callgrind gives
    # one name for each address (a constructor's two names share one body):
    # every name at the address of a function that ran is listed. A thunk
    # (_ZThn16_ before the rest of a method's name: the method called
    # through another base class) lies in the section of its method. main and
    # the files' static initialisers are compiled into sections of their own
    # kind, .text.startup.
    nm --defined-only "$bin" |
        awk -v ran="$work/ran" 'BEGIN { while ((getline f <ran) > 0) wanted[f] = 1 }
            { at[$1] = at[$1] " " $3; if ($3 in wanted) hit[$1] = 1 }
            END { for (a in hit) { n = split(at[a], names, " ");
                                   for (i = 1; i <= n; i++) print names[i] } }' |
        awk '/^(main|_GLOBAL__sub_I_.*)$/ { print ".text.startup." $0; next }
             { print ".text." $0 }
             sub(/^_ZThn[0-9]+_/, "_Z") { print ".text." $0 }' >>"$work/sections"
done
# Last, every other function's section: the linker then lays out the start's
# functions first, right after the call table that the start runs through
# as well, rather than after the rest.
{
    sort -u "$work/sections"
    echo '.text.*'
} >"$list"
echo "$(($(wc -l <"$list") - 1)) functions in $list"
