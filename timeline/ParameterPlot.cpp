#include "timeline/ParameterPlot.h"

#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"
#include "render/ViewOverlay.h"
#include "timeline/TimelineStrip.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>

#include <algorithm>
#include <cstddef>

namespace {

constexpr int FontSize = 11;
constexpr int Padding = 8;
constexpr int LegendHeight = 16;

// Ten colours that stand apart on the dark band.
const float Colours[][3] = {
    {1, 0.4f, 0.4f},  {0.4f, 1, 0.4f},  {0.45f, 0.6f, 1},  {1, 0.85f, 0.3f}, {1, 0.45f, 1},
    {0.3f, 0.95f, 1}, {1, 0.65f, 0.3f}, {0.75f, 0.55f, 1}, {0.7f, 1, 0.6f},  {0.9f, 0.9f, 0.9f},
};
constexpr std::size_t ColourCount = sizeof Colours / sizeof Colours[0];

}  // namespace

void ParameterPlot::draw(const KeyframeTrack& track, const Machine& machine,
                         const TimelineStrip& strip, int bottom, double cursor) {
    const float left = float(strip.left), right = float(strip.left + strip.width);
    const float low = float(bottom + Padding);
    const float high = float(bottom + Height - Padding - LegendHeight);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.05f, 0.05f, 0.1f, 0.7f);
    glBegin(GL_QUADS);
    glVertex2f(left, float(bottom));
    glVertex2f(right, float(bottom));
    glVertex2f(right, float(bottom + Height));
    glVertex2f(left, float(bottom + Height));
    glEnd();
    glDisable(GL_BLEND);
    if (track.empty()) return;

    // The sample times, one every few columns across the span, and every
    // parameter's value at each, through the track's own interpolation.
    const int first = strip.left + TimelineStrip::Inset;
    const int last = strip.left + strip.width - TimelineStrip::Inset;
    columns.clear();
    for (int x = first; x < last; x += SampleStep) columns.push_back(x);
    columns.push_back(last);
    const std::size_t count = machine.parameters.size();
    values.assign(columns.size() * count, 0);
    for (std::size_t s = 0; s < columns.size(); ++s) {
        const KeyframeTrack::Place place = track.placeOf(strip.secondsAt(int(columns[s])));
        for (std::size_t p = 0; p < count; ++p)
            values[p * columns.size() + s] = track.valueAt(
                place, machine.name, machine.parameterNames[p], machine.parameters[p]);
    }

    chooseOverlayFont(FL_HELVETICA, FontSize);
    float legendX = left + Padding;
    for (std::size_t p = 0; p < count; ++p) {
        const float* curve = &values[p * columns.size()];
        // The slider's range, widened to whatever the keyframes reach.
        float lowest = machine.parameterRanges[p].first,
              highest = machine.parameterRanges[p].second;
        for (std::size_t s = 0; s < columns.size(); ++s) {
            lowest = std::min(lowest, curve[s]);
            highest = std::max(highest, curve[s]);
        }
        const float range = highest > lowest ? highest - lowest : 1;
        const float* colour = Colours[p % ColourCount];
        glColor3f(colour[0], colour[1], colour[2]);
        glLineWidth(1.5f);
        glBegin(GL_LINE_STRIP);
        for (std::size_t s = 0; s < columns.size(); ++s)
            glVertex2f(float(columns[s]), low + (curve[s] - lowest) / range * (high - low));
        glEnd();
        legendX = drawWords(machine.parameterNames[p].c_str(), legendX,
                            float(bottom + Height - Padding - FontSize + 2)) +
                  10;
    }

    // The cursor, as on the strip.
    const float at = strip.columnOf(std::clamp(cursor, strip.start, strip.end));
    glColor3f(1, 0.25f, 0.2f);
    glBegin(GL_LINES);
    glVertex2f(at, low);
    glVertex2f(at, high);
    glEnd();
}
