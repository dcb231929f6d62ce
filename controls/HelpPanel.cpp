#include "controls/HelpPanel.h"

#include "host/SiteHost.h"
#include "render/ViewOverlay.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>

#include <string>

namespace {

// The panel's look, in pixels of the view.
constexpr int Margin = 10;
constexpr int Padding = 8;
constexpr int LineHeight = 16;
constexpr int FontSize = 12;
constexpr int KeysWidth = 150;
constexpr int DoesWidth = 270;

constexpr KeyHelp ToggleHelp{"Keys", "F1, ?", "show or hide this help", "F1 or ? shows every key"};

}  // namespace

void HelpPanel::attach(SiteHost& siteHost) {
    host = &siteHost;
    host->shortcuts.add(FL_F + 1, 0, ToggleHelp, [this] { toggle(); });
    host->shortcuts.addTyped("?", ToggleHelp, [this] { toggle(); });
    host->escape.add(
        EscapeOrder::Help, [this] { return visible; }, [this] { toggle(); });
    host->layers.add(
        ViewLayers::Panels, [this] { return visible; },
        [this](int width, int height) { draw(width, height); });
}

void HelpPanel::toggle() {
    visible = !visible;
    host->redrawView();
}

std::vector<HelpPanel::Line> HelpPanel::linesOf(const ShortcutKeys& keys) {
    std::vector<Line> lines;
    const char* group = nullptr;
    for (const KeyHelp& help : keys.help()) {
        if (!group || std::string(group) != help.group) lines.push_back({group = help.group, ""});
        lines.push_back({help.keys, help.does});
    }
    return lines;
}

void HelpPanel::draw(int width, int height) const {
    const std::vector<Line> lines = linesOf(host->shortcuts);
    const int lineCount = int(lines.size());
    drawOverView(width, height, [&] {
        // 1. A dark, half-transparent box at the top left.
        const int boxWidth = KeysWidth + DoesWidth + 2 * Padding;
        const int boxHeight = lineCount * LineHeight + 2 * Padding;
        const int left = Margin;
        const int top = height - Margin;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0, 0, 0, 0.7f);
        glRectf(float(left), float(top - boxHeight), float(left + boxWidth), float(top));

        // 2. The lines: headings in yellow, keys in white, what they do in grey.
        chooseOverlayFont(FL_HELVETICA, FontSize);
        for (int i = 0; i < lineCount; ++i) {
            const float baseline = float(top - Padding - (i + 1) * LineHeight + 4);
            const bool heading = lines[std::size_t(i)].does[0] == '\0';
            gl_color(heading ? FL_YELLOW : FL_WHITE);
            drawWords(lines[std::size_t(i)].keys, float(left + Padding), baseline);
            if (heading) continue;
            gl_color(fl_rgb_color(200, 200, 200));
            drawWords(lines[std::size_t(i)].does, float(left + Padding + KeysWidth), baseline);
        }
    });
}
