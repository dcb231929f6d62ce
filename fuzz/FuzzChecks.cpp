/*
 * Feeds raw bytes to the program's readers and checks what they accept or refuse, giving back a
 * description of the first fault or an empty string. A refusal counts as correct behaviour as long
 * as it carries a message; accepted input is then tested further, for sites by saving and reading
 * again through roundTrip(). The site and recovery checks read against the one start site, and the
 * slider limits are shared in the same way, both built on first use and kept.
 */
#include "fuzz/FuzzChecks.h"

#include "app/CommandLine.h"
#include "app/SiteRoster.h"
#include "controls/ValueEntry.h"
#include "machines/Machine.h"
#include "pose/ToolTargetEntry.h"
#include "recovery/RecoveryFormat.h"
#include "site/SiteFileError.h"
#include "site/SiteFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace FuzzChecks {

namespace {

// A read site saved, read again and saved again: the same site, the same text.
std::string roundTrip(const SiteState& site) {
    std::string text;
    // The site has already been accepted by a reader, so an exception from here on is a fault, not
    // a refusal.
    try {
        text = SiteFormat::write(site);
    } catch (const SiteFileError& error) {
        return std::string("an accepted site does not save: ") + error.what();
    }
    SiteState again;
    try {
        again = SiteFormat::read(text, startSite());
    } catch (const SiteFileError& error) {
        return std::string("a saved site does not read back: ") + error.what();
    }
    if (again != site) return "a saved site reads back different";
    // Comparing the text as well catches a difference in the saved form that comparing the sites
    // does not show.
    if (SiteFormat::write(again) != text) return "a site read back saves to other text";
    float m[16];
    site.camera.rotation.toMatrix(m);
    for (float value : m)
        if (!std::isfinite(value)) return "the camera's rotation gives a matrix that is not finite";
    return "";
}

// Whether `word` reads whole as a number (an infinite one too, as 1e999
// reads): such a word is never refused as no number.
bool readsAsNumber(const std::string& word) {
    // c_str() ends the reading at the first zero byte, so anything after one is not judged.
    const char* start = word.c_str();
    while (std::isspace(static_cast<unsigned char>(*start))) ++start;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // strtod leaves end at start when it finds no number, and only spaces may follow one: "12 "
    // passes, "12x" and "nan" do not.
    return end != start && *end == '\0' && !std::isnan(value);
}

bool saysNotANumber(const std::string& message) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    return message.rfind("Not a number", 0) == 0;
}

// Every parameter of the site's poses and keyframes within its slider's
// range, or the machine's start value.
std::string heldToRanges(const SiteState& site) {
    // Pointers spare copying the poses; they stay valid because site outlives the list.
    std::vector<const std::vector<MachinePose>*> poses{&site.machines};
    for (const Keyframe& keyframe : site.keyframes) poses.push_back(&keyframe.machines);
    for (const std::vector<MachinePose>* machines : poses)
        for (const MachinePose& pose : *machines)
            for (std::size_t p = 0; p < pose.parameters.size(); ++p) {
                const ParameterLimits::Limit* limit = siteLimits().find(pose.name, p);
                // hold() gets a copy, as the site is const; a true result is taken to mean the
                // value was out of range. A parameter with no limit is passed over.
                float value = pose.parameters[p].second;
                if (limit && limit->hold(value))
                    return pose.name + "'s " + pose.parameters[p].first + " was read out of range";
            }
    return "";
}

}  // namespace

const ParameterLimits& siteLimits() {
    static const ParameterLimits limits = siteMachineLimits();
    return limits;
}

// Built once, on the first call, from newly created machines, and then handed to each reading as
// the values for whatever the text leaves out.
const SiteState& startSite() {
    static const SiteState start = [] {
        SiteState site;
        for (const auto& machine : createSiteMachines()) site.machines.push_back(poseOf(*machine));
        site.camera.distance = 250;
        return site;
    }();
    return start;
}

void prepare() {
    startSite();
    siteLimits();
}

// The text is read twice: first without limits, to test saving and reading alone, then with the
// slider limits, to test the clamping.
std::string siteText(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SiteState site;
    try {
        site = SiteFormat::read(text, startSite());
    } catch (const SiteFileError& error) {
        if (std::strlen(error.what()) == 0) return "a refusal with no message";
        return "";
    }
    const std::string trip = roundTrip(site);
    if (!trip.empty()) return trip;
    // Read as the window opens it, every value is one the sliders can make.
    ParameterLimits::ClampedList clamped;
    // This reading is outside any try: the text was accepted once, so a refusal now would leave
    // the check as an exception.
    const SiteState held = SiteFormat::read(text, startSite(), &siteLimits(), &clamped);
    // The count and the comparison must agree both ways: nothing clamped means an equal site,
    // something clamped a different one.
    if (clamped.count == 0 && held != site) return "a site within its ranges was changed";
    if (clamped.count > 0 && held == site) return "a clamped site was not changed";
    const std::string ranges = heldToRanges(held);
    if (!ranges.empty()) return ranges;
    return roundTrip(held);
}

std::string commandLine(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"moundry"};
    std::string word;
    // The cap of 32 includes the program's name. The bytes of "a", two zeros and "b" give the
    // words "a", an empty one and "b"; a zero at the very end adds no empty word after it.
    for (std::size_t i = 0; i < size && words.size() < 32; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    if (!word.empty()) words.push_back(word);
    // The pointers reach into words, which must not change from here on. The closing null matches
    // what main() receives.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    const CommandLine command = CommandLine::parse(int(words.size()), argv.data());
    if (command.action == CommandLine::Wrong && command.problem.empty())
        return "bad usage with no problem named";
    // An empty word that is no option's value is an empty file name.
    if (command.action == CommandLine::Run) {
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& before = words[i - 1];
            // A word after one that starts with "-" may be that option's value, so it may be
            // empty. After "--", or straight after the program's name, it counts as a file name.
            const bool value = i > 1 && before != "--" && !before.empty() && before[0] == '-';
            if (words[i].empty() && !value) return "an empty file name was taken";
        }
    }
    return "";
}

std::string typedValue(const std::uint8_t* data, std::size_t size) {
    // Too few bytes for the two ends is no case to test, so it passes.
    if (size < 16) return "";
    double low, high;
    // Copied rather than cast, since the input bytes need not be aligned for a double.
    std::memcpy(&low, data, 8);
    std::memcpy(&high, data + 8, 8);
    // A slider's ends are finite numbers.
    if (!std::isfinite(low) || !std::isfinite(high)) return "";
    const std::string text(reinterpret_cast<const char*>(data + 16), size - 16);
    double value = 0;
    std::string message;
    if (!ValueEntry::parse(text.c_str(), low, high, value, message)) {
        if (message.empty()) return "a refusal with no message";
        if (saysNotANumber(message) && readsAsNumber(text)) return "a number refused as none";
        return "";
    }
    if (!std::isfinite(value)) return "a value that is not finite was taken";
    // The two ends come in either order: low 10 and high -5 give the range -5 to 10.
    if (value < std::min(low, high) || value > std::max(low, high))
        return "a value outside the range was taken";
    // The comparison is exact, so a value rounded or moved to the range's end on the way is a
    // fault.
    if (value != std::strtod(text.c_str(), nullptr)) return "the value taken is not the one typed";
    return "";
}

std::string toolTarget(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Point3 point{0, 0, 0};
    std::string message;
    if (!ToolTargetEntry::parse(text.c_str(), point, message)) {
        if (message.empty()) return "a refusal with no message";
        if (saysNotANumber(message)) {
            // Some word of the text must be no number.
            std::string words = text;
            // Commas become spaces so that the stream splits at both: "1, 2,x" gives "1", "2" and
            // "x", and the "x" justifies the refusal.
            for (char& c : words)
                if (c == ',') c = ' ';
            std::istringstream split(words);
            bool allNumbers = true;
            for (std::string word; split >> word;) allNumbers = allNumbers && readsAsNumber(word);
            // Text with a zero byte is left out: the parser was given only what stands before it,
            // while the split went through all of it.
            if (allNumbers && text.find('\0') == std::string::npos)
                return "a number refused as none";
        }
        return "";
    }
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return "a target that is not finite was taken";
    // The point shown reads back as a target too.
    Point3 shown{0, 0, 0};
    // Only acceptance is asked for here; the point read back is not compared with the first.
    if (!ToolTargetEntry::parse(ToolTargetEntry::pointText(point).c_str(), shown, message))
        return "the shown target is refused: " + message;
    return "";
}

std::string recoveryText(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RecoveredSite recovered;
    try {
        recovered = RecoveryFormat::read(text, startSite());
    } catch (const SiteFileError& error) {
        if (std::strlen(error.what()) == 0) return "a refusal with no message";
        return "";
    }
    const std::string site = roundTrip(recovered.site);
    if (!site.empty()) return "the recovered site: " + site;
    RecoveredSite again;
    try {
        // Writing is inside the try too, so a SiteFileError from either step is reported as a
        // fault.
        again = RecoveryFormat::read(RecoveryFormat::write(recovered), startSite());
    } catch (const SiteFileError& error) {
        return std::string("a written recovery file does not read back: ") + error.what();
    }
    // The file and the time written are compared along with the site, since roundTrip() covered
    // the site alone.
    if (again.file != recovered.file || again.written != recovered.written ||
        again.site != recovered.site)
        return "a written recovery file reads back different";
    return "";
}

}  // namespace FuzzChecks
