#ifndef MOUNDRY_HOST_ESCAPEORDER_H
#define MOUNDRY_HOST_ESCAPEORDER_H

#include <functional>
#include <vector>

// What Escape closes: the innermost thing open, an entry (a typed value) at
// the lowest level first, then a question; each feature puts what it keeps
// open longer at a level of its own above them. Only when none is open does
// Escape go on to close the window.
class EscapeOrder {
public:
    using Level = int;
    static constexpr Level Entry = 0;
    static constexpr Level Question = 10;

    // A thing Escape may close at `level`: whether it is open now, and how
    // to close it. Lower levels are tried first; things of one level in the
    // order added.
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
