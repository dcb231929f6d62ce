#ifndef MOUNDRY_PICTURE_TEXTMEASURESURFACE_H
#define MOUNDRY_PICTURE_TEXTMEASURESURFACE_H

#include <FL/Fl_Device.H>

// A drawing surface for a process with no X display. The toolkit measures
// text while widgets are built (a list measures each line it is given), and
// its X driver opens the display to load the font, which fails and ends the
// program when there is none. While this surface is current, text measures
// by its font size alone and nothing is drawn, so the main window can be
// built and its site drawn offscreen.
class TextMeasureSurface : public Fl_Surface_Device {
public:
    TextMeasureSurface();
    ~TextMeasureSurface() override;
};

#endif
