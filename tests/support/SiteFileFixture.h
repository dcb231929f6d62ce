#ifndef MOUNDRY_TESTS_SITEFILEFIXTURE_H
#define MOUNDRY_TESTS_SITEFILEFIXTURE_H

#include "app/MoundryWindow.h"
#include "site/ParameterLimits.h"
#include "site/SiteDocument.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The program's window with its four machines, kept for the life of the test
// program as the program keeps its own.
MoundryWindow& siteWindow();

// The site window's file, found through its host as every feature is.
SiteDocument& siteFile();

// The site at start, as a file that leaves everything out gets it.
const SiteState& startSite();

// The machines' slider ranges and start values, as the window notes them.
const ParameterLimits& siteLimits();

// Writes a whole file in one call (support/ProgramRun reads one).
void writeFile(const fs::path& path, const std::string& text);

// A fresh empty folder per test, removed afterwards, and the site window at
// its start with the site file's questions and reports answered by the test.
class SiteFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MoundryWindow& window = siteWindow();
    fs::path folder;
    std::vector<std::string> reports;
    std::vector<std::string> warnings;  // the lines for standard error
    std::string chosenName;
    int questions = 0;
    SiteDocument::CloseChoice answer = SiteDocument::Cancel;
};

#endif
