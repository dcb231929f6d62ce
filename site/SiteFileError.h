#ifndef MOUNDRY_SITE_SITEFILEERROR_H
#define MOUNDRY_SITE_SITEFILEERROR_H

#include <stdexcept>
#include <string>

// Why a site file could not be read or written. `location` says where in the
// file: a JSON path such as "rocks[3][1]" for a bad value, "line 3, column 5"
// for a syntax error, empty for the file as a whole. `file` is the file's
// name once the caller knows it. what() gives the whole message, for example
// "site.json: rocks[3][1]: expected a number".
class SiteFileError : public std::runtime_error {
public:
    SiteFileError(std::string location, std::string problem, std::string file = "");

    // The same error, naming the file it came from.
    SiteFileError inFile(const std::string& fileName) const;

    std::string location;
    std::string problem;
    std::string file;
};

#endif
