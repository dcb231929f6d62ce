/*
 * Runs a one-line entry from opening to closing. openAt fills and shows the box, Enter reaches the
 * derived class's submit through the callback, and refuse swaps the hint for a reason while the
 * box stays open. Escape or a click outside hides it.
 */
#include "controls/EntryBox.h"

#include "host/SiteHost.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <utility>

namespace {

void submitCallback(Fl_Widget*, void* entry) {
    static_cast<EntryBox*>(entry)->submit();
}

}  // namespace

EntryBox::EntryBox() : Fl_Group(0, 0, Width, Height) {
    box(FL_UP_BOX);
    heading = new Fl_Box(4, 3, Width - 8, 16);
    heading->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    heading->labelsize(12);
    heading->labelfont(FL_HELVETICA_BOLD);
    input = new Fl_Input(4, 20, Width - 8, 22);
    // Enter submits even when the text is unchanged, so a prefilled value can be accepted as it
    // stands.
    input->when(FL_WHEN_ENTER_KEY_ALWAYS);
    input->callback(submitCallback, this);
    // Two lines of room: a message wraps rather than run past the window.
    message = new Fl_Box(4, 43, Width - 8, 28);
    message->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    message->labelsize(11);
    // Ends the group, so widgets made later do not become its children.
    end();
    hide();
}

// The box is asked for at each event, so this may be called before it exists. The Escape action
// needs no null check if it runs only after its condition held.
void EntryBox::closeOnEscapeOrClickOutside(SiteHost& host, std::function<EntryBox*()> entry) {
    host.escape.add(
        EscapeOrder::Entry,
        [entry] {
            const EntryBox* box = entry();
            return box && box->shown();
        },
        [entry] { entry()->hide(); });
    // A click outside the open box closes it, as Escape does.
    host.pointerPressed.connect([entry] {
        EntryBox* box = entry();
        if (box && box->shown() && !Fl::event_inside(box)) box->hide();
    });
}

int EntryBox::leftBeside(const Fl_Widget& view) const {
    // For a view from 0 to 600 in a 700 pixel window, 605 would overrun, so the box opens at 540.
    const int x = std::min(view.x() + view.w() + Inset, view.top_window()->w() - w());
    return std::max(0, x);
}

void EntryBox::openAt(int x, int y, std::string newTitle, const std::string& text,
                      const char* hint) {
    // FLTK's label() keeps the pointer, not a copy, so the text must live in a member.
    title = std::move(newTitle);
    heading->label(title.c_str());
    input->value(text.c_str());
    input->position(0, input->size());  // all selected: typing replaces it
    messageText.clear();
    message->label(hint);
    message->labelcolor(FL_DARK3);
    position(x, y);
    show();
    redraw();
    // Comes after show(), as a hidden widget cannot take the focus.
    input->take_focus();
}

void EntryBox::refuse(std::string why) {
    messageText = std::move(why);
    message->label(messageText.c_str());
    message->labelcolor(FL_RED);
    message->redraw_label();
}
