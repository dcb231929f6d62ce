/*
 * Builds a site from the parser's events, checking each value as it comes. The open objects and
 * arrays are a stack of frames: open() pushes one, key() notes the member that follows, next()
 * works out from the top frame what the coming value must be and its path, and scalar() checks and
 * stores it. The result begins as a copy of the start site, so members left out keep their start
 * values. Problems are thrown as SiteFileError, which leaves the result half filled; site() is for
 * after a complete parse, when it builds the keyframes' poses.
 */
#include "site/SiteReader.h"

#include "site/SiteFileError.h"
#include "site/SiteFormat.h"

#include <algorithm>
#include <cmath>
#include <utility>

using nlohmann::json;

// What the next value must be, from where it stands.
enum class SiteReader::Slot {
    // The order is that of Words in wanted(), which is indexed by the slot's number: a slot added
    // here needs its words at the same place there.
    Site,
    Format,
    Version,
    MachineList,
    Machine,
    MachineName,
    Parameters,
    Parameter,
    RockList,
    Rock,
    Number,
    Selected,
    Viewpoint,
    Camera,
    Rotation,
    Distance,
    Pan,
    Centre,
    KeyframeList,
    Keyframe,
    Seconds,
    Ease,
    Unit,
    UnitName,
    UnitLength,
    Origin,
    OriginNumber,
    PlanView,
    PlanViewNumber,
    North,
    Margin,
    Paper,
    DimensionList,
    Dimension,
};

namespace {

using SiteFormat::elementPath;
using SiteFormat::memberPath;

// The position in this list is the number of the SiteState::Viewpoint that scalar() stores, so the
// order must follow that enum.
const char* const ViewpointNames[] = {"world", "machine", "driver"};

// Parameters given before their machine's name wait for it; no machine has
// nearly this many.
constexpr std::size_t MaxEarlyParameters = 1000;

// Does not return, so cases that end in it need no break.
[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw SiteFileError(path, problem);
}

// `found` is one of the words below, so a message reads "expected an array, found a number".
void expect(bool ok, const char* found, const std::string& path, const char* wanted) {
    if (!ok) fail(path, std::string("expected ") + wanted + ", found " + found);
}

// What the parser found, in the messages' words. open() tells an array from an object by comparing
// the pointer with Array, so callers must pass these constants and not a string with equal text.
const char* const Null = "null";
const char* const Boolean = "true or false";
const char* const Number = "a number";
const char* const Text = "a string";
const char* const Array = "an array";
const char* const Object = "an object";

// The known members of each object with fixed members, in the shapes' order.
bool known(const std::string& key, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (key == name) return true;
    return false;
}

// A name that names no machine of the site, with the names that do, so
// that a misspelt one can be put right.
[[noreturn]] void failMachineName(const std::string& path, const json& name,
                                  const std::vector<MachinePose>& machines) {
    std::string problem = "no machine is called " + name.dump();
    // Three machines A, B and C are listed as "A", "B" and "C"; the first test comes first so that
    // a single machine gets the opening words and not the "and". A site with no machines ends the
    // message after the unknown name.
    for (std::size_t m = 0; m < machines.size(); ++m) {
        problem += m == 0                     ? "; the site's machines are "
                   : m + 1 == machines.size() ? " and "
                                              : ", ";
        problem += json(machines[m].name).dump();
    }
    fail(path, problem);
}

}  // namespace

// Only the pointer to the limits is kept, so they must outlive the reader; null means that no
// parameter is clamped.
SiteReader::SiteReader(const SiteState& start, std::string path, const ParameterLimits* limits)
    : result(start), rootPath(std::move(path)), limits(limits) {
}

// Gives the slot and JSON path of the coming value. In an array it also counts the element, so it
// must be called exactly once for each value, as scalar() and open() do.
SiteReader::Slot SiteReader::next(std::string& path) {
    // Nothing is open yet, so this is the file's outermost value.
    if (frames.empty()) {
        path = rootPath;
        return Slot::Site;
    }
    Frame& frame = frames.back();
    switch (frame.shape) {
    case Shape::Site:
        path = memberPath(frame.path, frame.key);
        if (frame.key == "format") return Slot::Format;
        if (frame.key == "version") return Slot::Version;
        if (frame.key == "machines") return Slot::MachineList;
        if (frame.key == "rocks") return Slot::RockList;
        if (frame.key == "selected") return Slot::Selected;
        if (frame.key == "viewpoint") return Slot::Viewpoint;
        if (frame.key == "camera") return Slot::Camera;
        if (frame.key == "unit") return Slot::Unit;
        if (frame.key == "origin") return Slot::Origin;
        if (frame.key == "north") return Slot::North;
        if (frame.key == "planView") return Slot::PlanView;
        if (frame.key == "margin") return Slot::Margin;
        if (frame.key == "paper") return Slot::Paper;
        if (frame.key == "dimensions") return Slot::DimensionList;
        // key() has refused unknown names, so only "keyframes" is left. A member added to key()'s
        // list but not above would be read as keyframes; the last returns for the other objects
        // lean on key() in the same way.
        return Slot::KeyframeList;
    case Shape::Machine:
        path = memberPath(frame.path, frame.key);
        return frame.key == "name" ? Slot::MachineName : Slot::Parameters;
    case Shape::Parameters: path = memberPath(frame.path, frame.key); return Slot::Parameter;
    case Shape::Camera:
        path = memberPath(frame.path, frame.key);
        if (frame.key == "rotation") return Slot::Rotation;
        if (frame.key == "centre") return Slot::Centre;
        return frame.key == "distance" ? Slot::Distance : Slot::Pan;
    case Shape::Keyframe:
        path = memberPath(frame.path, frame.key);
        if (frame.key == "ease") return Slot::Ease;
        // A keyframe's machines share the slots of the site's own; the frame's inKeyframe tells
        // them apart later.
        return frame.key == "seconds" ? Slot::Seconds : Slot::MachineList;
    case Shape::Unit:
        path = memberPath(frame.path, frame.key);
        return frame.key == "name" ? Slot::UnitName : Slot::UnitLength;
    case Shape::Origin:
        // The count is of numbers already begun, so the third is refused here before it is read;
        // too few are noticed in end_array(). The count goes up below, so scalar() sees 1 for the
        // first number.
        if (frame.count == 2) fail(frame.path, "expected 2 numbers, found more");
        path = elementPath(frame.path, frame.count++);
        return Slot::OriginNumber;
    case Shape::PlanView:
        if (frame.count == 3) fail(frame.path, "expected 3 numbers, found more");
        path = elementPath(frame.path, frame.count++);
        return Slot::PlanViewNumber;
    case Shape::Machines: path = elementPath(frame.path, frame.count++); return Slot::Machine;
    case Shape::Dimensions:
        // Asked before the element is begun, so the result never grows past the bound, however
        // long the array in the text is.
        if (frame.count == SiteFormat::MaxDimensions)
            fail(frame.path,
                 "more than " + std::to_string(SiteFormat::MaxDimensions) + " dimension lines");
        path = elementPath(frame.path, frame.count++);
        return Slot::Dimension;
    case Shape::Rocks:
        if (frame.count == SiteFormat::MaxRocks)
            fail(frame.path, "more than " + std::to_string(SiteFormat::MaxRocks) + " rocks");
        path = elementPath(frame.path, frame.count++);
        return Slot::Rock;
    case Shape::Numbers:
        if (frame.count == frame.wanted)
            fail(frame.path, "expected " + std::to_string(frame.wanted) + " numbers, found more");
        path = elementPath(frame.path, frame.count++);
        return Slot::Number;
    case Shape::Keyframes:
        if (frame.count == SiteFormat::MaxKeyframes)
            fail(frame.path,
                 "more than " + std::to_string(SiteFormat::MaxKeyframes) + " keyframes");
        path = elementPath(frame.path, frame.count++);
        return Slot::Keyframe;
    }
    return Slot::Site;
}

// Stores one parameter of a machine whose name is known (machine.machine must not be negative). An
// unknown name or a second value for the same parameter is refused, a value out of range is
// clamped and noted, and the outcome goes to the site's pose or to the keyframe being read.
void SiteReader::setParameter(Frame& machine, const std::string& name, float value,
                              const std::string& path) {
    MachinePose& pose = result.machines[std::size_t(machine.machine)];
    std::size_t p = 0;
    while (p < pose.parameters.size() && pose.parameters[p].first != name) ++p;
    if (p == pose.parameters.size())
        fail(path, pose.name + " has no parameter called " + json(name).dump());
    // A parameter given twice would leave the reader to pick one.
    machine.parametersGiven.resize(pose.parameters.size());
    if (machine.parametersGiven[p]) fail(path, "the parameter is given twice");
    machine.parametersGiven[p] = true;
    // `p` is the place in the start site's pose, so the limits must list a machine's parameters in
    // that same order.
    const ParameterLimits::Limit* limit = limits ? limits->find(pose.name, p) : nullptr;
    // Kept because hold() may change `value`: with a range of 0 to 90, a 120 in the file is noted
    // as given 120 and loaded as 90. The empty first field is the file's name, which the reader
    // does not know.
    const float given = value;
    if (limit && limit->hold(value))
        clamped.add({"", path, pose.name, name, given, limit->minimum, limit->maximum, value});
    // A keyframe's value must not touch the site's own pose. It waits as a change, by machine and
    // parameter number, until site() applies it.
    if (machine.inKeyframe)
        keyframes.back().changes.push_back(
            {std::uint32_t(machine.machine), std::uint32_t(p), value});
    else
        pose.parameters[p].second = value;
}

namespace {

// The words for what a slot takes, as messages give them.
const char* wanted(int slot) {
    // One entry for each Slot, in the enum's order.
    static const char* const Words[] = {
        "a site (a JSON object)",
        "a site file's format",
        "a whole number",
        "an array",
        "an object",
        "a machine's name",
        "an object",
        "a number",
        "an array",
        "an array",
        "a number",
        "a machine's name or null",
        "\"world\", \"machine\" or \"driver\"",
        "an object",
        "an array",
        "a number",
        "an array",
        "an array",
        "an array",
        "an object",
        "a number",
        "\"smooth\" or \"linear\"",
        "an object",
        "a unit's name",
        "a number",
        "an array",
        "a number",
        "an array",
        "a number",
        "a number",
        "a number",
        "a paper's name",
        "an array",
        "an array",
    };
    return Words[slot];
}

}  // namespace

void SiteReader::checkParameterName(const std::string& path) {
    // The top frame is the "parameters" object; the machine it belongs to is the one below.
    const Frame& machine = frames[frames.size() - 2];
    if (machine.machine < 0) return;  // checked once the name is known
    const MachinePose& pose = result.machines[std::size_t(machine.machine)];
    // Asked before the value's type, so that a misspelt parameter is reported as unknown even when
    // its value is wrong too.
    for (const auto& p : pose.parameters)
        if (p.first == frames.back().key) return;
    fail(path, pose.name + " has no parameter called " + json(frames.back().key).dump());
}

// A value that is no container: a number, a string, true or false, null.
void SiteReader::scalar(const char* found, const json& value) {
    // next() says what belongs here; each case then checks the type, the range and any rule of its
    // own. Slots that take an object or an array have no case and end in the default, which
    // refuses the value.
    std::string path;
    const Slot slot = next(path);
    switch (slot) {
    case Slot::Format:
        // A number or null differs from the name too, so every wrong value gets the same message.
        if (value != SiteFormat::FormatName) failFormat(path);
        formatGiven = true;
        return;
    case Slot::Version:
        expect(value.is_number_integer() || value.is_number_unsigned(), found, path,
               "a whole number");
        // The upper bound is tested as unsigned first, since a number past the signed range could
        // turn negative in the conversion below. So 2 is "newer", while 0 and -1 reach the next
        // test and get "expected 1". A version written 1.0 is no whole number to the library and
        // was refused above.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(SiteFormat::Version))
            fail(path, "version " + value.dump() + " is newer than this program reads (" +
                           std::to_string(SiteFormat::Version) + ")");
        if (value.get<std::int64_t>() < 1) fail(path, "expected 1, found " + value.dump());
        versionGiven = true;
        return;
    case Slot::MachineName: {
        expect(value.is_string(), found, path, "a machine's name");
        const std::string& name = value.get_ref<const std::string&>();
        Frame& machine = frames.back();
        // The machine's frame is on top and its list's frame just below; the list keeps which
        // machines it has already had. Each list has flags of its own, so a machine may stand in
        // the site's machines and again in each keyframe.
        Frame& list = frames[frames.size() - 2];
        std::size_t m = 0;
        while (m < result.machines.size() && result.machines[m].name != name) ++m;
        if (m == result.machines.size()) failMachineName(path, value, result.machines);
        if (list.machinesGiven[m]) fail(path, value.dump() + " is given twice");
        list.machinesGiven[m] = true;
        // From here on the machine's parameters go straight to setParameter().
        machine.machine = int(m);
        // In { "parameters": { "Arm": 10 }, "name": ... } the 10 was read before the machine was
        // known. It now gets the checks it missed, for an unknown name, a second value and the
        // range, with its path built anew.
        for (const auto& early : machine.early)
            setParameter(machine, early.first, early.second,
                         memberPath(memberPath(machine.path, "parameters"), early.first));
        machine.early.clear();
        machine.early.shrink_to_fit();
        return;
    }
    case Slot::Parameter: {
        // Does nothing while the machine's name is still to come; setParameter() then makes this
        // check later.
        checkParameterName(path);
        expect(value.is_number(), found, path, "a number");
        const float number =
            SiteFormat::siteNumber(value.get<double>(), path, SiteFormat::MaxParameter);
        Frame& machine = frames[frames.size() - 2];
        if (machine.machine >= 0) {
            setParameter(machine, frames.back().key, number, path);
        } else {
            // An unnamed machine has no parameter list to check against, so without this bound the
            // waiting list could grow with the file.
            if (machine.early.size() == MaxEarlyParameters)
                fail(frames.back().path, "more parameters than any machine has");
            machine.early.emplace_back(frames.back().key, number);
        }
        return;
    }
    case Slot::Number: {
        // next() has already counted this number, so the first has count 1 and goes to targets[0].
        Frame& numbers = frames.back();
        expect(value.is_number(), found, path, "a number");
        *numbers.targets[numbers.count - 1] =
            SiteFormat::siteNumber(value.get<double>(), path, numbers.bound);
        return;
    }
    case Slot::Selected:
        if (value.is_null()) {
            // A null clears the selection even when the start site had one; leaving the member out
            // keeps it.
            result.selected.clear();
            return;
        }
        expect(value.is_string(), found, path, "a machine's name or null");
        for (const MachinePose& pose : result.machines)
            if (pose.name == value.get_ref<const std::string&>()) {
                result.selected = pose.name;
                return;
            }
        // Throws, so control never runs on into the next case.
        failMachineName(path, value, result.machines);
    case Slot::Viewpoint:
        expect(value.is_string(), found, path, "\"world\", \"machine\" or \"driver\"");
        for (int i = 0; i < 3; ++i)
            if (value.get_ref<const std::string&>() == ViewpointNames[i]) {
                result.viewpoint = SiteState::Viewpoint(i);
                return;
            }
        fail(path, "expected \"world\", \"machine\" or \"driver\", found " + value.dump());
    case Slot::Distance:
        expect(value.is_number(), found, path, "a number");
        result.camera.distance =
            SiteFormat::siteNumber(value.get<double>(), path, SiteFormat::MaxCameraValue);
        // Checks the float as stored: a tiny positive number can round to 0 on its way from
        // double, and that is refused as well.
        SiteFormat::checkDistance(result.camera.distance, path);
        return;
    case Slot::Seconds: {
        expect(value.is_number(), found, path, "a number");
        const double time = value.get<double>();
        SiteFormat::checkMagnitude(time, path, SiteFormat::MaxSeconds);
        // The last entry is the keyframe being read, the one before it the last finished, whose
        // time is known because end_object() insists on one. Equal times are refused too: after 2,
        // both 2 and 1.5 fail.
        if (keyframes.size() > 1 && !(time > keyframes[keyframes.size() - 2].seconds))
            fail(path, "keyframe times must rise: " + value.dump() + " does not come after " +
                           json(keyframes[keyframes.size() - 2].seconds).dump());
        keyframes.back().seconds = time;
        return;
    }
    case Slot::UnitName:
        expect(value.is_string(), found, path, "a unit's name");
        if (!SiteUnit::known(value.get_ref<const std::string&>()))
            fail(path,
                 std::string("expected ") + SiteUnit::knownNames() + ", found " + value.dump());
        // Name and length may come in either order, so both wait in the reader until end_object()
        // makes the unit of them.
        unitName = value.get<std::string>();
        return;
    case Slot::UnitLength:
        expect(value.is_number(), found, path, "a number");
        unitLength = value.get<double>();
        SiteFormat::checkMagnitude(unitLength, path, SiteFormat::MaxUnitLength);
        if (!SiteUnit::isLength(unitLength)) fail(path, "expected a length above 0");
        return;
    case Slot::OriginNumber: {
        expect(value.is_number(), found, path, "a number");
        const double number = value.get<double>();
        // The count is 1 at the first number, the easting, and 2 at the second, the northing.
        SiteFormat::checkMagnitude(number, path, SiteFormat::MaxOrigin);
        (frames.back().count == 1 ? result.plan.easting : result.plan.northing) = number;
        return;
    }
    case Slot::PlanViewNumber: {
        expect(value.is_number(), found, path, "a number");
        const double number = value.get<double>();
        // Counted from 0: the first two numbers are the middle of the view, the third its span,
        // which has a least value as well as a greatest.
        const int index = frames.back().count - 1;
        if (index < 2) {
            SiteFormat::checkMagnitude(number, path, SiteFormat::MaxOrigin);
            (index == 0 ? result.planSight.centreX : result.planSight.centreZ) = number;
        } else {
            if (!(number >= PlanSight::LeastSpan && number <= PlanSight::MostSpan))
                fail(path, "expected a span from " + json(PlanSight::LeastSpan).dump() + " to " +
                               json(PlanSight::MostSpan).dump() + ", found " + value.dump());
            result.planSight.span = number;
        }
        return;
    }
    case Slot::North:
        expect(value.is_number(), found, path, "a number");
        // Stored before it is checked, which is harmless because a throw ends the reading and
        // SiteFormat::read then gives no site.
        result.plan.north = value.get<double>();
        SiteFormat::checkMagnitude(result.plan.north, path, 360);
        return;
    case Slot::Margin:
        expect(value.is_number(), found, path, "a number");
        result.plan.margin = value.get<double>();
        SiteFormat::checkMagnitude(result.plan.margin, path, SiteFormat::MaxMargin);
        if (!(result.plan.margin >= 0)) fail(path, "expected a margin of 0 or more");
        return;
    case Slot::Paper:
        expect(value.is_string(), found, path, "a paper's name");
        // fromName() writes the paper into the plan itself and returns whether it knew the name.
        if (!Paper::fromName(value.get_ref<const std::string&>(), result.plan.paper))
            fail(path,
                 "expected A4, A3 or Letter, then landscape or portrait, found " + value.dump());
        return;
    case Slot::Ease:
        // "linear" is accepted but stores nothing, so the keyframe keeps the ease it was made
        // with. A number or null equals neither word and is refused like any other.
        if (value == "smooth")
            keyframes.back().ease = Easing::Smooth;
        else if (value != "linear")
            failEase(path, value);
        return;
    default: expect(false, found, path, wanted(int(slot)));
    }
}

void SiteReader::failEase(const std::string& path, const json& value) {
    fail(path, "expected \"smooth\" or \"linear\", found " + value.dump());
}

// Serves a wrong value, an object or array in its place, and a missing "format" alike, so a JSON
// file of another kind gets one clear message.
void SiteReader::failFormat(const std::string& path) {
    fail(path, std::string("not a site file (expected \"") + SiteFormat::FormatName + "\")");
}

// An array of exactly as many numbers as `targets`, each no larger than
// `bound`, read into them.
void SiteReader::readNumbers(Frame& frame, std::initializer_list<float*> targets, double bound) {
    frame.shape = Shape::Numbers;
    // The targets point into the result and must stay put until the array closes. A rock's do,
    // although the rocks are in a vector: the next rock is added only after this one's array has
    // ended.
    std::copy(targets.begin(), targets.end(), frame.targets);
    frame.wanted = targets.size();
    frame.bound = bound;
}

// Starts reading an object or an array, or refuses it where none belongs.
void SiteReader::open(const char* found) {
    std::string path;
    const Slot slot = next(path);
    // Compares pointers, not text; see the constants above.
    const bool array = found == Array;
    // Filled here and pushed only at the end, so in the cases below frames.back() is still the
    // parent.
    Frame frame;
    frame.path = path;
    switch (slot) {
    case Slot::Site: expect(!array, found, path, wanted(int(slot))); break;
    case Slot::Format: failFormat(path);
    case Slot::MachineList:
        expect(array, found, path, "an array");
        frame.shape = Shape::Machines;
        // The parent is a keyframe or the site itself. The flag is handed on to each machine's
        // frame, where setParameter() reads it.
        frame.inKeyframe = frames.back().shape == Shape::Keyframe;
        // One flag for each machine of the site, fresh for every list, by which scalar() notices a
        // machine named twice.
        frame.machinesGiven.assign(result.machines.size(), false);
        break;
    case Slot::Machine:
        expect(!array, found, path, "an object");
        frame.shape = Shape::Machine;
        frame.inKeyframe = frames.back().inKeyframe;
        break;
    case Slot::Parameters:
        expect(!array, found, path, "an object");
        frame.shape = Shape::Parameters;
        break;
    case Slot::RockList:
        expect(array, found, path, "an array");
        frame.shape = Shape::Rocks;
        // The file's rocks replace the start site's, so an empty array means no rocks, while a
        // file without "rocks" keeps those of the start.
        result.rocks.clear();
        break;
    case Slot::Rock: {
        expect(array, found, path, "an array");
        // The rock joins the result before its numbers are read, so that they have somewhere to
        // go. If the array proves too short, end_array() throws and the result is dropped.
        result.rocks.emplace_back(0.0f, 0.0f, 0.0f);
        Rock& rock = result.rocks.back();
        readNumbers(frame, {&rock.x, &rock.y, &rock.z}, SiteFormat::MaxRockCoordinate);
        break;
    }
    case Slot::DimensionList:
        expect(array, found, path, "an array");
        frame.shape = Shape::Dimensions;
        // As with the rocks, the file's lines take the place of the start site's instead of adding
        // to them.
        result.plan.dimensions.clear();
        break;
    case Slot::Dimension: {
        // x and z of one end, then of the other, on the floor.
        expect(array, found, path, "an array");
        result.plan.dimensions.emplace_back();
        DimensionLine& line = result.plan.dimensions.back();
        readNumbers(frame, {&line.x1, &line.z1, &line.x2, &line.z2}, SiteFormat::MaxRockCoordinate);
        break;
    }
    case Slot::Camera:
        expect(!array, found, path, "an object");
        frame.shape = Shape::Camera;
        break;
    case Slot::Rotation: {
        expect(array, found, path, "an array");
        Quaternion& q = result.camera.rotation;
        readNumbers(frame, {&q.x, &q.y, &q.z, &q.w}, SiteFormat::MaxRotationComponent);
        break;
    }
    case Slot::Pan:
        expect(array, found, path, "an array");
        readNumbers(frame, {&result.camera.panX, &result.camera.panY}, SiteFormat::MaxCameraValue);
        break;
    case Slot::Centre: {
        expect(array, found, path, "an array");
        CameraPose& camera = result.camera;
        readNumbers(frame, {&camera.centreX, &camera.centreY, &camera.centreZ},
                    SiteFormat::MaxCameraValue);
        break;
    }
    case Slot::Unit:
        expect(!array, found, path, "an object");
        frame.shape = Shape::Unit;
        // An empty name and a NaN length mean "not given yet"; end_object() looks for them.
        // Neither can come from the file, as scalar() takes only known names and finite lengths.
        unitName.clear();
        unitLength = std::numeric_limits<double>::quiet_NaN();
        break;
    case Slot::Origin:
        expect(array, found, path, "an array");
        frame.shape = Shape::Origin;
        break;
    case Slot::PlanView:
        expect(array, found, path, "an array");
        frame.shape = Shape::PlanView;
        // The member's presence alone means that the plan view is shown; there is no flag for it
        // in the file.
        result.planSight.shown = true;
        break;
    // An empty container stands in for the one found, so the message ends in "found []" or "found
    // {}" without reading the contents.
    case Slot::Ease: failEase(path, array ? json::array() : json::object());
    case Slot::KeyframeList:
        expect(array, found, path, "an array");
        frame.shape = Shape::Keyframes;
        keyframes.clear();
        break;
    case Slot::Keyframe:
        expect(!array, found, path, "an object");
        frame.shape = Shape::Keyframe;
        // Added now so that the members to come, in whatever order, can fill it through
        // keyframes.back().
        keyframes.emplace_back();
        break;
    // A misspelt parameter is reported by its name first; one that exists then fails because an
    // object or array is no number.
    case Slot::Parameter: checkParameterName(path); [[fallthrough]];
    default: expect(false, found, path, wanted(int(slot)));
    }
    // From here this frame is the parent of what comes next, until end_object() or end_array()
    // takes it off.
    frames.push_back(std::move(frame));
}

// This and the callbacks below answer true to let the parser go on; a value that does not fit
// leaves by exception instead.
bool SiteReader::null() {
    scalar(Null, json());
    return true;
}

bool SiteReader::boolean(bool value) {
    scalar(Boolean, json(value));
    return true;
}

bool SiteReader::number_integer(std::int64_t value) {
    scalar(Number, json(value));
    return true;
}

bool SiteReader::number_unsigned(std::uint64_t value) {
    scalar(Number, json(value));
    return true;
}

// The second argument is the number as written in the text, which is not needed since messages
// write the value anew.
bool SiteReader::number_float(double value, const std::string&) {
    scalar(Number, json(value));
    return true;
}

bool SiteReader::string(std::string& value) {
    scalar(Text, json(std::move(value)));
    return true;
}

bool SiteReader::binary(json::binary_t&) {
    return false;  // JSON text holds no binary values
}

bool SiteReader::start_object(std::size_t) {
    open(Object);
    return true;
}

bool SiteReader::key(std::string& name) {
    // The object's frame is on the stack already, as a key comes only inside an object. Unknown
    // names are refused here, before their value, and next() relies on that.
    Frame& frame = frames.back();
    const std::string path = memberPath(frame.path, name);
    switch (frame.shape) {
    case Shape::Site:
        if (!known(name, {"format", "version", "machines", "rocks", "selected", "viewpoint",
                          "camera", "keyframes", "unit", "origin", "north", "margin", "paper",
                          "planView", "dimensions"}))
            fail(path, "unknown member");
        break;
    case Shape::Machine:
        if (!known(name, {"name", "parameters"})) fail(path, "unknown member");
        break;
    case Shape::Camera:
        if (!known(name, {"rotation", "distance", "pan", "centre"})) fail(path, "unknown member");
        break;
    case Shape::Keyframe:
        if (!known(name, {"seconds", "ease", "machines"})) fail(path, "unknown member");
        break;
    case Shape::Unit:
        if (!known(name, {"name", "length"})) fail(path, "unknown member");
        break;
    default: break;
    }
    // Parameter names depend on the machine, which may not be known yet, so they are checked in
    // checkParameterName() and setParameter(), the latter also finding doubles.
    if (frame.shape != Shape::Parameters) {
        // A member given twice would leave the reader to pick one.
        for (const std::string& given : frame.given)
            if (given == name) fail(path, "the member is given twice");
        frame.given.push_back(name);
    }
    // next() reads this for the member's value. The name is moved from, so it has to be the last
    // use.
    frame.key = std::move(name);
    return true;
}

bool SiteReader::end_object() {
    // Members may come in any order, so what is missing can be told only when the object closes.
    Frame& frame = frames.back();
    // Parameters still waiting for the name would otherwise be dropped without a word.
    if (frame.shape == Shape::Machine && frame.machine < 0)
        fail(frame.path, "the machine has no \"name\"");
    // A NaN marks a time not given; scalar() lets only finite ones in.
    if (frame.shape == Shape::Keyframe && std::isnan(keyframes.back().seconds))
        fail(frame.path, "the keyframe has no \"seconds\"");
    if (frame.shape == Shape::Unit) {
        if (unitName.empty()) fail(frame.path, "the unit has no \"name\"");
        if (std::isnan(unitLength)) fail(frame.path, "the unit has no \"length\"");
        // Set only with both parts there, so the plan never gets half a unit mixed with the start
        // site's.
        result.plan.unit = SiteUnit(unitName, unitLength);
    }
    if (frame.shape == Shape::Site) {
        if (!formatGiven) failFormat(memberPath(rootPath, "format"));
        if (!versionGiven) fail(memberPath(rootPath, "version"), "missing");
        closed = true;
    }
    frames.pop_back();
    return true;
}

bool SiteReader::start_array(std::size_t) {
    open(Array);
    return true;
}

bool SiteReader::end_array() {
    const Frame& frame = frames.back();
    // next() stops an array that is too long, this one that is too short: a rock [1, 2] gives
    // "expected 3 numbers, found 2".
    if (frame.shape == Shape::Numbers && frame.count < frame.wanted)
        fail(frame.path, "expected " + std::to_string(frame.wanted) + " numbers, found " +
                             std::to_string(frame.count));
    if (frame.shape == Shape::Origin && frame.count < 2)
        fail(frame.path, "expected 2 numbers, found " + std::to_string(frame.count));
    if (frame.shape == Shape::PlanView && frame.count < 3)
        fail(frame.path, "expected 3 numbers, found " + std::to_string(frame.count));
    frames.pop_back();
    return true;
}

bool SiteReader::parse_error(std::size_t position, const std::string& token,
                             const nlohmann::detail::exception& error) {
    // Only notes the details, since the reader does not have the text to count lines in;
    // SiteFormat::read makes the message. The false returned below ends the parse.
    syntax.position = position;
    syntax.token = token;
    syntax.message = error.what();
    // The library reports a number too large for a double, such as 1e999, as out_of_range. That
    // type carries no byte offset, so for it SiteFormat::read uses the position and token instead.
    syntax.tooLarge = dynamic_cast<const json::out_of_range*>(&error) != nullptr;
    if (const auto* parse = dynamic_cast<const json::parse_error*>(&error))
        syntax.byte = parse->byte;
    return false;
}

SiteState SiteReader::site() {
    // Each keyframe starts from the one before, the first from the site.
    std::vector<MachinePose> poses = result.machines;
    // The start site's keyframes never carry over, even when the file has none of its own.
    result.keyframes.clear();
    result.keyframes.reserve(keyframes.size());
    for (const KeyframeRead& read : keyframes) {
        // `poses` is carried on from keyframe to keyframe: if the first sets a parameter to 10 and
        // the second does not name it, the second has 10 as well. The numbers were checked when
        // setParameter() noted them.
        for (const Change& change : read.changes)
            poses[change.machine].parameters[change.parameter].second = change.value;
        // Stores a copy of all the poses, since `poses` goes on changing for the next keyframe.
        result.keyframes.push_back({read.seconds, poses, read.ease});
    }
    return result;
}
