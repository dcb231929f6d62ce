/*
 * Fills the host's key table: attach pairs keys with a help line and a lambda that runs when the
 * key is used. The lambdas hold the host, and some the editor, by reference, so both must outlive
 * the bindings. Mouse gestures are only described, as no action is bound to them here. Start
 * poses, undo and redo go through the editor, while viewpoints, rocks and the choice of a machine
 * go to the host.
 */
#include "controls/ControlKeys.h"

#include "edit/SiteEditor.h"
#include "host/SiteHost.h"

#include <FL/Enumerations.H>

namespace {

// The world camera's mouse, which the view handles itself, and the pick.
constexpr const char* Mouse = "Mouse (world view only)";
constexpr KeyHelp MouseHelp[] = {
    {Mouse, "right-drag", "turn the world camera"},
    {Mouse, "Alt+right-drag", "pan the world camera"},
    {Mouse, "wheel", "zoom the world camera"},
    {Mouse, "right double-click", "the untilted start view"},
    {Mouse, "left-click a machine", "choose it"},
};

constexpr KeyHelp LineHelp{"Keys", "1 to 9", "choose the machine on that list line"};
constexpr KeyHelp ViewpointHelp{"Keys", "W, M, D", "world, machine and driver viewpoints"};
constexpr KeyHelp ResetHelp{"Keys", "R", "reset the world camera"};
constexpr KeyHelp RockHelp{"Keys", "A / Delete", "Add Rock / Clear Rocks"};
constexpr KeyHelp HomeHelp{"Keys", "H", "the chosen machine back to its start pose"};
constexpr KeyHelp ResetSiteHelp{"Keys", "Shift+H", "the whole site back to its start"};
constexpr KeyHelp UndoHelp{"Keys", "Ctrl+Z", "undo"};
constexpr KeyHelp RedoHelp{"Keys", "Ctrl+Shift+Z, Ctrl+Y", "redo"};

}  // namespace

void chooseListLine(SiteHost& host, int line) {
    const auto& machines = host.site.machines();
    if (line < 1 || line > int(machines.size())) return;
    host.chooseMachine(machines[std::size_t(line - 1)]);
}

void ControlKeys::attach(SiteHost& host) {
    // Looked up once and kept by the lambdas, so the editor must be among the services before this
    // runs.
    SiteEditor& editor = host.services.get<SiteEditor>();
    ShortcutKeys& keys = host.shortcuts;
    for (const KeyHelp& gesture : MouseHelp) keys.describe(gesture);

    for (int line = 1; line <= 9; ++line)
        keys.add('0' + line, 0, LineHelp, [&host, line] { chooseListLine(host, line); });

    keys.add('w', 0, ViewpointHelp, [&host] { host.setViewpoint(SiteState::World); });
    keys.add('m', 0, ViewpointHelp, [&host] { host.setViewpoint(SiteState::Chase); });
    keys.add('d', 0, ViewpointHelp, [&host] { host.setViewpoint(SiteState::Driver); });
    keys.add('r', 0, ResetHelp, [&host] { host.resetWorldCamera(); });
    keys.add('a', 0, RockHelp, [&host] { host.addRock(); });
    keys.add(FL_Delete, 0, RockHelp, [&host] { host.clearRocks(); });

    // The chosen machine is read at the key press, not at attach; with none chosen, H does
    // nothing.
    keys.add('h', 0, HomeHelp, [&host, &editor] {
        if (host.site.chosen()) editor.homeMachine(host.site.chosen());
    });
    keys.add('h', FL_SHIFT, ResetSiteHelp, [&editor] { editor.resetSite(); });
    keys.add('z', FL_CTRL, UndoHelp, [&editor] { editor.undo(); });
    keys.add('z', FL_CTRL | FL_SHIFT, RedoHelp, [&editor] { editor.redo(); });
    keys.add('y', FL_CTRL, RedoHelp, [&editor] { editor.redo(); });
}
