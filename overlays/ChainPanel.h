#ifndef MOUNDRY_OVERLAYS_CHAINPANEL_H
#define MOUNDRY_OVERLAYS_CHAINPANEL_H

#include "machines/MachineChain.h"
#include "scene/Signal.h"

#include <string>
#include <vector>

class Machine;
class SiteHost;

// The chosen machine's transform chain over the view's left side, in the
// help's look: one row a transform call under its level's name, with what
// drives it, and beside the chosen row its own matrix and the matrix from
// the world down to it; then the drawn chain's end and the tool point with
// the distance between them. X shows and hides it (with a machine chosen);
// a click on a row, or Ctrl+Up and Ctrl+Down, chooses a row, whose frame is
// then drawn in the view. B shows the build only up to the chosen row's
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
    static constexpr int Margin = 10;
    static constexpr int Padding = 8;
    static constexpr int FontSize = 11;
    static constexpr int LineHeight = 15;
    static constexpr int IndentStep = 10;  // a level further down the chain
    static constexpr int MatrixGap = 18;   // between the rows and the matrices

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
};

#endif
