// One libFuzzer target: the check MOUNDRY_FUZZ_CHECK names (FuzzChecks.h),
// run on each input; a fault ends the run with its description.
#include "fuzz/FuzzChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzChecks::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = FuzzChecks::MOUNDRY_FUZZ_CHECK(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
