#ifndef MOUNDRY_POSE_MACHINEMOVE_H
#define MOUNDRY_POSE_MACHINEMOVE_H

#include "render/Point3.h"

#include <vector>

class Machine;

// One move of a machine on the ground by the mouse, from the point of the
// floor under the press: a move takes its X and Z along with the pointer, a
// turn its Orientation about its own (X, Z) as the pointer goes round it.
// Values land in whole units and whole degrees, as the sliders step them,
// and X and Z stay within their sliders' ranges.
class MachineMove {
public:
    enum Kind { Move, Turn };

    MachineMove(Machine& machine, Kind kind, const Point3& pressed);

    // The pointer is over the floor at `ground`: sets the machine's
    // parameters for it. Returns whether they changed.
    bool follow(const Point3& ground);
    // Puts the machine back as it was at the press, bit for bit.
    void putBack();

    Machine& machine;
    const Kind kind;
    const std::vector<float> before;  // the machine's parameters at the press

private:
    // The heading, in degrees, of `ground` seen from the machine's (X, Z),
    // in the sense its Orientation turns it.
    double headingOf(const Point3& ground) const;

    const Point3 pressed;
    double lastHeading = 0;  // of the pointer, at the last follow
    double turned = 0;       // degrees the pointer has gone round, unwrapped
};

#endif
