/*
 * Reads and writes in binary mode, so line endings pass through unchanged; writing replaces what
 * the file held.
 */
#include "support/FileText.h"

#include <fstream>
#include <iterator>

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
