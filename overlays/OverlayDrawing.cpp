#include "overlays/OverlayDrawing.h"

#include "overlays/ReachEnvelope.h"
#include "render/ViewOverlay.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

// The colours of the overlays.
constexpr float AxisColours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr float ChainColour[3] = {1, 1, 1};
constexpr float EnvelopeColour[3] = {1, 0.55f, 0};
constexpr float AxisWidth = 2;
constexpr float ChainWidth = 1;
constexpr float EnvelopeWidth = 2;
// The label stands this far outside the farthest reach.
constexpr float LabelGap = 3;

// The inverse of a column-major 4 x 4 matrix, by Gauss-Jordan elimination
// with partial pivoting; the identity when the matrix is singular.
void invert(const float m[16], double inverse[16]) {
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[c * 4 + r];
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-12) {
            for (int i = 0; i < 16; ++i) inverse[i] = i % 5 == 0 ? 1 : 0;
            return;
        }
        for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        const double scale = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double f = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) inverse[c * 4 + r] = a[r][c + 4];
}

// Keeps the GL state an overlay changes and puts it back on leaving.
class OverlayState {
public:
    OverlayState() {
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glDisable(GL_LIGHTING);
    }
    ~OverlayState() {
        glPopMatrix();
        glPopAttrib();
    }
};

}  // namespace

std::vector<WorldFrame> worldFrames(const std::vector<JointFrames::Frame>& frames,
                                    const float camera[16]) {
    double toWorld[16];
    invert(camera, toWorld);
    std::vector<WorldFrame> world;
    for (const JointFrames::Frame& frame : frames) {
        // The frame's matrix in world coordinates: toWorld times modelview.
        double m[16];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) sum += toWorld[k * 4 + r] * frame.modelview[c * 4 + k];
                m[c * 4 + r] = sum;
            }
        WorldFrame w;
        w.joint = frame.joint;
        for (int r = 0; r < 3; ++r) w.origin[r] = float(m[12 + r]);
        for (int axis = 0; axis < 3; ++axis) {
            const double* column = m + 4 * axis;
            double length =
                std::sqrt(column[0] * column[0] + column[1] * column[1] + column[2] * column[2]);
            if (length == 0) length = 1;
            for (int r = 0; r < 3; ++r) w.axes[axis][r] = float(column[r] / length);
        }
        world.push_back(w);
    }
    return world;
}

void drawJointFrames(const std::vector<WorldFrame>& frames, const float* tool) {
    OverlayState state;
    glDisable(GL_DEPTH_TEST);

    // 1. The axes.
    glLineWidth(AxisWidth);
    glBegin(GL_LINES);
    for (const WorldFrame& frame : frames) {
        for (int axis = 0; axis < 3; ++axis) {
            const float* colour = AxisColours[axis];
            glColor3f(colour[0], colour[1], colour[2]);
            const float* o = frame.origin;
            const float* d = frame.axes[axis];
            glVertex3f(o[0], o[1], o[2]);
            glVertex3f(o[0] + JointAxisLength * d[0], o[1] + JointAxisLength * d[1],
                       o[2] + JointAxisLength * d[2]);
        }
    }
    glEnd();

    // 2. The chain, pivot to pivot and on to the tool.
    glLineWidth(ChainWidth);
    glColor3f(ChainColour[0], ChainColour[1], ChainColour[2]);
    glBegin(GL_LINE_STRIP);
    for (const WorldFrame& frame : frames)
        glVertex3f(frame.origin[0], frame.origin[1], frame.origin[2]);
    if (tool) glVertex3f(tool[0], tool[1], tool[2]);
    glEnd();
}

void reachLabel(float radius, char (&text)[32]) {
    std::snprintf(text, sizeof text, "reach %.1f", double(radius));
}

float envelopePixelsPerUnit(const ReachEnvelope& envelope) {
    GLdouble m[16], p[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The modelview's largest scale, for a camera that scales.
    double scale = 0;
    for (int c = 0; c < 3; ++c)
        scale = std::max(scale, std::sqrt(m[4 * c] * m[4 * c] + m[4 * c + 1] * m[4 * c + 1] +
                                          m[4 * c + 2] * m[4 * c + 2]));
    const double pixelsAcross =
        std::max(std::fabs(p[0]) * viewport[2], std::fabs(p[5]) * viewport[3]) / 2;
    if (p[11] == 0) return float(pixelsAcross * scale);  // no perspective
    // The depth before the eye of the envelope's nearest possible point.
    const double depth = -(m[6] * EnvelopeHeight + m[14]) - envelope.farthestRadius * scale;
    if (depth <= 0) return std::numeric_limits<float>::infinity();
    return float(pixelsAcross * scale / depth);
}

void drawReachEnvelope(const ReachEnvelope& envelope, float x, float z, float heading,
                       float tolerancePixels, std::vector<OverlayLabel>* labels) {
    OverlayLabel label;
    {
        OverlayState state;
        // The machine's own placing: to its base, turned by its heading.
        glTranslatef(x, 0, z);
        glRotatef(heading, 0, 1, 0);

        const int stride =
            tolerancePixels > 0
                ? envelope.strideWithin(tolerancePixels / envelopePixelsPerUnit(envelope))
                : 1;
        glLineWidth(EnvelopeWidth);
        glColor3f(EnvelopeColour[0], EnvelopeColour[1], EnvelopeColour[2]);
        for (std::size_t line = 0; line < envelope.outline.size(); ++line) {
            const std::vector<ReachEnvelope::GroundPoint>& points = envelope.outline[line];
            glBegin(GL_LINE_LOOP);
            for (int i = 0; i < int(points.size()); ++i)
                if (stride == 1 || envelope.kept(line, i, stride))
                    glVertex3f(points[i].x, EnvelopeHeight, points[i].z);
            glEnd();
        }

        // The label goes where the point beside the farthest reach shows
        // in the view's pixels, when it is in front of the eye.
        reachLabel(envelope.farthestRadius, label.text);
        const ReachEnvelope::GroundPoint at =
            ReachEnvelope::pointAt(envelope.farthestBearing, envelope.farthestRadius + LabelGap);
        GLdouble modelview[16], projection[16], labelX, labelY, depth;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (gluProject(at.x, EnvelopeHeight, at.z, modelview, projection, viewport, &labelX,
                       &labelY, &depth) != GL_TRUE ||
            depth < 0 || depth > 1)
            return;
        label.x = float(labelX - viewport[0]);
        label.y = float(labelY - viewport[1]);
    }
    if (labels)
        labels->push_back(label);
    else
        drawOverlayLabels({label});
}

void drawOverlayLabels(const std::vector<OverlayLabel>& labels) {
    if (labels.empty()) return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    drawOverView(viewport[2], viewport[3], [&] {
        glColor3f(EnvelopeColour[0], EnvelopeColour[1], EnvelopeColour[2]);
        chooseOverlayFont(FL_HELVETICA_BOLD, 14);
        for (const OverlayLabel& label : labels) drawWords(label.text, label.x, label.y);
    });
}
