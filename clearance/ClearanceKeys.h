#ifndef MOUNDRY_CLEARANCE_CLEARANCEKEYS_H
#define MOUNDRY_CLEARANCE_CLEARANCEKEYS_H

#include "host/ShortcutKeys.h"

class ClearanceView;
class SiteHost;

// The help's one line for C and for Z (ZoneView), both of which show what
// keeps machines apart: one line rather than two keeps the help whole in
// the window at its start size.
constexpr KeyHelp ClearanceHelp{"Keys", "C, Shift+C, Z, Shift+Z", "clearance, zones: chosen, all"};

// Binds the clearance's keys and layer (ClearanceView::attach): C shows or hides the chosen machine's
// clearance to every other machine, Shift+C every machine's; the view draws
// it over the machines while shown, and tells of clashes while `player`
// plays.
void bindClearanceKeys(SiteHost& host, ClearanceView& view);

#endif
