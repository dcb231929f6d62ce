#include "host/QuestionBox.h"

#include "host/DialogKeys.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdint>

namespace {

// The "?" beside the message, and the message's room at least.
constexpr int IconSize = 50;
constexpr int MessageWidth = 340;

QuestionBox* current = nullptr;

}  // namespace

QuestionBox::QuestionBox(const std::string& title, const std::string& message,
                         const std::vector<std::string>& answers) {
    // The message's own size, wrapped to no line wider than the room.
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    int textWidth = MessageWidth, textHeight = 0;
    fl_measure(message.c_str(), textWidth, textHeight);
    textWidth = std::max(textWidth, MessageWidth);
    const int rows = std::max(textHeight, IconSize);
    const int buttons = int(answers.size()) * (ButtonWidth + Margin) + Margin;
    const int width = std::max(IconSize + textWidth + 3 * Margin, buttons);
    const int height = rows + ButtonHeight + 3 * Margin;

    box = new Fl_Window(width, height);
    box->copy_label(title.c_str());
    // The window's close and Escape (which the toolkit turns into the
    // window's callback) give the first answer.
    box->callback(closed, this);
    Fl_Box* icon = new Fl_Box(Margin, Margin, IconSize, IconSize, "?");
    icon->box(FL_THIN_UP_BOX);
    icon->labelfont(FL_TIMES_BOLD);
    icon->labelsize(34);
    icon->color(FL_WHITE);
    icon->labelcolor(FL_BLUE);
    Fl_Box* text = new Fl_Box(IconSize + 2 * Margin, Margin, textWidth, rows);
    text->copy_label(message.c_str());
    text->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    // The first answer at the right, the others leftward from it; the first
    // is the default, which Enter presses.
    int x = width - Margin - ButtonWidth;
    const int y = height - Margin - ButtonHeight;
    for (std::size_t i = 0; i < answers.size(); ++i, x -= ButtonWidth + Margin) {
        Fl_Button* button = i == 0 ? new Fl_Return_Button(x, y, ButtonWidth, ButtonHeight)
                                   : new Fl_Button(x, y, ButtonWidth, ButtonHeight);
        button->copy_label(answers[i].c_str());
        button->callback(answered, reinterpret_cast<void*>(std::intptr_t(i)));
        if (i == 0) firstAnswer = button;
    }
    box->end();
    box->set_modal();
}

QuestionBox::~QuestionBox() {
    if (current == this) current = nullptr;
    delete box;
}

int QuestionBox::ask() {
    const DialogKeys::Open open;
    answer = 0;
    QuestionBox* outer = current;
    current = this;
    // Over the pointer, as the toolkit's own questions come up, and with
    // the default button holding the keyboard's focus.
    if (firstAnswer) box->hotspot(firstAnswer);
    box->show();
    if (firstAnswer) firstAnswer->take_focus();
    while (box->shown()) Fl::wait();
    current = outer;
    return answer;
}

QuestionBox* QuestionBox::asked() {
    return current;
}

void QuestionBox::answered(Fl_Widget* button, void* answer) {
    QuestionBox* question = static_cast<QuestionBox*>(button->window()->user_data());
    question->answer = int(reinterpret_cast<std::intptr_t>(answer));
    question->box->hide();
}

void QuestionBox::closed(Fl_Widget*, void* question) {
    static_cast<QuestionBox*>(question)->answer = 0;
    static_cast<QuestionBox*>(question)->box->hide();
}
