/*
 * Puts tooltips on the window's controls. The fixed texts are set once in attach, which ends by
 * calling showSliderTips; that one can be called again alone, since it rewrites the tip of every
 * slider from the current selection.
 */
#include "app/PanelTips.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "controls/ControlTips.h"
#include "machines/Machine.h"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Valuator.H>

void PanelTips::attach(SiteHost& host) {
    MoundryWindow& window = host.services.get<MoundryWindow>();
    window.machineList->tooltip(
        "Choose the machine the sliders move: click a line, or press 1 to 9 (Up/Down while "
        "the list has the focus); a left click on a machine in the world view chooses it too, "
        "and a drag moves it on the ground (Shift: turns it)");
    window.addRockButton->tooltip("Drops a rock at the chosen machine's tool (A)");
    window.clearRocksButton->tooltip("Removes every rock (Delete); Ctrl+Z brings them back");
    window.view->tip.text = viewTip();
    showSliderTips(window);
}

void showSliderTips(MoundryWindow& window) {
    const Machine* machine = window.selectedMachine;
    // Stays 0 with no machine chosen, so the branch below that dereferences machine is never taken
    // on null.
    const int bound = machine ? window.boundSliderCount(*machine) : 0;
    for (int i = 0; i < int(window.sliders.size()); ++i) {
        Fl_Valuator* slider = window.sliders[std::size_t(i)];
        // copy_tooltip keeps its own copy, so the built string may go; tooltip keeps only the
        // pointer, which suits literals.
        if (i < bound)
            slider->copy_tooltip(sliderTip(*machine, i).c_str());
        else if (machine)
            slider->tooltip("Unused by the chosen machine");
        else
            slider->tooltip("Choose a machine to move its parameters with the sliders");
    }
}
