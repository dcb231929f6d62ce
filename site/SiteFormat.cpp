#include "site/SiteFormat.h"

#include "site/SiteFileError.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>

using nlohmann::json;

namespace SiteFormat {

namespace {

// Members that hold machines' poses (the site's "machines", and a keyframe's
// in the same form). `poses` comes in with the values a machine or parameter
// left out keeps and leaves with the file's values; `path` is the value's
// JSON path, used in messages.
void readMachines(const json& value, const std::string& path, std::vector<MachinePose>& poses);
void writeMachines(std::string& out, const std::vector<MachinePose>& poses, const std::string& path,
                   const std::string& indent);

const char* const ViewpointNames[] = {"world", "machine", "driver"};

// JSON paths as messages show them: machines[1].parameters.Arm, or
// parameters["Extention 1"] for a key that is not a plain word.
std::string member(const std::string& path, const std::string& key) {
    bool plain = !key.empty();
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) plain = false;
    if (!plain) return path + "[" + json(key).dump() + "]";
    return path.empty() ? key : path + "." + key;
}

std::string element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw SiteFileError(path, problem);
}

const char* typeName(const json& value) {
    switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "true or false";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "a number";
    }
}

void expect(bool ok, const json& value, const std::string& path, const char* wanted) {
    if (!ok) fail(path, std::string("expected ") + wanted + ", found " + typeName(value));
}

// A value of the site: a finite number no larger than `bound`, as a float.
void checkMagnitude(double number, const std::string& path, double bound) {
    if (!std::isfinite(number)) fail(path, "expected a finite number");
    if (std::fabs(number) > bound)
        fail(path, "the number is too large (at most " + json(bound).dump() + " here)");
}

void checkDistance(float distance, const std::string& path) {
    if (!(distance >= float(MinCameraDistance)))
        fail(path, "expected a distance in front of the eye (at least " +
                       json(MinCameraDistance).dump() + ")");
}

float readNumber(const json& value, const std::string& path, double bound) {
    expect(value.is_number(), value, path, "a number");
    const double number = value.get<double>();
    checkMagnitude(number, path, bound);
    // The largest float as the file writes it lies a hair above the float.
    if (std::fabs(number) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<float>::max(), float(number > 0 ? 1 : -1));
    return float(number);
}

// An array of exactly `count` numbers.
void readNumbers(const json& value, const std::string& path, std::initializer_list<float*> into,
                 double bound) {
    expect(value.is_array(), value, path, "an array");
    if (value.size() != into.size())
        fail(path, "expected " + std::to_string(into.size()) + " numbers, found " +
                       std::to_string(value.size()));
    std::size_t i = 0;
    for (float* target : into) {
        *target = readNumber(value[i], element(path, i), bound);
        ++i;
    }
}

// Refuses every member of an object but the named ones.
void onlyMembers(const json& object, const std::string& path,
                 std::initializer_list<const char*> known) {
    for (const auto& item : object.items()) {
        bool found = false;
        for (const char* name : known) found = found || item.key() == name;
        if (!found) fail(member(path, item.key()), "unknown member");
    }
}

void readCamera(const json& value, const std::string& path, CameraPose& camera) {
    expect(value.is_object(), value, path, "an object");
    onlyMembers(value, path, {"rotation", "distance", "pan", "centre"});
    if (value.contains("rotation")) {
        Quaternion& q = camera.rotation;
        readNumbers(value["rotation"], member(path, "rotation"), {&q.x, &q.y, &q.z, &q.w},
                    MaxRotationComponent);
    }
    if (value.contains("distance")) {
        const std::string at = member(path, "distance");
        camera.distance = readNumber(value["distance"], at, MaxCameraValue);
        checkDistance(camera.distance, at);
    }
    if (value.contains("pan"))
        readNumbers(value["pan"], member(path, "pan"), {&camera.panX, &camera.panY},
                    MaxCameraValue);
    if (value.contains("centre"))
        readNumbers(value["centre"], member(path, "centre"),
                    {&camera.centreX, &camera.centreY, &camera.centreZ}, MaxCameraValue);
}

// A keyframe's easing: "smooth", or "linear" as a keyframe without one reads.
Easing readEasing(const json& value, const std::string& path) {
    if (value == "smooth") return Easing::Smooth;
    if (value == "linear") return Easing::Linear;
    fail(path, "expected \"smooth\" or \"linear\", found " + value.dump());
}

void readRocks(const json& value, const std::string& path, std::vector<Rock>& rocks) {
    expect(value.is_array(), value, path, "an array");
    if (value.size() > MaxRocks) fail(path, "more than " + std::to_string(MaxRocks) + " rocks");
    rocks.clear();
    rocks.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        Rock rock(0, 0, 0);
        readNumbers(value[i], element(path, i), {&rock.x, &rock.y, &rock.z}, MaxRockCoordinate);
        rocks.push_back(rock);
    }
}

std::string readSelected(const json& value, const std::string& path,
                         const std::vector<MachinePose>& machines) {
    if (value.is_null()) return "";
    expect(value.is_string(), value, path, "a machine's name or null");
    const std::string name = value.get<std::string>();
    for (const MachinePose& pose : machines)
        if (pose.name == name) return name;
    fail(path, "no machine is called " + value.dump());
}

SiteState::Viewpoint readViewpoint(const json& value, const std::string& path) {
    expect(value.is_string(), value, path, "\"world\", \"machine\" or \"driver\"");
    for (int i = 0; i < 3; ++i)
        if (value.get<std::string>() == ViewpointNames[i]) return SiteState::Viewpoint(i);
    fail(path, "expected \"world\", \"machine\" or \"driver\", found " + value.dump());
}

// The keyframes: each one's machines start from the keyframe before (the
// first one's from the site's machines), so what a keyframe leaves out keeps
// its value, and each keyframe comes out with every machine's whole pose.
void readKeyframes(const json& value, const std::string& path, const std::vector<MachinePose>& site,
                   std::vector<Keyframe>& keyframes) {
    expect(value.is_array(), value, path, "an array");
    if (value.size() > MaxKeyframes)
        fail(path, "more than " + std::to_string(MaxKeyframes) + " keyframes");
    keyframes.clear();
    std::vector<MachinePose> poses = site;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& entry = value[i];
        const std::string entryPath = element(path, i);
        expect(entry.is_object(), entry, entryPath, "an object");
        onlyMembers(entry, entryPath, {"seconds", "ease", "machines"});
        if (!entry.contains("seconds")) fail(entryPath, "the keyframe has no \"seconds\"");
        const json& seconds = entry["seconds"];
        const std::string secondsPath = member(entryPath, "seconds");
        expect(seconds.is_number(), seconds, secondsPath, "a number");
        const double time = seconds.get<double>();
        checkMagnitude(time, secondsPath, MaxSeconds);
        if (!keyframes.empty() && !(time > keyframes.back().seconds))
            fail(secondsPath, "keyframe times must rise: " + seconds.dump() +
                                  " does not come after " + json(keyframes.back().seconds).dump());
        if (entry.contains("machines"))
            readMachines(entry["machines"], member(entryPath, "machines"), poses);
        const Easing ease = entry.contains("ease")
                                ? readEasing(entry["ease"], member(entryPath, "ease"))
                                : Easing::Linear;
        keyframes.push_back({time, poses, ease});
    }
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
std::string syntaxProblem(const json::parse_error& error) {
    std::string text = error.what();
    const std::size_t column = text.find("column ");
    const std::size_t colon = text.find(": ", column == std::string::npos ? 0 : column);
    if (colon != std::string::npos) text = text.substr(colon + 2);
    return text;
}

void appendText(std::string& out, const std::string& text) {
    out += json(text).dump();
}

void appendChecked(std::string& out, float value, const std::string& path, double bound) {
    checkMagnitude(value, path, bound);
    appendNumber(out, value);
}

}  // namespace

void appendNumber(std::string& out, float value) {
    char digits[64];
    std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    std::string text(digits, result.ptr);
    // The reader takes numbers as doubles: the shortest float digits almost
    // always round back to the float; where they do not, the double's
    // digits, which always do.
    if (float(std::strtod(text.c_str(), nullptr)) != value) {
        result = std::to_chars(digits, digits + sizeof digits, double(value));
        text.assign(digits, result.ptr);
    }
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    out += text;
}

namespace {

void readMachines(const json& value, const std::string& path, std::vector<MachinePose>& poses) {
    expect(value.is_array(), value, path, "an array");
    std::vector<bool> given(poses.size(), false);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& entry = value[i];
        const std::string entryPath = element(path, i);
        expect(entry.is_object(), entry, entryPath, "an object");
        onlyMembers(entry, entryPath, {"name", "parameters"});
        if (!entry.contains("name")) fail(entryPath, "the machine has no \"name\"");
        const json& name = entry["name"];
        expect(name.is_string(), name, member(entryPath, "name"), "a machine's name");

        std::size_t m = 0;
        while (m < poses.size() && poses[m].name != name.get<std::string>()) ++m;
        if (m == poses.size())
            fail(member(entryPath, "name"), "no machine is called " + name.dump());
        if (given[m]) fail(member(entryPath, "name"), name.dump() + " is given twice");
        given[m] = true;

        if (!entry.contains("parameters")) continue;
        const json& parameters = entry["parameters"];
        const std::string parametersPath = member(entryPath, "parameters");
        expect(parameters.is_object(), parameters, parametersPath, "an object");
        for (const auto& item : parameters.items()) {
            const std::string itemPath = member(parametersPath, item.key());
            auto known = poses[m].parameters.begin();
            while (known != poses[m].parameters.end() && known->first != item.key()) ++known;
            if (known == poses[m].parameters.end())
                fail(itemPath,
                     poses[m].name + " has no parameter called " + json(item.key()).dump());
            known->second = readNumber(item.value(), itemPath, MaxParameter);
        }
    }
}

void writeMachines(std::string& out, const std::vector<MachinePose>& poses, const std::string& path,
                   const std::string& indent) {
    out += "[";
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const MachinePose& pose = poses[i];
        const std::string parametersPath = member(element(path, i), "parameters");
        out += i ? ",\n" : "\n";
        out += indent + "  { \"name\": ";
        appendText(out, pose.name);
        out += ", \"parameters\": {";
        for (std::size_t p = 0; p < pose.parameters.size(); ++p) {
            out += p ? ", " : " ";
            appendText(out, pose.parameters[p].first);
            out += ": ";
            appendChecked(out, pose.parameters[p].second,
                          member(parametersPath, pose.parameters[p].first), MaxParameter);
        }
        out += " } }";
    }
    out += poses.empty() ? "]" : "\n" + indent + "]";
}

}  // namespace

std::string write(const SiteState& site) {
    std::string out = "{\n  \"format\": \"";
    out += FormatName;
    out += "\",\n  \"version\": " + std::to_string(Version) + ",\n  \"machines\": ";
    writeMachines(out, site.machines, "machines", "  ");

    if (site.rocks.size() > MaxRocks)
        fail("rocks", "more than " + std::to_string(MaxRocks) + " rocks");
    out += ",\n  \"rocks\": [";
    for (std::size_t i = 0; i < site.rocks.size(); ++i) {
        const Rock& rock = site.rocks[i];
        const std::string path = element("rocks", i);
        out += i ? ",\n    [" : "\n    [";
        appendChecked(out, rock.x, element(path, 0), MaxRockCoordinate);
        out += ", ";
        appendChecked(out, rock.y, element(path, 1), MaxRockCoordinate);
        out += ", ";
        appendChecked(out, rock.z, element(path, 2), MaxRockCoordinate);
        out += "]";
    }
    out += site.rocks.empty() ? "]" : "\n  ]";

    out += ",\n  \"selected\": ";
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
        appendChecked(out, rotation[i], element("camera.rotation", i), MaxRotationComponent);
    }
    out += "], \"distance\": ";
    appendChecked(out, camera.distance, "camera.distance", MaxCameraValue);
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
            appendChecked(out, centre[i], element("camera.centre", i), MaxCameraValue);
        }
        out += "]";
    }
    out += " }";

    if (site.keyframes.size() > MaxKeyframes)
        fail("keyframes", "more than " + std::to_string(MaxKeyframes) + " keyframes");
    if (!site.keyframes.empty()) out += ",\n  \"keyframes\": [";
    for (std::size_t i = 0; i < site.keyframes.size(); ++i) {
        const Keyframe& keyframe = site.keyframes[i];
        const std::string path = element("keyframes", i) + ".seconds";
        checkMagnitude(keyframe.seconds, path, MaxSeconds);
        if (i > 0 && !(keyframe.seconds > site.keyframes[i - 1].seconds))
            fail(path, "keyframe times must rise");
        out += i ? ",\n    { \"seconds\": " : "\n    { \"seconds\": ";
        out += json(keyframe.seconds).dump();
        if (keyframe.ease == Easing::Smooth) out += ", \"ease\": \"smooth\"";
        out += ", \"machines\": ";
        writeMachines(out, keyframe.machines, element("keyframes", i) + ".machines", "    ");
        out += " }";
    }
    if (!site.keyframes.empty()) out += "\n  ]";
    out += "\n}\n";
    return out;
}

SiteState read(const std::string& text, const SiteState& start) {
    json parsed;
    try {
        parsed = json::parse(text);
    } catch (const json::parse_error& error) {
        throw SiteFileError(lineAndColumn(text, error.byte), syntaxProblem(error));
    } catch (const json::out_of_range& error) {
        // A number too large for any double; the parser names it but not
        // where it is, so the first place it stands in the text is given.
        const std::string message = error.what();
        const std::size_t quote = message.find('\'');
        const std::string number =
            quote == std::string::npos ? "" : message.substr(quote + 1, message.size() - quote - 2);
        const std::size_t at = number.empty() ? std::string::npos : text.find(number);
        throw SiteFileError(at == std::string::npos ? "" : lineAndColumn(text, at + 1),
                            "the number " + number + " is too large to read");
    }
    const json& root = parsed;

    expect(root.is_object(), root, "", "a site (a JSON object)");
    onlyMembers(
        root, "",
        {"format", "version", "machines", "rocks", "selected", "viewpoint", "camera", "keyframes"});
    if (!root.contains("format") || root["format"] != FormatName)
        fail("format", std::string("not a site file (expected \"") + FormatName + "\")");
    if (!root.contains("version")) fail("version", "missing");
    const json& version = root["version"];
    expect(version.is_number_integer() || version.is_number_unsigned(), version, "version",
           "a whole number");
    if (version.is_number_unsigned() && version.get<std::uint64_t>() > std::uint64_t(Version))
        fail("version", "version " + version.dump() + " is newer than this program reads (" +
                            std::to_string(Version) + ")");
    if (version.get<std::int64_t>() < 1) fail("version", "expected 1, found " + version.dump());

    SiteState site = start;
    if (root.contains("machines")) readMachines(root["machines"], "machines", site.machines);
    if (root.contains("rocks")) readRocks(root["rocks"], "rocks", site.rocks);
    if (root.contains("selected"))
        site.selected = readSelected(root["selected"], "selected", site.machines);
    if (root.contains("viewpoint")) site.viewpoint = readViewpoint(root["viewpoint"], "viewpoint");
    if (root.contains("camera")) readCamera(root["camera"], "camera", site.camera);
    if (root.contains("keyframes"))
        readKeyframes(root["keyframes"], "keyframes", site.machines, site.keyframes);
    return site;
}

}  // namespace SiteFormat
