#ifndef MOUNDRY_HOST_QUESTIONBOX_H
#define MOUNDRY_HOST_QUESTIONBOX_H

#include <string>
#include <vector>

class Fl_Widget;
class Fl_Window;

// A question put in a small window of its own, answered before ask()
// returns: the message beside a "?" and a row of buttons, the first answer
// at the right. The first answer is the one that changes nothing, and Enter,
// Escape and the window's close all give it, so that no key pressed out of
// habit saves over a file or throws work away; any other answer takes a
// click (or Tab to its button, then Space).
class QuestionBox {
public:
    // The buttons' size and the room around them, in pixels.
    static constexpr int ButtonWidth = 90;
    static constexpr int ButtonHeight = 23;
    static constexpr int Margin = 10;

    // The question's window, made with its answers' buttons; hidden.
    QuestionBox(const std::string& title, const std::string& message,
                const std::vector<std::string>& answers);
    ~QuestionBox();
    QuestionBox(const QuestionBox&) = delete;
    QuestionBox& operator=(const QuestionBox&) = delete;

    // Shows the window over the others and waits for an answer; returns its
    // place in the answers (0, the first, for Enter, Escape or a close).
    int ask();

    // The window, while the question is asked (for tests: the keys go to it).
    Fl_Window* window() const { return box; }
    // The question being asked now, if any (for tests).
    static QuestionBox* asked();

private:
    static void answered(Fl_Widget* button, void* answer);
    static void closed(Fl_Widget* window, void* question);

    Fl_Window* box;
    Fl_Widget* firstAnswer = nullptr;  // the default button
    int answer = 0;
};

#endif
