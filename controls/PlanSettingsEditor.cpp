#include "controls/PlanSettingsEditor.h"

#include "controls/PlanSettingsEntry.h"
#include "edit/SiteEditor.h"
#include "host/SiteHost.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>

namespace {

constexpr KeyHelp UnitHelp{"Keys", "U", "set the site's unit, the zones' margin and the paper"};

// How far from the panel's top left corner the entry opens.
constexpr int EntryInset = 5;

}  // namespace

void PlanSettingsEditor::attach(SiteHost& onHost) {
    host = &onHost;
    editor = &onHost.services.get<SiteEditor>();
    anchor = onHost.viewWidget();
    host->shortcuts.add('u', 0, UnitHelp, [this] { openEntry(); });
    host->escape.add(
        EscapeOrder::Entry, [this] { return entry && entry->shown(); }, [this] { entry->hide(); });
    // A click outside the open entry closes it, as Escape does.
    host->pointerPressed.connect([this] {
        if (entry && entry->shown() && !Fl::event_inside(entry)) entry->hide();
    });
    onHost.services.offer(*this);
}

void PlanSettingsEditor::openEntry() {
    if (!anchor) return;
    Fl_Window* top = anchor->top_window();
    if (!entry) {
        // The window owns it, as its last child: over the panel, beside the
        // view (over the view, a window of its own, it would be hidden).
        entry = new PlanSettingsEntry;
        top->add(entry);
    }
    const int x = std::min(anchor->x() + anchor->w() + EntryInset, top->w() - entry->w());
    entry->open(host->site.plan(), std::max(0, x), anchor->y() + EntryInset,
                [this](const PlanSettings& plan) { editor->setPlan(plan); });
}
