#ifndef MOUNDRY_APP_SLIDERKEYS_H
#define MOUNDRY_APP_SLIDERKEYS_H

class SiteHost;

// The keys of a focused slider bound to the chosen machine, beyond the
// toolkit's own Left and Right: Page Up and Page Down ten steps, Home and End
// its ends, Enter an exact value in a small entry of its own (which takes
// its place in the Escape order).
class SliderKeys {
public:
    void attach(SiteHost& host);
};

#endif
