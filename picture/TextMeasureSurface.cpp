#include "picture/TextMeasureSurface.h"

namespace {

// The toolkit's base driver keeps the font and its size and measures
// nothing; it only needs a public constructor.
class MeasuringDriver : public Fl_Graphics_Driver {};

}  // namespace

TextMeasureSurface::TextMeasureSurface() : Fl_Surface_Device(new MeasuringDriver) {
}

TextMeasureSurface::~TextMeasureSurface() {
    delete driver();
}
