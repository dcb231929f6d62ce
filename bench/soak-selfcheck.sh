#!/usr/bin/env bash
# Shows that the soak run can fail: runs it on the program as it is (it must
# pass), on the program with its standard output sent to /dev/null (it must
# fail on the first machine choice) and on the program stopped with SIGSTOP
# half way through the run (it must fail because the program stops answering).
#
# Usage: bash bench/soak-selfcheck.sh [seconds per run (default 60)] [path/to/moundry]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
source "$here/common.sh"
need_display "$0" "$@"

duration=${1:-60}
program_or_bench_build "${2:-}"
bin=$(realpath "$bin")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program with its standard output going nowhere.
cat >"$work/silent" <<WRAPPER
#!/usr/bin/env bash
exec "$bin" >/dev/null
WRAPPER
# The program, stopped half way through the run; a TERM lets it go and ends it.
cat >"$work/stopped" <<WRAPPER
#!/usr/bin/env bash
"$bin" &
program=\$!
trap 'kill -CONT \$program; kill \$program; wait \$program; exit 143' TERM
sleep $((duration / 2)) &
wait \$!
kill -STOP \$program
wait \$program
WRAPPER
chmod +x "$work/silent" "$work/stopped"

# Runs the soak on a program and checks its verdict and reason.
verdicts=0 runs=0
expect() {
    local name=$1 program=$2 verdict=$3 reason=$4 log
    runs=$((runs + 1))
    log=$work/run$runs.log
    bash "$here/soak.sh" "$duration" "$program" >"$log" 2>&1 || true
    local last
    last=$(tail -n 1 "$log")
    if [[ "$last" == "$verdict"* ]] && [[ "$last" == *"$reason"* ]]; then
        echo "as expected, $name: $last"
    else
        echo "NOT as expected, $name (wanted $verdict ... $reason): $last"
        verdicts=$((verdicts + 1))
    fi
}
expect "the program as it is" "$bin" PASS ""
expect "standard output to /dev/null" "$work/silent" FAIL "the choice of line 1 printed nothing"
expect "stopped half way" "$work/stopped" FAIL "did not answer"
exit "$verdicts"
