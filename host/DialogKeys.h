#ifndef MOUNDRY_HOST_DIALOGKEYS_H
#define MOUNDRY_HOST_DIALOGKEYS_H

#include <chrono>
#include <optional>
#include <vector>

class Fl_Window;

// Keys meant for a dialog of the program's own that reach the main window
// instead: typed while the dialog is coming up, before it has the keyboard,
// or just after it went (the rest of a path typed, a key let go), where a
// letter would act as the window's shortcut. From a dialog's opening to
// QuietSeconds after its closing, a key press or release for a window that
// was on the screen before the dialog opened is dropped; the dialog's own
// windows get theirs. With no dialog ever opened, keys go on exactly as
// without this.
class DialogKeys {
public:
    static constexpr double QuietSeconds = 0.3;
    using Clock = std::chrono::steady_clock;

    // A dialog opening, open until this is destroyed (dialogs may nest).
    class Open {
    public:
        Open();
        ~Open();
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;
    };

    // Whether keys for windows other than the dialog are dropped at `now`.
    static bool holding(Clock::time_point now = Clock::now());

private:
    // Drops the keys held back, hands every other event to the toolkit.
    static int dispatch(int event, Fl_Window* window);

    static int opened;                                   // dialogs open now
    static std::optional<Clock::time_point> lastClosed;  // when the last one went
    // The windows shown before the dialogs held now opened: only compared
    // with the window of a key, never used.
    static std::vector<const Fl_Window*> windowsBefore;
};

#endif
