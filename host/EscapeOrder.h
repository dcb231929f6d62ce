#ifndef MOUNDRY_HOST_ESCAPEORDER_H
#define MOUNDRY_HOST_ESCAPEORDER_H

#include <functional>
#include <vector>

// What Escape closes: the innermost thing open, an entry (a typed value, a
// tool target) first, then a question, then a recording in progress, then
// the help. Only when none is open does Escape go on to close the window.
class EscapeOrder {
public:
    enum Level { Entry, Question, Recording, Help };

    // A thing Escape may close at `level`: whether it is open now, and how
    // to close it. Things of one level are tried in the order added.
    void add(Level level, std::function<bool()> isOpen, std::function<void()> close);

    // Closes the innermost thing open and returns true; false when nothing
    // is open and the window is next.
    bool closeInnermost() const;

    // Whether an entry is open: it keeps every key but Escape and Tab.
    bool entryOpen() const;

private:
    struct Place {
        Level level;
        std::function<bool()> isOpen;
        std::function<void()> close;
    };
    std::vector<Place> places;  // by level, then in the order added
};

#endif
