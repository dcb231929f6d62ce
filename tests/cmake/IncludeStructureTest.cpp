// The program's folders as their includes tie them: features stand on the
// folders below them, and only the main window's folder reaches the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders of the program's own code: every top folder but the tests, the
// fuzz targets (which, like the tests, drive the program's parts from
// outside), the benchmarks, the build trees and what holds no code of the
// program.
bool isCodeFolder(const std::string& name) {
    static const std::set<std::string> others = {"tests",    "fuzz", "bench", "docs",
                                                 "examples", "data", "cmake", "scripts"};
    return name[0] != '.' && name.rfind("build", 0) != 0 && !others.count(name);
}

struct Include {
    std::string file;      // the including file, from the top of the tree
    std::string included;  // the file it includes, from the top of the tree
};

std::string topFolder(const std::string& path) {
    return path.substr(0, path.find('/'));
}

// Every include of a file of the program's own code.
std::vector<Include> programIncludes() {
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> found;
    const fs::path top = MOUNDRY_SOURCE_DIR;
    for (const fs::directory_entry& folder : fs::directory_iterator(top)) {
        if (!folder.is_directory() || !isCodeFolder(folder.path().filename().string())) continue;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder.path())) {
            const std::string ext = file.path().extension().string();
            if (!file.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(file.path());
            std::string line;
            std::smatch match;
            while (std::getline(in, line))
                if (std::regex_search(line, match, include) &&
                    fs::is_regular_file(top / match[1].str()))
                    found.push_back({fs::relative(file.path(), top).string(), match[1]});
        }
    }
    return found;
}

using Graph = std::map<std::string, std::set<std::string>>;

// A loop in the graph, as "a -> b -> a", or "" for none.
std::string firstLoop(Graph graph) {
    for (const auto& [from, to] : Graph(graph))
        for (const std::string& next : to) graph[next];  // a node with no arrow of its own
    std::map<std::string, int> state;                    // 0 not seen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string loop;
    const std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        for (const std::string& next : graph[node]) {
            if (state[next] == 1) {
                for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at)
                    loop += *at + " -> ";
                loop += next;
                return true;
            }
            if (state[next] == 0 && visit(next)) return true;
        }
        state[node] = 2;
        path.pop_back();
        return false;
    };
    for (const auto& [node, to] : graph)
        if (state[node] == 0 && visit(node)) break;
    return loop;
}

}  // namespace

// No file outside app/ includes a header of app/: features reach the window
// only through the host it implements.
TEST(IncludeStructure, OnlyTheWindowsFolderIncludesIt) {
    const std::vector<Include> includes = programIncludes();
    ASSERT_GT(includes.size(), 100u) << "the tree was not found";
    for (const Include& include : includes) {
        if (topFolder(include.file) == "app") continue;
        EXPECT_NE(topFolder(include.included), "app")
            << include.file << " includes " << include.included;
    }
}

// The folders' includes run one way: no folder includes, through any others,
// a folder that includes it back.
TEST(IncludeStructure, FoldersIncludeEachOtherInNoLoop) {
    Graph folders;
    for (const Include& include : programIncludes()) {
        const std::string from = topFolder(include.file), to = topFolder(include.included);
        if (from != to) folders[from].insert(to);
    }
    EXPECT_EQ(firstLoop(folders), "") << "folders that include each other";
}
