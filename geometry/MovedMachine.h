#ifndef MOUNDRY_GEOMETRY_MOVEDMACHINE_H
#define MOUNDRY_GEOMETRY_MOVEDMACHINE_H

class Machine;

// The machine a left-drag is moving or turning on the ground, shared
// through the host (`services.shared<MovedMachine>()`): the drag sets it
// while the machine moves, and the zones' layer shows that machine's
// footprint and zones until the drag ends.
struct MovedMachine {
    const Machine* machine = nullptr;  // null while nothing moves
    unsigned long moves = 0;           // the moves begun so far, to tell one from the last
};

#endif
