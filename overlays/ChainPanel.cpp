#include "overlays/ChainPanel.h"

#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "overlays/OverlayDrawing.h"
#include "render/ViewOverlay.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr const char* Group = "Transform chain (while shown)";
constexpr KeyHelp ToggleHelp{"Keys", "X", "the transform chain of the chosen machine"};
constexpr KeyHelp SteppingHelp{Group, "B", "build the machine up to the chosen row's level"};
constexpr KeyHelp ChoiceHelp{Group, "Ctrl+Up, Ctrl+Down", "choose the row before or after"};
constexpr KeyHelp ClickHelp{Group, "Left click on a row", "choose the row"};

// A matrix row at 3 decimals, each entry in a column of its own width.
std::string matrixRow(const TransformChain::Matrix& m, int r) {
    // A rounding error's -0.000 shows as 0.000.
    auto entry = [&](int column) {
        const double value = m[column * 4 + r];
        return std::fabs(value) < 0.0005 ? 0.0 : value;
    };
    char text[96];
    std::snprintf(text, sizeof text, "%7.3f %7.3f %7.3f %7.3f", entry(0), entry(1), entry(2),
                  entry(3));
    return text;
}

// The panel's colours, as red, green and blue.
constexpr float Title[] = {1, 1, 1};
constexpr float Heading[] = {1, 1, 0};
constexpr float Operation[] = {1, 1, 1};
constexpr float Driver[] = {0.75f, 0.75f, 0.75f};
constexpr float ChosenDriver[] = {1, 0.63f, 0.16f};

std::string pointText(const char* name, const double (&p)[3]) {
    char text[128];
    std::snprintf(text, sizeof text, "%s (%.3f, %.3f, %.3f)", name, p[0], p[1], p[2]);
    return text;
}

}  // namespace

void ChainPanel::attach(SiteHost& siteHost) {
    host = &siteHost;
    ShortcutKeys& keys = host->shortcuts;
    keys.add('x', 0, ToggleHelp, [this] { toggle(); });
    keys.addCondition(Group, [this] { return visible; });
    keys.add('b', 0, SteppingHelp, [this] { toggleStepping(); });
    // Whatever has the focus: a focused machine list would move its own
    // choice by them.
    keys.addAhead(FL_Up, FL_CTRL, ChoiceHelp, [this] { moveChoice(-1); });
    keys.addAhead(FL_Down, FL_CTRL, ChoiceHelp, [this] { moveChoice(1); });
    keys.describe(ClickHelp);
    host->escape.add(
        SteppingEscapeLevel, [this] { return visible && stepping; }, [this] { toggleStepping(); });
    host->escape.add(
        PanelEscapeLevel, [this] { return visible; }, [this] { toggle(); });
    // The world's layer comes first in a frame: it reads the chain the pass
    // just drew, which the panel then shows.
    host->layers.add(
        ViewLayers::World, [this] { return visible; }, [this](int, int) { drawChosenFrame(); });
    host->layers.add(
        ViewLayers::Panels, [this] { return visible; },
        [this](int width, int height) { drawPanel(width, height); }, true, [this] { prepare(); });
    host->pointer.add([this](int event) { return click(event); });
    // A machine chosen anew starts at its first row.
    host->site.changed.connect([this](const SiteChange& change) {
        if (change.parts & SiteChange::Chosen) {
            chosenRow = 0;
            if (visible && !host->site.chosen()) toggle();
        }
    });
    siteHost.services.offer(*this);
}

void ChainPanel::toggle() {
    if (!visible && !host->site.chosen()) return;
    visible = !visible;
    stepping = false;
    if (!visible) {
        mark({});
        stopRecording();
        shown = {};
        rowBoxes.clear();
    }
    host->redrawView();
}

void ChainPanel::toggleStepping() {
    if (!visible) return;
    stepping = !stepping;
    host->redrawView();
}

void ChainPanel::moveChoice(int by) {
    if (shown.rows.empty()) return;
    chosenRow = std::clamp(chosenRow + by, 0, int(shown.rows.size()) - 1);
    host->redrawView();
}

void ChainPanel::prepare() {
    Machine* chosen = host->site.chosen();
    if (recording && recording != chosen) stopRecording();
    recording = chosen;
    if (!chosen) return;
    chosen->drawing.recordChain = true;
    int level = -1;
    if (stepping && chosenRow < int(shown.rows.size())) level = shown.rows[chosenRow].level;
    chosen->drawing.shownLevels = stepping ? level + 1 : -1;
}

void ChainPanel::stopRecording() {
    if (!recording) return;
    recording->drawing.recordChain = false;
    recording->drawing.shownLevels = -1;
    recording = nullptr;
}

namespace {

// The frame a row leaves the drawing in, its axes one unit long.
WorldFrame frameOf(const MachineChain::Row& row) {
    WorldFrame frame{row.operation.c_str(), {}, {}};
    for (int axis = 0; axis < 3; ++axis) {
        const double x = row.world[axis * 4], y = row.world[axis * 4 + 1],
                     z = row.world[axis * 4 + 2];
        const double length = std::sqrt(x * x + y * y + z * z);
        frame.axes[axis] = {float(length > 0 ? x / length : 0), float(length > 0 ? y / length : 0),
                            float(length > 0 ? z / length : 0)};
    }
    frame.origin = {float(row.world[12]), float(row.world[13]), float(row.world[14])};
    return frame;
}

}  // namespace

void ChainPanel::drawChosenFrame() {
    Machine* machine = host->site.chosen();
    if (!machine) return;
    shown = MachineChain::recorded(*machine);
    chosenRow = std::clamp(chosenRow, 0, std::max(0, int(shown.rows.size()) - 1));
    if (shown.rows.empty()) return;
    // The chosen row's frame, where the machine's drawing stands after it;
    // while the build is stepped, first the frame of each level built so
    // far, where the level's last row leaves it.
    std::vector<WorldFrame> frames;
    const int chosenLevel = shown.rows[std::size_t(chosenRow)].level;
    for (std::size_t i = 0; stepping && i < shown.rows.size(); ++i) {
        const MachineChain::Row& row = shown.rows[i];
        const bool lastOfLevel = i + 1 == shown.rows.size() || shown.rows[i + 1].level != row.level;
        if (lastOfLevel && row.level < chosenLevel) frames.push_back(frameOf(row));
    }
    frames.push_back(frameOf(shown.rows[std::size_t(chosenRow)]));
    outlineLevel(*machine, chosenLevel);
    drawJointFrames(frames, nullptr);
    std::vector<std::string> drivers;
    for (const MachineChain::Driver& driver : shown.rows[std::size_t(chosenRow)].drivers)
        drivers.push_back(driver.name);
    mark(drivers);
}

void ChainPanel::outlineLevel(Machine& machine, int level) {
    // The machine drawn once more with only the level's primitives, as
    // white lines over everything: lit by nothing but a white emission, so
    // the machine's own colours and normals do not show. Every GL state is
    // put back, and the chain recorded again is the same.
    DrawingRecord& drawing = machine.drawing;
    const int shownFrom = drawing.shownFrom, shownLevels = drawing.shownLevels;
    const bool recordJoints = drawing.recordJoints;
    drawing.shownFrom = level;
    drawing.shownLevels = level + 1;
    drawing.recordJoints = false;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    for (int light = 0; light < 8; ++light) glDisable(GLenum(GL_LIGHT0 + light));
    const GLfloat none[] = {0, 0, 0, 1}, white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, white);
    glLineWidth(1);
    machine.draw();
    glPopAttrib();
    drawing.shownFrom = shownFrom;
    drawing.shownLevels = shownLevels;
    drawing.recordJoints = recordJoints;
}

void ChainPanel::mark(std::vector<std::string> parameters) {
    if (parameters == marked) return;
    marked = std::move(parameters);
    markedChanged.emit();
}

void ChainPanel::drawPanel(int width, int height) {
    Machine* machine = host->site.chosen();
    if (!machine) return;
    rowBoxes.clear();

    // The lines: the title, then each level's name over its rows, then the
    // two points.
    struct Line {
        std::string text, drivers;
        int indent;
        int row;  // the chain's row, or -1 for a heading
    };
    std::vector<Line> lines;
    lines.push_back({"Transform chain of " + machine->name, "", 0, -1});
    int level = -2;
    for (std::size_t i = 0; i < shown.rows.size(); ++i) {
        const MachineChain::Row& row = shown.rows[i];
        if (row.level != level) lines.push_back({row.name, "", row.depth * IndentStep, -1});
        level = row.level;
        lines.push_back({row.operation, MachineChain::driversText(row),
                         row.depth * IndentStep + IndentStep, int(i)});
    }
    if (shown.hasEnd) lines.push_back({pointText("chain end", shown.chainEnd), "", 0, -1});
    if (shown.hasTool) lines.push_back({pointText("tool point", shown.toolPoint), "", 0, -1});
    if (shown.hasEnd && shown.hasTool) {
        char apart[64];
        std::snprintf(apart, sizeof apart, "apart %.3f", shown.distance());
        lines.push_back({apart, "", 0, -1});
    }

    drawOverView(width, height, [&] {
        chooseOverlayFont(FL_COURIER, FontSize);
        float textWidth = 0, driversX = 0;
        for (const Line& line : lines)
            if (line.row >= 0)
                driversX = std::max(driversX, float(line.indent) + wordsWidth(line.text.c_str()));
        driversX += 12;
        for (const Line& line : lines)
            textWidth = std::max(
                textWidth, line.row >= 0 ? driversX + wordsWidth(line.drivers.c_str())
                                         : float(line.indent) + wordsWidth(line.text.c_str()));
        const bool hasChoice = !shown.rows.empty();
        const float matrixWidth =
            hasChoice ? wordsWidth(matrixRow(shown.rows[0].world, 0).c_str()) : 0;
        const int left = Margin;
        const int top = height - Margin;
        const int boxWidth =
            int(2 * Padding + textWidth + (hasChoice ? MatrixGap + matrixWidth : 0)) + 1;
        const int boxHeight = 2 * Padding + int(lines.size()) * LineHeight;
        const int bottom = std::max(0, top - boxHeight);

        // 1. A dark, half-transparent box at the top left.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0, 0, 0, 0.7f);
        glRectf(float(left), float(bottom), float(left + boxWidth), float(top));

        // 2. The rows: headings in yellow, operations in white, what drives
        // them in grey; the chosen row on a lighter band, its drivers in
        // orange. Every text goes to GL in one batch.
        std::vector<PlacedWords> texts;
        std::vector<std::string> matrixTexts;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            const int rowTop = top - Padding - int(i) * LineHeight;
            const float baseline = float(rowTop - LineHeight + 4);
            const bool chosen = line.row >= 0 && line.row == chosenRow;
            if (line.row >= 0) {
                rowBoxes.push_back(
                    {line.row, left, rowTop - LineHeight, left + Padding + int(textWidth), rowTop});
            }
            if (chosen) {
                glColor4f(1, 1, 1, 0.18f);
                glRectf(float(left + 2), float(rowTop - LineHeight),
                        float(left + Padding + textWidth), float(rowTop));
            }
            const float x = float(left + Padding + line.indent);
            const float* colour = line.row >= 0 ? Operation : i == 0 ? Title : Heading;
            texts.push_back({line.text.c_str(), x, baseline, colour});
            if (!line.drivers.empty())
                texts.push_back({line.drivers.c_str(), float(left + Padding) + driversX, baseline,
                                 chosen ? ChosenDriver : Driver});
        }

        // 3. Beside the rows, the chosen row's own matrix and the one from
        // the world down to it.
        if (hasChoice) {
            const MachineChain::Row& row = shown.rows[std::size_t(chosenRow)];
            const float x = float(left + Padding) + textWidth + MatrixGap;
            // Level with the chosen row, as far as the box holds the ten lines.
            int line = 0;
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (lines[i].row == chosenRow) line = int(i);
            line = std::max(0, std::min(line, int(lines.size()) - 10));
            const int first = line;
            matrixTexts.push_back("this step: " + row.operation);
            for (int r = 0; r < 4; ++r) matrixTexts.push_back(matrixRow(row.local, r));
            matrixTexts.push_back("from the world to here");
            for (int r = 0; r < 4; ++r) matrixTexts.push_back(matrixRow(row.world, r));
            for (std::size_t k = 0; k < matrixTexts.size(); ++k)
                texts.push_back({matrixTexts[k].c_str(), x,
                                 float(top - Padding - (first + int(k) + 1) * LineHeight + 4),
                                 k % 5 == 0 ? Heading : Operation});
        }
        drawWords(texts);
        glDisable(GL_BLEND);
    });
}

int ChainPanel::click(int event) {
    if (!visible || event != FL_PUSH || Fl::event_button() != FL_LEFT_MOUSE) return 0;
    const int x = Fl::event_x(), y = host->viewHeight() - Fl::event_y();
    for (const RowBox& box : rowBoxes)
        if (x >= box.left && x < box.right && y >= box.bottom && y < box.top) {
            chosenRow = box.row;
            host->redrawView();
            return 1;
        }
    return 0;
}
