#include "app/SiteRoster.h"
#include "drawing/DrawingLibrary.h"
#include "drawing/PlanDrawing.h"
#include "drawing/SheetLayout.h"
#include "geometry/MachineClearance.h"
#include "geometry/MachineFootprint.h"
#include "geometry/MachineZones.h"
#include "geometry/SiteShapes.h"
#include "machines/Machine.h"
#include "picture/ViewPicture.h"
#include "scene/Rock.h"
#include "support/FileText.h"
#include "support/GlTestContext.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a program printed, run through the shell.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

// Reads a DXF back with ezdxf (Debian's python3-ezdxf) and prints, a line
// each: the audit's errors, $INSUNITS, every layer, each polyline's layer and
// vertices, each dimension's measured length, each text.
const char* ReadBack = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
print("insunits", doc.header.get("$INSUNITS"))
for layer in doc.layers: print("layer", layer.dxf.name)
for e in doc.modelspace():
    if e.dxftype() == "LWPOLYLINE":
        print("polyline", e.dxf.layer, e.dxf.linetype, int(e.closed), " ".join("%.6f %.6f" % (p[0], p[1]) for p in e.get_points("xy")))
    elif e.dxftype() == "DIMENSION":
        print("dimension", e.dxf.layer, "%.6f" % e.get_measurement(), e.dxf.text)
    elif e.dxftype() == "TEXT":
        print("text", e.dxf.layer, e.dxf.text)
    elif e.dxftype() == "HATCH":
        for path in e.paths:
            print("hatch", e.dxf.layer, int(e.dxf.solid_fill), "%06x" % e.dxf.true_color, " ".join("%.6f %.6f" % (edge.start[0], edge.start[1]) for edge in path.edges))
)";

bool haveTool(const char* check) {
    return std::system((std::string(check) + " >/dev/null 2>&1").c_str()) == 0;
}

constexpr double PointsPerMm = 72 / 25.4;

// A word pdftotext finds on a PDF's page, its box's left and top edges in
// points from the page's top left.
struct PageWord {
    std::string text;
    double left, top;
};
std::vector<PageWord> pdfWords(const std::string& pdf) {
    std::vector<PageWord> words;
    std::istringstream page(output("pdftotext -bbox " + pdf + " -"));
    for (std::string line; std::getline(page, line);) {
        const std::size_t x = line.find("xMin=\""), y = line.find("yMin=\"");
        const std::size_t close = line.find("</word>");
        if (x == std::string::npos || y == std::string::npos || close == std::string::npos)
            continue;
        const std::size_t open = line.rfind('>', close);
        words.push_back({line.substr(open + 1, close - open - 1), std::stod(line.substr(x + 6)),
                         std::stod(line.substr(y + 6))});
    }
    return words;
}

// A picture's pixel at column x, row y (from the top), as 0xRRGGBB; white
// off the picture.
int pixel(const ViewPicture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return 0xffffff;
    const unsigned char* rgb = &picture.rgb[3 * (std::size_t(y) * picture.width + x)];
    return rgb[0] << 16 | rgb[1] << 8 | rgb[2];
}
// Whether a pixel is drawn on: darker than paper in some channel.
bool inked(int rgb) {
    return ((rgb >> 16) & 255) < 200 || ((rgb >> 8) & 255) < 200 || (rgb & 255) < 200;
}
// Whether any pixel within `reach` of (x, y) is drawn on.
bool inkNear(const ViewPicture& picture, double x, double y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (inked(pixel(picture, int(std::lround(x)) + dx, int(std::lround(y)) + dy)))
                return true;
    return false;
}
// How much of a picture is drawn on, from 0 to 1.
double inkShare(const ViewPicture& picture) {
    std::size_t ink = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) ink += inked(pixel(picture, x, y));
    return double(ink) / (double(picture.width) * picture.height);
}
// Whether (x, y) lies inside the closed outline, and more than `clear` from
// each of its edges.
bool deepInside(const std::vector<Point3>& outline, double x, double y, double clear) {
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point3 &a = outline[i], &b = outline[j];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double along = std::clamp(
            ((x - a.x) * dx + (y - a.y) * dy) / std::max(dx * dx + dy * dy, 1e-300), 0.0, 1.0);
        if (std::hypot(x - a.x - along * dx, y - a.y - along * dy) <= clear) return false;
    }
    return inside;
}

class PlanDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeTestContextCurrent();
        folder = fs::temp_directory_path() / ("moundry-drawing-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        owned = createSiteMachines();
        for (const auto& machine : owned) machines.push_back(machine.get());
        posed = shapes.pose(machines);
    }
    void TearDown() override {
        if (!std::getenv("KEEP")) fs::remove_all(folder);
    }

    PlanDrawing drawingWith(const PlanSettings& plan) {
        return PlanDrawing::of(machines, posed, {Rock(10, 1, 20)}, plan, "site.json", "2027-01-04");
    }
    // A site whose world unit is half a metre, placed at an origin and
    // turned to a north.
    static PlanSettings halfMetres(double easting, double northing, double north) {
        PlanSettings plan;
        plan.unit = SiteUnit("m", 0.5);
        plan.easting = easting;
        plan.northing = northing;
        plan.north = north;
        return plan;
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Runs a command in the test's folder, its error output kept in `errors`.
    std::string run(const std::string& command, std::string& errors) {
        const std::string text = output("cd " + folder.string() + " && " + command + " 2>" +
                                        (folder / "errors.txt").string());
        errors = fileText(folder / "errors.txt");
        return text;
    }

    fs::path folder;
    std::vector<std::unique_ptr<Machine>> owned;
    std::vector<Machine*> machines;
    SiteShapes shapes;
    std::vector<PosedMachine> posed;
};

TEST(PlanPlacingTest, TheOriginNorthAndUnitPlaceAGroundPoint) {
    struct Case {
        double length, easting, northing, north;
        double x, z;
        double wantEast, wantNorth;
    } cases[] = {
        {1, 0, 0, 0, 3, -4, 3, 4},          // -Z is north, +X east
        {0.25, 0, 0, 0, 8, 0, 2, 0},        // in the unit
        {1, 500, 1000, 0, 1, 1, 501, 999},  // the origin added
        {1, 0, 0, 90, 1, 0, 0, 1},          // north along +X: +X points north
        {2, 10, 20, 90, 0, -1, 8, 20},      // -Z then points west
    };
    for (const Case& c : cases) {
        PlanSettings plan;
        plan.unit = SiteUnit("m", c.length);
        plan.easting = c.easting;
        plan.northing = c.northing;
        plan.north = c.north;
        const Point3 p = PlanDrawing::placed(plan, c.x, c.z);
        EXPECT_NEAR(p.x, c.wantEast, 1e-9) << c.north << " " << c.x << " " << c.z;
        EXPECT_NEAR(p.y, c.wantNorth, 1e-9) << c.north << " " << c.x << " " << c.z;
    }
}

TEST(PlanPlacingTest, TheLargestStandardScaleThatFits) {
    struct Case {
        double wide, high;  // sheet millimetres needed at 1:1 over the room
        double scale;
    } cases[] = {{0.5, 0.2, 1},   {1, 1, 1},      {1.01, 1, 2},       {150, 40, 200},
                 {200, 210, 500}, {501, 3, 1000}, {1000, 1000, 1000}, {1001, 2, 2000}};
    for (const Case& c : cases)
        EXPECT_EQ(SheetLayout::standardScale(c.wide, c.high), c.scale) << c.wide << " " << c.high;
}

// The DXF, read back by ezdxf: no audit error, the unit, a footprint and a
// zones layer a machine, each footprint the machine's own outline placed at
// the origin and turned to north, the rock, the dimension's true length.
TEST_F(PlanDrawingTest, TheDxfHoldsEachMachinesFootprintOnItsLayer) {
    if (!haveTool("/usr/bin/python3 -c 'import ezdxf'")) GTEST_SKIP() << "no python3-ezdxf";
    PlanSettings plan;
    plan.unit = SiteUnit("ft", 0.5);
    plan.easting = 1000;
    plan.northing = 2000;
    plan.north = 30;
    plan.dimensions.push_back({-10, 5, 15, 5});  // 25 world units: 12.5 ft
    const PlanDrawing drawing = drawingWith(plan);
    const std::string dxf = write("plan.dxf", drawingLibrary().dxf(drawing));
    const std::string script = write("read.py", ReadBack);
    std::istringstream lines(output("/usr/bin/python3 " + script + " " + dxf));

    std::map<std::string, std::vector<std::vector<double>>> polylines;
    std::vector<std::string> layers, texts;
    std::vector<double> dimensions;
    std::string dimensionText;
    std::string line;
    int errors = -1, insunits = -1;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind, layer;
        words >> kind;
        if (kind == "errors") words >> errors;
        if (kind == "insunits") words >> insunits;
        if (kind == "layer" && words >> layer) layers.push_back(layer);
        if (kind == "text") texts.push_back(line);
        if (kind == "dimension") {
            double length;
            words >> layer >> length >> std::ws;
            std::getline(words, dimensionText);
            EXPECT_EQ(layer, "DIMENSIONS");
            dimensions.push_back(length);
        }
        if (kind == "polyline") {
            int closed;
            std::string linetype;
            words >> layer >> linetype >> closed;
            if (linetype == "DASHED") layer += " dashed";
            // Only the grid's tile lines are open.
            EXPECT_EQ(closed, layer == "GRID" ? closed : 1) << line;
            std::vector<double> xy;
            for (double v; words >> v;) xy.push_back(v);
            polylines[layer].push_back(xy);
        }
    }
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(insunits, 2);  // feet
    for (const char* name : {"EXCAVATOR-FOOTPRINT", "EXCAVATOR-ZONES", "TRUCKCRANE-FOOTPRINT",
                             "DIMENSIONS", "ROCKS", "GRID", "TITLE-BLOCK"})
        EXPECT_NE(std::find(layers.begin(), layers.end(), name), layers.end()) << name;
    ASSERT_EQ(dimensions.size(), 1u);
    EXPECT_NEAR(dimensions[0], 12.5, 1e-6);
    EXPECT_EQ(dimensionText, "12.50 ft");

    for (std::size_t i = 0; i < machines.size(); ++i) {
        const std::string layer = PlanDrawing::layerOf(machines[i]->name, "FOOTPRINT");
        const MachineFootprint footprint = MachineFootprint::of(posed[i]);
        ASSERT_EQ(polylines[layer].size(), footprint.outlines.size()) << layer;
        for (std::size_t k = 0; k < footprint.outlines.size(); ++k) {
            const std::vector<Point3>& outline = footprint.outlines[k];
            const std::vector<double>& written = polylines[layer][k];
            ASSERT_EQ(written.size(), 2 * outline.size()) << layer;
            for (std::size_t v = 0; v < outline.size(); ++v) {
                const Point3 want = PlanDrawing::placed(plan, outline[v].x, outline[v].z);
                EXPECT_NEAR(written[2 * v], want.x, 1e-5) << layer;
                EXPECT_NEAR(written[2 * v + 1], want.y, 1e-5) << layer;
            }
        }
    }
    // Each turning machine's zones: its tail swing and reach about its
    // turning centre, and the margin's dashed lines a margin further out.
    for (std::size_t i = 0; i < machines.size(); ++i) {
        const MachineZones zones = MachineZones::of(*machines[i], *posed[i].shape);
        if (!zones.turns) continue;
        const MachineZones::Placed where =
            zones.place(*machines[i], MachineFootprint::of(posed[i]));
        const Point3 centre = PlanDrawing::placed(plan, where.centre.x, where.centre.z);
        const std::string layer = PlanDrawing::layerOf(machines[i]->name, "ZONES");
        const auto farthest = [&](const std::string& name) {
            double most = 0;
            for (const std::vector<double>& xy : polylines[name])
                for (std::size_t v = 0; v + 1 < xy.size(); v += 2)
                    most = std::max(most, std::hypot(xy[v] - centre.x, xy[v + 1] - centre.y));
            return most;
        };
        EXPECT_NEAR(farthest(layer), zones.reach * 0.5, 1e-3 * zones.reach) << layer;
        EXPECT_NEAR(farthest(layer + " dashed"), zones.reach * 0.5 + 1 / 0.3048, 2e-3 * zones.reach)
            << layer;
        EXPECT_GE(polylines[layer].size(), 2u) << layer;  // the tail swing and the reach
    }
    // The rock a square of its drawn edge (2 world units: 1 ft here).
    ASSERT_EQ(polylines["ROCKS"].size(), 1u);
    const std::vector<double>& rock = polylines["ROCKS"][0];
    EXPECT_NEAR(std::hypot(rock[2] - rock[0], rock[3] - rock[1]), 1, 1e-9);
    // The floor and its nine lines each way on the grid's layer.
    EXPECT_EQ(polylines["GRID"].size(), 19u);
    bool titled = false;
    for (const std::string& text : texts) titled = titled || text == "text TITLE-BLOCK site.json";
    EXPECT_TRUE(titled);
}

// The PDF at its scale: the scale bar's ends, measured on the page, are as far
// apart as its length says at the scale the title block gives, and the title
// block names the site, the date, the scale, the unit and the paper.
TEST_F(PlanDrawingTest, ThePdfIsDrawnAtTheStandardScaleItSays) {
    if (!haveTool("pdftotext -v")) GTEST_SKIP() << "no pdftotext";
    struct Case {
        const char* unit;
        double length;
        Paper::Size paper;
        const char* scale;  // the floor's 200 units on the sheet
        double bar;         // the scale bar's length in the unit
        const char* note;
    } cases[] = {
        {"", 1, Paper::A3, "1:1000", 50, "units not set: 1 unit drawn as 1 m"},
        {"m", 0.25, Paper::A3, "1:500", 20, "unit: 1 world unit = 0.250 m"},
        {"m", 1, Paper::A4, "1:2000", 100, "unit: 1 world unit = 1.000 m"},
        {"ft", 1, Paper::A3, "1:500", 100, "unit: 1 world unit = 1.000 ft"},
    };
    for (const Case& c : cases) {
        PlanSettings plan;
        if (*c.unit) plan.unit = SiteUnit(c.unit, c.length);
        plan.paper.size = c.paper;
        // The floor alone sets the scale: the zones reach past it.
        PlanDrawing drawing = drawingWith(plan);
        for (PlanDrawing::MachinePlan& machine : drawing.machines) machine.zones.clear();
        drawing.overlaps.clear();
        const std::string pdf =
            write("plan.pdf", drawingLibrary().sheet(drawing, DrawingLibrary::Pdf));
        // Every word's left edge in the strip below the plan, in points, by
        // its text (the plan's grid has numbers of its own).
        const double strip =
            (drawing.paperHeight - SheetLayout::Border - SheetLayout::StripHeight) * PointsPerMm;
        std::map<std::string, std::vector<double>> lefts;
        std::string text;
        for (const PageWord& word : pdfWords(pdf)) {
            if (word.top < strip) continue;
            lefts[word.text].push_back(word.left);
            text += word.text + " ";
        }
        const std::string scale = c.scale;
        EXPECT_NE(text.find("scale " + scale + " on " + plan.paper.name()), std::string::npos)
            << text;
        EXPECT_NE(text.find(c.note), std::string::npos) << text;
        EXPECT_NE(text.find("site.json 2027-01-04"), std::string::npos) << text;
        // The bar's ends, from the "0" at its start to its length's number.
        char length[16];
        std::snprintf(length, sizeof length, "%g", c.bar);
        ASSERT_EQ(lefts["0"].size(), 1u) << text;
        ASSERT_FALSE(lefts[length].empty()) << text;
        const double metres = c.bar * (*c.unit ? SiteUnit::metresIn(c.unit) : 1);
        const double denominator = std::stod(scale.substr(2));
        const double points = metres * 1000 / denominator * 72 / 25.4;
        EXPECT_NEAR(lefts[length].back() - lefts["0"][0], points, 0.05) << c.scale;
    }
}

// The sheet's grid of eastings and northings, as the plan view labels its
// own: each line's label, read back by pdftotext, names the coordinate that
// falls at it, with the site's origin and north, at one round step (1, 2 or
// 5 times a power of ten) that puts 4 to 12 lines across the plan's box.
TEST_F(PlanDrawingTest, ThePdfLabelsItsGridWithTheSitesCoordinates) {
    if (!haveTool("pdftotext -v")) GTEST_SKIP() << "no pdftotext";
    struct Case {
        PlanSettings plan;
        std::vector<std::string> eastings, northings;  // all of them, where known
    } cases[] = {
        // 100 m of floor about (500, 1000) at 1:500 on A3: a box 200 m wide
        // and 125.5 m high, lines every 20 m; 600's label would run past the
        // box and 1060's, 5.5 mm below its top, into the eastings' row.
        {halfMetres(500, 1000, 0),
         {"400", "420", "440", "460", "480", "500", "520", "540", "560", "580"},
         {"1040", "1020", "1000", "980", "960", "940"}},
        {halfMetres(12.5, -40, 30), {}, {}},
    };
    cases[1].plan.unit = SiteUnit("ft", 0.3);
    cases[1].plan.paper = Paper{Paper::A4, false};
    for (const Case& c : cases) {
        PlanDrawing drawing = drawingWith(c.plan);
        // The floor alone sets the scale, as the footprints and zones may
        // move.
        for (PlanDrawing::MachinePlan& machine : drawing.machines) machine.zones.clear();
        drawing.overlaps.clear();
        const SheetLayout place = SheetLayout::of(drawing);
        const std::string pdf =
            write("plan.pdf", drawingLibrary().sheet(drawing, DrawingLibrary::Pdf));
        // The labels along the box's top edge and down its left one.
        const double boxTop = place.top * PointsPerMm;
        const double boxLeft = place.left * PointsPerMm;
        std::vector<std::string> eastings, northings;
        std::vector<double> eastValues, northValues;
        for (const PageWord& word : pdfWords(pdf)) {
            char* end = nullptr;
            const double value = std::strtod(word.text.c_str(), &end);
            if (*end != '\0') continue;
            if (std::abs(word.top - boxTop - 0.8 * PointsPerMm) < 1) {
                // Just right of its line.
                EXPECT_NEAR(word.left, (place.x(value) + 0.8) * PointsPerMm, 0.3) << word.text;
                eastings.push_back(word.text);
                eastValues.push_back(value);
            } else if (std::abs(word.left - boxLeft - 0.8 * PointsPerMm) < 0.3 &&
                       word.top < (place.top + place.height) * PointsPerMm) {
                // Just above its line.
                EXPECT_NEAR(word.top, (place.y(value) - 0.8) * PointsPerMm - 2.5 * PointsPerMm, 1.5)
                    << word.text;
                northings.push_back(word.text);
                northValues.push_back(value);
            }
        }
        if (!c.eastings.empty()) {
            EXPECT_EQ(eastings, c.eastings);
            EXPECT_EQ(northings, c.northings);
        }
        ASSERT_GE(eastValues.size(), 4u);
        EXPECT_LE(eastValues.size(), 12u);
        const double step = eastValues[1] - eastValues[0];
        const double mantissa = step / std::pow(10, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 ||
                    std::abs(mantissa - 5) < 1e-6)
            << step;
        for (std::size_t i = 1; i < eastValues.size(); ++i)
            EXPECT_NEAR(eastValues[i] - eastValues[i - 1], step, 1e-9);
        for (std::size_t i = 1; i < northValues.size(); ++i)
            EXPECT_NEAR(northValues[i - 1] - northValues[i], step, 1e-9);
    }
}

// Where exclusion zones overlap, the DXF fills the overlap with a solid
// hatch in the sheets' shade along its outline, and the sheets shade the same
// overlaps.
TEST_F(PlanDrawingTest, EachOverlapIsASolidHatchInTheDxfAndShadedOnTheSheets) {
    if (!haveTool("/usr/bin/python3 -c 'import ezdxf'")) GTEST_SKIP() << "no python3-ezdxf";
    const PlanDrawing drawing = drawingWith(halfMetres(100, 0, 20));
    ASSERT_FALSE(drawing.overlaps.empty());
    const std::string dxf = write("plan.dxf", drawingLibrary().dxf(drawing));
    const std::string script = write("read.py", ReadBack);
    std::istringstream lines(output("/usr/bin/python3 " + script + " " + dxf));
    std::vector<std::vector<double>> hatches, outlines;
    int errors = -1;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind, layer, colour;
        int solid = 0;
        words >> kind;
        if (kind == "errors") words >> errors;
        if (kind != "hatch" && kind != "polyline") continue;
        words >> layer;
        if (layer != "ZONE-OVERLAPS") continue;
        if (kind == "hatch") {
            words >> solid >> colour;
            EXPECT_EQ(solid, 1) << line;
            EXPECT_EQ(colour, "ffb3b3") << line;
        } else {
            words >> colour >> solid;  // the line type and whether it is closed
        }
        std::vector<double> xy;
        for (double v; words >> v;) xy.push_back(v);
        (kind == "hatch" ? hatches : outlines).push_back(xy);
    }
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(hatches.size(), drawing.overlaps.size());
    EXPECT_EQ(outlines, hatches);
    for (std::size_t k = 0; k < hatches.size(); ++k) {
        const std::vector<Point3>& corners = drawing.overlaps[k].points;
        ASSERT_EQ(hatches[k].size(), 2 * corners.size());
        for (std::size_t v = 0; v < corners.size(); ++v) {
            EXPECT_NEAR(hatches[k][2 * v], corners[v].x, 1e-5);
            EXPECT_NEAR(hatches[k][2 * v + 1], corners[v].y, 1e-5);
        }
    }
    // cairo's SVG names each fill's colour in percent: one shaded path an
    // overlap.
    const std::string svg = drawingLibrary().sheet(drawing, DrawingLibrary::Svg);
    std::size_t shaded = 0;
    for (std::size_t at = 0;
         (at = svg.find("fill:rgb(100%,70.196078%,70.196078%)", at)) != std::string::npos; ++at)
        ++shaded;
    EXPECT_EQ(shaded, drawing.overlaps.size());
}

// LibreCAD, as a CAD user has it, prints the DXF to a PDF with its console
// command: no error output, the page the site's paper, and the footprints
// inked where they are against the floor's grid.
TEST_F(PlanDrawingTest, LibreCadPrintsTheDxfOnItsPaper) {
    if (!haveTool("command -v librecad")) GTEST_SKIP() << "no librecad";
    if (!haveTool("pdftoppm -v")) GTEST_SKIP() << "no pdftoppm";
    struct Case {
        const char* unit;
        double length;
    } cases[] = {{"", 1}, {"ft", 0.5}};
    for (const Case& c : cases) {
        PlanSettings plan;
        if (*c.unit) plan.unit = SiteUnit(c.unit, c.length);
        const PlanDrawing drawing = drawingWith(plan);
        write("plan.dxf", drawingLibrary().dxf(drawing));
        fs::remove(folder / "plan.pdf");
        fs::create_directories(folder / "runtime");
        fs::permissions(folder / "runtime", fs::perms::owner_all);
        // Qt's offscreen platform: LibreCAD prints with no display, its
        // settings kept in the test's folder.
        std::string errors;
        run("env HOME=" + folder.string() + " QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" +
                (folder / "runtime").string() + " librecad dxf2pdf -a plan.dxf",
            errors);
        ASSERT_TRUE(fs::exists(folder / "plan.pdf")) << errors;
        // Its only words on the error output are its own progress lines.
        std::istringstream said(errors);
        for (std::string line; std::getline(said, line);)
            EXPECT_TRUE(line.rfind("RS_DEBUG::setLevel", 0) == 0 || line.rfind("Printing ", 0) == 0)
                << c.unit << ": " << line;
        run("pdftoppm -r 72 -png -singlefile plan.pdf page", errors);
        const ViewPicture page = ViewPicture::fromPng(fileText(folder / "page.png"));
        // A3 landscape, 1191 by 842 points, at a pixel a point.
        EXPECT_EQ(page.width, 1191) << c.unit;
        EXPECT_EQ(page.height, 842) << c.unit;
        const double share = inkShare(page);
        EXPECT_GT(share, 0.01) << c.unit;
        EXPECT_LT(share, 0.5) << c.unit;

        // The floor's outline and tile lines are the grid layer's grey: the
        // rows and columns where the grey runs long are the floor's edges.
        std::vector<int> rows(std::size_t(page.height)), columns(std::size_t(page.width));
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                const int rgb = pixel(page, x, y);
                const int r = rgb >> 16, g = (rgb >> 8) & 255, b = rgb & 255;
                if (std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 60 && r < 220)
                    ++rows[std::size_t(y)], ++columns[std::size_t(x)];
            }
        const auto edges = [](const std::vector<int>& counts, double& low, double& high) {
            const int most = *std::max_element(counts.begin(), counts.end());
            low = 1e9, high = -1;
            for (std::size_t i = 0; i < counts.size(); ++i)
                if (counts[i] > most / 2) low = std::min(low, double(i)), high = double(i);
        };
        double left, right, top, bottom;
        edges(columns, left, right);
        edges(rows, top, bottom);
        double minX, minY, maxX, maxY;
        PlanDrawing floorOnly;
        floorOnly.floor = drawing.floor;
        floorOnly.extent(minX, minY, maxX, maxY);
        ASSERT_GT(right, left) << c.unit;
        // Drawn true: the square floor a square on the page.
        EXPECT_NEAR(right - left, bottom - top, 3) << c.unit;
        const double perUnit = (right - left) / (maxX - minX);
        std::size_t corners = 0, missed = 0;
        for (const PlanDrawing::MachinePlan& machine : drawing.machines)
            for (const PlanDrawing::Line& outline : machine.footprint)
                for (const Point3& p : outline.points) {
                    ++corners;
                    missed += !inkNear(page, left + (p.x - minX) * perUnit,
                                       top + (maxY - p.y) * perUnit, 2);
                }
        EXPECT_GT(corners, 20u);
        EXPECT_EQ(missed, 0u) << c.unit;
    }
}

// Headless Chromium, as a browser shows the SVG: a picture that is not blank,
// with the footprints' fill inside each footprint where the sheet puts it.
TEST_F(PlanDrawingTest, ChromiumShowsTheSvgWithTheFootprintsInPlace) {
    if (!haveTool("command -v chromium")) GTEST_SKIP() << "no chromium";
    const PlanDrawing drawing = drawingWith(halfMetres(0, 40, 15));
    write("plan.svg", drawingLibrary().sheet(drawing, DrawingLibrary::Svg));
    // The sheet at the browser's 96 pixels an inch.
    const double pixelsPerMm = 96 / 25.4;
    const int width = int(std::ceil(drawing.paperWidth * pixelsPerMm));
    const int height = int(std::ceil(drawing.paperHeight * pixelsPerMm));
    std::string errors;
    run("HOME=" + folder.string() + " chromium --headless --no-sandbox --disable-gpu " +
            "--use-angle=swiftshader --hide-scrollbars --user-data-dir=" +
            (folder / "profile").string() + " --window-size=" + std::to_string(width) + "," +
            std::to_string(height) + " --screenshot=" + (folder / "shown.png").string() +
            " file://" + (folder / "plan.svg").string(),
        errors);
    ASSERT_TRUE(fs::exists(folder / "shown.png")) << errors;
    const ViewPicture shown = ViewPicture::fromPng(fileText(folder / "shown.png"));
    ASSERT_EQ(shown.width, width);
    const double share = inkShare(shown);
    EXPECT_GT(share, 0.01);
    EXPECT_LT(share, 0.5);

    const SheetLayout place = SheetLayout::of(drawing);
    for (const PlanDrawing::MachinePlan& machine : drawing.machines) {
        std::size_t inside = 0, filled = 0;
        for (const PlanDrawing::Line& outline : machine.footprint) {
            // The outline in the picture's pixels.
            std::vector<Point3> drawn;
            int x0 = shown.width, y0 = shown.height, x1 = 0, y1 = 0;
            for (const Point3& p : outline.points) {
                drawn.push_back({place.x(p.x) * pixelsPerMm, place.y(p.y) * pixelsPerMm, 0});
                x0 = std::min(x0, int(drawn.back().x)), x1 = std::max(x1, int(drawn.back().x));
                y0 = std::min(y0, int(drawn.back().y)), y1 = std::max(y1, int(drawn.back().y));
            }
            for (int y = std::max(y0, 0); y <= std::min(y1, shown.height - 1); ++y)
                for (int x = std::max(x0, 0); x <= std::min(x1, shown.width - 1); ++x)
                    if (deepInside(drawn, x + 0.5, y + 0.5, 3)) {
                        ++inside;
                        filled += pixel(shown, x, y) == 0xe0e0e0;
                    }
        }
        // The name and the centre's cross are drawn over the fill.
        EXPECT_GT(inside, 100u) << machine.name;
        EXPECT_GT(filled, inside * 8 / 10) << machine.name;
    }
}

TEST_F(PlanDrawingTest, TheSvgIsAVectorSheetOfItsPaper) {
    PlanSettings plan;
    plan.paper = Paper{Paper::A4, false};
    const std::string svg = drawingLibrary().sheet(drawingWith(plan), DrawingLibrary::Svg);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"595.275591pt\" height=\"841.889764pt\""), std::string::npos)
        << svg.substr(0, 400);
    EXPECT_EQ(svg.find("<image"), std::string::npos);
}

}  // namespace
