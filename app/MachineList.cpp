/*
 * Checks key presses against the shortcut table before Fl_Browser sees them.
 */
#include "app/MachineList.h"

#include "host/ShortcutKeys.h"

#include <FL/Fl.H>

MachineList::MachineList(int x, int y, int w, int h, const char* label, const ShortcutKeys& keys)
    : Fl_Browser(x, y, w, h, label), keys(keys) {
}

int MachineList::handle(int event) {
    // Zero means unused, so FLTK offers the key to the parent.
    if (event == FL_KEYBOARD && keys.ahead(Fl::event_key(), Fl::event_state())) return 0;
    return Fl_Browser::handle(event);
}
