#include "controls/RestingTip.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

RestingTip::RestingTip(Fl_Widget& widget) : widget(widget) {
}

RestingTip::~RestingTip() {
    stop();
}

void RestingTip::handle(int event) {
    switch (event) {
    case FL_ENTER:
        // The pointer may have come in by the widget's window showing under
        // it: where it is counts, not that it is there.
        placed = true;
        pointerX = Fl::event_x_root();
        pointerY = Fl::event_y_root();
        return;
    case FL_MOVE:
        // The toolkit and the window manager send moves of their own where
        // the pointer stays put; only a move that moves starts a rest.
        if (placed && Fl::event_x_root() == pointerX && Fl::event_y_root() == pointerY) return;
        placed = true;
        pointerX = Fl::event_x_root();
        pointerY = Fl::event_y_root();
        stop();
        Fl::add_timeout(RestSeconds, rested, this);
        return;
    case FL_LEAVE:
    case FL_HIDE:
        placed = false;
        stop();
        return;
    case FL_PUSH:
    case FL_DRAG:
    case FL_RELEASE:
    case FL_MOUSEWHEEL:
    case FL_KEYBOARD: stop(); return;
    default: return;
    }
}

bool RestingTip::showing() const {
    if (Fl_Tooltip::current() != &widget) return false;
    // The toolkit's tooltip is a window of its own, labelled with the text.
    for (Fl_Window* shown = Fl::first_window(); shown; shown = Fl::next_window(shown))
        if (shown->label() == text.c_str() && shown->visible()) return true;
    return false;
}

void RestingTip::rested(void* data) {
    RestingTip* self = static_cast<RestingTip*>(data);
    if (self->text.empty()) return;
    // The toolkit shows a tip for an area of a widget after its own delay:
    // the rest was the delay, so none is added.
    const float delay = Fl_Tooltip::delay();
    Fl_Tooltip::delay(0);
    Fl_Widget& widget = self->widget;
    Fl_Tooltip::enter_area(&widget, 0, 0, widget.w(), widget.h(), self->text.c_str());
    Fl_Tooltip::delay(delay);
}

void RestingTip::stop() {
    Fl::remove_timeout(rested, this);
    if (Fl_Tooltip::current() == &widget) Fl_Tooltip::current(nullptr);
}
