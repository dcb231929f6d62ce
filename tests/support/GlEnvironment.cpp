// Linked into every test program labelled gl, which needs a GL context but no
// display: before the first test, the test context is set to be the
// offscreen one (EGL's surfaceless platform), and the toolkit to measure
// text with no display, as the program does when it draws with none.

// GoogleTest comes before the toolkit's device header, whose X11 headers
// define names GoogleTest uses.
#include <gtest/gtest.h>

#include "picture/TextMeasureSurface.h"
#include "support/GlTestContext.h"

namespace {

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        testContextOffscreen = true;
        static TextMeasureSurface* measuring = new TextMeasureSurface;
        measuring->set_current();
    }
};

[[maybe_unused]] const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new GlEnvironment);

}  // namespace
