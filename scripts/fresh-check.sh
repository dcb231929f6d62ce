#!/usr/bin/env bash
# Runs the README's two commands, word for word, in a fresh minimal Debian 12
# root, as a newcomer would on a new machine: whatever this machine has
# installed, the commands get only what they install themselves.
#
# The stages, in order (STAGES below; each is one function stage_NAME):
#   base  the base root, `debootstrap --variant=minbase bookworm` plus git,
#         kept in $MOUNDRY_FRESH_CACHE (default /var/cache/moundry-fresh)
#         and made again when missing or older than a week
#   root  a fresh copy of it for this run, with the committed HEAD cloned
#         into /root/moundry; apt's downloads are kept beside the base
#         root (archives/), so a run fetches only packages it has not seen
#   run   `bash scripts/run.sh --screenshot OUT` under an Xvfb started here;
#         OUT must be the start picture
#   test  `bash scripts/test.sh`, the whole suite
#   package  `bash scripts/desktop-check.sh --install`: builds the Debian
#         package, checks it with lintian and the desktop's tools, installs
#         it with apt and checks the installed program, file type, desktop
#         entry and thumbnailer; then the installed `moundry --screenshot`
#         must write the very start picture the run command wrote
# Every mount and process the check made is removed at the end, when a
# stage fails and when the check is interrupted.
#
# Usage: bash scripts/fresh-check.sh [STAGE...]   (as root, or through sudo)
#   with no stage named, all of them; naming some (run, test, package) runs
#   base and root, then those, to try one stage again (package compares with
#   the start picture an earlier run stage kept)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"

STAGES=(base root run test package)
if [ $# -gt 0 ]; then
    for stage in "$@"; do
        case " ${STAGES[*]:2} " in
        *" $stage "*) ;;
        *) echo "fresh-check: no stage $stage (the stages: ${STAGES[*]})" >&2 && exit 2 ;;
        esac
    done
    STAGES=(base root "$@")
fi

cache=${MOUNDRY_FRESH_CACHE:-/var/cache/moundry-fresh}
base=$cache/bookworm-minbase-git
max_age_days=7
work=
root=
holder=
making_base=
xvfb_pid=
mounts=()
npm_settings=()
timings=()

log() { printf '[fresh-check %s] %s\n' "$(date -u +%H:%M:%S)" "$*"; }
fail() {
    log "FAIL: $*"
    exit 1
}

# --- what the stages share -------------------------------------------------

# One of the host's npm settings, or the default given where the host has
# no npm or no such setting.
host_npm_setting() {
    local value=
    command -v npm >/dev/null && value=$(npm config get "$1" 2>/dev/null)
    [ -n "$value" ] && [ "$value" != null ] && [ "$value" != undefined ] || value=$2
    echo "$value"
}

# The Debian mirror and security mirror the host's apt uses (its deb822 and
# one-line sources), or Debian's own when it names none.
host_mirror() {
    local suite=$1 fallback=$2 uri
    uri=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk -v suite="$suite" '
        BEGIN { RS = ""; FS = "\n" }
        {
            uris = ""; ok = 0; enabled = 1
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
                if ($i ~ /^Suites:/) { n = split($i, s, /[ \t]+/); for (j = 2; j <= n; j++) if (s[j] == suite) ok = 1 }
                if ($i ~ /^Enabled:[ \t]*no/) enabled = 0
            }
            if (ok && enabled && uris != "") { split(uris, u, /[ \t]+/); print u[1]; exit }
        }')
    if [ -z "$uri" ]; then
        uri=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            sed -n "s/^deb \(\[[^]]*\] \)\?\([^ ]*\) $suite .*/\2/p" | head -n 1)
    fi
    echo "${uri:-$fallback}"
}

# Runs a command line inside the root, as root in /, with a clean
# environment; VAR=value words before it are added to that environment. The
# command enters the root's own mount namespace, where the root is the
# namespace's root, not a chroot: the kernel refuses user namespaces to a
# chrooted process, and the thumbnail factory's bubblewrap needs one. It
# runs in the background and is waited for, so that an interrupt reaches the
# clean-up at once.
in_root() {
    local command=${*: -1}
    nsenter --mount="/proc/$holder/ns/mnt" -- /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        "${@:1:$#-1}" bash -c "cd / && $command" &
    wait $!
}

# Makes the root's mount namespace: a process in a private copy of the
# host's mounts that moves the root (with what is mounted inside it) to the
# namespace's /, drops the host's folders and then only holds the namespace
# open; in_root enters it.
hold_root_namespace() {
    unshare --mount --propagation private -- bash -c '
        mount --rbind "$1" "$1" && cd "$1" && mkdir -p .host && pivot_root . .host &&
            cd / && umount -l /.host && rmdir /.host && exec sleep infinity' hold "$root" &
    holder=$!
    local i
    for ((i = 0; i < 100; i++)); do
        [ "$(readlink "/proc/$holder/exe" 2>/dev/null)" = /usr/bin/sleep ] && return 0
        kill -0 "$holder" 2>/dev/null || fail "the root's mount namespace could not be made"
        sleep 0.1
    done
    fail "the root's mount namespace was not ready in 10 s"
}

# Ends every process in the root's mount namespace, the holder last.
end_processes_in_root() {
    local namespace signal pid pids
    namespace=$(readlink "/proc/$holder/ns/mnt") || return 0
    for signal in TERM KILL; do
        pids=()
        for pid in $(processes_linked ns/mnt "$namespace"); do
            [ "$pid" != "$holder" ] && pids+=("$pid")
        done
        [ ${#pids[@]} -eq 0 ] && break
        kill -s "$signal" "${pids[@]}" 2>/dev/null || true
        sleep 1
    done
    kill -KILL "$holder" 2>/dev/null || true
    wait "$holder" 2>/dev/null || true
}

# Mounts something at a path inside the root and remembers it for the
# clean-up: in_root_mount PATH mount-arguments...
in_root_mount() {
    local target=$root/$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounts+=("$target")
}

# The processes whose /proc/PID/LINK (root, ns/mnt) points at TARGET: one
# find over them all, rather than a readlink for each of the machine's
# processes, which takes long on a busy machine.
processes_linked() {
    local link=$1 target=$2
    # -lname takes a pattern: brackets in the target stand for themselves.
    target=${target//\[/\\[}
    target=${target//]/\\]}
    find /proc/[0-9]*/"$link" -maxdepth 0 -lname "$target" 2>/dev/null | cut -d / -f 3
}

# Ends every process whose root is the given folder (debootstrap's chroot).
end_processes_in() {
    local signal pids
    for signal in TERM KILL; do
        mapfile -t pids < <(processes_linked root "$1")
        [ ${#pids[@]} -eq 0 ] && return 0
        kill -s "$signal" "${pids[@]}" 2>/dev/null || true
        sleep 1
    done
}

# Ends every process in the fresh root, then the Xvfb, unmounts
# everything in the reverse order of mounting and removes the copy. A base
# root left half made (debootstrap interrupted) loses its processes and
# mounts too; the next run makes it again.
cleanup() {
    local status=$? started=$SECONDS
    trap - EXIT INT TERM HUP
    [ -n "$holder" ] && end_processes_in_root
    if [ -n "$making_base" ]; then
        kill -TERM -- "-$making_base" 2>/dev/null || true
        wait "$making_base" 2>/dev/null || true
        end_processes_in "$base.new"
        local target
        awk -v under="$base.new/" 'index($2, under) == 1 { print $2 }' /proc/mounts | sort -r |
            while read -r target; do umount -l "$target" || true; done
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
    done
    # The copy goes only once nothing is mounted under it any more: the root
    # holds the host's /dev and /tmp.
    if [ -n "$work" ]; then
        if grep -qF " $work/" /proc/mounts; then
            log "left $work in place: something is still mounted under it"
        else
            rm -rf "$work"
        fi
    fi
    timings+=("$(printf '%-8s %4d s' clean-up $((SECONDS - started)))")
    report_timings
    log "in all: $((SECONDS / 60)) min $((SECONDS % 60)) s"
    if [ $status -eq 0 ]; then
        log "PASS: both README commands work in a fresh Debian 12 root"
    else
        log "FAIL (status $status)"
    fi
    exit $status
}

report_timings() {
    local line
    [ ${#timings[@]} -gt 0 ] || return 0
    log "stage times:"
    for line in "${timings[@]}"; do
        log "  $line"
    done
}

# --- the stages --------------------------------------------------------------

# The cached base root, made again when missing or more than a week old.
stage_base() {
    mkdir -p "$cache"
    # One run at a time makes the base; runs that use it hold it shared.
    exec 8>"$cache/lock"
    flock -x 8
    if [ -f "$base.made" ] && [ -z "$(find "$base.made" -mtime "+$((max_age_days - 1))")" ]; then
        log "base root from $(date -u -r "$base.made" '+%Y-%m-%d %H:%M') UTC, in $base"
    else
        log "making the base root in $base (debootstrap from $mirror)"
        rm -rf "$base" "$base.new" "$base.made" "$cache/archives"
        # In a process group of its own, which the clean-up can end whole.
        setsid debootstrap --variant=minbase --include=git bookworm "$base.new" "$mirror" \
            >"$cache/debootstrap.log" 2>&1 &
        making_base=$!
        wait $making_base || {
            tail -n 20 "$cache/debootstrap.log"
            fail "debootstrap failed (whole log: $cache/debootstrap.log)"
        }
        mv "$base.new" "$base"
        making_base=
        touch "$base.made"
    fi
    flock -s 8
}

# This run's own root: the base under an overlay (a full copy where overlays
# cannot be mounted), the host's mirror and name service, and the committed
# HEAD cloned inside.
stage_root() {
    work=$(mktemp -d /var/tmp/moundry-fresh.XXXXXX)
    mkdir -p "$work/upper" "$work/overlay-work" "$work/root"
    root=$work/root
    if mount -t overlay overlay \
        -o "lowerdir=$base,upperdir=$work/upper,workdir=$work/overlay-work" "$root" 2>/dev/null; then
        mounts+=("$root")
    else
        log "no overlay here: copying the base root"
        cp -a "$base/." "$root/"
    fi
    in_root_mount proc -t proc proc
    in_root_mount sys -t sysfs sysfs
    in_root_mount dev --bind /dev
    in_root_mount dev/pts --bind /dev/pts
    in_root_mount dev/shm -t tmpfs tmpfs
    # The host's /tmp: X servers find a free display number by the lock
    # files there, and the root shares the host's abstract X sockets, so the
    # test command's Xvfb must see the host's displays to pick a free one.
    in_root_mount tmp --bind /tmp
    # The packages apt downloads, kept between runs beside the base root:
    # every run still installs them all itself, but fetches only what is new.
    # One run at a time holds them; another at the same time fetches its own.
    exec 9>"$cache/archives.lock"
    if flock -n 9; then
        mkdir -p "$cache/archives/partial"
        in_root_mount var/cache/apt/archives --bind "$cache/archives"
    else
        log "another run holds the downloaded packages: this one fetches its own"
    fi

    hold_root_namespace

    cp -L /etc/resolv.conf /etc/hosts "$root/etc/"
    rm -f "$root/etc/apt/sources.list"
    cat >"$root/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security_mirror
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    # The host's settings for reaching that mirror (a proxy, a snapshot's
    # expired release dates), and nothing else of its apt.
    apt-config dump | grep -E '^Acquire::(https?::Proxy|Check-Valid-Until|Check-Date) ' \
        >"$root/etc/apt/apt.conf.d/99host-mirror" || true
    # Likewise the host's way to npm's registry, for the export's checks:
    # the registry it uses and the certificate authorities it trusts, which
    # on a network whose proxy signs TLS itself include one that Debian's
    # bundle in the root lacks.
    npm_settings=(npm_config_registry="$(host_npm_setting registry https://registry.npmjs.org/)")
    local authorities
    authorities=${NODE_EXTRA_CA_CERTS:-$(host_npm_setting cafile '')}
    if [ -f "$authorities" ]; then
        cp -L "$authorities" "$root/etc/host-certificate-authorities.crt"
        npm_settings+=(NODE_EXTRA_CA_CERTS=/etc/host-certificate-authorities.crt)
    fi

    git -C "$top" bundle create "$root/root/moundry.bundle" HEAD 2>/dev/null
    in_root 'git -c advice.detachedHead=false clone -q /root/moundry.bundle /root/moundry &&
        rm /root/moundry.bundle'
    log "cloned $(git -C "$top" log -1 --format='%h %s' HEAD)"
}

# The run command writes the start picture under an X server of the check's
# own: a PNG of the view's size at start.
stage_run() {
    local displayfile=$work/display i
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        [ -s "$displayfile" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
        sleep 0.1
    done
    [ -s "$displayfile" ] || fail "Xvfb gave no display number"
    local display
    display=:$(cat "$displayfile")
    log "Xvfb on $display"

    in_root "DISPLAY=$display" 'cd /root/moundry && bash scripts/run.sh --screenshot /root/start.png'
    local picture=$root/root/start.png
    [ -s "$picture" ] || fail "the run command wrote no picture"
    local header
    header=$(od -A n -t x1 -N 24 "$picture" | tr -d ' \n')
    # The PNG signature, the IHDR chunk and the view's start size, 625 x 590.
    [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "the picture is not a PNG"
    [ "${header:32:16}" = 000002710000024e ] ||
        fail "the picture is not 625 x 590 (IHDR $((16#${header:32:8})) x $((16#${header:40:8})))"
    cp "$picture" "$cache/start.png"
    log "the start picture: 625 x 590, $(stat -c %s "$picture") bytes (kept as $cache/start.png)"
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

# The test command, whole, with no display: it starts its own Xvfb.
stage_test() {
    in_root "${npm_settings[@]}" 'cd /root/moundry && bash scripts/test.sh'
}

# The Debian package, built, checked, installed with apt and checked again
# as a desktop sees it; then the installed program, found on the PATH as a
# user starts it, writes the start picture with no display at all.
stage_package() {
    in_root 'cd /root/moundry && bash scripts/desktop-check.sh --install'
    in_root 'moundry --screenshot /root/installed-start.png'
    [ -s "$cache/start.png" ] || fail "no start picture of a run stage to compare with"
    cmp -s "$root/root/installed-start.png" "$cache/start.png" ||
        fail "the installed moundry --screenshot wrote another picture than the run command"
    log "the installed moundry --screenshot: the same start picture as the run command"
}

# --- the run -----------------------------------------------------------------

if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || fail "the check needs root (debootstrap, mount, chroot)"
    exec sudo --preserve-env=MOUNDRY_FRESH_CACHE bash "$0" "$@"
fi
need_packages "${FRESH_CHECK_PACKAGES[@]}"
mirror=$(host_mirror bookworm http://deb.debian.org/debian)
security_mirror=$(host_mirror bookworm-security http://deb.debian.org/debian-security)

trap cleanup EXIT
trap 'log "interrupted"; exit 130' INT TERM HUP
for stage in "${STAGES[@]}"; do
    log "stage $stage"
    started=$SECONDS
    "stage_$stage"
    timings+=("$(printf '%-8s %4d s' "$stage" $((SECONDS - started)))")
done
