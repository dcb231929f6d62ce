#include "render/FeedbackReader.h"

#include "render/SavedGlState.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace {

using Matrix = std::array<double, 16>;  // column-major, as GL keeps it

// A rotation by 0.7 radians about (1, 2, 3) / sqrt(14), and the same turn
// with its result's axes moved round, (x, y, z) to (z, x, y), so that the
// second reading puts the depth on window x.
struct Turns {
    Matrix plain, moved;
    Turns() {
        const double n = std::sqrt(14.0), x = 1 / n, y = 2 / n, z = 3 / n;
        const double c = std::cos(0.7), s = std::sin(0.7), t = 1 - c;
        plain = {t * x * x + c,
                 t * x * y + s * z,
                 t * x * z - s * y,
                 0,
                 t * x * y - s * z,
                 t * y * y + c,
                 t * y * z + s * x,
                 0,
                 t * x * z + s * y,
                 t * y * z - s * x,
                 t * z * z + c,
                 0,
                 0,
                 0,
                 0,
                 1};
        for (std::size_t column = 0; column < 16; column += 4) {
            moved[column] = plain[column + 2];
            moved[column + 1] = plain[column];
            moved[column + 2] = plain[column + 1];
            moved[column + 3] = plain[column + 3];
        }
    }
};
const Turns TheTurns;

// The most values the feedback buffer grows to.
constexpr std::size_t MostValues = std::size_t(1) << 26;

// Draws once in feedback mode under a projection that puts the eye's x and y
// onto window x and y unchanged (a viewport centred on the window's origin,
// half as wide as the box the projection maps onto it), from the modelview
// `axes`.
std::vector<FeedbackReader::Received> turnedReading(const std::function<void()>& draw,
                                                    const Matrix& axes) {
    GLint most[2];
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, most);
    const int half = std::min(most[0], most[1]) / 2;
    glViewport(-half, -half, 2 * half, 2 * half);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half, half, -half, half);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    std::vector<FeedbackReader::Received> received = FeedbackReader::receive([&] {
        glLoadMatrixd(axes.data());
        draw();
    });
    // Points are not shapes: a drawing's are left out.
    received.erase(std::remove_if(received.begin(), received.end(),
                                  [](const FeedbackReader::Received& r) {
                                      return r.kind == FeedbackReader::Received::Point;
                                  }),
                   received.end());
    return received;
}

}  // namespace

std::vector<FeedbackReader::Received> FeedbackReader::receive(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 16);
    GLint used = -1;
    while (used < 0) {
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        used = glRenderMode(GL_RENDER);
        if (used >= 0) break;
        if (buffer.size() >= MostValues)
            throw std::runtime_error("a drawing sent GL more than feedback can hold");
        buffer.resize(buffer.size() * 4);
    }
    constexpr int Vertex = 7;  // x, y, z, r, g, b, a
    std::vector<Received> received;
    int part = -1, level = -1;
    auto take = [&](GLint& i, Received::Kind kind, int count) {
        if (i + Vertex * count > used) throw std::runtime_error("GL feedback was cut short");
        Received r{kind, part, level, std::vector<std::array<float, 7>>(std::size_t(count))};
        for (int k = 0; k < count; ++k)
            std::copy(&buffer[std::size_t(i + Vertex * k)],
                      &buffer[std::size_t(i + Vertex * k + Vertex)],
                      r.corners[std::size_t(k)].begin());
        i += Vertex * count;
        received.push_back(std::move(r));
    };
    for (GLint i = 0; i < used;) {
        const GLenum token = GLenum(buffer[std::size_t(i++)]);
        if (token == GL_PASS_THROUGH_TOKEN) {
            const float mark = buffer[std::size_t(i++)];
            if (mark >= 0)
                part = int(mark);
            else
                level = levelOfMark(mark);
        } else if (token == GL_POLYGON_TOKEN) {
            const int count = int(buffer[std::size_t(i++)]);
            take(i, Received::Polygon, count);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            take(i, Received::Line, 2);
        } else if (token == GL_POINT_TOKEN) {
            take(i, Received::Point, 1);
        } else if (token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += Vertex;  // a raster position, not a shape
        } else {
            throw std::runtime_error("GL feedback gave an unknown token");
        }
    }
    return received;
}

FeedbackReader::Drawing FeedbackReader::read(const std::function<void()>& draw) {
    std::vector<Received> plain, moved;
    {
        const SavedGlState state;
        // The plain reading last, so that what the drawing reads of GL's
        // matrices is in the frame the corners are given in.
        moved = turnedReading(draw, TheTurns.moved);
        plain = turnedReading(draw, TheTurns.plain);
    }
    const std::runtime_error differ("GL feedback gave two different streams for one drawing");
    if (plain.size() != moved.size()) throw differ;
    Drawing drawing;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const Received& a = plain[i];
        const Received& b = moved[i];
        if (a.kind != b.kind || a.part != b.part || a.level != b.level ||
            a.corners.size() != b.corners.size())
            throw differ;
        Primitive primitive;
        primitive.part = a.part;
        primitive.level = a.level;
        std::copy(a.corners[0].begin() + 3, a.corners[0].begin() + 6, primitive.colour);
        for (std::size_t k = 0; k < a.corners.size(); ++k) {
            // The second reading's window y is the first's x.
            if (std::fabs(a.corners[k][0] - b.corners[k][1]) > 1e-3f) throw differ;
            primitive.corners.push_back({a.corners[k][0], a.corners[k][1], b.corners[k][0]});
        }
        (a.kind == Received::Line ? drawing.lines : drawing.polygons)
            .push_back(std::move(primitive));
    }
    return drawing;
}

Point3 FeedbackReader::unturned(const Point3& q) {
    // The turn's transpose takes it back.
    const Matrix& r = TheTurns.plain;
    return {r[0] * q.x + r[1] * q.y + r[2] * q.z, r[4] * q.x + r[5] * q.y + r[6] * q.z,
            r[8] * q.x + r[9] * q.y + r[10] * q.z};
}
