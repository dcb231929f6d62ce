#include "pose/MachineMove.h"

#include "machines/Machine.h"
#include "render/Angles.h"

#include <algorithm>
#include <cmath>

namespace {

// Nearer the machine's centre than this the pointer's heading is too
// unsteady to turn it by.
constexpr double SteadyRadius = 0.5;

// The parameter moved on from `from` by a whole number of units near
// `by`, within its slider's range (a value that starts outside the range
// goes no further out).
float movedInRange(const Machine& machine, std::size_t parameter, float from, double by) {
    const double steps = std::round(by);
    if (steps == 0) return from;
    const auto [least, most] = machine.parameterRanges[parameter];
    return std::clamp(float(from + steps), std::min(least, from), std::max(most, from));
}

}  // namespace

MachineMove::MachineMove(Machine& machine, Kind kind, const Point3& pressed)
    : machine(machine), kind(kind), before(machine.parameters), pressed(pressed) {
    lastHeading = headingOf(pressed);
}

double MachineMove::headingOf(const Point3& ground) const {
    // Orientation turns the machine about +Y, which takes +X towards -Z.
    return std::atan2(-(ground.z - before[1]), ground.x - before[0]) * 180 / Pi;
}

bool MachineMove::follow(const Point3& ground) {
    std::vector<float> now = machine.parameters;
    if (kind == Move) {
        now[0] = movedInRange(machine, 0, before[0], ground.x - pressed.x);
        now[1] = movedInRange(machine, 1, before[1], ground.z - pressed.z);
    } else {
        if (std::hypot(ground.x - before[0], ground.z - before[1]) < SteadyRadius) return false;
        const double heading = headingOf(ground);
        // The shorter way round from the last heading, so that a pointer
        // that goes round the machine more than once turns it on.
        double step = std::remainder(heading - lastHeading, 360.0);
        turned += step;
        lastHeading = heading;
        // Whole degrees on from the press, kept within 0 to 360 as the
        // slider shows them.
        const double steps = std::round(turned);
        double degrees = before[2] + steps;
        if (steps != 0 && (degrees < 0 || degrees > 360)) {
            degrees = std::fmod(degrees, 360.0);
            if (degrees < 0) degrees += 360;
        }
        now[2] = steps == 0 ? before[2] : float(degrees);
    }
    if (now == machine.parameters) return false;
    machine.parameters = std::move(now);
    return true;
}

void MachineMove::putBack() {
    machine.parameters = before;
}
