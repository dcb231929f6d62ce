#include "overlays/ChainPanel.h"

#include "host/SiteHost.h"
#include "host/ViewNotice.h"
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
constexpr KeyHelp WheelHelp{Group, "Wheel over the panel", "scroll a chain too long for the view"};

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

// The box's black and the chosen row's white band over it, as alpha; the
// band is drawn as the two blended over each other would give, in one
// blend: white at 0.18 over black at 0.7 leaves 0.18 + 0.246 of the view.
constexpr float BoxAlpha = 0.7f;
constexpr float BandAlpha = 1 - (1 - 0.18f) * (1 - BoxAlpha);
constexpr float BandColour = 0.18f / BandAlpha;
constexpr int ScrollBarWidth = 4;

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
    keys.describe(WheelHelp);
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
    host->pointer.add([this](int event) { return wheel(event); });
    // A machine chosen anew starts at its first row.
    host->site.changed.connect([this](const SiteChange& change) {
        if (change.parts & SiteChange::Chosen) {
            chosenRow = 0;
            scrolledLines = 0;
            followChoice = true;
            if (visible && !host->site.chosen()) toggle();
        }
    });
    siteHost.services.offer(*this);
}

void ChainPanel::toggle() {
    if (!visible && !host->site.chosen()) return;
    visible = !visible;
    stepping = false;
    scrolledLines = 0;
    followChoice = true;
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
    followChoice = true;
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

namespace {

// How wide the matrices' lines can be: an entry of three figures before the
// point, signed, in each column.
constexpr const char* WidestMatrixRow = "-000.000 -000.000 -000.000 -000.000";

// One line of the list before it is laid out: the title, a level's name, a
// row (with what drives it) or a point.
struct ListLine {
    std::string text, drivers;
    int indent;
    int row;  // the chain's row, or -1
    const float* colour;
    // The drivers as the lines they take under their row: one each.
    std::vector<std::string> driverLines() const {
        std::vector<std::string> parts;
        std::size_t from = 0, comma;
        while ((comma = drivers.find(", ", from)) != std::string::npos) {
            parts.push_back(drivers.substr(from, comma + 1 - from));
            from = comma + 2;
        }
        parts.push_back(drivers.substr(from));
        return parts;
    }
};

std::vector<ListLine> listOf(const MachineChain& chain, const std::string& machineName) {
    std::vector<ListLine> lines;
    lines.push_back({"Transform chain of " + machineName, "", 0, -1, Title});
    int level = -2;
    for (std::size_t i = 0; i < chain.rows.size(); ++i) {
        const MachineChain::Row& row = chain.rows[i];
        const int indent = row.depth * ChainPanel::IndentStep;
        if (row.level != level) lines.push_back({row.name, "", indent, -1, Heading});
        level = row.level;
        lines.push_back({row.operation, MachineChain::driversText(row),
                         indent + ChainPanel::IndentStep, int(i), Operation});
    }
    if (chain.hasEnd) lines.push_back({pointText("chain end", chain.chainEnd), "", 0, -1, Heading});
    if (chain.hasTool)
        lines.push_back({pointText("tool point", chain.toolPoint), "", 0, -1, Heading});
    if (chain.hasEnd && chain.hasTool) {
        char apart[64];
        std::snprintf(apart, sizeof apart, "apart %.3f", chain.distance());
        lines.push_back({apart, "", 0, -1, Heading});
    }
    return lines;
}

// The chosen row's two matrices, each under its heading.
std::vector<std::string> matricesOf(const MachineChain::Row& row) {
    std::vector<std::string> texts{"this step: " + row.operation};
    for (int r = 0; r < 4; ++r) texts.push_back(matrixRow(row.local, r));
    texts.push_back("from the world to here");
    for (int r = 0; r < 4; ++r) texts.push_back(matrixRow(row.world, r));
    return texts;
}

}  // namespace

ChainPanel::Layout ChainPanel::layOut(const MachineChain& chain, const std::string& machineName,
                                      int chosenRow, int roomWidth, int roomHeight, int scrolled,
                                      bool followChoice, const Measure& measure) {
    const std::vector<ListLine> list = listOf(chain, machineName);
    const bool hasChoice = chosenRow >= 0 && chosenRow < int(chain.rows.size());
    const std::vector<std::string> matrices =
        hasChoice ? matricesOf(chain.rows[std::size_t(chosenRow)]) : std::vector<std::string>{};

    // 1. The arrangement: the matrices beside the list, else below it, else
    // below it with each row's drivers on lines of their own under it: the
    // first as narrow as the room. The last is taken in any case, cut at the
    // room's edge where it is wider still; it measures the matrices as they
    // are, where the others leave room for entries up to -999.999, so that
    // the box keeps its width as the values change.
    Layout layout;
    float operations = 0, others = 0, drivers = 0, under = 0;
    for (const ListLine& line : list) {
        const float wide = float(line.indent) + measure(line.text);
        if (line.row < 0) {
            others = std::max(others, wide);
            continue;
        }
        operations = std::max(operations, wide);
        drivers = std::max(drivers, measure(line.drivers));
        for (const std::string& part : line.driverLines())
            under = std::max(under, float(line.indent + IndentStep) + measure(part));
    }
    const float driversX = operations + float(DriversGap);
    float matrixWidth = 0;
    for (const std::string& text : matrices) matrixWidth = std::max(matrixWidth, measure(text));
    const float steadyMatrixWidth = hasChoice ? std::max(matrixWidth, measure(WidestMatrixRow)) : 0;
    constexpr int Arrangements = 3;
    for (int arrangement = 0; arrangement < Arrangements; ++arrangement) {
        const bool below = arrangement > 0 || !hasChoice, split = arrangement == 2;
        const bool last = arrangement == Arrangements - 1;
        const int matrices = int(last ? matrixWidth : steadyMatrixWidth) + 1;
        const int listWidth =
            int(std::max(others, split ? std::max(operations, under) : driversX + drivers)) + 1;
        const int wide = below ? std::max(listWidth, matrices) : listWidth + MatrixGap + matrices;
        if (2 * Padding + wide > roomWidth && !last) continue;
        layout.width = std::min(2 * Padding + wide, roomWidth);
        layout.listWidth = listWidth;
        layout.matricesBelow = below;
        layout.driversBelow = split;
        break;
    }

    // 2. The list's lines, and which of them the box shows.
    std::vector<int> firstLine, rowLines(chain.rows.size(), 0), rowTaken(chain.rows.size(), 1);
    int lines = 0;
    for (const ListLine& line : list) {
        firstLine.push_back(lines);
        int taken = 1;
        if (line.row >= 0) {
            if (layout.driversBelow) taken += int(line.driverLines().size());
            rowLines[std::size_t(line.row)] = lines;
            rowTaken[std::size_t(line.row)] = taken;
        }
        lines += taken;
    }
    layout.listLines = lines;
    const int matrixLines = hasChoice ? MatrixLines : 0;
    const int roomLines = std::max(1, (roomHeight - 2 * Padding) / layout.lineHeight);
    if (layout.matricesBelow) {
        layout.shownLines = std::min(lines, std::max(1, roomLines - matrixLines));
        layout.lines = layout.shownLines + matrixLines;
    } else {
        layout.lines = std::min(std::max(lines, matrixLines), roomLines);
        layout.shownLines = std::min(lines, layout.lines);
    }
    const int range = lines - layout.shownLines;
    if (followChoice && hasChoice) {
        const int first = rowLines[std::size_t(chosenRow)];
        const int last = first + rowTaken[std::size_t(chosenRow)] - 1;
        if (first < scrolled) scrolled = first;
        if (last >= scrolled + layout.shownLines) scrolled = last - layout.shownLines + 1;
    }
    layout.scrolled = std::clamp(scrolled, 0, range);

    // 3. The pieces shown at their places.
    const int textX = Padding;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ListLine& line = list[i];
        const int at = firstLine[i] - layout.scrolled;
        auto add = [&](const std::string& text, float x, int onLine, const float* colour) {
            if (onLine < 0 || onLine >= layout.shownLines || text.empty()) return;
            layout.pieces.push_back({text, x, onLine, measure(text), colour, line.row});
        };
        add(line.text, textX + line.indent, at, line.colour);
        if (line.row < 0) continue;
        const float* driverColour = line.row == chosenRow ? ChosenDriver : Driver;
        if (layout.driversBelow) {
            int under = at;
            for (const std::string& part : line.driverLines())
                add(part, textX + line.indent + IndentStep, ++under, driverColour);
        } else
            add(line.drivers, float(textX) + driversX, at, driverColour);
    }
    if (hasChoice) {
        // Below the list, or beside it level with the chosen row as far as
        // the box holds the matrices' lines.
        int first = layout.shownLines;
        float x = float(textX);
        if (!layout.matricesBelow) {
            first = std::clamp(rowLines[std::size_t(chosenRow)] - layout.scrolled, 0,
                               std::max(0, layout.lines - matrixLines));
            x = float(textX + layout.listWidth + MatrixGap);
        }
        for (std::size_t k = 0; k < matrices.size(); ++k)
            if (first + int(k) < layout.lines)
                layout.pieces.push_back({matrices[k], x, first + int(k), measure(matrices[k]),
                                         k % 5 == 0 ? Heading : Operation, -1});
    }
    return layout;
}

void ChainPanel::drawPanel(int width, int height) {
    Machine* machine = host->site.chosen();
    if (!machine) return;
    rowBoxes.clear();

    drawOverView(width, height, [&] {
        // The room: the view less its margins and the strips at its bottom
        // (not the notice, which comes and goes over it).
        const int bottomStrips = host->bottom.heightBelow(ViewNotice::BottomRank) + Margin;
        chooseOverlayFont(FL_COURIER, FontSize);
        drawn =
            layOut(shown, machine->name, shown.rows.empty() ? -1 : chosenRow, width - 2 * Margin,
                   height - Margin - bottomStrips, scrolledLines, followChoice,
                   [](const std::string& text) { return wordsWidth(text.c_str()); });
        scrolledLines = drawn.scrolled;
        followChoice = false;
        const Layout& layout = drawn;

        box.left = Margin;
        box.top = height - Margin;
        box.right = box.left + layout.width;
        box.bottom = std::max(0, box.top - layout.height());
        auto lineTop = [&](int line) { return box.top - Padding - line * layout.lineHeight; };

        // Each row's place, for the click: its lines across the list.
        for (const Layout::Piece& piece : layout.pieces) {
            if (piece.row < 0) continue;
            const int top = lineTop(piece.line);
            if (!rowBoxes.empty() && rowBoxes.back().row == piece.row) {
                rowBoxes.back().bottom = std::min(rowBoxes.back().bottom, top - layout.lineHeight);
                continue;
            }
            rowBoxes.push_back({piece.row, box.left, top - layout.lineHeight,
                                box.left + Padding + layout.listWidth, top});
        }

        // 1. A dark, half-transparent box at the top left; the chosen row on
        // a lighter band. Each pixel is blended once: the band's colour is
        // the box's and the band's over each other.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const RowBox* band = nullptr;
        for (const RowBox& row : rowBoxes)
            if (row.row == chosenRow) band = &row;
        glColor4f(0, 0, 0, BoxAlpha);
        if (band) {
            const float bandLeft = float(box.left + 2), bandRight = float(band->right);
            glRectf(float(box.left), float(band->top), float(box.right), float(box.top));
            glRectf(float(box.left), float(box.bottom), float(box.right), float(band->bottom));
            glRectf(float(box.left), float(band->bottom), bandLeft, float(band->top));
            glRectf(bandRight, float(band->bottom), float(box.right), float(band->top));
            glColor4f(BandColour, BandColour, BandColour, BandAlpha);
            glRectf(bandLeft, float(band->bottom), bandRight, float(band->top));
        } else {
            glRectf(float(box.left), float(box.bottom), float(box.right), float(box.top));
        }

        // 2. A list that scrolls shows where its lines are on a bar at the
        // box's right edge.
        if (layout.scrolls()) {
            const float track = float(layout.shownLines * layout.lineHeight);
            const float top = float(box.top - Padding), right = float(box.right - 2);
            const float left = right - float(ScrollBarWidth);
            const float from = float(layout.scrolled) / float(layout.listLines),
                        to = float(layout.scrolled + layout.shownLines) / float(layout.listLines);
            glColor4f(1, 1, 1, 0.2f);
            glRectf(left, top - track, right, top - track * to);
            glRectf(left, top - track * from, right, top);
            glColor4f(1, 1, 1, 0.6f);
            glRectf(left, top - track * to, right, top - track * from);
        }
        glDisable(GL_BLEND);

        // 3. The texts: headings in yellow, operations in white, what drives
        // them in grey (the chosen row's in orange), the matrices beside or
        // below; all in one batch, kept inside the box.
        std::vector<PlacedWords> texts;
        for (const Layout::Piece& piece : layout.pieces)
            texts.push_back({piece.text.c_str(), float(box.left + piece.x),
                             float(lineTop(piece.line) - layout.lineHeight + 4), piece.colour});
        bool clipped = false;
        for (const Layout::Piece& piece : layout.pieces)
            clipped = clipped || float(piece.x) + piece.width > float(layout.width);
        if (clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(box.left, box.bottom, box.right - box.left, box.top - box.bottom);
        }
        drawWords(texts);
        if (clipped) glDisable(GL_SCISSOR_TEST);
    });
}

int ChainPanel::click(int event) {
    if (!visible || event != FL_PUSH || Fl::event_button() != FL_LEFT_MOUSE) return 0;
    const int x = Fl::event_x(), y = host->viewHeight() - Fl::event_y();
    for (const RowBox& row : rowBoxes)
        if (x >= row.left && x < row.right && y >= row.bottom && y < row.top) {
            chosenRow = row.row;
            host->redrawView();
            return 1;
        }
    return 0;
}

int ChainPanel::wheel(int event) {
    // The wheel scrolls a list too long for its room while the pointer is
    // over the box; elsewhere it zooms as ever.
    if (!visible || event != FL_MOUSEWHEEL || !drawn.scrolls()) return 0;
    const int x = Fl::event_x(), y = host->viewHeight() - Fl::event_y();
    if (x < box.left || x >= box.right || y < box.bottom || y >= box.top) return 0;
    scrolledLines = std::clamp(scrolledLines + WheelLines * Fl::event_dy(), 0,
                               drawn.listLines - drawn.shownLines);
    host->redrawView();
    return 1;
}
