#ifndef MOUNDRY_CONTROLS_HELPPANEL_H
#define MOUNDRY_CONTROLS_HELPPANEL_H

#include <vector>

class ShortcutKeys;
class SiteHost;

// The help over the site view: every mouse gesture and key in a few words,
// as the key table holds them, in the toolkit's GL text. F1 and ? show and
// hide it, and Escape hides it when nothing nearer is open. While it is
// hidden the site view draws exactly as without it.
class HelpPanel {
public:
    // One line of the help: the keys or gesture, and what they do; a
    // heading has nothing in `does`.
    struct Line {
        const char* keys;
        const char* does;
    };

    // Binds F1 and ?, takes the help's place in the Escape order and draws
    // over the view while shown.
    void attach(SiteHost& host);

    // The help's lines: each group of the key table under its heading.
    static std::vector<Line> linesOf(const ShortcutKeys& keys);

    // Draws the panel over a view of this size in pixels, inside the view's
    // draw pass, and puts back every GL state it changes.
    void draw(int width, int height) const;

    bool visible = false;

private:
    void toggle();

    SiteHost* host = nullptr;
};

#endif
