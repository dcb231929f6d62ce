/*
 * Turns a site into JSON text and back. write() builds the text by hand, member by member, and
 * passes its numbers through magnitude checks that SiteReader uses too, so a value out of bounds
 * ends in a SiteFileError and no text. read() feeds the text to a SiteReader through the JSON
 * library's SAX parser and takes the site from it only once the whole text has parsed. Errors tell
 * the place by JSON path, by line and column worked out from the text, or by both.
 */
#include "site/SiteFormat.h"

#include "site/SiteFileError.h"
#include "site/SiteReader.h"
#include "site/ValuePlace.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

using nlohmann::json;

namespace SiteFormat {

namespace {

// Indexed by the number of SiteState::Viewpoint, so the order must follow that enum.
// SiteReader.cpp has its own list, which must stay in the same order for a file to read back the
// same.
const char* const ViewpointNames[] = {"world", "machine", "driver"};

[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw SiteFileError(path, problem);
}

// The file's position of a syntax error, counted from its byte offset.
std::string lineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words for a syntax error, without its prefix and position.
std::string syntaxProblem(std::string text) {
    const std::size_t column = text.find("column ");
    const std::size_t colon = text.find(": ", column == std::string::npos ? 0 : column);
    if (colon != std::string::npos) text = text.substr(colon + 2);
    return text;
}

// The plan's members, whose bad values are told by their line and column
// in the file as well as by their path.
bool inPlanMember(const std::string& path) {
    for (const char* member :
         {"unit", "origin", "north", "margin", "paper", "dimensions", "planView"}) {
        const std::size_t length = std::char_traits<char>::length(member);
        // The member's name must end the path or be followed by a point or bracket: "origin" and
        // "origin[0]" match, a longer name that merely begins with "origin" does not.
        if (path.compare(0, length, member) == 0 &&
            (path.size() == length || path[length] == '.' || path[length] == '['))
            return true;
    }
    return false;
}

// The JSON library adds the quotes and escapes, so a name holding a quote or a backslash still
// makes valid JSON.
void appendText(std::string& out, const std::string& text) {
    out += json(text).dump();
}

void appendChecked(std::string& out, float value, const std::string& path, double bound) {
    checkMagnitude(value, path, bound);
    appendNumber(out, value);
}

void appendDouble(std::string& out, double value, const std::string& path, double bound) {
    checkMagnitude(value, path, bound);
    out += json(value).dump();
}

// The unit, the site's place, the margin and the paper, each only when the
// site gives it, so that a site without them is written as before.
void writePlan(std::string& out, const PlanSettings& plan) {
    if (plan.unit.given()) {
        if (!SiteUnit::known(plan.unit.name()))
            fail("unit.name", std::string("expected ") + SiteUnit::knownNames());
        if (!SiteUnit::isLength(plan.unit.length()))
            fail("unit.length", "expected a length above 0");
        out += ",\n  \"unit\": { \"name\": ";
        appendText(out, plan.unit.name());
        out += ", \"length\": ";
        appendDouble(out, plan.unit.length(), "unit.length", MaxUnitLength);
        out += " }";
    }
    // A -0 compares equal to 0, so the sign bit is asked as well. A member left out is taken from
    // the start site on reading, which would lose the -0.
    if (std::signbit(plan.easting) || std::signbit(plan.northing) || plan.easting != 0 ||
        plan.northing != 0) {
        out += ",\n  \"origin\": [";
        appendDouble(out, plan.easting, "origin[0]", MaxOrigin);
        out += ", ";
        appendDouble(out, plan.northing, "origin[1]", MaxOrigin);
        out += "]";
    }
    if (std::signbit(plan.north) || plan.north != 0) {
        out += ",\n  \"north\": ";
        appendDouble(out, plan.north, "north", 360);
    }
    if (plan.marginSet()) {
        out += ",\n  \"margin\": ";
        appendDouble(out, plan.margin, "margin", MaxMargin);
    }
    if (plan.paper != Paper()) out += ",\n  \"paper\": \"" + plan.paper.name() + "\"";
    if (!plan.dimensions.empty()) {
        // The same bound as SiteReader keeps, checked before the lines are written, so that a list
        // the reader would refuse never reaches a file.
        if (plan.dimensions.size() > MaxDimensions)
            fail("dimensions", "more than " + std::to_string(MaxDimensions) + " dimension lines");
        out += ",\n  \"dimensions\": [";
        for (std::size_t i = 0; i < plan.dimensions.size(); ++i) {
            const DimensionLine& line = plan.dimensions[i];
            const std::string path = elementPath("dimensions", i);
            out += i == 0 ? "\n    [" : ",\n    [";
            // One end's x and z, then the other's: the order in which SiteReader fills the line
            // again.
            const float ends[] = {line.x1, line.z1, line.x2, line.z2};
            for (int k = 0; k < 4; ++k) {
                if (k > 0) out += ", ";
                appendChecked(out, ends[k], elementPath(path, std::size_t(k)), MaxRockCoordinate);
            }
            out += "]";
        }
        out += "\n  ]";
    }
}

}  // namespace

std::string memberPath(const std::string& path, const std::string& key) {
    // A plain key is letters, digits and underscores only; anything else, the empty key included,
    // is quoted in brackets so that the path stays clear. At the top level, where `path` is empty,
    // a plain key stands alone: "rocks", not ".rocks".
    bool plain = !key.empty();
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) plain = false;
    if (!plain) return path + "[" + json(key).dump() + "]";
    return path.empty() ? key : path + "." + key;
}

std::string elementPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void checkMagnitude(double number, const std::string& path, double bound) {
    // Must come before the bound: a NaN compares false with everything and would pass the next
    // test.
    if (!std::isfinite(number)) fail(path, "expected a finite number");
    if (std::fabs(number) > bound)
        fail(path, "the number is too large (at most " + json(bound).dump() + " here)");
}

void checkDistance(float distance, const std::string& path) {
    // Written as "not at least" so that a NaN is refused too, along with zero and negative
    // distances.
    if (!(distance >= float(MinCameraDistance)))
        fail(path, "expected a distance in front of the eye (at least " +
                       json(MinCameraDistance).dump() + ")");
}

float siteNumber(double number, const std::string& path, double bound) {
    checkMagnitude(number, path, bound);
    // The largest float as the file writes it lies a hair above the float.
    if (std::fabs(number) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<float>::max(), float(number > 0 ? 1 : -1));
    return float(number);
}

// Expects a finite value: an infinity or a NaN has no JSON form, and appendChecked refuses both
// before it calls this.
void appendNumber(std::string& out, float value) {
    char digits[64];
    std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    // to_chars writes no closing zero byte, so the text's end comes from result.ptr.
    std::string text(digits, result.ptr);
    // The reader takes numbers as doubles: the shortest float digits almost
    // always round back to the float; where they do not, the double's
    // digits, which always do.
    if (float(std::strtod(text.c_str(), nullptr)) != value) {
        result = std::to_chars(digits, digits + sizeof digits, double(value));
        text.assign(digits, result.ptr);
    }
    // 5 is written "5.0", while 0.25 and 1e+10 stay as they are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    out += text;
}

// `path` only serves the messages; `indent` is the indentation of the line the array begins on,
// two spaces for the site's machines and four for a keyframe's. Nothing is taken back from `out`
// on a throw, so the caller must drop the text.
void writeMachines(std::string& out, const std::vector<MachinePose>& poses, const std::string& path,
                   const std::string& indent) {
    out += "[";
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const MachinePose& pose = poses[i];
        const std::string parametersPath = memberPath(elementPath(path, i), "parameters");
        out += i ? ",\n" : "\n";
        out += indent + "  { \"name\": ";
        appendText(out, pose.name);
        out += ", \"parameters\": {";
        for (std::size_t p = 0; p < pose.parameters.size(); ++p) {
            out += p ? ", " : " ";
            appendText(out, pose.parameters[p].first);
            out += ": ";
            appendChecked(out, pose.parameters[p].second,
                          memberPath(parametersPath, pose.parameters[p].first), MaxParameter);
        }
        out += " } }";
    }
    out += poses.empty() ? "]" : "\n" + indent + "]";
}

std::string write(const SiteState& site) {
    std::string out = "{\n  \"format\": \"";
    out += FormatName;
    out += "\",\n  \"version\": " + std::to_string(Version) + ",\n  \"machines\": ";
    writeMachines(out, site.machines, "machines", "  ");

    // Asked before the loop, so that a list too long fails at once instead of after a million
    // rocks of text.
    if (site.rocks.size() > MaxRocks)
        fail("rocks", "more than " + std::to_string(MaxRocks) + " rocks");
    out += ",\n  \"rocks\": [";
    for (std::size_t i = 0; i < site.rocks.size(); ++i) {
        const Rock& rock = site.rocks[i];
        const std::string path = elementPath("rocks", i);
        out += i ? ",\n    [" : "\n    [";
        appendChecked(out, rock.x, elementPath(path, 0), MaxRockCoordinate);
        out += ", ";
        appendChecked(out, rock.y, elementPath(path, 1), MaxRockCoordinate);
        out += ", ";
        appendChecked(out, rock.z, elementPath(path, 2), MaxRockCoordinate);
        out += "]";
    }
    out += site.rocks.empty() ? "]" : "\n  ]";

    out += ",\n  \"selected\": ";
    // The empty name stands for no selection. It is written as null instead of being left out,
    // because a file without "selected" gets the start site's selection.
    if (site.selected.empty())
        out += "null";
    else
        appendText(out, site.selected);
    out += ",\n  \"viewpoint\": \"";
    out += ViewpointNames[site.viewpoint];

    const CameraPose& camera = site.camera;
    out += "\",\n  \"camera\": { \"rotation\": [";
    const float rotation[] = {camera.rotation.x, camera.rotation.y, camera.rotation.z,
                              camera.rotation.w};
    for (int i = 0; i < 4; ++i) {
        if (i) out += ", ";
        appendChecked(out, rotation[i], elementPath("camera.rotation", i), MaxRotationComponent);
    }
    out += "], \"distance\": ";
    appendChecked(out, camera.distance, "camera.distance", MaxCameraValue);
    // checkMagnitude lets zero and negative numbers through, so the distance needs this second
    // check. That the digits are already in `out` does no harm, since the throw drops the text.
    checkDistance(camera.distance, "camera.distance");
    out += ", \"pan\": [";
    appendChecked(out, camera.panX, "camera.pan[0]", MaxCameraValue);
    out += ", ";
    appendChecked(out, camera.panY, "camera.pan[1]", MaxCameraValue);
    out += "]";
    // The point the camera turns about, when a framing moved it off the
    // origin (a -0 is written too, so that it reads back the same).
    const float centre[] = {camera.centreX, camera.centreY, camera.centreZ};
    if (std::signbit(centre[0]) || std::signbit(centre[1]) || std::signbit(centre[2]) ||
        centre[0] != 0 || centre[1] != 0 || centre[2] != 0) {
        out += ", \"centre\": [";
        for (int i = 0; i < 3; ++i) {
            if (i) out += ", ";
            appendChecked(out, centre[i], elementPath("camera.centre", i), MaxCameraValue);
        }
        out += "]";
    }
    out += " }";
    writePlan(out, site.plan);
    // The plan view, only while it is shown: where its middle is and the
    // span of its narrower side.
    if (site.planSight.shown) {
        const PlanSight& sight = site.planSight;
        out += ",\n  \"planView\": [";
        appendDouble(out, sight.centreX, "planView[0]", MaxOrigin);
        out += ", ";
        appendDouble(out, sight.centreZ, "planView[1]", MaxOrigin);
        out += ", ";
        appendDouble(out, sight.span, "planView[2]", PlanSight::MostSpan);
        out += "]";
    }

    if (site.keyframes.size() > MaxKeyframes)
        fail("keyframes", "more than " + std::to_string(MaxKeyframes) + " keyframes");
    // Without keyframes the member is left out; SiteReader then gives a site with none, whatever
    // the start site had.
    if (!site.keyframes.empty()) out += ",\n  \"keyframes\": [";
    for (std::size_t i = 0; i < site.keyframes.size(); ++i) {
        const Keyframe& keyframe = site.keyframes[i];
        const std::string path = elementPath("keyframes", i) + ".seconds";
        checkMagnitude(keyframe.seconds, path, MaxSeconds);
        // Each time must be above the one before, so two keyframes at 2.0 seconds are refused.
        // checkMagnitude has already turned a NaN away.
        if (i > 0 && !(keyframe.seconds > site.keyframes[i - 1].seconds))
            fail(path, "keyframe times must rise");
        out += i ? ",\n    { \"seconds\": " : "\n    { \"seconds\": ";
        out += json(keyframe.seconds).dump();
        if (keyframe.ease == Easing::Smooth) out += ", \"ease\": \"smooth\"";
        out += ", \"machines\": ";
        // Each keyframe holds its machines' poses in full, in the form of the site's own
        // "machines" but indented deeper.
        writeMachines(out, keyframe.machines, elementPath("keyframes", i) + ".machines", "    ");
        out += " }";
    }
    if (!site.keyframes.empty()) out += "\n  ]";
    out += "\n}\n";
    return out;
}

SiteState read(const std::string& text, const SiteState& start, const ParameterLimits* limits,
               ParameterLimits::ClampedList* clamped) {
    SiteReader reader(start, "", limits);
    bool parsed = false;
    try {
        // Two ways to fail: a value the site cannot take throws SiteFileError out of the reader,
        // while text that is no JSON makes sax_parse return false with the details kept in the
        // reader.
        parsed = json::sax_parse(text, &reader);
    } catch (const SiteFileError& error) {
        if (!inPlanMember(error.location)) throw;
        const std::size_t at = ValuePlace::find(text, error.location);
        if (at == ValuePlace::None) throw;
        throw SiteFileError(lineAndColumn(text, at + 1) + ": " + error.location, error.problem);
    }
    if (!parsed) {
        const SiteReader::SyntaxError& error = reader.syntaxError();
        if (error.tooLarge) {
            // A number too large for any double, named where it starts.
            const std::size_t at = error.position - std::min(error.position, error.token.size());
            throw SiteFileError(lineAndColumn(text, at + 1),
                                "the number " + error.token + " is too large to read");
        }
        throw SiteFileError(lineAndColumn(text, error.byte), syntaxProblem(error.message));
    }
    // Reached only on success, so after an error the caller's list is as it was.
    if (clamped) *clamped = reader.clampedValues();
    return reader.site();
}

}  // namespace SiteFormat
