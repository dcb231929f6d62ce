#include "clearance/LabelSpread.h"

#include <cstddef>

namespace {

bool overlap(const LabelBox& a, const LabelBox& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

bool overlapsAny(const LabelBox& box, const std::vector<LabelBox>& boxes, std::size_t count) {
    for (std::size_t i = 0; i < count && i < boxes.size(); ++i)
        if (overlap(box, boxes[i])) return true;
    return false;
}

void spreadLabels(std::vector<LabelBox>& boxes, float gap, std::size_t fixed) {
    for (std::size_t k = fixed > 0 ? fixed : 1; k < boxes.size(); ++k) {
        LabelBox& box = boxes[k];
        if (!overlapsAny(box, boxes, k)) continue;
        // Each box before it bars at most two steps of one height on either
        // side, so one of the first 2k steps up or down is free.
        const float step = box.height + gap;
        const float from = box.y;
        for (std::size_t n = 1; n <= 2 * k; ++n) {
            box.y = from + float(n) * step;
            if (!overlapsAny(box, boxes, k)) break;
            box.y = from - float(n) * step;
            if (!overlapsAny(box, boxes, k)) break;
        }
    }
}
