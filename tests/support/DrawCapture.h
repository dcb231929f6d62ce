#ifndef MOUNDRY_TESTS_DRAWCAPTURE_H
#define MOUNDRY_TESTS_DRAWCAPTURE_H

#include "support/GlTestContext.h"
#include "support/GlTrace.h"

#include <cstddef>
#include <functional>
#include <vector>

// One draw seen from both ends: the primitives as the code issued them (the
// trace) and the polygon vertices as GL received them (feedback, in the
// drawing code's coordinates), tied together so that a test can pick the
// received vertices of one issued face or member.
struct DrawCapture {
    std::vector<GlCall> calls;             // every traced call of the draw
    std::vector<TracedPrimitive> issued;   // one per glBegin/glEnd
    std::vector<FeedbackVertex> received;  // every polygon vertex, in order
    // received[firstReceived[i]] up to received[firstReceived[i + 1]] are the
    // vertices of issued primitive i; the table has issued.size() + 1 entries.
    std::vector<std::size_t> firstReceived;
};

// Runs `draw` under captureFeedback with the trace on around it alone.
// Polygons are counted as Mesa reports them, a fan of n - 2 triangles;
// GL_TRIANGLES as one triangle per three vertices. Fails the calling test
// when the counts do not add up to what GL received.
DrawCapture captureDraw(const std::function<void()>& draw);

// The received vertices of issued primitives [first, last).
std::vector<FeedbackVertex> receivedOf(const DrawCapture& capture, std::size_t first,
                                       std::size_t last);

// The smallest box, per axis x, y, z, around the vertices of issued
// primitives [first, last): as issued (in the drawing routine's own frame)
// or as received (after every transform).
struct Bounds {
    double low[3], high[3];
};
Bounds issuedBounds(const DrawCapture& capture, std::size_t first, std::size_t last);
Bounds receivedBounds(const DrawCapture& capture, std::size_t first, std::size_t last);

#endif
