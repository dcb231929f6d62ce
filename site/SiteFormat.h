#ifndef MOUNDRY_SITE_SITEFORMAT_H
#define MOUNDRY_SITE_SITEFORMAT_H

#include "scene/SiteState.h"
#include "site/ParameterLimits.h"

#include <cstddef>
#include <string>
#include <vector>

// The site file's JSON form, "moundry-site" version 1 (docs/site-format.md
// shows a whole file). Reading checks every value as the text is read (SiteReader)
// and returns nothing until the whole text is read, so a bad file gives one
// SiteFileError and no site; writing refuses a site that reading would
// refuse, so every file written can be read back.
namespace SiteFormat {

constexpr const char* FormatName = "moundry-site";
constexpr int Version = 1;

// Bounds on what a file may hold. No slider reaches past 360, so a parameter
// beyond MaxParameter is no pose at all; rocks lie where tools reach, and
// MaxRockCoordinate leaves room for any tool on any pose within that.
constexpr double MaxParameter = 1e5;
constexpr double MaxRockCoordinate = 1e7;
constexpr double MaxRotationComponent = 2;  // a unit quaternion's are at most 1
// The camera's distance and pan are whatever the mouse made of them: any
// float (this is the largest as a file writes it). The distance is never
// below the smallest normal float, where the wheel stops: from a distance of
// zero, below it or behind the eye the view shows nothing and the wheel
// cannot bring it back.
constexpr double MaxCameraValue = 3.4028235e38;
constexpr double MinCameraDistance = 1.17549435e-38;
// Keyframe times: up to about eleven days, and no more keyframes than this.
constexpr double MaxSeconds = 1e6;
constexpr std::size_t MaxKeyframes = 100000;
constexpr std::size_t MaxRocks = 1000000;
constexpr std::size_t MaxFileBytes = 64u << 20;
// The unit's length, the site's origin and the zones' margin: far beyond
// any site, short of where a length stops meaning anything on the ground.
constexpr double MaxUnitLength = 1e6;
constexpr double MaxOrigin = 1e9;
constexpr double MaxMargin = 1e6;
// The tape's dimension lines: their ends lie on the floor, as the rocks do.
constexpr std::size_t MaxDimensions = 100000;

// The whole site as the text of a site file.
std::string write(const SiteState& site);

// The site a file's text describes. Whatever the file leaves out (a machine,
// a parameter, the rocks, the selection, the viewpoint, the camera or part
// of it) is taken from `start`, whose machines are the only ones known.
// With `limits`, a parameter beyond its slider's range loads clamped to it
// (see ParameterLimits), noted in `clamped` when given.
SiteState read(const std::string& text, const SiteState& start,
               const ParameterLimits* limits = nullptr,
               ParameterLimits::ClampedList* clamped = nullptr);

// The pieces for members that hold machines' poses (the site's "machines",
// and any later member in the same form): `path` is the value's JSON path,
// used in messages.
void writeMachines(std::string& out, const std::vector<MachinePose>& poses, const std::string& path,
                   const std::string& indent);

// JSON paths as messages show them: machines[1].parameters.Arm, or
// parameters["Extention 1"] for a key that is not a plain word.
std::string memberPath(const std::string& path, const std::string& key);
std::string elementPath(const std::string& path, std::size_t index);

// A value of the site: a finite number no larger than `bound`; as a float,
// the largest float for a number a hair above it. Throws SiteFileError.
void checkMagnitude(double number, const std::string& path, double bound);
float siteNumber(double number, const std::string& path, double bound);
// A camera distance in front of the eye, not below where the wheel stops.
void checkDistance(float distance, const std::string& path);

// A float as the file writes it: the fewest digits that read back to the
// same float, always with a point or exponent so that it reads as a float.
void appendNumber(std::string& out, float value);

}  // namespace SiteFormat

#endif
