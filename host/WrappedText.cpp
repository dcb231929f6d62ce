/*
 * Wraps in two stages: the text is split at its own line breaks and each piece broken to the
 * width, then the collected lines are cut to the limit and joined. Positions are byte offsets,
 * moved on by whole UTF-8 characters, so no break falls inside one.
 */
#include "host/WrappedText.h"

#include <vector>

namespace {

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte where the first `count` characters of `line` from `from` end.
std::size_t afterCharacters(const std::string& line, std::size_t from, std::size_t count) {
    std::size_t at = from;
    for (std::size_t n = 0; at < line.size() && n < count; ++n) do
            ++at;
        while (at < line.size() && continuationByte(line[at]));
    return at;
}

// Appends `line` (no line break in it) to `lines`, broken to `width`.
void wrapLine(const std::string& line, std::size_t width, std::vector<std::string>& lines) {
    std::size_t from = 0;
    while (true) {
        const std::size_t end = afterCharacters(line, from, width);
        if (end >= line.size()) {
            lines.push_back(line.substr(from));
            return;
        }
        // A space just past the width breaks there too.
        std::size_t space = line.rfind(' ', end);
        // A space at the line's very start does not count, as breaking there would give an empty
        // line. The space broken at is dropped: "ab cd" at width 4 gives "ab" and "cd".
        if (space != std::string::npos && space > from) {
            lines.push_back(line.substr(from, space - from));
            from = space + 1;
            continue;
        }
        const std::size_t slash = line.rfind('/', end - 1);
        // Unlike a space, the slash stays, ending its line: "/usr/lib" at width 6 gives "/usr/"
        // and "lib".
        const std::size_t cut = slash != std::string::npos && slash > from ? slash + 1 : end;
        lines.push_back(line.substr(from, cut - from));
        from = cut;
    }
}

}  // namespace

std::string wrapText(const std::string& text, std::size_t width, std::size_t mostLines) {
    std::vector<std::string> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        wrapLine(text.substr(from, end == std::string::npos ? std::string::npos : end - from),
                 width, lines);
        if (end == std::string::npos) break;
        from = end + 1;
    }
    const bool cut = lines.size() > mostLines;
    if (cut) {
        lines.resize(mostLines);
        std::string& last = lines.back();
        // Leaves room for the one character added next; a line already shorter keeps all its text.
        last.erase(afterCharacters(last, 0, width - 1));
        last += "…";
    }
    std::string wrapped;
    for (const std::string& line : lines) wrapped += (wrapped.empty() ? "" : "\n") + line;
    return wrapped;
}
