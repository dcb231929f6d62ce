// Linked into every test program labelled unit, which runs with no display
// whether or not one is given: before the first test the display's name is
// taken from the environment, so a unit test that opens a display fails
// under Xvfb as it would with none, and the toolkit is set to measure text by
// its size alone and to draw nothing (TextMeasureSurface), as the program
// does with no display, so a main window built but never shown opens none.

// GoogleTest comes before the toolkit's device header, whose X11 headers
// define names GoogleTest uses.
#include <gtest/gtest.h>

#include <cstdlib>

#include "picture/TextMeasureSurface.h"

namespace {

class UnitEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        static TextMeasureSurface* measuring = new TextMeasureSurface;
        measuring->set_current();
    }
};

[[maybe_unused]] const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new UnitEnvironment);

}  // namespace
