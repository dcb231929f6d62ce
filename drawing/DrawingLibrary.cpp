/*
 * Loads the drawing module on the first call and hands out its library thereafter.
 */
#include "drawing/DrawingLibrary.h"

#include "host/ProgramModule.h"

const DrawingLibrary& drawingLibrary() {
    static const DrawingLibrary* library = reinterpret_cast<DrawingLibraryEntry>(
        programModuleEntry(DrawingModuleName, DrawingLibrarySymbol, "drawing module"))();
    return *library;
}
