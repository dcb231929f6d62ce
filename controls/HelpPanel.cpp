#include "controls/HelpPanel.h"

#include "host/ProgramModule.h"
#include "host/SiteHost.h"
#include "host/ViewNotice.h"
#include "render/ViewOverlay.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/gl.h>

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// The fonts the help tries, largest first; below the last it scrolls. None
// is smaller than 10 px: at 9 px the GL font drops the apostrophes.
constexpr int FontSizes[] = {12, 11, 10};
constexpr int MostColumns = 3;
// The keys take at most this share of a column; longer keys wrap.
constexpr double KeysShare = 0.4;
constexpr int ScrollBarWidth = 4;

constexpr KeyHelp ToggleHelp{"Keys", "F1, ?", "show or hide this help"};

// Where the package installs the user guide, with its pictures.
constexpr const char* PackageGuideFolder = "/usr/share/doc/moundry/";

// The help's last line, a heading: where the user guide is. That is the
// guide installed under the running program's own prefix (a
// `cmake --install` to ~/.local, say), else the package's folder.
const char* guideLine() {
    static const std::string line = [] {
        std::string folder = programFolder() + "/../share/doc/moundry/";
        if (::access((folder + "user-guide.md").c_str(), R_OK) == 0) {
            char resolved[PATH_MAX];
            if (::realpath(folder.c_str(), resolved)) folder = std::string(resolved) + "/";
        } else {
            folder = PackageGuideFolder;
        }
        return "User guide: " + folder;
    }();
    return line.c_str();
}

int lineHeightOf(int fontSize) {
    return fontSize + 4;
}

// The text broken at its spaces into rows no wider than `width`. A word
// wider than that on its own stands alone on its row, and the answer is
// false (the text does not fit).
bool wrap(const std::string& text, double width, int fontSize, const HelpPanel::Measure& measure,
          std::vector<std::string>& rows) {
    rows.clear();
    bool fits = true;
    std::string row;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find(' ', from);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(from, end - from);
        from = end + 1;
        if (word.empty()) continue;
        const std::string longer = row.empty() ? word : row + " " + word;
        if (row.empty() || measure(longer, fontSize) <= width) {
            row = longer;
        } else {
            rows.push_back(row);
            row = word;
        }
        if (measure(word, fontSize) > width) fits = false;
    }
    if (!row.empty() || rows.empty()) rows.push_back(row);
    return fits;
}

// One line of the help as rows of its column: its keys' rows beside its
// text's rows.
struct Entry {
    std::vector<std::string> keys, does;
    bool heading;
    int rows() const { return int(std::max(keys.size(), does.size())); }
};

// Puts the entries into `columns` columns of at most `capacity` rows, in
// order, a heading never last in its column. Gives each entry's column, or
// nothing when they do not go in.
std::vector<int> pack(const std::vector<Entry>& entries, int columns, int capacity) {
    std::vector<int> columnOf;
    int column = 0, used = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        int need = entries[i].rows();
        if (entries[i].heading && i + 1 < entries.size()) need += entries[i + 1].rows();
        if (used > 0 && used + need > capacity) {
            ++column;
            used = 0;
        }
        if (column >= columns || need > capacity) return {};
        columnOf.push_back(column);
        used += entries[i].rows();
    }
    return columnOf;
}

}  // namespace

int HelpPanel::Layout::height() const {
    return std::min(rows, shownRows) * lineHeight + 2 * Padding;
}

void HelpPanel::attach(SiteHost& siteHost) {
    host = &siteHost;
    host->shortcuts.add(FL_F + 1, 0, ToggleHelp, [this] { toggle(); });
    host->shortcuts.addTyped("?", ToggleHelp, [this] { toggle(); });
    host->escape.add(
        EscapeLevel, [this] { return visible; }, [this] { toggle(); });
    host->layers.add(
        ViewLayers::Panels, [this] { return visible; },
        [this](int width, int height) { draw(width, height); });
    host->pointer.add([this](int event) { return wheel(event); });
    // Offered to the host, where whatever needs this feature finds it by type.
    siteHost.services.offer(*this);
}

void HelpPanel::toggle() {
    visible = !visible;
    scrolledRows = 0;
    host->redrawView();
}

int HelpPanel::wheel(int event) {
    // The wheel scrolls a help too long for its room while the pointer is
    // over it; elsewhere it zooms as ever.
    if (!visible || event != FL_MOUSEWHEEL || scrollRange == 0) return 0;
    const int x = Fl::event_x(), y = host->viewHeight() - Fl::event_y();
    if (x < boxLeft || x >= boxRight || y < boxBottom || y >= boxTop) return 0;
    // A click moves by whole lines of the help, so the top row is always the
    // first of a line (or, at the end, the row that shows the last one whole).
    const std::vector<int>& starts = drawn.firstRows;
    const int at =
        int(std::upper_bound(starts.begin(), starts.end(), scrolledRows) - starts.begin()) - 1;
    const int to = std::clamp(at + WheelLines * Fl::event_dy(), 0, int(starts.size()) - 1);
    scrolledRows = std::min(starts[std::size_t(to)], scrollRange);
    host->redrawView();
    return 1;
}

std::vector<HelpPanel::Line> HelpPanel::linesOf(const ShortcutKeys& keys) {
    std::vector<Line> lines;
    const char* group = nullptr;
    for (const KeyHelp& help : keys.help()) {
        if (!group || std::string(group) != help.group) lines.push_back({group = help.group, ""});
        lines.push_back({help.keys, help.does});
    }
    lines.push_back({guideLine(), ""});
    return lines;
}

HelpPanel::Layout HelpPanel::layOut(const std::vector<Line>& lines, int roomWidth, int roomHeight,
                                    const Measure& measure) {
    // Each font, largest first, in one column and then more: the first that
    // holds every word in its place and every row in the room.
    Layout scrolled;  // one column in the largest font whose words fit
    for (int fontSize : FontSizes) {
        const int lineHeight = lineHeightOf(fontSize);
        const int roomRows = std::max(1, (roomHeight - 2 * Padding) / lineHeight);
        double keysNatural = 0, doesNatural = 0;
        for (const Line& line : lines)
            if (line.does[0] != '\0') {
                keysNatural = std::max(keysNatural, measure(line.keys, fontSize));
                doesNatural = std::max(doesNatural, measure(line.does, fontSize));
            }
        for (int columns = 1; columns <= MostColumns; ++columns) {
            // A room too narrow for any font's words still gets the help, in
            // the smallest font, its long words standing out.
            const bool lastChance = fontSize == FontSizes[std::size(FontSizes) - 1] &&
                                    columns == 1 && scrolled.pieces.empty();
            // 1. The columns' widths: as wide as their text, within the room.
            const int natural = int(keysNatural + KeysGap + doesNatural) + 1;
            const int room = (roomWidth - 2 * Padding - (columns - 1) * ColumnGap) / columns;
            const int columnWidth = std::min(natural, room);
            const int keysWidth = std::min(int(keysNatural) + 1, int(columnWidth * KeysShare));
            const int doesWidth = std::max(1, columnWidth - keysWidth - KeysGap);
            if (columnWidth - keysWidth - KeysGap <= 0 && !lastChance) break;

            // 2. Every line wrapped to its places.
            std::vector<Entry> entries;
            bool fits = true;
            for (const Line& line : lines) {
                Entry entry;
                entry.heading = line.does[0] == '\0';
                if (entry.heading) {
                    fits &= wrap(line.keys, columnWidth, fontSize, measure, entry.keys);
                } else {
                    fits &= wrap(line.keys, keysWidth, fontSize, measure, entry.keys);
                    fits &= wrap(line.does, doesWidth, fontSize, measure, entry.does);
                }
                entries.push_back(entry);
            }
            if (!fits && !lastChance) continue;

            // 3. The entries into the columns, as even as they go.
            int total = 0;
            for (const Entry& entry : entries) total += entry.rows();
            std::vector<int> columnOf;
            int capacity = (total + columns - 1) / columns;
            for (; capacity <= roomRows && columnOf.empty(); ++capacity)
                columnOf = pack(entries, columns, capacity);
            const bool whole = !columnOf.empty();
            if (!whole && (columns > 1 || !scrolled.pieces.empty())) continue;
            if (!whole) columnOf.assign(entries.size(), 0);

            // 4. The pieces at their places.
            Layout layout;
            layout.fontSize = fontSize;
            layout.lineHeight = lineHeight;
            std::vector<int> rowsOf(std::size_t(columns), 0);
            int usedColumns = 1;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const int column = columnOf[i];
                const int x = Padding + column * (columnWidth + ColumnGap);
                int& row = rowsOf[std::size_t(column)];
                const Entry& entry = entries[i];
                for (std::size_t k = 0; k < entry.keys.size(); ++k)
                    layout.pieces.push_back(
                        {entry.keys[k], int(i), column, row + int(k), x, entry.heading, true});
                for (std::size_t k = 0; k < entry.does.size(); ++k)
                    layout.pieces.push_back({entry.does[k], int(i), column, row + int(k),
                                             x + keysWidth + KeysGap, false, false});
                layout.firstRows.push_back(row);
                row += entry.rows();
                usedColumns = std::max(usedColumns, column + 1);
            }
            layout.rows = *std::max_element(rowsOf.begin(), rowsOf.end());
            layout.shownRows = whole ? layout.rows : roomRows;
            layout.width = 2 * Padding + usedColumns * columnWidth + (usedColumns - 1) * ColumnGap;
            if (whole) return layout;
            scrolled = layout;
        }
    }
    return scrolled;
}

HelpPanel::Layout HelpPanel::layoutFor(int width, int height) const {
    // The room: the view less its margins and the strips at its bottom (not
    // the notice, which comes and goes over it).
    const int bottom = host->bottom.heightBelow(ViewNotice::BottomRank) + Margin;
    return layOut(linesOf(host->shortcuts), width - 2 * Margin, height - Margin - bottom,
                  [chosen = 0](const std::string& text, int fontSize) mutable {
                      if (fontSize != chosen) chooseOverlayFont(FL_HELVETICA, chosen = fontSize);
                      return double(wordsWidth(text.c_str()));
                  });
}

void HelpPanel::draw(int width, int height) const {
    drawOverView(width, height, [&] {
        const int bottom = host->bottom.heightBelow(ViewNotice::BottomRank);
        if (width != drawnWidth || height != drawnHeight || bottom != drawnBottom) {
            drawn = layoutFor(width, height);
            drawnWidth = width;
            drawnHeight = height;
            drawnBottom = bottom;
        }
        const Layout& layout = drawn;
        scrollRange = layout.rows - layout.shownRows;
        const int scrolled = std::clamp(scrolledRows, 0, std::max(0, scrollRange));

        // 1. A dark, half-transparent box at the top left.
        boxLeft = Margin;
        boxRight = boxLeft + layout.width;
        boxTop = height - Margin;
        boxBottom = boxTop - layout.height();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0, 0, 0, 0.7f);
        glRectf(float(boxLeft), float(boxBottom), float(boxRight), float(boxTop));

        // 2. A help that scrolls shows where its rows are on a bar at the
        // box's right edge.
        if (layout.scrolls()) {
            const float track = float(layout.height() - 2 * Padding);
            const float top = float(boxTop - Padding);
            glColor4f(1, 1, 1, 0.2f);
            glRectf(float(boxRight - ScrollBarWidth - 2), top - track, float(boxRight - 2), top);
            glColor4f(1, 1, 1, 0.6f);
            glRectf(float(boxRight - ScrollBarWidth - 2),
                    top - track * float(scrolled + layout.shownRows) / float(layout.rows),
                    float(boxRight - 2), top - track * float(scrolled) / float(layout.rows));
        }

        // 3. The rows shown: headings in yellow, keys in white, what they do
        // in grey.
        chooseOverlayFont(FL_HELVETICA, layout.fontSize);
        for (const Layout::Piece& piece : layout.pieces) {
            const int row = piece.row - scrolled;
            if (row < 0 || row >= layout.shownRows) continue;
            const float baseline = float(boxTop - Padding - (row + 1) * layout.lineHeight + 4);
            if (piece.heading)
                gl_color(FL_YELLOW);
            else if (piece.keys)
                gl_color(FL_WHITE);
            else
                gl_color(fl_rgb_color(200, 200, 200));
            drawWords(piece.text.c_str(), float(boxLeft + piece.x), baseline);
        }
    });
}
