/*
 * Writes a recording as CSV text: the header on construction, then one line for each added frame,
 * sent to the partial file's descriptor straight away. Committing that file is left to the
 * finishing call, which has to come last.
 */
#include "recording/CsvWriter.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace {

// A field as CSV needs it: quoted when it holds a comma, a quote or a line
// break, with its quotes doubled.
std::string field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    // For example, a"b becomes "a""b".
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

template <typename Number>
void appendNumber(std::string& row, Number value) {
    char digits[64];
    // to_chars ignores the locale, so a decimal comma can't split a field; 64 characters are ample
    // for the shortest form of a float or double.
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    row.append(digits, result.ptr);
}

}  // namespace

CsvWriter::CsvWriter(const std::string& target, const std::vector<std::string>& columns)
    : file(target), columnCount(columns.size()) {
    std::string header = "seconds";
    for (const std::string& column : columns) header += "," + field(column);
    write(header + "\n");
}

void CsvWriter::add(const RecordedFrame& frame) {
    // The count leaves out the time: with columns a and b the header is seconds,a,b and a frame
    // must hold two values.
    if (frame.values.size() != columnCount) failToWrite(file.target, "a row of the wrong width");
    std::string row;
    appendNumber(row, frame.seconds);
    for (float value : frame.values) {
        row += ',';
        appendNumber(row, value);
    }
    write(row + "\n");
}

void CsvWriter::finish() {
    file.commit();
}

void CsvWriter::write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(file.descriptor(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failToWrite(file.target, errno);
        // A write may take just part of the text; the loop goes on from there.
        done += std::size_t(n);
    }
}
