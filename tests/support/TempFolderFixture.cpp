/*
 * Gives each test an empty folder, named by suite and process, and removes it afterwards.
 */
#include "support/TempFolderFixture.h"

#include <unistd.h>

#include <fstream>

void TempFolderFixture::SetUp() {
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
    folder = std::filesystem::temp_directory_path() /
             ("moundry-" + suite + "-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

void TempFolderFixture::TearDown() {
    std::filesystem::remove_all(folder);
}

std::string TempFolderFixture::write(const std::string& name, const std::string& text) const {
    const std::string path = (folder / name).string();
    // The temporary stream closes here, so the text is written out before the path is returned.
    std::ofstream(path) << text;
    return path;
}
