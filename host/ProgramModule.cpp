/*
 * Looks for a shared object in three places in turn, loads it and returns the address of one named
 * symbol in it. A place that fails only adds to the reasons, which the exception carries when no
 * place succeeds.
 */
#include "host/ProgramModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#ifndef MOUNDRY_LIBRARY_FOLDER
#define MOUNDRY_LIBRARY_FOLDER "lib/moundry"
#endif
#ifndef MOUNDRY_BUILD_FOLDER
#define MOUNDRY_BUILD_FOLDER "."
#endif

std::string programFolder() {
    char path[PATH_MAX];
    // readlink() writes no terminating null, so the string below is built from the returned
    // length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    const std::string program(path, std::size_t(n));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? "." : program.substr(0, slash);
}

void* programModuleEntry(const std::string& moduleName, const char* symbol,
                         const std::string& what) {
    const std::string folder = programFolder();
    const std::vector<std::string> places = {
        folder + "/" + moduleName, folder + "/../" MOUNDRY_LIBRARY_FOLDER "/" + moduleName,
        std::string(MOUNDRY_BUILD_FOLDER) + "/" + moduleName};
    std::string reasons;
    for (const std::string& place : places) {
        if (::access(place.c_str(), F_OK) != 0) continue;
        // Resolving every symbol now makes an unresolved one fail here, where the next place can
        // still be tried, rather than at a later call.
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            reasons += std::string("; ") + ::dlerror();
            continue;
        }
        if (void* entry = ::dlsym(module, symbol)) return entry;
        reasons += "; " + place + " is not the " + what;
    }
    throw std::runtime_error("the " + what + " " + moduleName + " is missing" + reasons);
}
