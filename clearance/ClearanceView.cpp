#include "clearance/ClearanceView.h"

#include "clearance/ClearanceKeys.h"
#include "clearance/LabelSpread.h"
#include "geometry/SiteGeometry.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "render/ViewOverlay.h"
#include "render/ViewProjection.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <future>
#include <optional>
#include <system_error>

namespace {

constexpr float LineColour[3] = {0.2f, 0.9f, 1};
constexpr float ClashColour[3] = {1, 0, 0};
constexpr float LineWidth = 2;
constexpr float OutlineWidth = 2;
// A label stands this many pixels right of and above its point, and as many
// from another that it is moved out of the way of.
constexpr float LabelGap = 4;
constexpr int LabelSize = 14;
// The pixels right of and below a label that its shadow takes.
constexpr float ShadowOffset = 1;

// Keeps the GL state the clearance changes and puts it back on leaving.
class DrawingState {
public:
    DrawingState() {
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
    }
    ~DrawingState() { glPopAttrib(); }
};

void vertex(const Point3& p) {
    glVertex3d(p.x, p.y, p.z);
}

// Where along its line a label may stand, as parts of the way from the
// line's first end: its middle first, then out towards either end.
constexpr double PlacesAlong[] = {0.5, 0.35, 0.65, 0.2, 0.8};

// A text written over the view, its first glyph's origin at the first of
// `places` (in the view's pixels) that keeps it clear of the texts before
// it, else at the first.
struct Label {
    std::vector<std::pair<float, float>> places;
    std::string text;
    const float* colour;
    float x = 0, y = 0;
};

// Every label in one flat pass over the view, each at the first place
// along its line where it covers no text before it (the reach labels
// `taken`, then the labels before it): one wholly in the view first, then
// one slid back into the view where the view's edge cuts the line short,
// else moved up or down out of their way, where two pairs' lines meet in one
// place; "clash" on a black shadow, so that it reads over a red machine too
// (a distance's colour reads as it is, and each text drawn costs the frame).
// Returns the boxes the labels were written in.
std::vector<LabelBox> writeLabels(const ViewProjection& view, std::vector<Label>& labels,
                                  const std::vector<LabelBox>& taken) {
    std::vector<LabelBox> boxes;
    if (labels.empty()) return boxes;
    drawOverView(view.viewport[2], view.viewport[3], [&] {
        chooseOverlayFont(FL_HELVETICA_BOLD, LabelSize);
        const float descent = float(gl_descent());
        boxes = taken;
        for (Label& label : labels) {
            const float width = float(gl_width(label.text.c_str())) + ShadowOffset;
            const float height = float(gl_height()) + ShadowOffset;
            auto boxAt = [&](const std::pair<float, float>& place) {
                return LabelBox{place.first, place.second - descent - ShadowOffset, width, height};
            };
            auto inView = [&](const LabelBox& box) {
                return box.x >= 0 && box.y >= 0 && box.x + box.width <= float(view.viewport[2]) &&
                       box.y + box.height <= float(view.viewport[3]);
            };
            // A place slid back across the view's edges as far as they cut
            // it off, where the label fits the view at all.
            auto slidIn = [&](LabelBox box) {
                box.x = std::max(0.0f, std::min(box.x, float(view.viewport[2]) - box.width));
                box.y = std::max(0.0f, std::min(box.y, float(view.viewport[3]) - box.height));
                return box;
            };
            enum class Room { Wholly, SlidIn, Anywhere };
            // The first free place: wholly in the view along the line, else
            // slid into the view from beside the line's end, else anywhere.
            auto freePlace = [&](Room room) -> std::optional<LabelBox> {
                for (const auto& place : label.places) {
                    const LabelBox at = room == Room::SlidIn ? slidIn(boxAt(place)) : boxAt(place);
                    if ((room == Room::Anywhere || inView(at)) &&
                        !overlapsAny(at, boxes, boxes.size()))
                        return at;
                }
                return std::nullopt;
            };
            const LabelBox box =
                freePlace(Room::Wholly)
                    .value_or(
                        freePlace(Room::SlidIn)
                            .value_or(
                                freePlace(Room::Anywhere).value_or(boxAt(label.places.front()))));
            label.x = box.x;
            boxes.push_back(box);
        }
        spreadLabels(boxes, LabelGap, taken.size());
        boxes.erase(boxes.begin(), boxes.begin() + std::ptrdiff_t(taken.size()));
        for (std::size_t k = 0; k < labels.size(); ++k) {
            Label& label = labels[k];
            label.y = boxes[k].y + descent + ShadowOffset;
            if (label.colour == ClashColour) {
                glColor3f(0, 0, 0);
                drawWords(label.text.c_str(), label.x + ShadowOffset, label.y - ShadowOffset);
            }
            glColor3f(label.colour[0], label.colour[1], label.colour[2]);
            drawWords(label.text.c_str(), label.x, label.y);
        }
    });
    return boxes;
}

// An edge's two ends, the lesser first, as one key.
std::array<double, 6> edgeKey(const Point3& a, const Point3& b) {
    const std::array<double, 3> p{a.x, a.y, a.z}, q{b.x, b.y, b.z};
    return p < q ? std::array<double, 6>{a.x, a.y, a.z, b.x, b.y, b.z}
                 : std::array<double, 6>{b.x, b.y, b.z, a.x, a.y, a.z};
}

Point3 minus(const Point3& a, const Point3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Point3 unitNormal(const Point3* t) {
    const Point3 u = minus(t[1], t[0]), v = minus(t[2], t[0]);
    const Point3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return {n.x / length, n.y / length, n.z / length};
}

}  // namespace

void ClearanceView::attach(SiteHost& host) {
    const WrittenTexts& written = host.services.shared<WrittenTexts>();
    takenLabels = [&written] { return written.boxes; };
    bindClearanceKeys(host, *this);
    // Offered to the host, where whatever needs this feature finds it by type.
    host.services.offer(*this);
}

void ClearanceView::toggle(SiteHost& host, Scope scope) {
    shown = shown == scope ? Hidden : scope;
    host.redrawView();
}

bool ClearanceView::shows(const SiteHost& host, const Figure& figure) const {
    if (shown == EveryMachine) return true;
    if (shown == Hidden) return false;
    const std::vector<Machine*>& machines = host.site.machines();
    const Machine* chosen = host.site.chosen();
    return machines[figure.first] == chosen || machines[figure.second] == chosen;
}

std::string ClearanceView::label(const Clearance& clearance, const SiteUnit& unit) {
    if (clearance.clash) return "clash";
    return unit.figure(clearance.distance);
}

const std::vector<ClearanceView::Figure>& ClearanceView::figures(SiteHost& host) {
    startMeasuring(host);
    finishMeasuring();
    return worked;
}

void ClearanceView::startMeasuring(SiteHost& host) {
    finishMeasuring();
    const std::vector<Machine*>& machines = host.site.machines();
    SiteGeometry& geometry = siteGeometry(host);
    posed = &geometry.pose(machines);
    const std::vector<unsigned long>& readings = geometry.poseReadings();
    if (measured.size() != machines.size()) {
        measured.assign(machines.size(), 0);
        worked.clear();
    }
    // Each machine whose pose was read again since the last figures stands
    // anywhere else, and only the pairs it is in are measured again.
    std::vector<bool> moved(machines.size(), false);
    for (std::size_t i = 0; i < machines.size(); ++i) {
        moved[i] = measured[i] != readings[i];
        measured[i] = readings[i];
    }
    if (worked.empty())
        for (std::size_t i = 0; i < machines.size(); ++i)
            for (std::size_t j = i + 1; j < machines.size(); ++j) worked.push_back({i, j, {}});
    std::vector<std::size_t> again;
    for (std::size_t k = 0; k < worked.size(); ++k)
        if (moved[worked[k].first] || moved[worked[k].second]) again.push_back(k);
    if (again.empty()) return;
    // The distances need no GL: they are measured on a thread of their own,
    // on copies of the poses, while the view's pass draws the site; here,
    // when no thread can be started.
    auto measure = [figures = worked, poses = *posed, again = std::move(again)]() mutable {
        for (std::size_t k : again)
            figures[k].clearance =
                clearanceBetween(poses[figures[k].first], poses[figures[k].second]);
        return figures;
    };
    try {
        measuring = thread.run(measure);
    } catch (const std::system_error&) {
        measuring = std::async(std::launch::deferred, std::move(measure));
    }
}

void ClearanceView::finishMeasuring() {
    if (!measuring.valid()) return;
    try {
        worked = measuring.get();
    } catch (...) {
        // Nothing measured holds: every pair is measured anew next time.
        measured.clear();
        worked.clear();
        throw;
    }
}

std::string ClearanceView::pairLabel(const SiteHost& host, const Figure& figure) const {
    const std::string figureText = label(figure.clearance, host.site.unit());
    const Machine* chosen = host.site.chosen();
    if (shown != ChosenMachine || !chosen) return figureText;
    const std::vector<Machine*>& machines = host.site.machines();
    const Machine* other =
        machines[figure.first] == chosen ? machines[figure.second] : machines[figure.first];
    return figureText + (figure.clearance.clash ? " with " : " to ") + other->name;
}

void ClearanceView::tellClashes(SiteHost& host, const std::vector<bool>& clashedBefore) {
    const std::vector<Machine*>& machines = host.site.machines();
    std::string told;
    for (std::size_t k = 0; k < worked.size(); ++k) {
        const Figure& figure = worked[k];
        if (!figure.clearance.clash || !shows(host, figure)) continue;
        if (wasPlaying && k < clashedBefore.size() && clashedBefore[k]) continue;
        if (!told.empty()) told += "; ";
        told += machines[figure.first]->name + " " + figure.clearance.parts[0] + " / " +
                machines[figure.second]->name + " " + figure.clearance.parts[1];
    }
    if (told.empty()) return;
    char at[48];
    std::snprintf(at, sizeof at, "Clash at %.2f s: ", playTime());
    host.showNotice(at + told);
}

const std::vector<Point3>& ClearanceView::outlineOf(const MachineShape& shape, std::size_t part) {
    const auto key = std::make_pair(&shape, part);
    auto found = outlines.find(key);
    if (found != outlines.end()) return found->second;

    // Each edge with the faces it borders; an edge between two faces of one
    // plane (inside a polygon split into triangles) is no outline.
    const std::vector<Point3>& corners = shape.parts[part].corners;
    std::map<std::array<double, 6>, std::vector<Point3>> faces;
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        const Point3 normal = unitNormal(&corners[t]);
        for (int k = 0; k < 3; ++k)
            faces[edgeKey(corners[t + k], corners[t + (k + 1) % 3])].push_back(normal);
    }
    std::vector<Point3> edges;
    for (const auto& [edge, normals] : faces) {
        bool flat = normals.size() == 2;
        if (flat) {
            const Point3& n = normals[0];
            const Point3& m = normals[1];
            flat = std::fabs(std::fabs(n.x * m.x + n.y * m.y + n.z * m.z) - 1) < 1e-6;
        }
        if (flat) continue;
        edges.push_back({edge[0], edge[1], edge[2]});
        edges.push_back({edge[3], edge[4], edge[5]});
    }
    return outlines.emplace(key, std::move(edges)).first->second;
}

void ClearanceView::prepare(SiteHost& host) {
    try {
        finishMeasuring();
        clashedBefore.clear();
        for (const Figure& figure : worked) clashedBefore.push_back(figure.clearance.clash);
        startMeasuring(host);
    } catch (const std::exception& error) {
        cannotShow(host, error);
    }
}

void ClearanceView::cannotShow(SiteHost& host, const std::exception& error) {
    shown = Hidden;
    host.showNotice(std::string("cannot show the clearance: ") + error.what());
}

void ClearanceView::draw(SiteHost& host) {
    try {
        finishMeasuring();
    } catch (const std::exception& error) {
        cannotShow(host, error);
        return;
    }
    if (!posed) return;  // nothing worked out yet
    const bool isPlaying = playing();
    if (isPlaying) tellClashes(host, clashedBefore);
    wasPlaying = isPlaying;
    const std::vector<Figure>& now = worked;

    DrawingState state;
    // 1. The outlines of clashing parts, over the machines.
    glLineWidth(OutlineWidth);
    glColor3f(ClashColour[0], ClashColour[1], ClashColour[2]);
    glBegin(GL_LINES);
    for (const Figure& figure : now) {
        if (!figure.clearance.clash || !shows(host, figure)) continue;
        const std::size_t machine[2] = {figure.first, figure.second};
        for (int side = 0; side < 2; ++side) {
            const PosedMachine& m = (*posed)[machine[side]];
            for (std::size_t part : figure.clearance.clashing[side])
                for (const Point3& p : outlineOf(*m.shape, part)) vertex(m.poses[part].apply(p));
        }
    }
    glEnd();

    // 2. The lines between the nearest points.
    glLineWidth(LineWidth);
    glColor3f(LineColour[0], LineColour[1], LineColour[2]);
    glBegin(GL_LINES);
    for (const Figure& figure : now) {
        if (figure.clearance.clash || !shows(host, figure)) continue;
        vertex(figure.clearance.nearest[0]);
        vertex(figure.clearance.nearest[1]);
    }
    glEnd();

    // 3. Their distances beside each line, or "clash"; for the chosen
    // machine each names the machine at the line's other end.
    const ViewProjection view = ViewProjection::current();
    std::vector<Label> labels;
    labelTexts.clear();
    for (const Figure& figure : now) {
        if (!shows(host, figure)) continue;
        const Point3& a = figure.clearance.nearest[0];
        const Point3& b = figure.clearance.nearest[1];
        Label label{{}, pairLabel(host, figure), figure.clearance.clash ? ClashColour : LineColour};
        for (const double t : PlacesAlong) {
            float x = 0, y = 0;
            const Point3 along{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
            if (view.inView(along, x, y)) label.places.push_back({x + LabelGap, y + LabelGap});
        }
        if (label.places.empty()) continue;
        labelTexts.push_back(label.text);
        labels.push_back(std::move(label));
    }
    labelBoxes = writeLabels(view, labels, takenLabels());
}
