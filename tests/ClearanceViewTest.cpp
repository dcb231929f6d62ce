#include "clearance/ClearanceView.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "clearance/ClearanceCheck.h"
#include "clearance/SiteShapes.h"
#include "host/ViewNotice.h"
#include "machines/Machine.h"
#include "support/GlTrace.h"
#include "support/ShownSite.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One pass of the site view, its GL calls traced.
std::vector<GlCall> tracedPass(MoundryWindow* window) {
    window->view->make_current();
    startGlTrace();
    window->view->draw();
    return stopGlTrace();
}

// The site window with the excavator chosen (2, its list line).
class ClearanceViewTest : public ShownSiteTest {
protected:
    void SetUp() override {
        ShownSiteTest::SetUp();
        press('2');
        ASSERT_EQ(window->selectedMachine, window->machines[1]);
    }

    std::vector<GlCall> drawTraced() { return tracedPass(window); }

    // The pairs the view shows, as "Bulldozer-Excavator 49.31".
    std::vector<std::string> shownFigures() {
        window->view->make_current();
        std::vector<std::string> shown;
        for (const ClearanceView::Figure& figure : window->clearance.figures(*window))
            if (window->clearance.shows(*window, figure))
                shown.push_back(window->machines[figure.first]->name + "-" +
                                window->machines[figure.second]->name + " " +
                                ClearanceView::label(figure.clearance));
        return shown;
    }

    // What moundry --check prints for the site as it stands, in the same form.
    std::vector<std::string> checkedFigures() {
        window->view->make_current();
        SiteShapes shapes;
        std::vector<std::string> lines;
        for (const PairCheck& check : checkSite(window->machines, {}, shapes)) {
            const std::string line = checkLine(check, window->machines, false);
            const std::size_t names = line.find(' ') + 1;
            const std::size_t between = line.find(' ', names);
            const std::size_t figure = line.find(' ', between + 1);
            const std::string pair = line.substr(names, between - names) + "-" +
                                     line.substr(between + 1, figure - between - 1);
            lines.push_back(pair + " " +
                            (check.clashes ? std::string("clash") : line.substr(figure + 1)));
        }
        return lines;
    }

    // The traced line segments drawn in this colour.
    static std::size_t linesOfColour(const std::vector<GlCall>& calls, double r, double g,
                                     double b) {
        std::size_t count = 0;
        for (const TracedPrimitive& primitive : tracedPrimitives(calls))
            if (primitive.mode == GL_LINES)
                for (const TracedVertex& v : primitive.vertices)
                    if (v.r == r && v.g == g && v.b == b) ++count;
        return count / 2;
    }

    Machine& machine(int index) { return *window->machines[std::size_t(index)]; }
};

}  // namespace

// C shows the chosen machine's pairs, Shift+C every pair, each figure as
// moundry --check gives it for the same pose; the same key again hides it.
TEST_F(ClearanceViewTest, CShowsTheChosenMachineAndShiftCEveryMachineAsTheCheckDoes) {
    const std::vector<std::string> checked = checkedFigures();
    ASSERT_EQ(checked.size(), 6u);
    press('c');
    EXPECT_EQ(shownFigures(), (std::vector<std::string>{checked[0], checked[3], checked[4]}));
    press('c', FL_SHIFT);
    EXPECT_EQ(shownFigures(), checked);
    press('c', FL_SHIFT);
    EXPECT_FALSE(window->clearance.active());
    EXPECT_TRUE(shownFigures().empty());
}

// Moved, the machines get new figures in the next pass, and the lines drawn
// run between the new nearest points.
TEST_F(ClearanceViewTest, ItFollowsTheMachinesAsTheyMove) {
    press('c', FL_SHIFT);
    drawTraced();
    const std::vector<std::string> before = shownFigures();
    machine(1).parameters[0] -= 20;  // the excavator nearer the bulldozer
    const std::vector<GlCall> calls = drawTraced();
    const std::vector<std::string> after = shownFigures();
    EXPECT_EQ(after, checkedFigures());
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);  // the bulldozer and the truck stood still
    EXPECT_EQ(linesOfColour(calls, 0.2f, 0.9f, 1), 6u);
}

// Two machines in one place clash: "clash", the parts that touch outlined
// in red and no line between them.
TEST_F(ClearanceViewTest, MachinesInOnePlaceClashWithTheirPartsOutlinedInRed) {
    press('c', FL_SHIFT);
    EXPECT_EQ(linesOfColour(drawTraced(), 1, 0, 0), 0u);
    machine(2).parameters[0] = machine(1).parameters[0];
    machine(2).parameters[1] = machine(1).parameters[1];
    const std::vector<GlCall> calls = drawTraced();
    EXPECT_EQ(shownFigures()[3], "Excavator-DumpTruck clash");
    EXPECT_GT(linesOfColour(calls, 1, 0, 0), 12u);
    EXPECT_EQ(linesOfColour(calls, 0.2f, 0.9f, 1), 5u);
}

// Hidden, the clearance leaves the draw pass as it was, call for call, and
// the machines draw with no part named.
TEST_F(ClearanceViewTest, HiddenItLeavesTheDrawPassAsItWas) {
    const std::vector<GlCall> plain = drawTraced();
    press('c', FL_SHIFT);
    const std::vector<GlCall> shown = drawTraced();
    EXPECT_GT(shown.size(), plain.size());
    press('c', FL_SHIFT);
    const std::vector<GlCall> hidden = drawTraced();
    ASSERT_EQ(hidden.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(hidden[i].name, plain[i].name) << i;
        EXPECT_EQ(hidden[i].args, plain[i].args) << i;
    }
    for (Machine* m : window->machines) EXPECT_EQ(m->partFrames.reading, PartFrames::Off);
}

// During playback a clash that begins leaves a notice naming the machines,
// the parts and the time, and the playback goes on.
TEST_F(ClearanceViewTest, APlaybackClashLeavesANoticeAndPlaysOn) {
    window->siteFile.open(MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json");
    double now = 100;
    window->player.clock = [&now] { return now; };
    press('c', FL_SHIFT);
    press('p');
    ASSERT_TRUE(window->player.playing());
    // Frame by frame at 60 a second through the bucket's swing down onto
    // the truck, which --check finds clashing at 7.59 s.
    for (int frame = 0; frame < 30 && window->view->notice.text.empty(); ++frame) {
        now = 100 + 7.45 + frame / 60.0;
        for (int i = 0; i < 40 && window->player.position < now - 100 - 1e-9; ++i) Fl::wait(0.02);
        Fl::flush();
        if (frame == 0) window->view->notice.clear();  // the blade's clash, from the start
    }
    EXPECT_TRUE(window->player.playing());
    EXPECT_EQ(window->view->notice.text.rfind("Clash at 7.", 0), 0u) << window->view->notice.text;
    EXPECT_NE(window->view->notice.text.find(" s: Excavator Bucket / DumpTruck Chassis"),
              std::string::npos)
        << window->view->notice.text;
}
