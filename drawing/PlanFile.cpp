/*
 * Picks a plan drawing's format from its file name, has the drawing library make the whole file in
 * memory, and only then puts it on disk.
 */
#include "drawing/PlanFile.h"

#include "drawing/DrawingLibrary.h"
#include "site/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

PlanFile::Form PlanFile::formOf(const std::string& path) {
    // Only the last part of the path counts, so a dot in a folder's name is no extension:
    // "out.pdf/plan" is Unknown.
    const std::size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name that is only an extension (".pdf") names no drawing.
    if (dot == std::string::npos || dot == 0) return Unknown;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == "dxf") return Dxf;
    if (extension == "svg") return Svg;
    if (extension == "pdf") return Pdf;
    return Unknown;
}

void PlanFile::write(const std::string& path, const PlanDrawing& drawing) {
    // Checked first, so a name of no known form fails before the library is asked for.
    const Form form = formOf(path);
    if (form == Unknown)
        throw std::runtime_error("cannot write " + path + ": a plan drawing is " + formNames());
    std::string bytes;
    try {
        const DrawingLibrary& library = drawingLibrary();
        bytes = form == Dxf ? library.dxf(drawing)
                            : library.sheet(
                                  drawing, form == Svg ? DrawingLibrary::Svg : DrawingLibrary::Pdf);
    } catch (const std::runtime_error& error) {
        // The library's message gains the file's name here; errors from writeFileAtomically,
        // outside the try, pass on as they are.
        throw std::runtime_error("cannot write " + path + ": " + error.what());
    }
    writeFileAtomically(path, bytes);
}
