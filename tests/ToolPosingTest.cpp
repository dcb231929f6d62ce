// Posing the chosen machine by its tool point in the window: the typed
// target (T), and the value boxes that show what a solve set.

#include "pose/ToolPosing.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "controls/ControlKeys.h"
#include "controls/ParameterSlider.h"
#include "machines/Machine.h"
#include "pose/ToolTargetEntry.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The helpers go through the list, the T key and the entry's own widgets, so a test covers the
// path from user input to pose, not the solver alone.
class ToolPosingTest : public ShownSiteTest {
protected:
    // Machines take the list lines from 1, while the vector counts from 0: choose(2) returns
    // machines[1], the excavator. A line below 1 would index outside the vector.
    Machine& choose(int line) {
        chooseListLine(*window, line);
        return *window->machines[std::size_t(line - 1)];
    }
    // Works from the parameters as they are at the call and returns a copy, so call it again after
    // a solve. The result is dereferenced unchecked, so the machine must have a tool point.
    ToolPoint toolOf(Machine& machine) {
        return *ToolPoseSolver::toolPointAt(machine, machine.parameters);
    }
    // Presses T and types `text` into the entry it opens, then Enter.
    bool typeTarget(const std::string& text) {
        press('t', 0, "t");
        // ASSERT_TRUE returns void and can't be used in a function that returns bool, so a failure
        // is recorded here and the next line guards the null pointer.
        EXPECT_TRUE(window->posing.entry && window->posing.entry->shown());
        if (!window->posing.entry) return false;
        window->posing.entry->input->value(text.c_str());
        return window->posing.entry->submit();
    }
    std::string valueBox(int slider) {
        char text[128];
        // The cast is unchecked: the index must name a ParameterSlider. FLTK's format takes no
        // size and expects a buffer of 128 characters.
        static_cast<ParameterSlider*>(window->sliders[std::size_t(slider)])->format(text);
        return text;
    }
};

double distance(ToolPoint a, ToolPoint b) {
    // Each coordinate is widened before the subtraction, so the difference isn't rounded to float.
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z);
}

std::string pointText(ToolPoint p) {
    char text[128];
    // Nine significant digits bring any float back exactly, so the typed target is the very point
    // the test computed.
    std::snprintf(text, sizeof text, "%.9g, %.9g, %.9g", double(p.x), double(p.y), double(p.z));
    return text;
}

}  // namespace

// A value box shows decimals only for a value that is neither whole nor the
// start value; the rest look as the toolkit has always shown them.
TEST(ParameterSlider, ShowsUpToTwoDecimalsOnlyForANonWholeValueOtherThanTheStart) {
    // 0.5 shows as "0" when it is the start value, but 2.5 with the same start keeps its decimal.
    // Rounding comes before trailing zeros are dropped, so 12.999 becomes 13, and -0.001 becomes
    // "0" with no minus sign.
    struct Case {
        double value, start;
        const char* shown;
    } cases[] = {
        {3, 0, "3"},       {-45, 0, "-45"},      {0.5, 0.5, "0"},   {2.5, 0.5, "2.5"},
        {0.25, 0, "0.25"}, {-1.333, 0, "-1.33"}, {12.999, 0, "13"}, {-0.001, 0, "0"},
        {0.5f, 0.5f, "0"}, {79.996, 0, "80"},
    };
    ParameterSlider slider(0, 0, 160, 20, "s");
    slider.bounds(-100, 100);
    // With a step of 1 FLTK's own format prints no decimals, which is how a start value of 0.5
    // comes out as "0".
    slider.step(1);
    for (const Case& c : cases) {
        slider.startValue(c.start);
        slider.value(c.value);
        char text[128];
        slider.format(text);
        EXPECT_STREQ(text, c.shown) << c.value << " starting at " << c.start;
    }
}

TEST(ToolTargetEntry, ReadsThreeFiniteNumbersSeparatedBySpacesOrCommas) {
    // Refusals fall into four kinds, each with its own message: nothing typed, too few numbers,
    // too many, and something that isn't a finite number. 1e39 belongs to the last, being beyond
    // the largest float, about 3.4e38.
    struct Case {
        const char* text;
        bool taken;
        ToolPoint point;
        const char* messageHas;
    } cases[] = {
        {"1 2 3", true, {1, 2, 3}, ""},
        {"  -1.5,2.25 , 3e1 ", true, {-1.5f, 2.25f, 30}, ""},
        {"1,2,3", true, {1, 2, 3}, ""},
        {"", false, {}, "Type three numbers"},
        {"1 2", false, {}, "Three numbers"},
        {"1 2 3 4", false, {}, "Only three"},
        {"1 x 3", false, {}, "Not a number"},
        {"1 2 3x", false, {}, "Not a number"},
        {"1 nan 3", false, {}, "Not a number"},
        {"1 2 1e39", false, {}, "Not a number"},
    };
    for (const Case& c : cases) {
        // No accepted case holds -7, so a coordinate that parse failed to write would show.
        ToolPoint point{-7, -7, -7};
        std::string message;
        EXPECT_EQ(ToolTargetEntry::parse(c.text, point, message), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(point.x, c.point.x) << c.text;
            EXPECT_EQ(point.y, c.point.y) << c.text;
            EXPECT_EQ(point.z, c.point.z) << c.text;
        } else {
            EXPECT_NE(message.find(c.messageHas), std::string::npos) << c.text << ": " << message;
            EXPECT_EQ(point.x, -7) << "a refused entry leaves the point alone";
        }
    }
}

TEST_F(ToolPosingTest, TNeedsAChosenMachineAndOpensOnItsToolPoint) {
    press('t', 0, "t");
    EXPECT_FALSE(window->posing.entry && window->posing.entry->shown()) << "nothing chosen";

    Machine& excavator = choose(2);
    const SiteSnapshot before = snapshot();
    press('t', 0, "t");
    ASSERT_TRUE(window->posing.entry && window->posing.entry->shown());
    // This is the entry's own pointText, not the helper above with the same name.
    EXPECT_EQ(std::string(window->posing.entry->input->value()),
              ToolTargetEntry::pointText(toolOf(excavator)));
    // Escape closes the entry first, not the window, and changes nothing.
    EXPECT_TRUE(window->escape.closeInnermost());
    EXPECT_FALSE(window->posing.entry->shown());
    EXPECT_TRUE(window->shown());
    EXPECT_TRUE(sameBits(snapshot(), before));

    // Enter on the text as it opened is the tool point itself: no step.
    press('t', 0, "t");
    EXPECT_TRUE(window->posing.entry->submit());
    // The comparison is by bits, so a solve that merely landed within tolerance of the old pose
    // would fail here.
    EXPECT_TRUE(sameBits(snapshot(), before));
    EXPECT_EQ(window->editor.history.undoCount(), 0u);
}

TEST_F(ToolPosingTest, EnterSolvesAsOneUndoStepAndABadEntryChangesNothing) {
    Machine& excavator = choose(2);
    const SiteSnapshot before = snapshot();

    EXPECT_FALSE(typeTarget("70 20"));
    EXPECT_TRUE(window->posing.entry->shown());
    EXPECT_NE(std::string(window->posing.entry->message->label()).find("Three numbers"),
              std::string::npos);
    EXPECT_TRUE(sameBits(snapshot(), before));
    // Closed by hand, so that the shown() check in the next typeTarget proves T opened it again.
    window->posing.entry->hide();

    // A reachable target: the tool point of a pose with every joint in range.
    std::vector<float> pose = excavator.parameters;
    // Only parameters 3 to 6 move. The first three keep their values, so the target can be reached
    // without them, and the loop below checks that the solve left them alone.
    pose[3] = 30.5f, pose[4] = 40.25f, pose[5] = 20, pose[6] = 10;
    const ToolPoint target = *ToolPoseSolver::toolPointAt(excavator, pose);
    ASSERT_TRUE(typeTarget(pointText(target)));
    EXPECT_FALSE(window->posing.entry->shown());
    // Several poses may put the tool at one point, so the points are compared and not the joint
    // values.
    EXPECT_LE(distance(toolOf(excavator), target), ToolPoseSolver::ReachTolerance);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(excavator.parameters[std::size_t(i)], before.parameters[1][std::size_t(i)]);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(window->sliders[std::size_t(i)]->value(),
                  double(excavator.parameters[std::size_t(i)]));
    // The value boxes show the solved values' decimals.
    char shown[32];
    ParameterSlider::writeDecimals(excavator.parameters[4], shown, sizeof shown);
    EXPECT_EQ(valueBox(4), shown);
    EXPECT_FALSE(window->view->notice.shown()) << "reached: no notice";

    EXPECT_EQ(window->editor.history.undoCount(), 1u);
    window->editor.undo();
    EXPECT_TRUE(sameBits(snapshot(), before)) << "undo gives the exact earlier pose";
    EXPECT_EQ(valueBox(4), "45") << "the start value as it has always shown";
}

TEST_F(ToolPosingTest, AnOutOfReachTargetIsSolvedAsNearAsItCanBeAndSaysByHowMuch) {
    Machine& crane = choose(4);
    const ToolPoint tool = toolOf(crane);
    ASSERT_TRUE(typeTarget(pointText({tool.x, tool.y + 400, tool.z})));
    const ToolPoint reached = toolOf(crane);
    // The sum is the same float that was typed, so this distance can be compared with the one in
    // the notice, to one decimal.
    const double miss = distance(reached, {tool.x, tool.y + 400, tool.z});
    EXPECT_GT(miss, 100);
    EXPECT_GT(reached.y, tool.y) << "the tool came as near as it could";
    char expected[64];
    std::snprintf(expected, sizeof expected, "out of reach by %.1f", miss);
    EXPECT_EQ(window->view->notice.text, expected);
    EXPECT_EQ(window->editor.history.undoCount(), 1u);
}

TEST_F(ToolPosingTest, ASiteSavedAfterASolveOpensToTheSamePose) {
    Machine& truck = choose(3);
    const ToolPoint tool = toolOf(truck);
    ASSERT_TRUE(typeTarget(pointText({tool.x, tool.y + 2.5f, tool.z})));
    const SiteSnapshot solved = snapshot();
    const std::string path =
        (std::filesystem::temp_directory_path() / "moundry-tool-posing-test.json").string();
    window->siteFile.saveTo(path);
    // The undo takes the machine away from the solved pose. Without it, an open that changed
    // nothing would pass.
    window->editor.undo();
    window->siteFile.open(path);
    std::filesystem::remove(path);
    EXPECT_TRUE(sameBits(snapshot(), solved));
}
