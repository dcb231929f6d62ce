/*
 * Joins file, location and problem into one message, skipping an empty file or location, and keeps
 * the parts so that a file name can be added later.
 */
#include "site/SiteFileError.h"

#include <utility>

namespace {

std::string message(const std::string& location, const std::string& problem,
                    const std::string& file) {
    std::string text;
    if (!file.empty()) text += file + ": ";
    if (!location.empty()) text += location + ": ";
    return text + problem;
}

}  // namespace

// The names here mean the parameters; the base is built before they are moved from.
SiteFileError::SiteFileError(std::string location, std::string problem, std::string file)
    : std::runtime_error(message(location, problem, file)),
      location(std::move(location)),
      problem(std::move(problem)),
      file(std::move(file)) {
}

SiteFileError SiteFileError::inFile(const std::string& fileName) const {
    return SiteFileError(location, problem, fileName);
}
