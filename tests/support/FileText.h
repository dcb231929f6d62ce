#ifndef MOUNDRY_TESTS_FILETEXT_H
#define MOUNDRY_TESTS_FILETEXT_H

#include <filesystem>
#include <string>

// A whole file's bytes, read or written in one call (empty for a file that
// cannot be read).
std::string fileText(const std::filesystem::path& path);
void writeFileText(const std::filesystem::path& path, const std::string& text);

#endif
