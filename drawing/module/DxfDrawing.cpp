#include "drawing/module/DxfDrawing.h"

#include "drawing/PlanDrawing.h"

#include <dxflib/dl_dxf.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

const char* const DimensionsLayer = "DIMENSIONS";
const char* const OverlapsLayer = "ZONE-OVERLAPS";
const char* const RocksLayer = "ROCKS";
const char* const GridLayer = "GRID";
const char* const TitleLayer = "TITLE-BLOCK";

// AutoCAD's colour numbers.
enum Colour {
    Red = 1,
    Yellow = 2,
    Green = 3,
    Cyan = 4,
    Blue = 5,
    Magenta = 6,
    White = 7,
    Grey = 8
};

// The overlaps' shade as 0xRRGGBB: the sheets fill them with it too.
constexpr int OverlapShade = 0xffb3b3;

// $INSUNITS's code for a unit's name.
int insertionUnits(const std::string& name) {
    if (name == "mm") return 4;
    if (name == "cm") return 5;
    if (name == "ft") return 2;
    if (name == "in") return 1;
    return 6;  // metres, and a site without a unit is drawn in metres
}

// Where a dimension's parts go: its text at the middle, a little to the left
// of the direction measured and along it, and the half tick across its ends.
struct DimensionPlace {
    DimensionPlace(const PlanDrawing::Dimension& d, double height) {
        const double dx = d.to.x - d.from.x, dy = d.to.y - d.from.y;
        const double length = std::hypot(dx, dy);
        const double nx = length > 0 ? -dy / length : 0, ny = length > 0 ? dx / length : 1;
        textX = (d.from.x + d.to.x) / 2 + nx * height / 2;
        textY = (d.from.y + d.to.y) / 2 + ny * height / 2;
        tickX = nx * height / 2;
        tickY = ny * height / 2;
        angle = std::atan2(dy, dx) * 180 / M_PI;
        // Text reads from the left or from below, never upside down.
        if (angle > 90) angle -= 180;
        if (angle <= -90) angle += 180;
    }
    double textX, textY, tickX, tickY, angle;
};

// A drawing's entities, written through dxflib on an open file.
class DxfEntities {
public:
    DxfEntities(DL_Dxf& dxf, DL_WriterA& out) : dxf(dxf), out(out) {}

    void polyline(const std::string& layer, const PlanDrawing::Line& line) {
        if (line.points.size() < 2) return;
        dxf.writePolyline(out, DL_PolylineData(int(line.points.size()), 0, 0, line.closed ? 1 : 0),
                          attributes(layer, line.dashed));
        for (const Point3& p : line.points) dxf.writeVertex(out, DL_VertexData(p.x, p.y, 0, 0));
        dxf.writePolylineEnd(out);
    }
    // A closed outline filled solid, in the sheets' shade of the overlaps
    // (a true colour, which readers without one draw in the layer's red).
    void hatch(const std::string& layer, const PlanDrawing::Line& outline) {
        const std::size_t corners = outline.points.size();
        if (corners < 3) return;
        const DL_HatchData data(1, true, 1, 0, "SOLID");
        DL_Attributes shade = attributes(layer);
        shade.setColor24(OverlapShade);
        dxf.writeHatch1(out, data, shade);
        dxf.writeHatchLoop1(out, DL_HatchLoopData(int(corners)));
        for (std::size_t i = 0; i < corners; ++i) {
            const Point3& a = outline.points[i];
            const Point3& b = outline.points[(i + 1) % corners];
            dxf.writeHatchEdge(out, DL_HatchEdgeData(a.x, a.y, b.x, b.y));
        }
        dxf.writeHatchLoop2(out, DL_HatchLoopData(int(corners)));
        dxf.writeHatch2(out, data, shade);
    }
    void line(const std::string& layer, double x1, double y1, double x2, double y2) {
        dxf.writeLine(out, DL_LineData(x1, y1, 0, x2, y2, 0), attributes(layer));
    }
    void text(const std::string& layer, double x, double y, double height,
              const std::string& words) {
        dxf.writeText(out, DL_TextData(x, y, 0, x, y, 0, height, 1, 0, 0, 0, words, "Standard", 0),
                      attributes(layer));
    }
    // A dimension as CAD programs read one: the DIMENSION entity naming the
    // block `block` that holds what it shows (dimension()'s lines and
    // text, written in the blocks by shape()). dxflib's own DIMENSION names
    // no block, which readers take as a dimension with nothing to show and
    // drop, so this one is written through dxflib's writer group by group.
    void dimension(const PlanDrawing::Dimension& d, const std::string& block, double height) {
        const DimensionPlace place(d, height);
        out.entity("DIMENSION");
        out.subClass("AcDbEntity");
        out.entityAttributes(attributes(DimensionsLayer));
        out.subClass("AcDbDimension");
        out.dxfString(2, block);
        out.dxfReal(10, d.to.x);
        out.dxfReal(20, d.to.y);
        out.dxfReal(30, 0);
        out.dxfReal(11, place.textX);
        out.dxfReal(21, place.textY);
        out.dxfReal(31, 0);
        out.dxfInt(70, 1 | 32);  // aligned, its block its own
        out.dxfInt(71, 5);       // the text's middle at 11, 21
        out.dxfString(1, d.text);
        out.dxfString(3, "Standard");
        out.subClass("AcDbAlignedDimension");
        out.dxfReal(13, d.from.x);
        out.dxfReal(23, d.from.y);
        out.dxfReal(33, 0);
        out.dxfReal(14, d.to.x);
        out.dxfReal(24, d.to.y);
        out.dxfReal(34, 0);
        // The direction measured: readers that measure along the
        // dimension's angle then measure the true length too.
        out.dxfReal(50, std::atan2(d.to.y - d.from.y, d.to.x - d.from.x) * 180 / M_PI);
    }
    // What a dimension shows: its line along the measured points, a tick
    // across each end and its length at the middle.
    void shape(const PlanDrawing::Dimension& d, double height) {
        const DimensionPlace place(d, height);
        line(DimensionsLayer, d.from.x, d.from.y, d.to.x, d.to.y);
        for (const Point3& end : {d.from, d.to})
            line(DimensionsLayer, end.x - place.tickX, end.y - place.tickY, end.x + place.tickX,
                 end.y + place.tickY);
        dxf.writeText(out,
                      DL_TextData(place.textX, place.textY, 0, place.textX, place.textY, 0, height,
                                  1, 0, 1, 2, d.text, "Standard", place.angle),
                      attributes(DimensionsLayer));
    }

private:
    static DL_Attributes attributes(const std::string& layer, bool dashed = false) {
        return DL_Attributes(layer, 256, -1, dashed ? "DASHED" : "BYLAYER", 1.0);
    }

    DL_Dxf& dxf;
    DL_WriterA& out;
};

// The block of the dimension at `index`: an anonymous block of its own.
std::string dimensionBlock(std::size_t index) {
    return "*D" + std::to_string(index + 1);
}

// Text a sixtieth of the site's size: readable when the whole plan shows.
double textHeight(const PlanDrawing& drawing) {
    double minX, minY, maxX, maxY;
    drawing.extent(minX, minY, maxX, maxY);
    const double size = std::max(maxX - minX, maxY - minY);
    return size > 0 ? size / 60 : 1;
}

void writeTables(DL_Dxf& dxf, DL_WriterA& out, const PlanDrawing& drawing) {
    out.sectionTables();
    dxf.writeVPort(out);

    out.tableLinetypes(4);
    dxf.writeLinetype(out, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(out, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(out, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    // A margin's dashes, in the drawing's unit: 0.5 drawn, 0.25 left out.
    double dashes[] = {0.5, -0.25};
    dxf.writeLinetype(out, DL_LinetypeData("DASHED", "Dashed __ __ __", 0, 2, 0.75, dashes));
    out.tableEnd();

    struct Layer {
        std::string name;
        int colour;
    };
    std::vector<Layer> layers{{"0", White}};
    for (const PlanDrawing::MachinePlan& machine : drawing.machines) {
        layers.push_back({PlanDrawing::layerOf(machine.name, "FOOTPRINT"), Yellow});
        layers.push_back({PlanDrawing::layerOf(machine.name, "ZONES"), Red});
    }
    layers.push_back({OverlapsLayer, Red});
    layers.push_back({DimensionsLayer, Cyan});
    layers.push_back({RocksLayer, Magenta});
    layers.push_back({GridLayer, Grey});
    layers.push_back({TitleLayer, White});
    out.tableLayers(int(layers.size()));
    for (const Layer& layer : layers)
        dxf.writeLayer(out, DL_LayerData(layer.name, 0),
                       DL_Attributes("", layer.colour, 100, "CONTINUOUS", 1.0));
    out.tableEnd();

    out.tableStyle(1);
    dxf.writeStyle(out, DL_StyleData("Standard", 0, 0, 1, 0, 0, 2.5, "txt", ""));
    out.tableEnd();
    dxf.writeView(out);
    dxf.writeUcs(out);
    out.tableAppid(1);
    dxf.writeAppid(out, "ACAD");
    out.tableEnd();
    dxf.writeDimStyle(out, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(out);
    for (std::size_t i = 0; i < drawing.dimensions.size(); ++i)
        dxf.writeBlockRecord(out, dimensionBlock(i));
    out.tableEnd();
    out.sectionEnd();
}

void writeBlocks(DL_Dxf& dxf, DL_WriterA& out, const PlanDrawing& drawing) {
    out.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(out, DL_BlockData(name, 0, 0, 0, 0));
        dxf.writeEndBlock(out, name);
    }
    DxfEntities entities(dxf, out);
    for (std::size_t i = 0; i < drawing.dimensions.size(); ++i) {
        const std::string name = dimensionBlock(i);
        dxf.writeBlock(out, DL_BlockData(name, 1, 0, 0, 0));  // anonymous
        entities.shape(drawing.dimensions[i], textHeight(drawing));
        dxf.writeEndBlock(out, name);
    }
    out.sectionEnd();
}

void writeEntities(DL_Dxf& dxf, DL_WriterA& out, const PlanDrawing& drawing) {
    double minX, minY, maxX, maxY;
    drawing.extent(minX, minY, maxX, maxY);
    const double height = textHeight(drawing);

    out.sectionEntities();
    DxfEntities entities(dxf, out);
    entities.polyline(GridLayer, drawing.floor);
    for (const PlanDrawing::Line& line : drawing.grid) entities.polyline(GridLayer, line);
    // The overlaps filled and outlined before the machines, which are drawn
    // over them, as on the sheets.
    for (const PlanDrawing::Line& line : drawing.overlaps) {
        entities.hatch(OverlapsLayer, line);
        entities.polyline(OverlapsLayer, line);
    }
    for (const PlanDrawing::MachinePlan& machine : drawing.machines) {
        const std::string footprint = PlanDrawing::layerOf(machine.name, "FOOTPRINT");
        for (const PlanDrawing::Line& line : machine.footprint) entities.polyline(footprint, line);
        // The turning centre as a cross, the name beside it.
        const double arm = height / 2;
        const Point3& c = machine.centre;
        entities.line(footprint, c.x - arm, c.y, c.x + arm, c.y);
        entities.line(footprint, c.x, c.y - arm, c.x, c.y + arm);
        entities.text(footprint, c.x + arm, c.y + arm, height, machine.name);
        const std::string zones = PlanDrawing::layerOf(machine.name, "ZONES");
        for (const PlanDrawing::Line& line : machine.zones) entities.polyline(zones, line);
    }
    for (std::size_t i = 0; i < drawing.dimensions.size(); ++i)
        entities.dimension(drawing.dimensions[i], dimensionBlock(i), height);
    const double half = drawing.rockSide / 2;
    for (const Point3& rock : drawing.rocks) {
        PlanDrawing::Line square;
        square.closed = true;
        square.points = {{rock.x - half, rock.y - half, 0},
                         {rock.x + half, rock.y - half, 0},
                         {rock.x + half, rock.y + half, 0},
                         {rock.x - half, rock.y + half, 0}};
        entities.polyline(RocksLayer, square);
    }

    // The north arrow beside the plan's top right corner, pointing up.
    const double arrowX = maxX + 3 * height, arrowTop = maxY;
    entities.line(TitleLayer, arrowX, arrowTop - 4 * height, arrowX, arrowTop);
    entities.line(TitleLayer, arrowX, arrowTop, arrowX - height / 2, arrowTop - height);
    entities.line(TitleLayer, arrowX, arrowTop, arrowX + height / 2, arrowTop - height);
    entities.text(TitleLayer, arrowX - height / 3, arrowTop + height / 2, height, "N");
    // The title block below the plan's bottom left corner, 1:1 in the unit.
    const std::string lines[] = {drawing.siteName, drawing.date,
                                 "scale 1:1, drawn in " + drawing.unitName, drawing.unitNote,
                                 drawing.program};
    double y = minY - 2 * height;
    for (const std::string& words : lines) {
        if (!words.empty()) entities.text(TitleLayer, minX, y, height, words);
        y -= 1.6 * height;
    }
    out.sectionEnd();
}

// A file name of our own for dxflib to write, which writes only to a named
// file; removed when it goes.
class ScratchFile {
public:
    ScratchFile() {
        const char* folder = std::getenv("TMPDIR");
        path = std::string(folder && *folder ? folder : "/tmp") + "/moundry-dxf-XXXXXX";
        const int descriptor = mkstemp(&path[0]);
        if (descriptor < 0) throw std::runtime_error("cannot make a scratch file for the DXF");
        close(descriptor);
    }
    ~ScratchFile() { std::remove(path.c_str()); }
    std::string path;
};

}  // namespace

std::string dxfDrawing(const PlanDrawing& drawing) {
    ScratchFile scratch;
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> out(dxf.out(scratch.path.c_str(), DL_Codes::AC1015));
    if (!out) throw std::runtime_error("cannot write the DXF's scratch file");
    dxf.writeHeader(*out);
    out->dxfString(9, "$INSUNITS");
    out->dxfInt(70, insertionUnits(drawing.unitName));
    // The paper's limits, in the drawing's unit: CAD programs take their
    // page from them when they print (without them LibreCAD makes a metre
    // drawing's page a thousand times its paper).
    const double paperUnits = 1 / (1000 * drawing.metresPerUnit);
    out->dxfString(9, "$PLIMMIN");
    out->dxfReal(10, 0);
    out->dxfReal(20, 0);
    out->dxfString(9, "$PLIMMAX");
    out->dxfReal(10, drawing.paperWidth * paperUnits);
    out->dxfReal(20, drawing.paperHeight * paperUnits);
    out->dxfString(9, "$TEXTSTYLE");
    out->dxfString(7, "Standard");
    out->sectionEnd();
    writeTables(dxf, *out, drawing);
    writeBlocks(dxf, *out, drawing);
    writeEntities(dxf, *out, drawing);
    dxf.writeObjects(*out);
    dxf.writeObjectsEnd(*out);
    out->dxfEOF();
    out->close();

    std::ifstream in(scratch.path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read the DXF's scratch file back");
    return bytes.str();
}
