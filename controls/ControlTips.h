#ifndef MOUNDRY_CONTROLS_CONTROLTIPS_H
#define MOUNDRY_CONTROLS_CONTROLTIPS_H

#include <string>

class Machine;

// The site view's tooltip: one line pointing to the help, which lists the
// keys and the mouse gestures.
std::string viewTip();

// The tooltip of the slider bound to the machine's parameter `index`: its
// meaning, unit and range, and the slider's keys.
std::string sliderTip(const Machine& machine, int index);

#endif
