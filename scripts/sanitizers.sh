# shellcheck shell=bash
# Sourced by the scripts that run the AddressSanitizer and
# UndefinedBehaviorSanitizer build: the tests and the soak run.

# Configures the sanitizer build in the folder given, with clang++ and
# warnings as errors; further CMake options follow the folder.
sanitizer_build() {
    local top dir=$1
    shift
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    # A tree configured with another compiler starts anew: CMake would drop
    # its cache itself, and with it the options given here.
    if [ -f "$dir/CMakeCache.txt" ] &&
        ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$dir/CMakeCache.txt"; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    cmake -S "$top" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
        -DMOUNDRY_SANITIZE=ON -DMOUNDRY_WERROR=ON "$@"
}

# Sets the sanitizers' options for the programs run after it: leaks are
# checked at exit, passing over what the libraries under the program keep
# (tests/sanitizer/lsan.supp), and the first undefined behaviour ends the
# program with a stack trace.
use_sanitizer_options() {
    local top
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # use_tls=0: the leak checker has been seen to misread the thread-local
    # blocks that glibc 2.36 gives libraries loaded at run time (Mesa's
    # driver) and to crash now and then while scanning them. Skipping
    # thread-local storage can only add reports, never hide one of the
    # program's own leaks.
    export LSAN_OPTIONS=suppressions=$top/tests/sanitizer/lsan.supp:print_suppressions=0:use_tls=0
}
