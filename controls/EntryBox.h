#ifndef MOUNDRY_CONTROLS_ENTRYBOX_H
#define MOUNDRY_CONTROLS_ENTRYBOX_H

#include <FL/Fl_Group.H>

#include <string>

class Fl_Box;
class Fl_Input;

// A small box inside the main window that takes one typed line: a heading,
// the input, and a hint below it, which a refused line's message replaces.
// Enter in the input calls submit(). The typed value's entry and the tool
// target's are such boxes.
class EntryBox : public Fl_Group {
public:
    // Its size in pixels: as wide as a slider.
    static constexpr int Width = 160;
    static constexpr int Height = 74;

    bool shown() const { return visible(); }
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
