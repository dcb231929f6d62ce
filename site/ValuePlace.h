#ifndef MOUNDRY_SITE_VALUEPLACE_H
#define MOUNDRY_SITE_VALUEPLACE_H

#include <cstddef>
#include <string>

// Where a value stands in a site file's text, found from its path as the
// reader's messages write it ("unit.length", "dimensions[2][1]",
// "unit[\"a b\"]"). The parser hands the reader values without their places,
// so the text is walked again along the path, member by member and element
// by element. Where an object gives a member more than once, the last is
// taken: the reader refuses the second as given twice.
class ValuePlace {
public:
    static constexpr std::size_t None = std::string::npos;

    // The byte offset of the value's first character, or None when the path
    // leads to no value in the text (a member not there, the text broken
    // before it, a path not written as the reader writes them).
    static std::size_t find(const std::string& text, const std::string& path);
};

#endif
