#ifndef MOUNDRY_OVERLAYS_CHAINPANEL_H
#define MOUNDRY_OVERLAYS_CHAINPANEL_H

#include "machines/MachineChain.h"
#include "scene/Signal.h"

#include <functional>
#include <string>
#include <vector>

class Machine;
class SiteHost;

// The chosen machine's transform chain over the view's left side, in the
// help's look: one row a transform call under its level's name, with what
// drives it, then the drawn chain's end and the tool point with the
// distance between them; beside or below, the chosen row's own matrix and
// the matrix from the world down to it. It lies inside the view at any size
// (see Layout). X shows and hides it (with a machine chosen); a click on a
// row, or Ctrl+Up and Ctrl+Down whatever has the focus, chooses a row, whose
// frame is then drawn in the view; the wheel over it scrolls a long chain. B shows the build only up to the chosen row's
// level, and B again the whole machine. Escape ends the stepping, then
// hides the panel.
//
// The rows are read from the machine's own drawing in each frame's pass
// (its DrawingRecord records the chain while the panel shows), so they
// follow the sliders, the tool drag and the timeline at once. Hidden, it
// records nothing and draws nothing.
class ChainPanel {
public:
    void attach(SiteHost& host);

    void toggle();
    void toggleStepping();
    // Chooses the row `by` rows on from the chosen one, kept in the chain.
    void moveChoice(int by);

    // The chain the last frame drew, with the chosen row.
    const MachineChain& chain() const { return shown; }

    bool visible = false;
    bool stepping = false;
    int chosenRow = 0;

    // The parameters that drive the chosen row, whose sliders the control
    // panel marks (none while hidden); `markedChanged` tells of a change.
    const std::vector<std::string>& markedParameters() const { return marked; }
    Signal<> markedChanged;

    // Its places in the Escape order: the stepping closes before the panel,
    // both after an entry, a question or a recording, before the help.
    static constexpr int SteppingEscapeLevel = 24;
    static constexpr int PanelEscapeLevel = 26;
    // Tuning, in pixels of the view.
    static constexpr int Margin = 10;  // between the view's edges (and the strips) and the box
    static constexpr int Padding = 8;
    static constexpr int FontSize = 11;
    static constexpr int LineHeight = 15;
    static constexpr int IndentStep = 10;  // a level further down the chain
    static constexpr int DriversGap = 12;  // between a row's operation and what drives it
    static constexpr int MatrixGap = 18;   // between the rows and the matrices beside them
    static constexpr int MatrixLines = 10;
    static constexpr int WheelLines = 3;  // lines one click of the wheel scrolls

    // The panel laid out in its room, in pixels from the box's top left:
    // the list (the title, each level's name over its rows, the two points)
    // and the chosen row's two matrices, beside the list where the room is
    // wide enough, else below it; where even that is too wide, each row's
    // drivers on lines of their own under it. A list taller than the room
    // scrolls, the matrices staying in view.
    struct Layout {
        struct Piece {
            std::string text;
            float x;   // from the box's left edge
            int line;  // counted from the box's top, below its padding
            float width;
            const float* colour;  // red, green, blue
            int row;              // the chain's row it belongs to, or -1
        };
        int lineHeight = LineHeight;
        int width = 0;       // of the box
        int lines = 0;       // of the box
        int listLines = 0;   // of the whole list
        int shownLines = 0;  // of the list the box shows: fewer than listLines when it scrolls
        int scrolled = 0;    // the list's lines scrolled past at the top
        int listWidth = 0;   // the list's text, from the box's padding
        bool matricesBelow = false, driversBelow = false;
        std::vector<Piece> pieces;  // those shown
        bool scrolls() const { return shownLines < listLines; }
        int height() const { return lines * lineHeight + 2 * Padding; }
    };
    // The width in pixels of a text as drawWords draws it in the panel's font.
    using Measure = std::function<float(const std::string& text)>;

    // The panel for this chain and chosen row in a room this size, the list
    // scrolled by `scrolled` lines (kept within its range), or with the
    // chosen row brought into view when `followChoice`.
    static Layout layOut(const MachineChain& chain, const std::string& machineName, int chosenRow,
                         int roomWidth, int roomHeight, int scrolled, bool followChoice,
                         const Measure& measure);

    // Where the box was drawn last, in GL's pixels from the view's bottom
    // left, and how it was laid out.
    struct Box {
        int left = 0, bottom = 0, right = 0, top = 0;
    };
    const Box& drawnBox() const { return box; }
    const Layout& drawnLayout() const { return drawn; }

private:
    // Before each frame that shows the panel: the chosen machine records its
    // chain (and, while stepping, draws up to the chosen level); any other
    // machine it recorded on records no more.
    void prepare();
    void stopRecording();
    void drawPanel(int width, int height);
    void drawChosenFrame();
    void outlineLevel(Machine& machine, int level);
    int click(int event);
    int wheel(int event);

    SiteHost* host = nullptr;
    Machine* recording = nullptr;
    void mark(std::vector<std::string> parameters);

    MachineChain shown;
    std::vector<std::string> marked;
    // Where each row was drawn last, in GL's pixels from the bottom left.
    struct RowBox {
        int row;
        int left, bottom, right, top;
    };
    std::vector<RowBox> rowBoxes;
    Box box;
    Layout drawn;
    int scrolledLines = 0;
    bool followChoice = true;  // the chosen row brought into view at the next draw
};

#endif
