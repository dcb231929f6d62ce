#ifndef MOUNDRY_HOST_VIEWPOINTER_H
#define MOUNDRY_HOST_VIEWPOINTER_H

#include <cstddef>
#include <functional>
#include <vector>

// The mouse over the site view, offered to features before the view's own
// handling (the pick and the world camera): a band or a panel under the
// pointer, a drag of something drawn in the world. With no handler added,
// the view handles the mouse exactly as without this.
class ViewPointer {
public:
    // Takes a toolkit event (FL_PUSH, FL_DRAG, FL_RELEASE, FL_MOVE, ...,
    // with Fl::event_x() and Fl::event_y() in the view's pixels) and returns
    // non-zero when it used it.
    using Handler = std::function<int(int event)>;

    // Handlers are offered each event in the order added.
    void add(Handler handler);

    // Offers a mouse event (any other is left to the view): the first handler that takes a press keeps every
    // event up to and including the release of that press; otherwise each
    // is offered to the handlers in turn. Returns non-zero when one took it.
    int offer(int event);

private:
    std::vector<Handler> handlers;
    std::size_t holder = 0;  // 1 + the index of the handler holding a drag; 0 for none
};

#endif
