#ifndef MOUNDRY_RECORDING_PNGFRAMESWRITER_H
#define MOUNDRY_RECORDING_PNGFRAMESWRITER_H

#include "recording/FrameWriter.h"

#include <string>
#include <vector>

// A folder of numbered PNG frames, frame-00000.png, frame-00001.png, ...
// The frames are written to a new hidden folder beside the target and take
// the target's name at the end: the whole folder when there is none yet (or
// an empty one), otherwise frame by frame into the folder there, each file
// replaced in one step.
class PngFramesWriter : public FrameWriter {
public:
    explicit PngFramesWriter(const std::string& folder);
    ~PngFramesWriter() override;
    void add(const RecordedFrame& frame) override;
    void finish() override;

    // The name of frame `index` in its folder.
    static std::string frameName(int index);

private:
    std::string target;
    std::string partial;
    std::vector<std::string> written;  // frame names in `partial`
    bool finished = false;
};

#endif
