#ifndef MOUNDRY_APP_MACHINELIST_H
#define MOUNDRY_APP_MACHINELIST_H

#include <FL/Fl_Browser.H>

class ShortcutKeys;

// The panel's list of the site's machines. Focused, a list moves its choice
// by Up and Down whatever modifiers are held; a key the window's table takes
// ahead of the focused widget (the transform chain's Ctrl+Up and Ctrl+Down
// while it shows) goes on to the window instead. Every other key does what
// it does in any list.
class MachineList : public Fl_Browser {
public:
    MachineList(int x, int y, int w, int h, const char* label, const ShortcutKeys& keys);
    int handle(int event) override;

private:
    const ShortcutKeys& keys;
};

#endif
