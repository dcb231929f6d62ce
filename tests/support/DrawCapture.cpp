/*
 * Runs a drawing routine once in GL feedback with the call trace on, then lines the two records up
 * by working out how many feedback vertices each issued primitive must yield. The running sums of
 * those counts are the offsets by which received vertices are later sliced, so the box and slice
 * functions all take the same half-open range of issued primitives.
 */
#include "support/DrawCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::size_t receivedCount(const TracedPrimitive& primitive) {
    const std::size_t n = primitive.vertices.size();
    // A 60-gon gives 3 * 58 = 174 vertices and two quads give 12; vertices left over from an
    // incomplete triangle or quad count for nothing.
    switch (primitive.mode) {
    case GL_POLYGON: return n < 3 ? 0 : 3 * (n - 2);
    case GL_TRIANGLES: return n - n % 3;
    case GL_QUADS: return 6 * (n / 4);
    default: ADD_FAILURE() << "captureDraw: unexpected primitive mode " << primitive.mode; return 0;
    }
}

// Starts with low above high, so the first included point sets both corners; an empty range
// returns the box like this.
Bounds emptyBounds() {
    return {{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
}

void include(Bounds& bounds, double x, double y, double z) {
    const double p[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        bounds.low[a] = std::min(bounds.low[a], p[a]);
        bounds.high[a] = std::max(bounds.high[a], p[a]);
    }
}

}  // namespace

DrawCapture captureDraw(const std::function<void()>& draw) {
    DrawCapture capture;
    const std::vector<FeedbackPrimitive> primitives = captureFeedback([&] {
        startGlTrace();
        draw();
        capture.calls = stopGlTrace();
    });
    capture.issued = tracedPrimitives(capture.calls);
    capture.received = polygonVertices(primitives);
    // The leading 0 makes each entry a start and the next its end: a quad, then a triangle, gives
    // 0, 6, 9.
    capture.firstReceived.push_back(0);
    for (const TracedPrimitive& primitive : capture.issued)
        capture.firstReceived.push_back(capture.firstReceived.back() + receivedCount(primitive));
    EXPECT_EQ(capture.firstReceived.back(), capture.received.size())
        << "GL received a different number of polygon vertices than the issued faces make";
    return capture;
}

std::vector<FeedbackVertex> receivedOf(const DrawCapture& capture, std::size_t first,
                                       std::size_t last) {
    return std::vector<FeedbackVertex>(
        capture.received.begin() + std::ptrdiff_t(capture.firstReceived[first]),
        capture.received.begin() + std::ptrdiff_t(capture.firstReceived[last]));
}

Bounds issuedBounds(const DrawCapture& capture, std::size_t first, std::size_t last) {
    Bounds bounds = emptyBounds();
    for (std::size_t i = first; i < last; ++i)
        for (const TracedVertex& v : capture.issued[i].vertices) include(bounds, v.x, v.y, v.z);
    return bounds;
}

Bounds receivedBounds(const DrawCapture& capture, std::size_t first, std::size_t last) {
    Bounds bounds = emptyBounds();
    for (const FeedbackVertex& v : receivedOf(capture, first, last)) include(bounds, v.x, v.y, v.z);
    return bounds;
}
