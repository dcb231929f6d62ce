#ifndef MOUNDRY_FUZZ_FUZZCHECKS_H
#define MOUNDRY_FUZZ_FUZZCHECKS_H

#include "scene/SiteState.h"
#include "site/ParameterLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the program must hold to for any input to its readers. Each check
// takes one input as raw bytes and returns what went wrong, or an empty
// string. The fuzz targets (fuzz/*Fuzz.cpp) run them on inputs libFuzzer
// makes; tests/fuzz/FuzzRegressionTest.cpp runs them on the seed corpus and on
// every input that once found a fault (fuzz/regressions/).
namespace FuzzChecks {

// The site at start, as a file that leaves everything out gets it.
const SiteState& startSite();
// The start site's machines' slider ranges and start values.
const ParameterLimits& siteLimits();

// Makes what every check shares (the start site's machines), once, before
// the first input: what it keeps is no input's leak.
void prepare();

// A site file's text: refused with a SiteFileError, or read into a site
// that saves, reads back equal and saves to the same text, and whose world
// camera turns into a finite matrix; read as the window opens it, a site
// whose every parameter lies within its slider's range or at its machine's
// start value, changed only when a value was clamped.
std::string siteText(const std::uint8_t* data, std::size_t size);

// A command line, its words separated by zero bytes: parsed without a crash
// into an action that holds together (a problem for bad usage, no empty
// file names).
std::string commandLine(const std::uint8_t* data, std::size_t size);

// A typed value for a slider: the first 16 bytes give the slider's two ends
// as doubles, the rest is the text typed. Taken only as a finite number
// within the range, equal to the text read as a number; refused with a
// message otherwise, never "Not a number" for text that reads as one.
std::string typedValue(const std::uint8_t* data, std::size_t size);

// A typed tool target: three finite numbers, taken as the floats the text
// reads as, each within reach of a float; refused with a message otherwise,
// never "Not a number" when every word reads as one.
std::string toolTarget(const std::uint8_t* data, std::size_t size);

// A recovery file's text: refused with a SiteFileError, or read into a
// recovered site whose site saves and reads back equal, and which writes
// back to a recovery file that reads the same.
std::string recoveryText(const std::uint8_t* data, std::size_t size);

}  // namespace FuzzChecks

#endif
