# shellcheck shell=bash
# Sourced by the scripts that need an X display: the tests, the benchmarks,
# the start-up and soak runs.

# The private display: one 24-bit screen. -noreset: an X server resets when
# its last client leaves and refuses connections meanwhile, which would fail
# a program that starts just then.
XVFB_ARGS=(-a -s '-screen 0 1024x768x24 -noreset')

# Runs a command with an X display: the current one, or a private Xvfb.
with_display() {
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run "${XVFB_ARGS[@]}" "$@"
    fi
}

# Starts a script again under a private Xvfb when there is no display; call
# it as `need_display "$0" "$@"` (the script and its arguments).
need_display() {
    if [ -z "${DISPLAY:-}" ]; then
        exec xvfb-run "${XVFB_ARGS[@]}" bash "$@"
    fi
}
