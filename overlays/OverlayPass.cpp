#include "overlays/OverlayPass.h"

#include "overlays/ReachEnvelope.h"
#include "render/ViewOverlay.h"
#include "render/ViewProjection.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

// How far outside the view's sides a point must lie, in pixels, for a line
// to it from another as far out to leave every pixel of the view as it is:
// half the widest line drawn and a pixel for rounding.
constexpr double OffViewMargin = EnvelopeWidth / 2 + 1;

// The sides of the view and the plane through the eye, as planes of the
// envelope's own frame (a base at the modelview's origin), the sides moved
// out by OffViewMargin pixels.
class ViewSides {
public:
    ViewSides(const double m[16], const double p[16], const int viewport[4]) {
        // The rows of projection times modelview, column-major.
        double row[4][4];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) sum += p[k * 4 + r] * m[c * 4 + k];
                row[r][c] = sum;
            }
        // Inside: -gx w <= x <= gx w, -gy w <= y <= gy w, and in front: z >= -w.
        const double gx = 1 + 2 * OffViewMargin / std::max(viewport[2], 1);
        const double gy = 1 + 2 * OffViewMargin / std::max(viewport[3], 1);
        for (int c = 0; c < 4; ++c) {
            plane[0][c] = gx * row[3][c] + row[0][c];
            plane[1][c] = gx * row[3][c] - row[0][c];
            plane[2][c] = gy * row[3][c] + row[1][c];
            plane[3][c] = gy * row[3][c] - row[1][c];
            plane[4][c] = row[3][c] + row[2][c];
        }
    }

    // Whether every ground point within `reach` of (x, z), EnvelopeHeight
    // above the floor, lies beyond one of the planes.
    bool outside(float x, float z, float reach) const {
        for (const auto& q : plane) {
            const double side = q[0] * x + q[1] * EnvelopeHeight + q[2] * z + q[3];
            if (side < -reach * std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2])) return true;
        }
        return false;
    }

private:
    double plane[5][4];
};

}  // namespace

void OverlayPass::addEnvelope(const ReachEnvelope& envelope, float x, float z, float heading,
                              float tolerancePixels) {
    // The machine's own placing: to its base, turned by its heading.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(x, 0, z);
    glRotatef(heading, 0, 1, 0);

    const ViewProjection view = ViewProjection::current();
    glPopMatrix();

    const ViewSides sides(view.modelview, view.projection, view.viewport);

    // 1. The points each block of each line keeps at this view.
    envelopes.push_back({x, z, heading, loops.size(), envelope.outline.size()});
    for (std::size_t line = 0; line < envelope.outline.size(); ++line) {
        const std::vector<ReachEnvelope::GroundPoint>& points = envelope.outline[line];
        const int first = int(outlinePoints.size() / 3);
        for (std::size_t b = 0; b < envelope.blocks[line].size(); ++b) {
            const ReachEnvelope::Block& block = envelope.blocks[line][b];
            // A block wholly outside the view shows nothing at any stride.
            int stride = 1;
            if (tolerancePixels > 0 && sides.outside(block.centre.x, block.centre.z, block.reach))
                stride = ReachEnvelope::BlockPoints;
            else if (tolerancePixels > 0)
                stride = envelope.blockStrideWithin(
                    line, b,
                    tolerancePixels / envelopePixelsPerUnit(block.centre.x, block.centre.z,
                                                            block.reach, view.modelview,
                                                            view.projection, view.viewport));
            const int start = int(b) * ReachEnvelope::BlockPoints;
            const int end = b + 1 == envelope.blocks[line].size()
                                ? int(points.size())
                                : start + ReachEnvelope::BlockPoints;
            for (int i = start; i < end; ++i)
                if (stride == 1 || envelope.kept(line, i, stride))
                    outlinePoints.insert(
                        outlinePoints.end(),
                        {points[std::size_t(i)].x, EnvelopeHeight, points[std::size_t(i)].z});
        }
        loops.push_back({first, int(outlinePoints.size() / 3) - first});
    }

    // 2. The label goes where the point beside the farthest reach shows in
    // the view's pixels, when it is in front of the eye.
    Label label;
    std::memcpy(label.text, labelText(envelope.farthestRadius), sizeof label.text);
    const ReachEnvelope::GroundPoint at =
        ReachEnvelope::pointAt(envelope.farthestBearing, envelope.farthestRadius + LabelGap);
    if (!view.inView({at.x, EnvelopeHeight, at.z}, label.x, label.y)) return;
    labels.push_back(label);
}

void OverlayPass::setUnit(const SiteUnit& labelsUnit) {
    if (labelsUnit == unit) return;
    unit = labelsUnit;
    labelTexts.clear();  // written in the unit before
}

const char* OverlayPass::labelText(float radius) {
    for (const LabelText& made : labelTexts)
        if (made.radius == radius) return made.text;
    // Envelopes are worked out once a machine, so a site's few stay here;
    // a list that grows past them is begun again.
    if (labelTexts.size() >= MostLabelTexts) labelTexts.clear();
    labelTexts.emplace_back();
    labelTexts.back().radius = radius;
    reachLabel(radius, unit, labelTexts.back().text);
    return labelTexts.back().text;
}

void OverlayPass::addJointFrames(const std::vector<WorldFrame>& added, const Point3* tool) {
    MachineFrames machine{frames.size(), added.size(), tool != nullptr, {0, 0, 0}};
    if (tool) machine.tool = *tool;
    frames.insert(frames.end(), added.begin(), added.end());
    machineFrames.push_back(machine);
}

void OverlayPass::draw() {
    labelBoxes.clear();
    // One set-up for every part: unlit, the modelview put back after each
    // (the font the labels choose sets GL's list base).
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_LIST_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);

    drawOutlines();
    drawLabels();
    drawJointFrames();

    glPopClientAttrib();
    glPopAttrib();
    envelopes.clear();
    loops.clear();
    outlinePoints.clear();
    labels.clear();
    frames.clear();
    machineFrames.clear();
}

void OverlayPass::drawOutlines() const {
    if (envelopes.empty()) return;
    // Depth-tested on the ground, every outline from one array of points.
    glLineWidth(EnvelopeWidth);
    glColor3f(EnvelopeColour[0], EnvelopeColour[1], EnvelopeColour[2]);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, outlinePoints.data());
    for (const PlacedEnvelope& envelope : envelopes) {
        glPushMatrix();
        glTranslatef(envelope.x, 0, envelope.z);
        glRotatef(envelope.heading, 0, 1, 0);
        for (std::size_t i = 0; i < envelope.loopCount; ++i) {
            const Loop& loop = loops[envelope.firstLoop + i];
            glDrawArrays(GL_LINE_LOOP, loop.first, loop.count);
        }
        glPopMatrix();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

void OverlayPass::drawLabels() {
    if (labels.empty()) return;
    // Over everything, in the view's pixels, every label in one draw. Set
    // up as drawOverView sets up, within the pass's own saved state rather
    // than all of GL's: putting all of it back costs the software GL more
    // than the labels.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    texts.clear();
    for (const Label& label : labels) texts.push_back({label.text, label.x, label.y});
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLboolean depthTested = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean stencilTested = glIsEnabled(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);
    glColor3f(EnvelopeColour[0], EnvelopeColour[1], EnvelopeColour[2]);
    chooseOverlayFont(FL_HELVETICA_BOLD, 14);
    drawWords(texts);
    const float descent = float(gl_descent()), height = float(gl_height());
    for (const Label& label : labels)
        labelBoxes.push_back({label.x, label.y - descent, float(gl_width(label.text)), height});
    // Back to the pass's state for the joint frames (the colour material
    // and the texture stay as they are until the pass puts them back).
    if (depthTested) glEnable(GL_DEPTH_TEST);
    if (stencilTested) glEnable(GL_STENCIL_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void OverlayPass::drawJointFrames() {
    if (machineFrames.empty()) return;
    // Over everything drawn before: each machine's axes, then its chain.
    // Where two machines' frames may cross in the view, machine by machine,
    // so that the later one lies on top as it would drawn alone; apart, all
    // the axes first and then all the chains, which gives the same pixels
    // with two changes of line width instead of two a machine.
    glDisable(GL_DEPTH_TEST);
    if (machinesApartInView()) {
        glLineWidth(AxisWidth);
        for (const MachineFrames& machine : machineFrames) drawAxes(machine);
        glLineWidth(ChainWidth);
        for (const MachineFrames& machine : machineFrames) drawChain(machine);
        return;
    }
    for (const MachineFrames& machine : machineFrames) {
        glLineWidth(AxisWidth);
        drawAxes(machine);
        glLineWidth(ChainWidth);
        drawChain(machine);
    }
}

void OverlayPass::drawAxes(const MachineFrames& machine) const {
    const WorldFrame* first = frames.data() + machine.first;
    glBegin(GL_LINES);
    for (const WorldFrame* frame = first; frame != first + machine.count; ++frame) {
        for (int axis = 0; axis < 3; ++axis) {
            const float* colour = AxisColours[axis];
            glColor3f(colour[0], colour[1], colour[2]);
            const Point3& o = frame->origin;
            const Point3 end = axisEnd(*frame, axis);
            glVertex3f(float(o.x), float(o.y), float(o.z));
            glVertex3f(float(end.x), float(end.y), float(end.z));
        }
    }
    glEnd();
}

void OverlayPass::drawChain(const MachineFrames& machine) const {
    // Pivot to pivot and on to the tool.
    const WorldFrame* first = frames.data() + machine.first;
    glColor3f(ChainColour[0], ChainColour[1], ChainColour[2]);
    glBegin(GL_LINE_STRIP);
    for (const WorldFrame* frame = first; frame != first + machine.count; ++frame)
        glVertex3f(float(frame->origin.x), float(frame->origin.y), float(frame->origin.z));
    if (machine.hasTool)
        glVertex3f(float(machine.tool.x), float(machine.tool.y), float(machine.tool.z));
    glEnd();
}

bool OverlayPass::machinesApartInView() {
    if (machineFrames.size() < 2) return true;
    const ViewProjection view = ViewProjection::current();
    // Each machine's frames' box in the view's pixels, grown by a wide
    // line's reach past its ends and a pixel for rounding.
    constexpr double Margin = AxisWidth / 2 + 1;
    boxes.clear();
    for (const MachineFrames& machine : machineFrames) {
        ViewBox box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
        bool inFront = true;
        auto include = [&](const Point3& p) {
            WindowPixel at{0, 0, -1};
            const bool projected = view.project(p, at);
            inFront = inFront && projected && at.depth >= 0 && at.depth <= 1;
            box = {std::min(box.left, at.x - Margin), std::min(box.bottom, at.y - Margin),
                   std::max(box.right, at.x + Margin), std::max(box.top, at.y + Margin)};
        };
        const WorldFrame* first = frames.data() + machine.first;
        for (const WorldFrame* frame = first; frame != first + machine.count; ++frame) {
            include(frame->origin);
            for (int axis = 0; axis < 3; ++axis) include(axisEnd(*frame, axis));
        }
        if (machine.hasTool) include(machine.tool);
        // A line from behind the eye may cross the whole view.
        if (!inFront) return false;
        for (const ViewBox& other : boxes)
            if (box.left < other.right && other.left < box.right && box.bottom < other.top &&
                other.bottom < box.top)
                return false;
        boxes.push_back(box);
    }
    return true;
}
