#ifndef MOUNDRY_CONTROLS_CONTROLTIPS_H
#define MOUNDRY_CONTROLS_CONTROLTIPS_H

#include <string>

class Machine;
class MoundryWindow;

// Gives the list, the rock buttons, the sliders and the site view tooltips
// that name their mouse use and their keys (called by the window's
// constructor).
void addControlTips(MoundryWindow& window);

// Gives each slider the tooltip of what it is bound to now (called whenever
// the sliders are bound).
void showSliderTips(MoundryWindow& window);

// The tooltip of the slider bound to the machine's parameter `index`: its
// meaning, unit and range, and the slider's keys.
std::string sliderTip(const Machine& machine, int index);

#endif
