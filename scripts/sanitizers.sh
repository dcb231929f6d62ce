# shellcheck shell=bash
# Sourced by the scripts that run the AddressSanitizer and
# UndefinedBehaviorSanitizer build: the tests and the soak run.

# Sets the sanitizers' options for the programs run after it: leaks are
# checked at exit, passing over what the libraries under the program keep
# (tests/sanitizer/lsan.supp), and the first undefined behaviour ends the
# program with a stack trace.
use_sanitizer_options() {
    local top
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # use_tls=0: the leak checker of GCC 12 misreads the thread-local blocks
    # that glibc 2.36 gives libraries loaded at run time (Mesa's driver) and
    # crashes now and then while scanning them. Skipping thread-local storage
    # can only add reports, never hide one of the program's own leaks.
    export LSAN_OPTIONS=suppressions=$top/tests/sanitizer/lsan.supp:print_suppressions=0:use_tls=0
}
