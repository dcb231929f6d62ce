#ifndef MOUNDRY_CLEARANCE_CLEARANCEKEYS_H
#define MOUNDRY_CLEARANCE_CLEARANCEKEYS_H

class ClearanceView;
class SiteHost;

// Binds the clearance's keys and layer (ClearanceView::attach): C shows or hides the chosen machine's
// clearance to every other machine, Shift+C every machine's; the view draws
// it over the machines while shown, and tells of clashes while `player`
// plays.
void bindClearanceKeys(SiteHost& host, ClearanceView& view);

#endif
