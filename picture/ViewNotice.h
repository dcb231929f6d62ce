#ifndef MOUNDRY_PICTURE_VIEWNOTICE_H
#define MOUNDRY_PICTURE_VIEWNOTICE_H

#include <string>

class Fl_Gl_Window;

// A short line of text over the bottom of the site view ("Picture saved to
// ..."), which goes away by itself after a few seconds. The view draws it
// last in its draw pass, and only while there is one.
class ViewNotice {
public:
    static constexpr double Seconds = 4;

    ~ViewNotice();

    // Shows the text over `view` and redraws it; a later notice replaces it.
    void show(Fl_Gl_Window* view, const std::string& message);
    // Takes the notice away and redraws the view.
    void clear();
    bool shown() const { return !text.empty(); }
    // Draws the text in a dark band at the bottom of a view of this size,
    // leaving GL's state as it found it.
    void draw(int width, int height) const;

    std::string text;

private:
    Fl_Gl_Window* view = nullptr;
};

#endif
