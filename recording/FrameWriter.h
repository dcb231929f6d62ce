#ifndef MOUNDRY_RECORDING_FRAMEWRITER_H
#define MOUNDRY_RECORDING_FRAMEWRITER_H

#include "picture/ViewPicture.h"

#include <vector>

// One frame of a recording: its time on the keyframe track, the view's
// picture then (empty for a form that needs none) and every machine's every
// parameter then, in the site's order.
struct RecordedFrame {
    double seconds = 0;
    ViewPicture picture;
    std::vector<float> values;
};

// Writes a recording's frames, in order, to one target (a file or a folder
// of frames). Nothing has the target's name until finish() returns: a writer
// destroyed before that, or whose add() or finish() threw, leaves nothing
// there and removes what it wrote beside it. Errors are std::runtime_error
// naming the target.
class FrameWriter {
public:
    virtual ~FrameWriter() = default;
    // Whether add() needs the frame's picture.
    virtual bool needsPictures() const { return true; }
    virtual void add(const RecordedFrame& frame) = 0;
    virtual void finish() = 0;
};

#endif
