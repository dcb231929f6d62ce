#ifndef MOUNDRY_RENDER_FEEDBACKREADER_H
#define MOUNDRY_RENDER_FEEDBACKREADER_H

#include "render/Point3.h"

#include <array>
#include <functional>
#include <vector>

// What GL receives from a drawing, read back through GL feedback: the one
// reading of the feedback buffer that the machines' shapes, the 3D export
// and the boxes the camera frames share.
//
// receive() is one reading as GL gives it, in window coordinates, under the
// matrices and viewport the caller sets up. read() is the exact reading of a
// drawing's polygons and lines with the colour they are drawn in and the
// marks a machine's drawing record puts in the stream (the part named last,
// the level of the transform chain open). Feedback gives window
// coordinates, whose depth is far coarser than their x and y: read() draws
// twice, under an orthographic projection that puts x and y onto window x
// and y unchanged, the first time with the axes moved round so that the
// depth lands on window x. Both readings look at the drawing turned by an
// odd rotation, since GL gives back nothing of a face it sees edge on, as it
// would the machines' upright faces from the front and from above. The
// corners are given in that turned frame, the frame the drawing starts in
// for the second reading, so a matrix the drawing reads then (a part's
// frame) takes its own points to them unchanged; unturned() takes a corner
// back into the drawing's own frame.
class FeedbackReader {
public:
    // One primitive of one reading: each corner's window x, y and depth,
    // then its RGBA colour, with the marks put in the stream before it.
    struct Received {
        enum Kind { Point, Line, Polygon } kind;
        int part = -1;   // the part named last before it, -1: none
        int level = -1;  // the chain's level it is drawn in, -1: none known
        std::vector<std::array<float, 7>> corners;
    };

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

    // The pass-through values that mark the stream: a part's index is its
    // own mark (0 or more); the chain's level `level` (-1: outside every
    // level) is marked below 0.
    static float levelMark(int level) { return float(-2 - level); }
    static int levelOfMark(float mark) { return -2 - int(mark); }

    // Calls `draw` once in feedback mode and gives the points, lines and
    // polygons GL received, in their order; `draw` sets the modelview it
    // draws under, since it is called again when the buffer was too small.
    // GL is left in render mode. Throws std::runtime_error on an unknown
    // token, or when the drawing needs more than 64 Mi values (a drawing
    // beyond reason).
    static std::vector<Received> receive(const std::function<void()>& draw);

    // Calls `draw` twice. A GL context must be current; GL's state is as
    // found afterwards. Throws std::runtime_error when the two readings
    // differ (a stream clipped or cut short) or receive() throws.
    static Drawing read(const std::function<void()>& draw);

    // A corner of a reading in the frame the drawing starts in.
    static Point3 unturned(const Point3& corner);
};

#endif
