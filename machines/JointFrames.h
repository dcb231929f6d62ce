#ifndef MOUNDRY_MACHINES_JOINTFRAMES_H
#define MOUNDRY_MACHINES_JOINTFRAMES_H

#include <vector>

// A machine's joint frames as its draw() passes them: at the base and at
// each pivot the draw code marks the modelview matrix it is about to draw
// the next member with, so the frames are the very transforms of the
// picture. Marking does nothing, and makes no GL call, unless `recording`
// is on; the joint frame overlay turns it on for the machines it shows.
class JointFrames {
public:
    struct Frame {
        const char* joint;  // the parameter the frame turns or slides with
        float modelview[16];
    };

    // Called by draw() at the machine's base, before any other mark:
    // forgets the frames of the last draw and marks the base.
    void begin(const char* joint);
    // Called by draw() at a pivot, in the order of the chain.
    void mark(const char* joint);

    bool recording = false;
    std::vector<Frame> frames;
};

#endif
