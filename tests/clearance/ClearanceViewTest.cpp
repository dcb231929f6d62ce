#include "clearance/ClearanceView.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "clearance/ClearanceCheck.h"
#include "geometry/SiteShapes.h"
#include "host/ViewNotice.h"
#include "machines/Machine.h"
#include "support/FlickeringMachine.h"
#include "support/GlTrace.h"
#include "support/ProgramRun.h"
#include "support/ShownSite.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One pass of the site view, its GL calls traced.
std::vector<GlCall> tracedPass(MoundryWindow* window) {
    window->makeViewCurrent();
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
        ASSERT_EQ(window->site.chosen(), window->site.machines()[1]);
    }

    std::vector<GlCall> drawTraced() { return tracedPass(window); }

    // The pairs the view shows, as "Bulldozer-Excavator 49.31".
    std::vector<std::string> shownFigures() {
        window->makeViewCurrent();
        std::vector<std::string> shown;
        for (const ClearanceView::Figure& figure :
             window->services.get<ClearanceView>().figures(*window))
            if (window->services.get<ClearanceView>().shows(*window, figure))
                shown.push_back(window->site.machines()[figure.first]->name + "-" +
                                window->site.machines()[figure.second]->name + " " +
                                ClearanceView::label(figure.clearance, window->site.unit()));
        return shown;
    }

    // What moundry --check prints for the site as it stands, in the same form.
    std::vector<std::string> checkedFigures() {
        window->makeViewCurrent();
        SiteShapes shapes;
        std::vector<std::string> lines;
        for (const PairCheck& check : checkSite(window->site.machines(), {}, shapes)) {
            const std::string line = checkLine(check, window->site.machines(), false);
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

    Machine& machine(int index) { return *window->site.machines()[std::size_t(index)]; }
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
    EXPECT_FALSE(window->services.get<ClearanceView>().active());
    EXPECT_TRUE(shownFigures().empty());
}

// When the machines' shapes cannot be read, the clearance hides and the
// notice says why; the view goes on drawing.
TEST_F(ClearanceViewTest, AShapeThatCannotBeReadHidesTheClearanceAndSaysWhy) {
    static FlickeringMachine flicker;  // lives as long as the program, as machines do
    window->addMachine(&flicker);
    press('c', FL_SHIFT);
    window->makeViewCurrent();
    window->view->draw();
    EXPECT_FALSE(window->services.get<ClearanceView>().active());
    EXPECT_NE(window->services.get<ViewNotice>().text.find("cannot show the clearance: "),
              std::string::npos)
        << window->services.get<ViewNotice>().text;
    window->view->draw();
}

// The program's own moundry --check, with no display, prints for a site file
// the figures the window shows for it, digit for digit, in the site's unit
// when it gives one ("12.03 m").
TEST_F(ClearanceViewTest, TheWindowAndTheProgramsCheckAgree) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("moundry-clearance-view-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string quarry;
    std::getline(std::ifstream(MOUNDRY_EXAMPLES_DIR "/quarry.moundry.json"), quarry, '\0');
    std::string inMetres = quarry;
    inMetres.insert(inMetres.rfind('}'), R"(, "unit": {"name": "m", "length": 0.25})");
    for (const bool metres : {false, true}) {
        const std::string& text = metres ? inMetres : quarry;
        const std::string site = (folder / "site.json").string();
        std::ofstream(site) << text;
        const ProgramRun run = runProgram({"--check", site}, folder, {"DISPLAY"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> printed;
        std::istringstream lines(run.out);
        for (std::string kind, first, second, figure;
             lines >> kind >> first >> second && std::getline(lines, figure);)
            printed.push_back(first + "-" + second + figure);
        window->services.get<SiteDocument>().open(site);
        press('c', FL_SHIFT);
        EXPECT_EQ(shownFigures(), printed);
        EXPECT_EQ(printed[0].find(" m") != std::string::npos, metres) << printed[0];
        press('c', FL_SHIFT);
    }
    std::filesystem::remove_all(folder);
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
    for (Machine* m : window->site.machines()) EXPECT_EQ(m->drawing.readParts, DrawingRecord::Off);
}

// During playback a clash that begins leaves a notice naming the machines,
// the parts and the time, and the playback goes on.
TEST_F(ClearanceViewTest, APlaybackClashLeavesANoticeAndPlaysOn) {
    window->services.get<SiteDocument>().open(MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json");
    double now = 100;
    window->services.get<KeyframePlayer>().clock = [&now] { return now; };
    press('c', FL_SHIFT);
    press('p');
    ASSERT_TRUE(window->services.get<KeyframePlayer>().playing());
    // Frame by frame at 60 a second through the bucket's swing down onto
    // the truck, which --check finds clashing at 7.59 s. The blade's clash
    // from the start is told too, in whichever frame its measuring ends
    // (later on a loaded machine): a notice that does not name the bucket
    // and the truck is cleared and the frames go on.
    const std::string BucketOnTruck = " s: Excavator Bucket / DumpTruck Chassis";
    const auto noticeOfTheSwing = [&] {
        ViewNotice& notice = window->services.get<ViewNotice>();
        if (notice.text.find(BucketOnTruck) == std::string::npos) notice.clear();
        return !notice.text.empty();
    };
    for (int frame = 0; frame < 30 && !noticeOfTheSwing(); ++frame) {
        now = 100 + 7.45 + frame / 60.0;
        for (int i = 0;
             i < 40 && window->services.get<KeyframePlayer>().position < now - 100 - 1e-9; ++i)
            Fl::wait(0.02);
        Fl::flush();
    }
    EXPECT_TRUE(window->services.get<KeyframePlayer>().playing());
    EXPECT_EQ(window->services.get<ViewNotice>().text.rfind("Clash at 7.", 0), 0u)
        << window->services.get<ViewNotice>().text;
    EXPECT_NE(window->services.get<ViewNotice>().text.find(BucketOnTruck), std::string::npos)
        << window->services.get<ViewNotice>().text;
}

namespace {

bool boxesOverlap(const LabelBox& a, const LabelBox& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Whether any two of the boxes overlap, and which, as "i/j".
std::string firstOverlap(const std::vector<LabelBox>& boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxesOverlap(boxes[i], boxes[j]))
                return std::to_string(i) + "/" + std::to_string(j);
    return "";
}

}  // namespace

// Labels that meet are moved up or down, out of each other's way, by whole
// steps of a label's height and the gap; the first keeps its place, and
// labels that meet nothing are not moved.
TEST(LabelSpreadTest, LabelsThatMeetAreMovedApartAndOthersStay) {
    struct Case {
        const char* what;
        std::vector<LabelBox> boxes;
        std::vector<float> ys;  // where each box ends up
    };
    const Case cases[] = {
        {"apart", {{0, 0, 40, 16}, {100, 0, 40, 16}, {0, 50, 40, 16}}, {0, 0, 50}},
        {"one on another", {{10, 10, 40, 16}, {10, 10, 40, 16}}, {10, 30}},
        {"three in one place", {{0, 0, 40, 16}, {5, 0, 40, 16}, {0, 2, 40, 16}}, {0, 20, -18}},
        {"the place above taken", {{0, 20, 40, 16}, {0, 0, 40, 16}, {0, 4, 40, 16}}, {20, 0, -16}},
        {"side by side, touching", {{0, 0, 40, 16}, {40, 0, 40, 16}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LabelBox> boxes = c.boxes;
        spreadLabels(boxes, 4);
        std::vector<float> ys;
        for (const LabelBox& box : boxes) ys.push_back(box.y);
        EXPECT_EQ(ys, c.ys);
        EXPECT_EQ(firstOverlap(boxes), "");
        for (std::size_t k = 0; k < boxes.size(); ++k) EXPECT_EQ(boxes[k].x, c.boxes[k].x);
    }
}

// On the dig-and-dump example, where two pairs' lines meet by the dump
// truck, every pair's label is written where none covers another.
TEST_F(ClearanceViewTest, EveryLabelReadsWhereTwoPairsLinesMeet) {
    window->services.get<SiteDocument>().open(MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json");
    press('c', FL_SHIFT);
    drawTraced();
    const std::vector<LabelBox>& boxes = window->services.get<ClearanceView>().labelBoxes;
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(firstOverlap(boxes), "");
}

// Texts already written over the view (the first boxes) stay where they
// are, even on each other, and a label gives way to them.
TEST(LabelSpreadTest, TextsAlreadyWrittenStayAndLabelsGiveWayToThem) {
    std::vector<LabelBox> boxes{{0, 0, 40, 16}, {5, 0, 40, 16}, {0, 2, 40, 16}};
    spreadLabels(boxes, 4, 2);
    EXPECT_EQ(boxes[0].y, 0);
    EXPECT_EQ(boxes[1].y, 0);
    EXPECT_EQ(boxes[2].y, 22);
}

// With every reach envelope and every pair shown on the dig-and-dump
// example, no clearance label covers a reach label or another; for the
// chosen machine each label names the machine at its line's other end, and
// the longer labels keep within the view.
TEST_F(ClearanceViewTest, LabelsKeepClearOfTheReachLabelsAndNameTheirPair) {
    window->services.get<SiteDocument>().open(MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json");
    press('2');
    press('e', FL_SHIFT);
    press('c', FL_SHIFT);
    drawTraced();
    const ClearanceView& clearance = window->services.get<ClearanceView>();
    const std::vector<LabelBox> reach = window->services.shared<WrittenTexts>().boxes;
    const std::vector<LabelBox>& labels = clearance.labelBoxes;
    ASSERT_FALSE(reach.empty());
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(firstOverlap(labels), "");
    for (std::size_t k = 0; k < labels.size(); ++k)
        for (std::size_t r = 0; r < reach.size(); ++r)
            EXPECT_FALSE(boxesOverlap(labels[k], reach[r]))
                << clearance.labelTexts[k] << " covers reach label " << r;
    EXPECT_EQ(clearance.labelTexts.size(), 6u);

    press('c');
    drawTraced();
    const std::vector<std::string>& texts = clearance.labelTexts;
    ASSERT_EQ(texts.size(), 3u);
    // As opened, and with the excavator swung round to its arm's end (90),
    // where its line to the crane is short and ends by the view's right
    // edge: no place along that line holds the whole label in the view.
    for (float spin : {machine(1).parameters[3], 90.0f}) {
        SCOPED_TRACE(spin);
        machine(1).parameters[3] = spin;
        drawTraced();
        ASSERT_EQ(clearance.labelBoxes.size(), 3u);
        EXPECT_EQ(firstOverlap(clearance.labelBoxes), "");
        for (std::size_t k = 0; k < 3; ++k) {
            const LabelBox& box = clearance.labelBoxes[k];
            EXPECT_GE(box.x, 0.0f) << texts[k];
            EXPECT_LE(box.x + box.width, float(window->view->w())) << texts[k] << " past the edge";
        }
    }
    const char* others[] = {" Bulldozer", " DumpTruck", " TruckCrane"};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string& text = texts[k];
        EXPECT_TRUE(
            text.size() > std::strlen(others[k]) &&
            text.compare(text.size() - std::strlen(others[k]), std::string::npos, others[k]) == 0)
            << text;
        EXPECT_TRUE(text.find(" to ") != std::string::npos ||
                    text.find(" with ") != std::string::npos)
            << text;
    }
    press('c');
    press('e', FL_SHIFT);
}
