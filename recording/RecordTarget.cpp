/*
 * Picks the output form from the target's name and what exists there, then builds the matching
 * writer.
 */
#include "recording/RecordTarget.h"

#include "recording/CsvWriter.h"
#include "recording/Mp4Writer.h"
#include "recording/PngFramesWriter.h"
#include "recording/WebpWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace {

// The length is checked first because std::equal reads as many characters of the text as the
// ending has.
bool endsWith(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

}  // namespace

RecordForm recordFormOf(const std::string& target) {
    struct stat existing;
    // Must come before back(), which is undefined on an empty string.
    if (target.empty()) return RecordForm::Unknown;
    // Folders are tested before extensions, so an existing folder called "dig.webp" gets PNG
    // frames. With a trailing slash the folder need not exist yet.
    if (target.back() == '/' ||
        (::stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)))
        return RecordForm::PngFrames;
    if (endsWith(target, ".webp")) return RecordForm::Webp;
    if (endsWith(target, ".mp4")) return RecordForm::Mp4;
    if (endsWith(target, ".csv")) return RecordForm::Csv;
    return RecordForm::Unknown;
}

// The frame rate matters to the two animated forms only, and the columns to the table only. An
// Unknown form gives a null pointer, which the caller has to check for.
std::unique_ptr<FrameWriter> makeFrameWriter(RecordForm form, const std::string& target, int fps,
                                             const std::vector<std::string>& columns) {
    switch (form) {
    case RecordForm::Webp: return std::make_unique<WebpWriter>(target, fps);
    case RecordForm::Mp4: return std::make_unique<Mp4Writer>(target, fps);
    case RecordForm::PngFrames: return std::make_unique<PngFramesWriter>(target);
    case RecordForm::Csv: return std::make_unique<CsvWriter>(target, columns);
    default: return nullptr;
    }
}
