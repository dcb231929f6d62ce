#ifndef MOUNDRY_RECORDING_CSVWRITER_H
#define MOUNDRY_RECORDING_CSVWRITER_H

#include "recording/FrameWriter.h"
#include "recording/PartialFile.h"

#include <string>
#include <vector>

// A table with one row a frame: the time in seconds, then the frame's
// values under the given column names. Each number is written with the
// fewest digits that read back to the same float (the time: the same
// double), so the table reads back to the poses exactly.
class CsvWriter : public FrameWriter {
public:
    CsvWriter(const std::string& target, const std::vector<std::string>& columns);
    bool needsPictures() const override { return false; }
    void add(const RecordedFrame& frame) override;
    void finish() override;

private:
    void write(const std::string& text);

    PartialFile file;
    std::size_t columnCount;
};

#endif
