#ifndef MOUNDRY_CONTROLS_PLANSETTINGSEDITOR_H
#define MOUNDRY_CONTROLS_PLANSETTINGSEDITOR_H

class Fl_Widget;
class PlanSettingsEntry;
class SiteEditor;
class SiteHost;

// U: the site's unit, the zones' margin and the drawings' paper, typed in
// a small entry over the panel; Enter sets them as one undo step.
class PlanSettingsEditor {
public:
    // Binds U and its help and puts the entry into the Escape order; the
    // change is a step of the host's SiteEditor.
    void attach(SiteHost& host);

    // Opens the entry filled with the site's settings (nothing happens with
    // no window to open it in).
    void openEntry();

    PlanSettingsEntry* entry = nullptr;  // made when first opened; the window owns it

private:
    SiteHost* host = nullptr;
    SiteEditor* editor = nullptr;
    Fl_Widget* anchor = nullptr;
};

#endif
