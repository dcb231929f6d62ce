// The manual page moundry(1) keeps up with the program: every key and mouse
// gesture the help lists, under its heading, and every option of the usage.

#include "app/CommandLine.h"
#include "app/MoundryWindow.h"
#include "host/ShortcutKeys.h"
#include "support/FileText.h"
#include "support/ShownSite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A line of roff text as the reader sees it: font changes dropped, named
// characters and escaped hyphens written out.
std::string plainText(std::string text) {
    const std::pair<const char*, const char*> escapes[] = {
        {"\\fB", ""}, {"\\fI", ""},  {"\\fR", ""},   {"\\fP", ""},    {"\\&", ""},
        {"\\-", "-"}, {"\\e", "\\"}, {"\\(aq", "'"}, {"\\(dq", "\""},
    };
    for (const auto& [escape, plain] : escapes)
        for (std::size_t at; (at = text.find(escape)) != std::string::npos;)
            text.replace(at, std::string(escape).size(), plain);
    return text;
}

// The words after a font macro, a quoted one as one word, quotes dropped.
std::vector<std::string> macroArguments(const std::string& rest) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : rest) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// One line of the page as text: a font macro's words (joined with spaces by
// .B and .I, run together by the alternating ones such as .BR), or the
// line itself.
std::string lineText(const std::string& line) {
    const std::smatch none;
    std::smatch m;
    static const std::regex fontMacro(R"(^\.(B|I|BR|RB|BI|IB|IR|RI)(?: (.*))?$)");
    if (!std::regex_match(line, m, fontMacro)) return plainText(line);
    const std::vector<std::string> words = macroArguments(m[2]);
    const bool alternating = m[1].length() == 2;
    std::string text;
    for (const std::string& word : words) {
        if (!alternating && !text.empty()) text += ' ';
        text += word;
    }
    return plainText(text);
}

std::string lowered(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A tagged paragraph (.TP) of the page: the heading it stands under (the
// nearest .SS, else .SH), its tag, and its text's lines up to the next
// paragraph or heading (layout requests such as .RS left out).
struct Tag {
    std::string heading;
    std::string text;
    std::vector<std::string> body;
};

std::vector<Tag> manualTags(const std::string& page) {
    std::vector<Tag> tags;
    std::istringstream lines(page);
    std::string line, heading;
    bool tagNext = false, inBody = false;
    static const std::regex layout(R"(^\.(RS|RE|EX|EE|PP|br)\b.*)");
    while (std::getline(lines, line)) {
        if (line.rfind(".SH ", 0) == 0 || line.rfind(".SS ", 0) == 0) {
            heading = lowered(lineText(".B " + line.substr(4)));
            inBody = false;
        } else if (line.rfind(".TP", 0) == 0) {
            tagNext = true;
            inBody = false;
        } else if (tagNext) {
            tags.push_back({heading, lineText(line), {}});
            tagNext = false;
            inBody = true;
        } else if (inBody && !std::regex_match(line, layout)) {
            tags.back().body.push_back(lineText(line));
        }
    }
    return tags;
}

const std::string ManualPath = std::string(MOUNDRY_EXAMPLES_DIR) + "/../data/moundry.1";

class ManualPageTest : public UnshownSiteTest {};

TEST_F(ManualPageTest, ListsEveryLineOfTheHelpUnderItsHeading) {
    const std::vector<Tag> tags = manualTags(fileText(ManualPath));
    ASSERT_FALSE(tags.empty()) << ManualPath;
    for (const KeyHelp& help : window->shortcuts.help()) {
        bool found = false;
        for (const Tag& tag : tags)
            found = found || (tag.heading == lowered(help.group) && tag.text == help.keys);
        EXPECT_TRUE(found) << "the manual has no \"" << help.keys << "\" (" << help.does
                           << ") under the heading \"" << help.group << "\"";
    }
}

TEST(ManualPage, NamesEveryOptionOfTheUsage) {
    std::string options;
    for (const Tag& tag : manualTags(fileText(ManualPath)))
        if (tag.heading == "options") options += " " + tag.text + " ";
    ASSERT_FALSE(options.empty()) << ManualPath;
    // Each option line of the usage begins with its options ("-h, --help",
    // "-bg, -fg, -bg2 COLOR", "-tooltips, -notooltips, ...").
    std::istringstream usage(CommandLine::usage("moundry"));
    static const std::regex optionWord(R"((?:^|[ ,])(--?[a-z0-9]+))");
    std::string line;
    int named = 0;
    while (std::getline(usage, line)) {
        if (line.rfind("  -", 0) != 0) continue;
        const std::string column = line.substr(0, line.find("   ", 2));
        for (std::sregex_iterator word(column.begin(), column.end(), optionWord), end; word != end;
             ++word) {
            const std::string option = (*word)[1];
            ++named;
            EXPECT_TRUE(std::regex_search(options, std::regex("(^|[ ,])" + option + "($|[ ,])")))
                << "the manual's OPTIONS do not name " << option;
        }
    }
    EXPECT_GT(named, 10);
}

// The usage's first line names the site file as the synopsis does, so that
// --help, the manual and the README give one form of the command.
TEST(ManualPage, SynopsisNamesTheSiteFileAsTheUsageDoes) {
    const std::string manual = fileText(ManualPath);
    std::smatch file;
    ASSERT_TRUE(std::regex_search(
        manual, file,
        std::regex(R"(\.SH SYNOPSIS\n\.B moundry\n\.RI \[ options \]\n\.RI \[ (\S+) \])")))
        << ManualPath;
    std::istringstream usage(CommandLine::usage("moundry"));
    std::string first;
    std::getline(usage, first);
    EXPECT_EQ(first, "Usage: moundry [options] [" + file[1].str() + "]");
}

// The page's exit status 2 shows what a wrong command line prints: the
// problem, then the pointer to --help (the usage itself is not printed).
TEST(ManualPage, ExitStatusTwoShowsThePointerToHelp) {
    std::vector<std::string> body;
    for (const Tag& tag : manualTags(fileText(ManualPath)))
        if (tag.heading == "exit status" && tag.text == "2") body = tag.body;
    ASSERT_FALSE(body.empty()) << "the manual's EXIT STATUS has no 2";
    EXPECT_NE(std::find(body.begin(), body.end(), CommandLine::tryHelp("moundry")), body.end())
        << "the manual's exit status 2 does not show \"" << CommandLine::tryHelp("moundry") << "\"";
}

}  // namespace
