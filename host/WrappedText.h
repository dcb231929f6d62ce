#ifndef MOUNDRY_HOST_WRAPPEDTEXT_H
#define MOUNDRY_HOST_WRAPPEDTEXT_H

#include <cstddef>
#include <string>

// The text with its lines wrapped to at most `width` characters (UTF-8
// counted by characters): a line breaks at its last space that fits, a
// word longer than the width (a file's path) after its last '/' that fits,
// else at the width. The text's own line breaks stay. At most `mostLines`
// lines are kept, the last of them ending in "…" when some were left out.
std::string wrapText(const std::string& text, std::size_t width, std::size_t mostLines);

#endif
