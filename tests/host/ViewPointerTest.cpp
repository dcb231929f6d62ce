// The mouse over the view offered to features before the view's own
// handling, with no window and no display.

#include "host/ViewPointer.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include <string>

// With no handler nothing is taken, so the view handles every event itself;
// events other than the mouse's are never offered to a handler.
TEST(ViewPointer, OnlyTheMouseIsOfferedAndWithNoHandlerNothingIsTaken) {
    ViewPointer pointer;
    for (int event : {FL_PUSH, FL_DRAG, FL_RELEASE, FL_MOVE, FL_MOUSEWHEEL, FL_ENTER, FL_LEAVE})
        EXPECT_EQ(pointer.offer(event), 0) << "event " << event;
    int asked = 0;
    pointer.add([&](int) { return ++asked; });
    for (int event : {FL_HIDE, FL_SHOW, FL_FOCUS, FL_UNFOCUS, FL_KEYBOARD, FL_SHORTCUT})
        EXPECT_EQ(pointer.offer(event), 0) << "event " << event;
    EXPECT_EQ(asked, 0);
}

// Handlers are asked in the order added until one takes the event. The one
// that takes a press holds every event to that press's release, even those
// it declines, and the others are not asked meanwhile; after the release
// each event is offered in turn again.
TEST(ViewPointer, TheHandlerTakingAPressHoldsTheDragToItsRelease) {
    ViewPointer pointer;
    std::string asked;
    bool stripTakesPress = false;
    pointer.add([&](int event) {
        asked += "strip ";
        return event == FL_PUSH && stripTakesPress ? 1 : 0;
    });
    pointer.add([&](int event) {
        asked += "tool ";
        return event == FL_PUSH || event == FL_DRAG ? 1 : 0;
    });

    struct Step {
        int event;
        int taken;
        const char* asked;
    } steps[] = {
        {FL_MOVE, 0, "strip tool "},  // declined by both: the view's own
        {FL_PUSH, 1, "strip tool "},  // the tool takes the press...
        {FL_DRAG, 1, "tool "},        // ...and alone sees the drag
        {FL_MOUSEWHEEL, 1, "tool "},  // declined, yet held from the view
        {FL_RELEASE, 1, "tool "},     // the release ends the hold
        {FL_DRAG, 1, "strip tool "},  // offered in turn once more
        {FL_RELEASE, 0, "strip tool "},
    };
    for (const Step& step : steps) {
        asked.clear();
        EXPECT_EQ(pointer.offer(step.event), step.taken) << "event " << step.event;
        EXPECT_EQ(asked, step.asked) << "event " << step.event;
    }

    // The first handler taking the press holds it; the second is not asked.
    stripTakesPress = true;
    asked.clear();
    EXPECT_EQ(pointer.offer(FL_PUSH), 1);
    EXPECT_EQ(pointer.offer(FL_DRAG), 1);
    EXPECT_EQ(pointer.offer(FL_RELEASE), 1);
    EXPECT_EQ(asked, "strip strip strip ");
}
