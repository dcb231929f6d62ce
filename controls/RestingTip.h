#ifndef MOUNDRY_CONTROLS_RESTINGTIP_H
#define MOUNDRY_CONTROLS_RESTINGTIP_H

#include <string>

class Fl_Widget;

// A widget's tooltip that comes up only once the pointer, having moved over
// the widget, has rested there for RestSeconds: the site view's. The pointer
// lies over the view at every start and after every dialog, where the
// toolkit's own tooltip would come up each time over the site; a pointer
// that has not moved brings no tip. Any move, press, wheel or leave takes
// the tip down, and a move starts the rest again. The toolkit's switch for
// tooltips (-notooltips) holds for it too.
class RestingTip {
public:
    static constexpr double RestSeconds = 1.5;

    explicit RestingTip(Fl_Widget& widget);
    ~RestingTip();
    RestingTip(const RestingTip&) = delete;
    RestingTip& operator=(const RestingTip&) = delete;

    // The one line the tip shows ("" shows none).
    std::string text;

    // Takes each event the widget gets, before the widget's own handling,
    // with the toolkit's event state; uses none of them.
    void handle(int event);
    // Whether the tip is up over the widget.
    bool showing() const;

private:
    static void rested(void* data);
    // Takes the tip down and forgets a rest under way.
    void stop();

    Fl_Widget& widget;
    bool placed = false;  // whether the pointer's place on the screen is known
    int pointerX = 0, pointerY = 0;
};

#endif
