// The map of the code's folders in docs/architecture.md says what the build
// holds: each folder's layer, the folders its library links and every folder
// it may use through them, as the folders' CMakeLists.txt have it.

#include "support/FileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path Top = MOUNDRY_SOURCE_DIR;

// The program's folders in the order the top CMakeLists.txt adds them.
std::vector<std::string> programFolders() {
    const std::string top = fileText(Top / "CMakeLists.txt");
    std::smatch found;
    if (!std::regex_search(top, found, std::regex(R"(foreach\(folder ([a-z\s]+)\))"))) return {};
    std::istringstream names(found[1].str());
    std::vector<std::string> folders;
    for (std::string name; names >> name;) folders.push_back(name);
    return folders;
}

// The folders a folder's library links, from its CMakeLists.txt.
std::set<std::string> linkedFolders(const std::string& folder) {
    const std::string list = fileText(Top / folder / "CMakeLists.txt");
    const std::regex links(R"(target_link_libraries\(moundry_)" + folder + R"( PUBLIC ([^)]*)\))");
    const std::regex library(R"(moundry_([a-z]+))");
    std::set<std::string> linked;
    for (auto call = std::sregex_iterator(list.begin(), list.end(), links);
         call != std::sregex_iterator(); ++call) {
        const std::string named = (*call)[1];
        for (auto name = std::sregex_iterator(named.begin(), named.end(), library);
             name != std::sregex_iterator(); ++name)
            linked.insert((*name)[1]);
    }
    return linked;
}

std::set<std::string> namesIn(const std::string& column) {
    std::set<std::string> names;
    std::istringstream in(column);
    for (std::string name; std::getline(in, name, ',');) {
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (!name.empty()) names.insert(name);
    }
    return names;
}

struct MapRow {
    int layer;
    std::set<std::string> links, mayUse;
};

// The rows of the map: "| LAYER | `FOLDER/` | LINKS | MAY USE | HOLDS |".
std::map<std::string, MapRow> mapRows() {
    const std::string page = fileText(Top / "docs" / "architecture.md");
    const std::regex row(R"(\n\| (\d+) \| `([a-z]+)/` \|([^|]*)\|([^|]*)\|)");
    std::map<std::string, MapRow> rows;
    for (auto at = std::sregex_iterator(page.begin(), page.end(), row);
         at != std::sregex_iterator(); ++at)
        rows[(*at)[2]] = {std::stoi((*at)[1]), namesIn((*at)[3]), namesIn((*at)[4])};
    return rows;
}

}  // namespace

TEST(FolderMap, SaysWhatTheBuildLinks) {
    const std::vector<std::string> folders = programFolders();
    ASSERT_GT(folders.size(), 10u) << "the top CMakeLists.txt's list of folders was not found";
    std::map<std::string, std::set<std::string>> links;
    for (const std::string& folder : folders) links[folder] = linkedFolders(folder);

    // A folder's layer is one above the highest it links; it may use what it
    // links and all those may use.
    std::map<std::string, int> layer;
    std::map<std::string, std::set<std::string>> mayUse;
    for (const std::string& folder : folders) {  // each after all it links
        layer[folder] = 0;
        for (const std::string& below : links[folder]) {
            layer[folder] = std::max(layer[folder], layer[below] + 1);
            mayUse[folder].insert(below);
            mayUse[folder].insert(mayUse[below].begin(), mayUse[below].end());
        }
    }

    const std::map<std::string, MapRow> rows = mapRows();
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder + "/");
        const auto row = rows.find(folder);
        ASSERT_NE(row, rows.end()) << "missing from the map";
        EXPECT_EQ(row->second.layer, layer[folder]);
        EXPECT_EQ(row->second.links, links[folder]);
        if (row->second.mayUse != std::set<std::string>{"every folder"})
            EXPECT_EQ(row->second.mayUse, mayUse[folder]);
        else
            EXPECT_EQ(mayUse[folder].size(), folders.size() - 1) << "uses all but itself";
    }
    EXPECT_EQ(rows.size(), folders.size()) << "the map names a folder the build has not";
}
