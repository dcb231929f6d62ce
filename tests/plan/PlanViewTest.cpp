#include "plan/PlanView.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "controls/MachinePicking.h"
#include "machines/Machine.h"
#include "plan/PlanGrid.h"
#include "render/PlanSight.h"
#include "site/SiteFormat.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

class PlanViewTest : public ShownSiteTest {
protected:
    PlanSight& sight() { return window->site.planSight(); }
    int width() const { return window->view->w(); }
    int height() const { return window->view->h(); }
    Point3 groundAt(double x, double y) { return sight().ground(x, y, width(), height(), 0); }

    std::vector<unsigned char> drawn() {
        window->view->make_current();
        window->view->draw();
        return backBufferPicture(window->view);
    }

    void drag(int button, int x0, int y0, int x1, int y1) {
        Fl::e_keysym = FL_Button + button;
        Fl::e_clicks = 0;
        Fl::e_x = x0, Fl::e_y = y0;
        Fl::e_state = FL_BUTTON(button);
        window->view->handle(FL_PUSH);
        Fl::e_x = x1, Fl::e_y = y1;
        window->view->handle(FL_DRAG);
        Fl::e_state = 0;
        window->view->handle(FL_RELEASE);
    }
};

// N shows the plan with the floor filling the view's narrower side, and N
// again the world camera exactly as it was; the plan is no viewpoint button.
TEST_F(PlanViewTest, NShowsThePlanAndNAgainTheCameraAsItWas) {
    const SiteState before = window->site.state();
    ASSERT_TRUE(press('n', 0, "n"));
    EXPECT_TRUE(sight().shown);
    EXPECT_EQ(window->site.viewpoint(), SiteState::World);
    const Point3 low =
        groundAt(width() / 2.0, std::min(width(), height()) == height() ? height() : 0);
    EXPECT_NEAR(std::fabs(low.z), 100, 1e-9);
    ASSERT_TRUE(press('n', 0, "n"));
    EXPECT_FALSE(sight().shown);
    EXPECT_TRUE(window->site.state() == before);

    // A viewpoint chosen with its key or button leaves the plan.
    press('n', 0, "n");
    press('m', 0, "m");
    EXPECT_FALSE(sight().shown);
}

// The floor's checker edges, every 20 units from -100, are where the grid
// draws its lines: along a row through the floor's northern edge, every
// column the grid's colour takes sits on an edge of the floor's shades.
TEST_F(PlanViewTest, TheFloorLandsWhereTheGridSays) {
    press('n', 0, "n");
    const std::vector<unsigned char> picture = drawn();
    // GL's rows count from the bottom: northing 95, in the top row of tiles.
    const int row =
        int(std::lround(height() / 2.0 + 95 / sight().unitsPerPixel(width(), height())));
    auto pixel = [&](int x) { return &picture[3 * (std::size_t(row) * width() + x)]; };
    auto isGrid = [&](int x) {
        const unsigned char* p = pixel(x);
        return std::abs(p[0] - 140) < 8 && std::abs(p[1] - 153) < 8 && std::abs(p[2] - 191) < 8;
    };
    std::vector<int> columns;
    for (int x = 1; x < width(); ++x)
        if (isGrid(x) && !isGrid(x - 1)) columns.push_back(x);
    ASSERT_GE(columns.size(), 4u);
    EXPECT_LE(columns.size(), std::size_t(PlanGrid::MostLines));
    int edges = 0;
    for (const int x : columns) {
        if (x < 4 || x + 4 >= width()) continue;
        const unsigned char *left = pixel(x - 3), *right = pixel(x + 3);
        EXPECT_GT(std::abs(left[0] - right[0]) + std::abs(left[2] - right[2]), 40)
            << "column " << x;
        ++edges;
        // And it is where the plan puts a multiple of 20 units east.
        const double east = groundAt(x + 0.5, height() / 2.0).x;
        EXPECT_NEAR(east, 20 * std::round(east / 20),
                    1.5 * sight().unitsPerPixel(width(), height()));
    }
    EXPECT_GE(edges, 4);
}

// The wheel keeps the ground under the pointer still; the middle button
// drags the ground along with the pointer; the right button turns nothing.
TEST_F(PlanViewTest, TheMouseZoomsAboutThePointerAndPansButDoesNotTurn) {
    press('n', 0, "n");
    const OrbitCamera camera = window->view->camera;
    Fl::e_x = 100, Fl::e_y = 120;
    const Point3 under = groundAt(100, 120);
    Fl::e_dy = 1;
    window->view->handle(FL_MOUSEWHEEL);
    EXPECT_LT(sight().span, PlanSight::FloorSpan);
    const Point3 still = groundAt(100, 120);
    EXPECT_NEAR(still.x, under.x, 1e-9);
    EXPECT_NEAR(still.z, under.z, 1e-9);

    const Point3 grabbed = groundAt(200, 200);
    drag(FL_MIDDLE_MOUSE, 200, 200, 260, 150);
    const Point3 moved = groundAt(260, 150);
    EXPECT_NEAR(moved.x, grabbed.x, 1e-9);
    EXPECT_NEAR(moved.z, grabbed.z, 1e-9);

    const PlanSight panned = sight();
    drag(FL_RIGHT_MOUSE, 200, 200, 300, 260);
    EXPECT_TRUE(sight() == panned);
    EXPECT_EQ(window->view->camera.rotation.w, camera.rotation.w);
    EXPECT_EQ(window->view->camera.distance, camera.distance);
}

// F frames the chosen machine in the plan, Shift+F the site, and the plan
// stays; a left click on a machine's footprint chooses it.
TEST_F(PlanViewTest, FramesStayInThePlanAndAClickOnAFootprintChooses) {
    Machine* excavator = window->site.machineNamed("Excavator");
    ASSERT_NE(excavator, nullptr);
    window->chooseMachine(excavator);
    press('n', 0, "n");
    drawn();  // works the footprints out
    ASSERT_TRUE(press('f', 0, "f"));
    EXPECT_TRUE(sight().shown);
    EXPECT_LT(sight().span, PlanSight::FloorSpan);
    EXPECT_NEAR(sight().centreX, excavator->parameters[0], 40);
    EXPECT_NEAR(sight().centreZ, excavator->parameters[1], 40);

    // Another machine chosen, a click where the excavator stands in the
    // plan chooses it again.
    window->chooseMachine(window->site.machines()[0] == excavator ? window->site.machines()[1]
                                                                  : window->site.machines()[0]);
    drawn();
    const double perPixel = sight().unitsPerPixel(width(), height());
    const int x =
        int(std::lround(width() / 2.0 + (excavator->parameters[0] - sight().centreX) / perPixel));
    const int y =
        int(std::lround(height() / 2.0 + (excavator->parameters[1] - sight().centreZ) / perPixel));
    // The pick and the drags read the plan's projection too.
    EXPECT_EQ(machineAt(*window, x, y), excavator);
    clickView(x, y, FL_LEFT_MOUSE);
    EXPECT_EQ(window->site.chosen(), excavator);
    // The ground beside the site chooses nothing.
    clickView(2, 2, FL_LEFT_MOUSE);
    EXPECT_EQ(window->site.chosen(), excavator);

    ASSERT_TRUE(press('f', FL_SHIFT, "F"));
    EXPECT_TRUE(sight().shown);
    EXPECT_GT(sight().span, PlanSight::FloorSpan);
}

// A site saved in the plan opens in it, where it was; one saved outside it
// writes nothing of it; a bad span is refused with its place in the file.
TEST(PlanFileTest, ASiteSavedInThePlanOpensInIt) {
    SiteState site;
    site.camera.distance = 250;
    EXPECT_EQ(SiteFormat::write(site).find("planView"), std::string::npos);
    site.planSight.shown = true;
    site.planSight.centreX = -12.5;
    site.planSight.centreZ = 40;
    site.planSight.span = 75;
    const SiteState back = SiteFormat::read(SiteFormat::write(site), SiteState());
    EXPECT_TRUE(back.planSight == site.planSight);

    for (const char* bad : {"[0, 0, 0]", "[0, 0]", "[0, 0, 1, 2]", "[0, \"a\", 1]", "{}"}) {
        const std::string text = std::string(
                                     "{ \"format\": \"moundry-site\", \"version\": 1, "
                                     "\"planView\": ") +
                                 bad + " }";
        EXPECT_ANY_THROW(SiteFormat::read(text, SiteState())) << bad;
    }
}

TEST(PlanGridTest, KeepsFourToTwelveLinesAcrossAnyView) {
    for (double across = 0.013; across < 1e6; across *= 1.37) {
        const double step = PlanGrid::step(across);
        const std::size_t lines = PlanGrid::lines(0.3 * step, 0.3 * step + across, step).size();
        EXPECT_GE(lines, 4u) << across;
        EXPECT_LE(lines, 12u) << across;
    }
    EXPECT_EQ(PlanGrid::roundBelow(160), 100);
    EXPECT_EQ(PlanGrid::roundBelow(37), 20);
    EXPECT_EQ(PlanGrid::decimals(0.05), 2);
    EXPECT_EQ(PlanGrid::decimals(20), 0);
}

}  // namespace
