/*
 * Looks the library up on the first call; if that throws, the next call tries again.
 */
#include "geometry/MeshLibrary.h"

#include "host/ProgramModule.h"

const MeshLibrary& meshLibrary() {
    static const MeshLibrary* library = reinterpret_cast<MeshLibraryEntry>(
        programModuleEntry(ClearanceModuleName, MeshLibrarySymbol, "clearance module"))();
    return *library;
}
