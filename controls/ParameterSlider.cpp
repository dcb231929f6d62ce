/*
 * Chooses the text of a slider's value box: whole, start and non-finite values go to the toolkit's
 * formatter, others to writeDecimals.
 */
#include "controls/ParameterSlider.h"

#include <cmath>
#include <cstdio>
#include <cstring>

ParameterSlider::ParameterSlider(int x, int y, int w, int h, const char* label)
    : Fl_Value_Slider(x, y, w, h, label) {
}

int ParameterSlider::format(char* buffer) {
    const double v = value();
    if (v == std::floor(v) || v == start || !std::isfinite(v))
        return Fl_Value_Slider::format(buffer);
    // The toolkit's value box hands a buffer of 128 characters.
    writeDecimals(v, buffer, 128);
    return int(std::strlen(buffer));
}

void ParameterSlider::writeDecimals(double value, char* buffer, int size) {
    std::snprintf(buffer, std::size_t(size), "%.2f", value);
    char* end = buffer + std::strlen(buffer);
    // Zeros are trimmed only after a point, so "100" would stay whole; "3.00" loses two zeros and
    // then the point.
    if (std::strchr(buffer, '.')) {
        while (end[-1] == '0') *--end = '\0';
        if (end[-1] == '.') *--end = '\0';
    }
    // -0.001 prints as "-0.00" and has been trimmed to "-0" by now.
    if (std::strcmp(buffer, "-0") == 0) std::snprintf(buffer, std::size_t(size), "0");
}
