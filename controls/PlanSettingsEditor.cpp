#include "controls/PlanSettingsEditor.h"

#include "controls/PlanSettingsEntry.h"
#include "edit/SiteEditor.h"
#include "host/SiteHost.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>

namespace {

constexpr KeyHelp UnitHelp{"Keys", "U", "set the site's unit, the zones' margin and the paper"};

}  // namespace

void PlanSettingsEditor::attach(SiteHost& onHost) {
    host = &onHost;
    editor = &onHost.services.get<SiteEditor>();
    anchor = onHost.viewWidget();
    host->shortcuts.add('u', 0, UnitHelp, [this] { openEntry(); });
    EntryBox::closeOnEscapeOrClickOutside(*host, [this] { return entry; });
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
    entry->open(host->site.plan(), entry->leftBeside(*anchor), anchor->y() + EntryBox::Inset,
                [this](const PlanSettings& plan) { editor->setPlan(plan); });
}
