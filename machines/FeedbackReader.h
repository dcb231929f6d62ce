#ifndef MOUNDRY_MACHINES_FEEDBACKREADER_H
#define MOUNDRY_MACHINES_FEEDBACKREADER_H

#include "render/Point3.h"

#include <functional>
#include <vector>

// What GL receives from a drawing, read back through GL feedback: each
// polygon as GL fills it and each line, with the colour they are drawn in and
// the marks a machine's DrawingRecord puts in the stream while it reads
// Shapes (the part named last, the level of the transform chain open).
//
// Feedback gives window coordinates, whose depth is far coarser than their x
// and y: the drawing is read twice, under an orthographic projection that
// puts x and y onto window x and y unchanged, the first time with the axes
// moved round so that the depth lands on window x. Both readings look at the
// drawing turned by an odd rotation, since GL gives back nothing of a face
// it sees edge on, as it would the machines' upright faces from the front
// and from above. The corners are given in that turned frame, the frame the
// drawing starts in for the second reading, so a matrix the drawing reads
// then (a part's frame) takes its own points to them unchanged; unturned()
// takes a corner back into the drawing's own frame.
class FeedbackReader {
public:
    struct Primitive {
        std::vector<Point3> corners;  // two for a line, three or more for a polygon, turned
        float colour[3];              // of its first corner
        int part = -1;                // the part named last before it, -1: none
        int level = -1;               // the chain's level it is drawn in, -1: none known
    };
    struct Drawing {
        std::vector<Primitive> polygons;  // in the order GL received them
        std::vector<Primitive> lines;
    };

    // Calls `draw` twice. A GL context must be current; GL's state is as
    // found afterwards. Throws std::runtime_error when the two readings
    // differ (a stream clipped or cut short) or GL gives an unknown token.
    static Drawing read(const std::function<void()>& draw);

    // A corner of a reading in the frame the drawing starts in.
    static Point3 unturned(const Point3& corner);
};

#endif
