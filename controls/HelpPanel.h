#ifndef MOUNDRY_CONTROLS_HELPPANEL_H
#define MOUNDRY_CONTROLS_HELPPANEL_H

// The help over the site view: every mouse gesture and key in a few words,
// in the toolkit's GL text. F1 and ? show and hide it. While it is hidden the
// site view draws exactly as without it.
class HelpPanel {
public:
    // One line of the help: the keys or gesture, and what they do.
    struct Line {
        const char* keys;
        const char* does;
    };
    static const Line Lines[];
    static const int LineCount;

    // Draws the panel over a view of this size in pixels, inside the view's
    // draw pass, and puts back every GL state it changes.
    void draw(int width, int height) const;

    bool visible = false;
};

#endif
