#ifndef MOUNDRY_APP_PANELTIPS_H
#define MOUNDRY_APP_PANELTIPS_H

class MoundryWindow;

// Gives the list, the rock buttons, the sliders and the site view tooltips
// that name their mouse use and their keys (called by the window's
// constructor, once every key is bound: the view's comes from the keys).
void addControlTips(MoundryWindow& window);

// Gives each slider the tooltip of what it is bound to now (called whenever
// the sliders are bound).
void showSliderTips(MoundryWindow& window);

#endif
