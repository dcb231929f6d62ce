#include "timeline/TimelineStrip.h"

#include "motion/KeyframeTrack.h"
#include "render/ViewOverlay.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int FontSize = 11;
constexpr int LineY = 24;    // the span's line, up from the strip's bottom
constexpr int TickHalf = 7;  // a tick reaches this far above and below it
constexpr int LabelY = 6;    // the ends' times
constexpr int LabelGap = 5;  // between the cursor and its time, and between times
// The ruler's marks stand below the ticks, at least this far apart; their
// steps are 1, 2 or 5 times a power of ten seconds.
constexpr int RulerGap = 48;
constexpr int RulerMarkBottom = 15, RulerMarkTop = 18;
// The times' colours: the ends' and the ruler's, a hovered keyframe's, the
// cursor's.
constexpr float EndsColour[3] = {0.8f, 0.8f, 0.85f};
constexpr float HoveredColour[3] = {1, 1, 1};
constexpr float CursorColour[3] = {1, 0.55f, 0.5f};
constexpr float BandColour[3] = {0.05f, 0.05f, 0.1f};

// A box's corners, within glBegin(GL_QUADS): the strip's boxes go to GL as
// few batches, each one costly on a software GL.
void corners(float x0, float y0, float x1, float y1) {
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
}

float textWidth(const char* words) {
    return float(gl_width(words));
}

// The ruler's step: the least of 1, 2 or 5 times a power of ten seconds
// whose marks stand RulerGap pixels apart or more along `pixels` for
// `seconds`.
double rulerStep(double seconds, double pixels) {
    const double least = seconds * RulerGap / std::max(pixels, 1.0);
    double step = std::pow(10.0, std::floor(std::log10(least)));
    for (double times : {1.0, 2.0, 5.0, 10.0})
        if (step * times >= least) return step * times;
    return step * 10;
}

}  // namespace

void formatSeconds(double seconds, char* out, std::size_t size) {
    std::snprintf(out, size, "%.2f s", seconds);
}

double toShownSeconds(double seconds) {
    return std::round(seconds * 100) / 100;
}

double TimelineStrip::spanStart(const KeyframeTrack& track) {
    return track.empty() ? 0 : std::min(0.0, track.startSeconds());
}

double TimelineStrip::spanEnd(const KeyframeTrack& track) {
    return (track.empty() ? 0 : track.endSeconds()) + RunPast;
}

void TimelineStrip::layout(int x, int y, int w, const KeyframeTrack& track) {
    left = x;
    bottom = y;
    width = w;
    start = spanStart(track);
    end = spanEnd(track);
}

bool TimelineStrip::contains(int x, int y) const {
    return x >= left && x < left + width && y >= bottom && y < bottom + Height;
}

double TimelineStrip::secondsAt(int x) const {
    const double span = std::max(width - 2 * Inset, 1);
    const double along = std::clamp((x - (left + Inset)) / span, 0.0, 1.0);
    return start + (end - start) * along;
}

double TimelineStrip::timeAt(int x) const {
    const double span = std::max(width - 2 * Inset, 1);
    return start + (end - start) * ((x - (left + Inset)) / span);
}

float TimelineStrip::columnOf(double seconds) const {
    const double span = std::max(width - 2 * Inset, 1);
    return float(left + Inset + (seconds - start) / (end - start) * span);
}

std::size_t TimelineStrip::tickAt(int x, int y, const KeyframeTrack& track) const {
    if (std::abs(y - (bottom + LineY)) > TickHalf + TickReach) return None;
    std::size_t nearest = None;
    float nearestGap = TickReach + 0.5f;
    for (std::size_t i = 0; i < track.keyframes.size(); ++i) {
        const float gap = std::fabs(columnOf(track.keyframes[i].seconds) - float(x));
        if (gap < nearestGap) {
            nearestGap = gap;
            nearest = i;
        }
    }
    return nearest;
}

void TimelineStrip::draw(const KeyframeTrack& track, double cursor, std::size_t chosen,
                         std::size_t hovered, std::vector<PlacedWords>& words) {
    const float y = float(bottom + LineY);
    const float x0 = float(left + Inset), x1 = float(left + width - Inset);

    // A dark, half-transparent band.
    fillSeeThroughBox(float(left), float(bottom), float(left + width), float(bottom + Height),
                      BandColour, 0.75f);

    // The span, each segment in its easing's colour.
    glLineWidth(3);
    glBegin(GL_LINES);
    glColor3f(0.45f, 0.45f, 0.5f);
    glVertex2f(x0, y);
    glVertex2f(x1, y);
    for (std::size_t i = 0; i + 1 < track.keyframes.size(); ++i) {
        if (track.keyframes[i].ease != Easing::Smooth) continue;
        glColor3f(0.35f, 0.65f, 1);
        glVertex2f(columnOf(track.keyframes[i].seconds), y);
        glVertex2f(columnOf(track.keyframes[i + 1].seconds), y);
    }
    glEnd();

    // The ruler's marks at every whole step inside the span, then a tick for
    // each keyframe, the chosen one wider and yellow; then the cursor, a red
    // line across the strip.
    const double step = rulerStep(end - start, x1 - x0);
    const double firstMark = std::floor(start / step) + 1;
    const std::size_t marks = std::min(
        MostRulerMarks, std::size_t(std::max(0.0, std::ceil(end / step - 1e-9) - firstMark)));
    glBegin(GL_QUADS);
    glColor3f(0.6f, 0.6f, 0.65f);
    for (std::size_t i = 0; i < marks; ++i) {
        const float x = columnOf((firstMark + double(i)) * step);
        corners(x, float(bottom + RulerMarkBottom), x + 1, float(bottom + RulerMarkTop));
    }
    for (std::size_t i = 0; i < track.keyframes.size(); ++i) {
        const float x = columnOf(track.keyframes[i].seconds);
        if (i == chosen) {
            glColor3f(1, 0.85f, 0.1f);
            corners(x - 3, y - TickHalf, x + 3, y + TickHalf);
        } else {
            glColor3f(0.95f, 0.95f, 0.95f);
            corners(x - 1, y - TickHalf, x + 1, y + TickHalf);
        }
    }
    const float at = columnOf(std::clamp(cursor, start, end));
    glColor3f(1, 0.25f, 0.2f);
    corners(at - 1, float(bottom + 2), at + 1, float(bottom + Height - 2));
    glEnd();

    // The times: the ends below the line with the
    // ruler's seconds between them (those that would touch an end's time
    // left out), the cursor's beside it, a hovered keyframe's above its tick.
    chooseOverlayFont(FL_HELVETICA, FontSize);
    formatSeconds(start, ends[0], sizeof ends[0]);
    formatSeconds(end, ends[1], sizeof ends[1]);
    const float startTo = x0 + textWidth(ends[0]) + LabelGap;
    const float endFrom = x1 - textWidth(ends[1]);
    words.push_back({ends[0], x0, float(bottom + LabelY), EndsColour});
    words.push_back({ends[1], endFrom, float(bottom + LabelY)});
    for (std::size_t i = 0; i < marks; ++i) {
        const double mark = (firstMark + double(i)) * step;
        std::snprintf(markTexts[i], sizeof markTexts[i], "%g", mark);
        const float from = columnOf(mark) - textWidth(markTexts[i]) / 2;
        if (from >= startTo && from + textWidth(markTexts[i]) + LabelGap <= endFrom)
            words.push_back({markTexts[i], from, float(bottom + LabelY)});
    }
    // The hovered keyframe's time above its tick, and the cursor's beside
    // the cursor on whichever side leaves that time clear; on neither when
    // the cursor stands at that keyframe or just by it.
    float hoveredFrom = 0, hoveredTo = 0;
    if (hovered < track.keyframes.size()) {
        formatSeconds(track.keyframes[hovered].seconds, hoveredTime, sizeof hoveredTime);
        hoveredFrom = columnOf(track.keyframes[hovered].seconds) - textWidth(hoveredTime) / 2;
        hoveredTo = hoveredFrom + textWidth(hoveredTime);
        words.push_back({hoveredTime, hoveredFrom, y + TickHalf + 2, HoveredColour});
    }
    formatSeconds(cursor, cursorTime, sizeof cursorTime);
    const float cursorWidth = textWidth(cursorTime);
    auto apart = [&](float from) {
        return hovered >= track.keyframes.size() || from + cursorWidth + LabelGap <= hoveredFrom ||
               from >= hoveredTo + LabelGap;
    };
    auto inside = [&](float from) {
        return from >= float(left) && from + cursorWidth <= float(left + width);
    };
    const float right = at + LabelGap, leftOf = at - LabelGap - cursorWidth;
    const float first = at + LabelGap + cursorWidth < float(left + width) ? right : leftOf;
    const float second = first == right ? leftOf : right;
    if (apart(first))
        words.push_back({cursorTime, first, float(bottom + Height - 12), CursorColour});
    else if (inside(second) && apart(second))
        words.push_back({cursorTime, second, float(bottom + Height - 12), CursorColour});
}
