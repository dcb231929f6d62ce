#ifndef MOUNDRY_APP_PANELTIPS_H
#define MOUNDRY_APP_PANELTIPS_H

class MoundryWindow;
class SiteHost;

// Gives the list, the rock buttons, the sliders and the site view tooltips
// that name their mouse use and their keys (attached last, once every key
// is bound: the view's comes from the keys).
class PanelTips {
public:
    void attach(SiteHost& host);
};

// Gives each slider the tooltip of what it is bound to now (called whenever
// the sliders are bound).
void showSliderTips(MoundryWindow& window);

#endif
