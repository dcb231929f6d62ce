// The question before a changed site is closed or replaced: Enter, Escape
// and the window's close all cancel; saving or discarding takes a click.
// And under a window manager, the real program on an example site that a
// playback changed: Escape, then Enter, leaves the file as it was.

#include "host/QuestionBox.h"

#include "support/FileText.h"
#include "support/ProgramOnScreen.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

// After GoogleTest, whose names Xlib's macros (None) would replace.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// What the user does once the question is up.
using Act = std::function<void(Fl_Window&)>;

void press(Fl_Window& window, int key, int state = 0) {
    static char text[2];
    text[0] = key == FL_Enter ? '\r' : key == FL_Escape ? '\033' : char(key);
    Fl::e_keysym = Fl::e_original_keysym = key;
    Fl::e_state = state;
    Fl::e_text = text;
    Fl::e_length = 1;
    Fl::handle(FL_KEYBOARD, &window);
}

// A click at the middle of the window's button labelled `label`.
void click(Fl_Window& window, const std::string& label) {
    for (int i = 0; i < window.children(); ++i) {
        Fl_Widget* button = window.child(i);
        if (!button->label() || button->label() != label) continue;
        Fl::e_x = button->x() + button->w() / 2;
        Fl::e_y = button->y() + button->h() / 2;
        Fl::e_x_root = window.x() + Fl::e_x;
        Fl::e_y_root = window.y() + Fl::e_y;
        Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
        Fl::e_state = FL_BUTTON1;
        Fl::handle(FL_PUSH, &window);
        Fl::e_state = 0;
        Fl::handle(FL_RELEASE, &window);
        return;
    }
    ADD_FAILURE() << "no button " << label;
}

// Asks the question, and acts on it once it is up.
int answer(const Act& act) {
    QuestionBox box("Moundry", "The site has changed since it was saved. Save it before closing?",
                    {"Cancel", "Save", "Discard"});
    static const Act* acting;
    acting = &act;
    Fl::add_timeout(0.2, [](void*) {
        QuestionBox* asked = QuestionBox::asked();
        if (asked) (*acting)(*asked->window());
    });
    return box.ask();
}

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The window that holds the keyboard's focus once it is another than
// `window` (the question come up over it), waiting up to 10 s; 0 if none.
XWindow focusAwayFrom(XDisplay* display, XWindow window) {
    for (int i = 0; i < 200; ++i) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (focus != window && focus > PointerRoot) return focus;
        pause(0.05);
    }
    return 0;
}

}  // namespace

TEST(QuestionBoxTest, EnterEscapeAndTheCloseCancelAndOnlyAClickSavesOrDiscards) {
    const struct {
        const char* what;
        Act act;
        int answer;
    } cases[] = {
        {"Enter", [](Fl_Window& w) { press(w, FL_Enter); }, 0},
        {"the keypad's Enter", [](Fl_Window& w) { press(w, FL_KP_Enter); }, 0},
        {"Escape", [](Fl_Window& w) { press(w, FL_Escape); }, 0},
        {"the window's close", [](Fl_Window& w) { w.do_callback(); }, 0},
        {"a click on Save", [](Fl_Window& w) { click(w, "Save"); }, 1},
        {"a click on Discard", [](Fl_Window& w) { click(w, "Discard"); }, 2},
        {"Tab to Save, then Space",
         [](Fl_Window& w) {
             press(w, FL_Tab);
             press(w, ' ');
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answer(c.act), c.answer);
        EXPECT_EQ(QuestionBox::asked(), nullptr);
    }
}

// The example's playback changes the site; the close's question then comes
// up under the window manager, and Enter there cancels: the file stays byte
// for byte, and the window stays open.
TEST(QuestionBoxTest, EnterAfterEscapeLeavesAPlayedExampleAsItWas) {
    ProgramOnScreen run(true, "question-test");
    ASSERT_EQ(run.screen.failure, "");
    XDisplay* const display = run.screen.display;
    const fs::path site = run.copyExample("dig-and-dump.moundry.json");
    const std::string before = fileText(site);
    const std::string title = "moundry-question-test";
    const XWindow window = run.start({"-title", title, "-notooltips", site.string()}, title);
    ASSERT_NE(window, 0u);

    sendKey(display, window, XK_p);
    pause(1.0);
    sendKey(display, window, XK_p);  // paused, the site changed
    pause(0.3);
    for (const unsigned long key : {XK_Return, XK_Escape}) {
        SCOPED_TRACE(key == XK_Return ? "Enter" : "Escape");
        sendKey(display, window, XK_Escape);
        // The keys go where the window manager put the focus: the question.
        const XWindow question = focusAwayFrom(display, window);
        ASSERT_NE(question, 0u) << "no question";
        EXPECT_EQ(question, findNamedWindow(display, "Moundry"));
        pause(0.3);
        sendKey(display, question, key);
        pause(0.5);
        EXPECT_EQ(findNamedWindow(display, "Moundry"), 0u) << "the question stayed";
        EXPECT_EQ(focusAwayFrom(display, question), window);
        EXPECT_NE(findNamedWindow(display, title), 0u) << "the window closed";
        EXPECT_EQ(fileText(site), before) << "the example was written";
    }
    run.finish(true);
}
