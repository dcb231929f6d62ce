#include "timeline/ParameterPlot.h"

#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"
#include "render/ViewOverlay.h"
#include "timeline/TimelineStrip.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace {

constexpr int FontSize = 11;
constexpr int Padding = 8;
constexpr int LegendHeight = 16;
constexpr int ScaleInset = 3;  // the scale's values, in from the band's left

// Ten colours that stand apart on the dark band.
const float Colours[][3] = {
    {1, 0.4f, 0.4f},  {0.4f, 1, 0.4f},  {0.45f, 0.6f, 1},  {1, 0.85f, 0.3f}, {1, 0.45f, 1},
    {0.3f, 0.95f, 1}, {1, 0.65f, 0.3f}, {0.75f, 0.55f, 1}, {0.7f, 1, 0.6f},  {0.9f, 0.9f, 0.9f},
};
constexpr std::size_t ColourCount = sizeof Colours / sizeof Colours[0];
constexpr float BandColour[3] = {0.05f, 0.05f, 0.1f};  // as the strip's
constexpr float NoMachineColour[3] = {0.8f, 0.8f, 0.85f};

}  // namespace

void ParameterPlot::addTime(double seconds, const TimelineStrip& strip) {
    // Keyframes dragged beyond the span, while a tick is dragged, lie off
    // the plot.
    if (seconds > strip.start && seconds < strip.end) times.push_back(seconds);
}

void ParameterPlot::drawBand(const TimelineStrip& strip, int bottom) {
    fillSeeThroughBox(float(strip.left), float(bottom), float(strip.left + strip.width),
                      float(bottom + Height), BandColour, 0.7f);
}

void ParameterPlot::drawWithoutMachine(const TimelineStrip& strip, int bottom,
                                       std::vector<PlacedWords>& words) {
    drawBand(strip, bottom);
    words.push_back({"Choose a machine to plot its parameters", float(strip.left + Padding),
                     float(bottom + Height / 2), NoMachineColour});
}

ParameterPlot::Scale ParameterPlot::lookUp(const KeyframeTrack& track, const Machine& machine,
                                           std::size_t p) {
    // Each keyframe's value once; where a keyframe leaves the parameter out,
    // the curve keeps the machine's own value.
    const float missing = machine.parameters[p];
    found.clear();
    for (std::size_t k = 0; k < track.keyframes.size(); ++k)
        found.push_back(track.valueIn(k, machine.name, machine.parameterNames[p]));
    // The slider's range, widened to whatever the keyframes reach (a
    // segment, linear or smooth, goes no further than its ends).
    Scale scale{machine.parameterRanges[p].first, machine.parameterRanges[p].second};
    for (const float* value : found) {
        scale.lowest = std::min(scale.lowest, value ? *value : missing);
        scale.highest = std::max(scale.highest, value ? *value : missing);
    }
    return scale;
}

std::size_t ParameterPlot::curveAt(const KeyframeTrack& track, const Machine& machine,
                                   const TimelineStrip& strip, int bottom, int x, int y) {
    const float low = float(bottom + Padding);
    const float high = float(bottom + Height - Padding - LegendHeight);
    if (track.empty() || x < strip.left || x >= strip.left + strip.width || y < low - CurveReach ||
        y > high + CurveReach)
        return None;
    const KeyframeTrack::Place place = track.placeOf(strip.secondsAt(x));
    std::size_t nearest = None;
    float nearestGap = CurveReach + 0.5f;
    for (std::size_t p = 0; p < machine.parameters.size(); ++p) {
        const Scale scale = lookUp(track, machine, p);
        const float range = scale.highest > scale.lowest ? scale.highest - scale.lowest : 1;
        const float value = KeyframeTrack::between(found[place.from], found[place.to], place.along,
                                                   machine.parameters[p]);
        const float gap = std::fabs(low + (value - scale.lowest) * (high - low) / range - float(y));
        if (gap < nearestGap) {
            nearestGap = gap;
            nearest = p;
        }
    }
    return nearest;
}

void ParameterPlot::draw(const KeyframeTrack& track, const Machine& machine,
                         const TimelineStrip& strip, int bottom, std::vector<PlacedWords>& words) {
    const float left = float(strip.left);
    const float low = float(bottom + Padding);
    const float high = float(bottom + Height - Padding - LegendHeight);
    drawBand(strip, bottom);
    if (track.empty()) return;

    // The chosen curve's scale, whose line at 0 goes first in the batch of
    // line segments, under the curves.
    const std::size_t count = machine.parameters.size();
    const std::size_t chosen = hovered < count ? hovered : 0;
    const Scale chosenScale = count > 0 ? lookUp(track, machine, chosen) : Scale{0, 0};
    const float* chosenColour = Colours[chosen % ColourCount];

    // Every curve in one batch of line segments (each batch costs a
    // software GL dearly), then the labels.
    glLineWidth(1.5f);
    glBegin(GL_LINES);
    if (count > 0 && chosenScale.lowest <= 0 && chosenScale.highest >= 0) {
        const float range =
            chosenScale.highest > chosenScale.lowest ? chosenScale.highest - chosenScale.lowest : 1;
        const float zero = low - chosenScale.lowest * (high - low) / range;
        glColor3f(chosenColour[0] / 2, chosenColour[1] / 2, chosenColour[2] / 2);
        glVertex2f(strip.columnOf(strip.start), zero);
        glVertex2f(strip.columnOf(strip.end), zero);
    }
    for (std::size_t p = 0; p < count; ++p) {
        const float missing = machine.parameters[p];
        const Scale scale = lookUp(track, machine, p);
        const float lowest = scale.lowest, highest = scale.highest;
        const float range = highest > lowest ? highest - lowest : 1;
        const float pixels = (high - low) / range;

        // The times the curve passes through: the span's ends, every
        // keyframe, and points along the smooth segments it rises or falls
        // over. A linear segment goes straight from one keyframe's value to
        // the next, so its two ends draw it exactly; n chords of a smooth one
        // stray at most 0.75 d / n^2 pixels from it, d the pixels it rises,
        // so n = sqrt(1.5 d) keep within half a pixel.
        times.clear();
        times.push_back(strip.start);
        for (std::size_t k = 0; k < track.keyframes.size(); ++k) {
            const double from = track.keyframes[k].seconds;
            addTime(from, strip);
            if (track.keyframes[k].ease != Easing::Smooth || k + 1 == track.keyframes.size())
                continue;
            const double to = track.keyframes[k + 1].seconds;
            const float rise =
                std::fabs(KeyframeTrack::between(found[k], found[k + 1], 1, missing) -
                          KeyframeTrack::between(found[k], found[k + 1], 0, missing));
            const double across = std::fabs(strip.columnOf(to) - strip.columnOf(from));
            const std::size_t most = std::max(std::size_t(1), std::size_t(across / SampleStep));
            const std::size_t pieces = std::clamp(
                std::size_t(std::ceil(std::sqrt(1.5 * rise * pixels))), std::size_t(1), most);
            for (std::size_t i = 1; i < pieces; ++i)
                addTime(from + (to - from) * double(i) / double(pieces), strip);
        }
        times.push_back(strip.end);

        const float* colour = Colours[p % ColourCount];
        glColor3f(colour[0], colour[1], colour[2]);
        // Where the curve stays level over several pieces in a row (a
        // parameter the keyframes hold), they go to GL as one segment from
        // the run's first point to its last: the same pixels, fewer segments.
        float fromX = 0, fromY = 0, lastX = 0, lastY = 0;
        for (std::size_t s = 0; s < times.size(); ++s) {
            const KeyframeTrack::Place place = track.placeOf(times[s]);
            const float value =
                KeyframeTrack::between(found[place.from], found[place.to], place.along, missing);
            const float x = strip.columnOf(times[s]), y = low + (value - lowest) * pixels;
            const bool level = s > 1 && y == lastY && lastY == fromY;
            if (s > 1 && !level) {
                glVertex2f(fromX, fromY);
                glVertex2f(lastX, lastY);
            }
            if (s > 0 && !level) {
                fromX = lastX;
                fromY = lastY;
            }
            lastX = x;
            lastY = y;
        }
        if (times.size() > 1) {
            glVertex2f(fromX, fromY);
            glVertex2f(lastX, lastY);
        }
    }
    glEnd();
    // The words: the chosen curve's lowest value at the axis's foot and its
    // highest at its top, then each curve's label.
    if (count > 0) {
        std::snprintf(lowestText, sizeof lowestText, "%.4g", double(chosenScale.lowest));
        std::snprintf(highestText, sizeof highestText, "%.4g", double(chosenScale.highest));
        words.push_back({lowestText, left + ScaleInset, low, chosenColour});
        words.push_back({highestText, left + ScaleInset, high - FontSize + 3});
    }
    float legendX = left + Padding;
    for (std::size_t p = 0; p < count; ++p) {
        const char* name = machine.parameterNames[p].c_str();
        words.push_back({name, legendX, float(bottom + Height - Padding - FontSize + 2),
                         Colours[p % ColourCount]});
        legendX += wordsWidth(name) + 10;
    }
}

void ParameterPlot::drawCursor(const KeyframeTrack& track, const TimelineStrip& strip, int bottom,
                               double cursor) const {
    if (track.empty()) return;
    const float low = float(bottom + Padding);
    const float high = float(bottom + Height - Padding - LegendHeight);
    // As on the strip.
    const float at = strip.columnOf(std::clamp(cursor, strip.start, strip.end));
    glColor3f(1, 0.25f, 0.2f);
    glBegin(GL_LINES);
    glVertex2f(at, low);
    glVertex2f(at, high);
    glEnd();
}
