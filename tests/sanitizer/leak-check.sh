#!/usr/bin/env bash
# Shows that the sanitizer build reports a leak in the program's own code:
# runs the program given (DeliberateLeak, which leaks one machine and exits
# with 0) under the suite's sanitizer options and passes only when it fails
# with exactly one direct leak, the machine's.
# Usage: bash tests/sanitizer/leak-check.sh path/to/DeliberateLeak
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/sanitizers.sh
source "$top/scripts/sanitizers.sh"
use_sanitizer_options

report=$("$1" 2>&1)
status=$?
fail() {
    printf '%s\n' "$report"
    echo "FAIL: $*"
    exit 1
}
[ $status -ne 0 ] || fail "the deliberate leak went unreported (exit status 0)"
grep -q 'leakOneMachine()' <<<"$report" || fail "the leak report does not name leakOneMachine"
direct=$(grep -c '^Direct leak of' <<<"$report")
[ "$direct" -eq 1 ] || fail "$direct direct leaks reported; only the deliberate one was expected"
echo "the deliberate leak was reported, and nothing else"
