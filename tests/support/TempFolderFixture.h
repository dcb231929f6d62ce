#ifndef MOUNDRY_TESTS_TEMPFOLDERFIXTURE_H
#define MOUNDRY_TESTS_TEMPFOLDERFIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A test with a fresh folder of its own under the system's temporary folder
// (named after the test suite and this process, so that suites run side by
// side never share one), made before each test and removed after it.
class TempFolderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `text` to the file `name` in the folder; returns its path.
    std::string write(const std::string& name, const std::string& text) const;

    std::filesystem::path folder;
};

#endif
