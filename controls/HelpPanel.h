#ifndef MOUNDRY_CONTROLS_HELPPANEL_H
#define MOUNDRY_CONTROLS_HELPPANEL_H

#include <functional>
#include <string>
#include <vector>

class ShortcutKeys;
class SiteHost;

// The help over the site view: every mouse gesture and key in a few words,
// as the key table holds them, and where the user guide is, in the
// toolkit's GL text. F1 and ? show and
// hide it, and Escape hides it when nothing nearer is open. While it is
// hidden the site view draws exactly as without it.
//
// The help fits the room the view leaves it (the view less its margins and
// the strips at the bottom): in the largest font, then in the fewest
// columns, that hold it whole, long texts wrapped. Where even the smallest
// does not, it shows one column and the wheel over it scrolls.
class HelpPanel {
public:
    // One line of the help: the keys or gesture, and what they do; a
    // heading has nothing in `does`.
    struct Line {
        const char* keys;
        const char* does;
    };

    // The help laid out in its room: the font and every row of text, each
    // with its place. Places are in pixels from the box's top left, rows
    // counted from the top of their column.
    struct Layout {
        struct Piece {
            std::string text;
            int line;  // of the help's lines
            int column, row;
            int x;  // from the box's left edge
            bool heading;
            bool keys;  // the keys or gesture, not what they do
        };
        int fontSize = 0, lineHeight = 0;
        int width = 0;               // of the box
        int rows = 0;                // of the tallest column
        std::vector<int> firstRows;  // each line's first row in its column
        int shownRows = 0;           // the box's rows; fewer than `rows` when it scrolls
        std::vector<Piece> pieces;
        bool scrolls() const { return shownRows < rows; }
        int height() const;  // of the box
    };
    // The width in pixels of a text as drawWords draws it, at a font size.
    using Measure = std::function<double(const std::string& text, int fontSize)>;

    // Binds F1 and ?, takes the help's place in the Escape order, draws over
    // the view while shown and scrolls by the wheel over it.
    void attach(SiteHost& host);

    // The help's lines: each group of the key table under its heading, then
    // a heading that says where the user guide is.
    static std::vector<Line> linesOf(const ShortcutKeys& keys);

    // Lays the lines out in a room this size.
    static Layout layOut(const std::vector<Line>& lines, int roomWidth, int roomHeight,
                         const Measure& measure);

    // The help as it is drawn over a view of this size now.
    Layout layoutFor(int width, int height) const;

    // Draws the panel over a view of this size in pixels, inside the view's
    // draw pass, and puts back every GL state it changes.
    void draw(int width, int height) const;

    bool visible = false;
    int scrolledRows = 0;  // rows scrolled past at the top, while it scrolls: a line's first

    // Tuning, in pixels of the view.
    // Its place in the Escape order: after an entry, a question or a
    // recording, the last before the window.
    static constexpr int EscapeLevel = 30;
    static constexpr int Margin = 10;   // between the view's edges (and the strips) and the box
    static constexpr int Padding = 8;   // between the box's edges and its text
    static constexpr int KeysGap = 12;  // between the keys and what they do
    static constexpr int ColumnGap = 16;
    static constexpr int WheelLines = 3;  // lines of the help one click of the wheel scrolls

private:
    void toggle();
    int wheel(int event);

    SiteHost* host = nullptr;
    // Where the box was drawn last, in GL's pixels, and how far it scrolls.
    mutable int boxLeft = 0, boxBottom = 0, boxRight = 0, boxTop = 0;
    mutable int scrollRange = 0;
    // The layout drawn last, and the room it was made for: made again only
    // when the room changes.
    mutable Layout drawn;
    mutable int drawnWidth = 0, drawnHeight = 0, drawnBottom = -1;
};

#endif
