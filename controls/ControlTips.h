#ifndef MOUNDRY_CONTROLS_CONTROLTIPS_H
#define MOUNDRY_CONTROLS_CONTROLTIPS_H

#include <string>

class Machine;
class ShortcutKeys;

// The site view's tooltip, made from the key table: the mouse in the world
// view, then the keys whose help gives a phrase for it.
std::string viewTip(const ShortcutKeys& keys);

// The tooltip of the slider bound to the machine's parameter `index`: its
// meaning, unit and range, and the slider's keys.
std::string sliderTip(const Machine& machine, int index);

#endif
