#ifndef MOUNDRY_POSE_MEASURINGTAPE_H
#define MOUNDRY_POSE_MEASURINGTAPE_H

#include "render/Point3.h"
#include "scene/PlanSettings.h"

#include <optional>
#include <string>
#include <vector>

class SiteEditor;
class SiteHost;

// The measuring tape: Q arms it, Q again or Escape puts it away. While it is
// armed, a left-drag on the ground in the world view draws a dimension line
// with its length written at its middle, and moves no machine; with Shift
// held, its ends snap to the machines' turning centres and their
// footprints' corners. A click on a line chooses it, a drag of a line's end
// moves that end, and Backspace removes the chosen line. The lines are the
// site's, saved with it, each change one undo step; Shift+Q clears them all.
class MeasuringTape {
public:
    // Escape puts the tape away after an entry or a question has closed.
    static constexpr int EscapeLevel = 15;
    // How far, in pixels, the pointer goes from the press before a line.
    static constexpr int StillPixels = 4;
    // How near, in pixels, a press must come to a line or an end to take it,
    // and a snapped end to the point it snaps to.
    static constexpr double ReachPixels = 8;
    static constexpr double SnapPixels = 14;

    void attach(SiteHost& host);

    bool armed() const { return isArmed; }
    void arm(bool on);
    // The chosen line's index in the site's dimension lines, if any.
    std::optional<std::size_t> chosen() const { return chosenLine; }

    // Removes the chosen line as one step (Backspace); false when none.
    bool removeChosen();
    // Removes every line as one step (Shift+Q).
    void clearAll();

    // A mouse event over the view; non-zero when it took it.
    int pointerEvent(int event);

    // The text written at a line's middle: its length in the site's unit.
    std::string lengthText(const DimensionLine& line) const;

private:
    struct Drag {
        PlanSettings before;   // the site's plan at the press
        std::size_t line = 0;  // the line whose end moves
        int end = 1;           // which of its ends
        bool started = false;  // past StillPixels: the line is being drawn
        bool snaps = false;    // Shift held at the press
        std::vector<Point3> snapPoints;
    };

    // The ground point under the view's pixel, snapped when the drag snaps.
    std::optional<Point3> groundAt(int x, int y) const;
    // The machines' centres and their footprints' corners.
    std::vector<Point3> snapPoints() const;
    // Ends the drag, recording what it changed as one step.
    void endDrag();
    void setDimensions(std::vector<DimensionLine> lines);
    void draw(int width, int height) const;

    SiteHost* host = nullptr;
    SiteEditor* editor = nullptr;
    bool isArmed = false;
    std::optional<std::size_t> chosenLine;
    std::optional<Drag> drag;
    DimensionLine pending;  // a new line's start, until the drag goes past StillPixels
    int pressX = 0, pressY = 0;
};

#endif
