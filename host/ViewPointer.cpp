#include "host/ViewPointer.h"

#include <FL/Enumerations.H>

#include <utility>

void ViewPointer::add(Handler handler) {
    handlers.push_back(std::move(handler));
}

namespace {

// The events of the mouse over the view; the rest (focus, show, hide, keys)
// are the view's own.
bool isMouseEvent(int event) {
    switch (event) {
    case FL_PUSH:
    case FL_DRAG:
    case FL_RELEASE:
    case FL_MOVE:
    case FL_MOUSEWHEEL:
    case FL_ENTER:
    case FL_LEAVE: return true;
    default: return false;
    }
}

}  // namespace

int ViewPointer::offer(int event) {
    if (!isMouseEvent(event)) return 0;
    if (holder) {
        const std::size_t held = holder - 1;
        if (event == FL_RELEASE) holder = 0;
        const int taken = handlers[held](event);
        return taken ? taken : 1;  // the drag is the handler's to its release
    }
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        const int taken = handlers[i](event);
        if (!taken) continue;
        if (event == FL_PUSH) holder = i + 1;
        return taken;
    }
    return 0;
}
