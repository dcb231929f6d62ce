#ifndef MOUNDRY_MACHINES_PARTFRAMES_H
#define MOUNDRY_MACHINES_PARTFRAMES_H

#include <vector>

// A machine's rigid parts as its draw() passes them: before the first
// primitive of a part ("Boom", "Bucket", "Bed", ...) the draw code names the
// part, and everything it draws from there up to the next name belongs to
// that part and moves with it. A part fixed to another one (a wheel to the
// chassis) names that part as the body it rides with, so the two are
// measured as one solid. Naming does nothing, and makes no GL call,
// while `reading` is Off, as it is in every draw of the view; the clearance
// reads the frames (Frames) and, once per machine, the parts' triangles
// through GL feedback (Shapes).
class PartFrames {
public:
    enum Reading {
        Off,     // the normal draw: no GL call
        Frames,  // keeps each part's modelview matrix
        Shapes,  // the same, and a pass-through token with the part's index
                 // in the feedback stream, where its primitives begin
    };

    struct Part {
        const char* name;
        const char* body;      // the part it rides with, or null
        double modelview[16];  // column-major, as GL keeps it
    };

    // Called by draw(): what follows belongs to the part `name`, in the
    // current modelview matrix, fixed to the last part named `body` when
    // one is given.
    void mark(const char* name, const char* body = nullptr);

    Reading reading = Off;
    std::vector<Part> parts;  // the caller clears it before a draw
};

#endif
