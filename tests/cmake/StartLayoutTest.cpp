// The functions the window's start runs (cmake/start-functions.txt) lie side
// by side in the program, so that the start maps few of its pages.

#include "support/FileText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Symbol {
    unsigned long address = 0;
    unsigned long size = 0;
};

// The program's functions by name ("ADDRESS SIZE TYPE NAME" from nm, in
// hexadecimal); a name given to functions of two files (a local helper, its
// compiler's clone) has them both.
std::multimap<std::string, Symbol> programFunctions() {
    std::multimap<std::string, Symbol> functions;
    FILE* symbols = popen("nm -S --defined-only '" MOUNDRY_PROGRAM "'", "r");
    if (!symbols) return functions;
    char line[4096];
    while (std::fgets(line, sizeof line, symbols)) {
        Symbol symbol;
        char type, name[4000];
        if (std::sscanf(line, "%lx %lx %c %3999s", &symbol.address, &symbol.size, &type, name) == 4)
            functions.emplace(name, symbol);
    }
    pclose(symbols);
    return functions;
}

TEST(StartLayoutTest, TheStartsFunctionsLieTogetherInTheProgram) {
    if (!MOUNDRY_START_LAID_OUT) GTEST_SKIP() << "linked without gold: no section order";
    // The ordinary functions of the list (main and the static initialisers,
    // in sections of their own kind, are left out).
    std::set<std::string> listed;
    std::istringstream list(fileText(MOUNDRY_START_FUNCTIONS));
    const std::string ordinary = ".text.", startup = ".text.startup.";
    for (std::string line; std::getline(list, line);)
        if (line.rfind(ordinary, 0) == 0 && line.rfind(startup, 0) != 0 &&
            line.rfind(".text._ZTh", 0) != 0)  // a thunk: in its method's section
            listed.insert(line.substr(ordinary.size()));
    ASSERT_GT(listed.size(), 100u);

    const std::multimap<std::string, Symbol> functions = programFunctions();
    unsigned long first = ~0ul, end = 0, total = 0, found = 0;
    for (const std::string& name : listed) {
        if (functions.count(name) != 1) continue;  // not in this build, or not one function
        const Symbol symbol = functions.find(name)->second;
        ++found;
        total += symbol.size;
        first = std::min(first, symbol.address);
        end = std::max(end, symbol.address + symbol.size);
    }
    // Most of the start's functions are in any build, and between them lie
    // only their alignment's gaps and the other names of a function.
    ASSERT_GT(found, 50u);
    EXPECT_LT(end - first, total * 3 / 2 + 16 * 1024)
        << found << " functions of " << total << " bytes span " << end - first << " bytes";
}

}  // namespace
