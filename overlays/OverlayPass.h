#ifndef MOUNDRY_OVERLAYS_OVERLAYPASS_H
#define MOUNDRY_OVERLAYS_OVERLAYPASS_H

#include "overlays/OverlayDrawing.h"
#include "render/ViewOverlay.h"

#include <vector>

class ReachEnvelope;

// The overlays of one draw pass, gathered first and then drawn together
// with one GL state set-up: every envelope's outlines, then the envelopes'
// labels, then the joint frames, each machine's in the order they were
// added. Drawn this way they show the very pixels that drawing each
// machine's overlays on its own gives, in far fewer GL draws: after every
// change of GL state the software GL spends several microseconds setting
// up its next draw on the calling thread, whatever that draw holds.
//
// A pass keeps its memory from one frame to the next, so a frame drawn
// like the one before allocates nothing.
class OverlayPass {
public:
    // Adds a machine's envelope as drawReachEnvelope describes it: its base
    // at (x, z) turned by `heading` degrees, under the current modelview,
    // projection and viewport, which place its label.
    void addEnvelope(const ReachEnvelope& envelope, float x, float z, float heading,
                     float tolerancePixels);

    // The unit the envelopes' labels are written in (none until set).
    void setUnit(const SiteUnit& unit);

    // Adds a machine's joint frames as drawJointFrames describes them.
    void addJointFrames(const std::vector<WorldFrame>& frames, const Point3* tool);

    // Draws everything added, under the current modelview (the view's
    // camera), puts back every GL state it changed, and empties the pass.
    void draw();

    // Where the last pass wrote its labels, so that other texts over the
    // view keep out of their way.
    std::vector<LabelBox> labelBoxes;

private:
    // The label of an envelope reaching `radius`, written once.
    const char* labelText(float radius);
    void drawOutlines() const;
    void drawLabels();
    void drawJointFrames();

    // One machine's envelope: where its base stands and which of `loops`
    // are its outlines.
    struct PlacedEnvelope {
        float x, z, heading;
        std::size_t firstLoop, loopCount;
    };
    // One closed outline: `count` points of `outlinePoints` from `first`.
    struct Loop {
        int first, count;
    };
    struct Label {
        char text[32];
        float x, y;
    };
    // One machine's joint frames: `count` frames of `frames` from `first`.
    struct MachineFrames {
        std::size_t first, count;
        bool hasTool;
        Point3 tool;
    };

    // Whether no two machines' joint frames can touch the same pixel.
    bool machinesApartInView();
    void drawAxes(const MachineFrames& machine) const;
    void drawChain(const MachineFrames& machine) const;

    std::vector<PlacedEnvelope> envelopes;
    std::vector<Loop> loops;
    std::vector<float> outlinePoints;  // x, y, z of each point kept
    std::vector<Label> labels;
    std::vector<PlacedWords> texts;  // the labels as drawWords takes them
    std::vector<WorldFrame> frames;
    std::vector<MachineFrames> machineFrames;
    // A machine's joint frames' box in the view's pixels.
    struct ViewBox {
        double left, bottom, right, top;
    };
    std::vector<ViewBox> boxes;
    // The labels written so far, kept from pass to pass.
    struct LabelText {
        float radius;
        char text[32];
    };
    static constexpr std::size_t MostLabelTexts = 64;
    std::vector<LabelText> labelTexts;
    SiteUnit unit;  // the labels' unit
};

#endif
