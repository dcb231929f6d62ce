// The program's folders as their includes tie them: features stand on the
// folders below them, and only the main window's folder reaches the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
    std::string file;    // the including file, from the top of the tree
    std::string folder;  // the top folder it includes from
};

// Every include of a file of another top folder, by the including folder.
std::map<std::string, std::vector<Include>> includesByFolder() {
    const std::regex include(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)");
    std::map<std::string, std::vector<Include>> found;
    const fs::path top = MOUNDRY_SOURCE_DIR;
    for (const fs::directory_entry& folder : fs::directory_iterator(top)) {
        const std::string name = folder.path().filename().string();
        if (!folder.is_directory() || !isCodeFolder(name)) continue;
        found[name];
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder.path())) {
            const std::string ext = file.path().extension().string();
            if (!file.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(file.path());
            std::string line;
            std::smatch match;
            while (std::getline(in, line))
                if (std::regex_search(line, match, include) && match[1] != name &&
                    fs::is_directory(top / match[1].str()))
                    found[name].push_back({fs::relative(file.path(), top).string(), match[1]});
        }
    }
    return found;
}

// A loop of folders that include each other, as "a -> b -> a", or "".
std::string loopFrom(const std::string& folder,
                     const std::map<std::string, std::set<std::string>>& below,
                     std::map<std::string, int>& state, std::vector<std::string>& path) {
    state[folder] = 1;  // on the path
    path.push_back(folder);
    for (const std::string& next : below.at(folder)) {
        if (state[next] == 1) {
            std::string loop;
            for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at)
                loop += *at + " -> ";
            return loop + next;
        }
        if (state[next] == 0) {
            const std::string loop = loopFrom(next, below, state, path);
            if (!loop.empty()) return loop;
        }
    }
    state[folder] = 2;  // done, no loop through it
    path.pop_back();
    return "";
}

}  // namespace

// No file outside app/ includes a header of app/: features reach the window
// only through the host it implements.
TEST(IncludeStructure, OnlyTheWindowsFolderIncludesIt) {
    const auto includes = includesByFolder();
    ASSERT_TRUE(includes.count("app")) << "the tree was not found";
    ASSERT_TRUE(includes.count("host"));
    for (const auto& [folder, list] : includes)
        for (const Include& include : list)
            EXPECT_NE(include.folder, "app") << include.file << " includes a header of app/";
}

// The folders' includes run one way: no folder includes, through any others,
// a folder that includes it back.
TEST(IncludeStructure, FoldersIncludeEachOtherInNoLoop) {
    std::map<std::string, std::set<std::string>> below;
    for (const auto& [folder, list] : includesByFolder()) {
        below[folder];
        for (const Include& include : list) below[folder].insert(include.folder);
    }
    for (const auto& [folder, list] : below)
        for (const std::string& other : list) below[other];  // a folder with no code of its own
    // The first loop found is named; the search stops there.
    std::map<std::string, int> state;
    std::string loop;
    for (const auto& [folder, list] : below) {
        if (state[folder]) continue;
        std::vector<std::string> path;
        loop = loopFrom(folder, below, state, path);
        if (!loop.empty()) break;
    }
    EXPECT_EQ(loop, "") << "folders that include each other";
}
