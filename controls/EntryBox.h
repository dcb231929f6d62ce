#ifndef MOUNDRY_CONTROLS_ENTRYBOX_H
#define MOUNDRY_CONTROLS_ENTRYBOX_H

#include <FL/Fl_Group.H>

#include <functional>
#include <string>

class Fl_Box;
class Fl_Input;
class SiteHost;

// A small box inside the main window that takes one typed line: a heading,
// the input, and a hint below it, which a refused line's message replaces.
// Enter in the input calls submit(). The typed value's entry and the tool
// target's are such boxes.
class EntryBox : public Fl_Group {
public:
    // Its size in pixels: as wide as a slider.
    static constexpr int Width = 160;
    static constexpr int Height = 74;
    // How far from the view's edges a box opens.
    static constexpr int Inset = 5;

    // Closes the box that `entry` gives (null until it is made) on Escape,
    // in the host's Escape order as an entry, and on a click outside it.
    static void closeOnEscapeOrClickOutside(SiteHost& host, std::function<EntryBox*()> entry);

    bool shown() const { return visible(); }
    // The left edge of the box opened just right of `view`, moved left as
    // far as it must to stay inside the window that holds both, and never
    // past that window's left edge.
    int leftBeside(const Fl_Widget& view) const;
    // Takes the typed line, or shows why not; returns whether it was taken.
    virtual bool submit() = 0;

    Fl_Box* heading;
    Fl_Input* input;
    Fl_Box* message;

protected:
    EntryBox();

    // Shows the box with its top-left corner at (x, y) of the window it is
    // in: `title` over the input, which holds `text` all selected (typing
    // replaces it), and `hint` below.
    void openAt(int x, int y, std::string title, const std::string& text, const char* hint);
    // Shows `why` in place of the hint.
    void refuse(std::string why);

private:
    std::string title;
    std::string messageText;
};

#endif
