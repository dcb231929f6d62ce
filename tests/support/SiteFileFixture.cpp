#include "support/SiteFileFixture.h"

#include "app/SiteRoster.h"
#include "app/SiteSnapshot.h"
#include "site/SiteFormat.h"

#include <unistd.h>

#include <fstream>

// The program's window with its four machines, kept for the life of the test
// program as the program keeps its own.
MoundryWindow& siteWindow() {
    static MoundryWindow* window = [] {
        MoundryWindow* made = new MoundryWindow(50, 50);
        addSiteMachines(made);
        return made;
    }();
    return *window;
}

// The site window's file, found through its host as every feature is.
SiteDocument& siteFile() {
    return siteWindow().services.get<SiteDocument>();
}

// The site at start, as a file that leaves everything out gets it.
const SiteState& startSite() {
    static const SiteState start = [] {
        MoundryWindow& window = siteWindow();
        return SiteFormat::read("{\"format\": \"moundry-site\", \"version\": 1}",
                                window.site.state());
    }();
    return start;
}

// The machines' slider ranges and start values, as the window notes them.
const ParameterLimits& siteLimits() {
    static const ParameterLimits limits = siteMachineLimits();
    return limits;
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void SiteFileTest::SetUp() {
    folder = fs::temp_directory_path() /
             ("moundry-site-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    MoundryWindow& window = siteWindow();
    restoreSite(window, startSite());
    siteFile().restart();  // notes the site shown now as the start
    siteFile().report = [this](const std::string& message) { reports.push_back(message); };
    siteFile().warn = [this](const std::string& line) { warnings.push_back(line); };
    siteFile().chooseFile = [this](bool) { return chosenName; };
    siteFile().askBeforeClosing = [this] {
        ++questions;
        return answer;
    };
}

void SiteFileTest::TearDown() {
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
}
