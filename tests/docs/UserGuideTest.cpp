// The user guide's key tables keep up with the program: every key and mouse
// gesture the help lists, under its heading, and no key the help no longer
// has; every picture the guide shows is in the repository, and every link of
// the documentation leads to a file that is.

#include "app/MoundryWindow.h"
#include "host/ShortcutKeys.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path DocsFolder =
    std::filesystem::path(MOUNDRY_EXAMPLES_DIR) / ".." / "docs";
const std::filesystem::path GuidePath = DocsFolder / "user-guide.md";
// The guide's reference of every key: its `###` headings are the help's.
const std::string KeysSection = "## Every key and gesture";

// A table cell as the reader sees it: spaces around it and code quotes
// dropped, escaped bars written out.
std::string cellText(std::string cell) {
    for (std::size_t at; (at = cell.find("\\|")) != std::string::npos;) cell.replace(at, 2, "|");
    std::string plain;
    for (char c : cell)
        if (c != '`') plain += c;
    const std::size_t first = plain.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return plain.substr(first, plain.find_last_not_of(' ') - first + 1);
}

// The first cell of each table row of the keys section, by the `###`
// heading it stands under. The rule under a table's head and the head
// itself are no rows.
std::map<std::string, std::vector<std::string>> keyRows(const std::string& guide) {
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream lines(guide);
    std::string line, heading;
    bool inSection = false, headSeen = false;
    static const std::regex firstCell(R"(^\|((?:[^|\\]|\\.)*)\|)");
    while (std::getline(lines, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == KeysSection;
        if (!inSection) continue;
        if (line.rfind("### ", 0) == 0) {
            heading = line.substr(4);
            headSeen = false;
            continue;
        }
        std::smatch cell;
        if (!std::regex_search(line, cell, firstCell)) {
            headSeen = false;
            continue;
        }
        if (!headSeen) {  // the table's head
            headSeen = true;
            continue;
        }
        if (line.rfind("|---", 0) == 0) continue;
        rows[heading].push_back(cellText(cell[1]));
    }
    return rows;
}

TEST(UserGuide, ListsEveryLineOfTheHelpUnderItsHeadingAndNoOther) {
    const std::map<std::string, std::vector<std::string>> rows = keyRows(fileText(GuidePath));
    ASSERT_FALSE(rows.empty()) << GuidePath << " has no key tables under \"" << KeysSection << "\"";
    MoundryWindow window(50, 50);
    std::map<std::string, std::set<std::string>> help;
    for (const KeyHelp& line : window.shortcuts.help()) help[line.group].insert(line.keys);

    for (const auto& [group, keys] : help)
        for (const std::string& key : keys) {
            const auto row = rows.find(group);
            bool found = false;
            if (row != rows.end())
                for (const std::string& cell : row->second) found = found || cell == key;
            EXPECT_TRUE(found) << "the guide has no row \"" << key << "\" under \"### " << group
                               << "\"";
        }
    for (const auto& [heading, cells] : rows)
        for (const std::string& cell : cells)
            EXPECT_TRUE(help.count(heading) && help[heading].count(cell))
                << "the guide's row \"" << cell << "\" under \"### " << heading
                << "\" is no line of the help";
}

TEST(UserGuide, ShowsOnlyPicturesThatAreInTheRepository) {
    const std::string guide = fileText(GuidePath);
    static const std::regex picture(R"(!\[[^\]]*\]\(([^)]+)\))");
    int shown = 0;
    for (std::sregex_iterator at(guide.begin(), guide.end(), picture), end; at != end; ++at) {
        ++shown;
        EXPECT_TRUE(std::filesystem::is_regular_file(DocsFolder / (*at)[1].str()))
            << (*at)[1].str() << " is not in docs/";
    }
    EXPECT_GT(shown, 8);
}

// The anchors a page's headings give, as the usual Markdown renderers make
// them: "## Posing by the tool" is #posing-by-the-tool.
std::set<std::string> headingAnchors(const std::string& page) {
    std::set<std::string> anchors;
    std::istringstream lines(page);
    std::string line;
    bool inCode = false;
    while (std::getline(lines, line)) {
        if (line.rfind("```", 0) == 0) inCode = !inCode;
        if (inCode || line.empty() || line[0] != '#') continue;
        const std::size_t text = line.find_first_not_of('#');
        if (text == std::string::npos || line[text] != ' ') continue;
        std::string anchor;
        for (char c : line.substr(text + 1)) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (std::isalnum(u) || c == '-' || c == '_')
                anchor += char(std::tolower(u));
            else if (c == ' ')
                anchor += '-';
        }
        anchors.insert(anchor);
    }
    return anchors;
}

// The pages' links to one another and to the repository's files ("[the
// guide](docs/user-guide.md#undo)", "![...](moundry.png)"), each from the
// page's own folder, and the heading a link names in a page; addresses on
// the web are not followed.
TEST(UserGuide, EveryLinkOfTheDocumentationLeadsToAFile) {
    const std::filesystem::path top = DocsFolder / "..";
    std::vector<std::filesystem::path> pages = {top / "README.md", top / "CONTRIBUTING.md",
                                                top / "CHANGELOG.md"};
    for (const auto& entry : std::filesystem::directory_iterator(DocsFolder))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    static const std::regex link(R"(\]\(([^)#]*)(?:#([^)]*))?\))");
    int links = 0;
    for (const std::filesystem::path& page : pages) {
        const std::string text = fileText(page);
        EXPECT_FALSE(text.empty()) << page;
        for (std::sregex_iterator at(text.begin(), text.end(), link), end; at != end; ++at) {
            const std::string target = (*at)[1].str(), anchor = (*at)[2].str();
            if (target.rfind("http", 0) == 0) continue;
            ++links;
            const std::filesystem::path file = target.empty() ? page : page.parent_path() / target;
            if (!std::filesystem::exists(file)) {
                ADD_FAILURE() << page.filename() << " links " << target << ", which is not there";
            } else if (!anchor.empty() && file.extension() == ".md") {
                EXPECT_TRUE(headingAnchors(fileText(file)).count(anchor))
                    << page.filename() << " links " << target << "#" << anchor
                    << ", a heading that page does not have";
            }
        }
    }
    EXPECT_GT(links, 20);
}

}  // namespace
