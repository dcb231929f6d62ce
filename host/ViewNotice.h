#ifndef MOUNDRY_HOST_VIEWNOTICE_H
#define MOUNDRY_HOST_VIEWNOTICE_H

#include <functional>
#include <string>

// A short line of text over the bottom of the site view ("Picture saved to
// ..."), which goes away by itself after a few seconds. The view draws it in
// its place of the bottom layout, last in its draw pass, and only while
// there is one.
class ViewNotice {
public:
    static constexpr double Seconds = 4;
    // How long a notice the user must not miss stays at most, unless the
    // user acts first (showUntilActed()).
    static constexpr double LastingSeconds = 30;
    // The height of its dark band, in pixels.
    static constexpr int BandHeight = 24;
    // Its rank in the bottom layout: above every band that stays while it
    // comes and goes.
    static constexpr int BottomRank = 20;
    // The room left and right of the text, in pixels.
    static constexpr int TextMargin = 8;

    ~ViewNotice();

    // Shows the text and redraws the view; a later notice replaces it.
    void show(const std::string& message);
    // The same for a notice the user must not miss: it stays until the
    // user's next key or click (userActed()), or LastingSeconds.
    void showUntilActed(const std::string& message);
    // The user pressed a key or a mouse button: a notice shown until then
    // goes; any other stays its few seconds.
    void userActed();
    // Takes the notice away and redraws the view.
    void clear();
    bool shown() const { return !text.empty(); }
    // Draws the text in a dark band at height `bottom` of a view of this
    // size, leaving GL's state as it found it. A text wider than the view is
    // shortened to fit, ending in "...", and given whole on standard error.
    void draw(int width, int height, int bottom = 0) const;
    // The text as it fits in `width` pixels, as `measure` gives a text's
    // width: whole, or its longest start that fits with "..." after it.
    static std::string fitted(const std::string& text, int width,
                              const std::function<double(const std::string&)>& measure);

    std::string text;
    // Asks the view to draw again (set by the view that shows the notice).
    std::function<void()> redraw;

private:
    void showFor(const std::string& message, double seconds);

    bool untilActed = false;          // the notice goes at the user's next key or click
    bool wasShown = false;            // a notice never shown has nothing to take away
    mutable bool toldInFull = false;  // the shortened text was given whole
};

#endif
