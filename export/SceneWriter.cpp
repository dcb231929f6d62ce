/*
 * Keeps the glTF module's writer in a static; a lookup that throws is tried again on the next
 * call.
 */
#include "export/SceneWriter.h"

#include "host/ProgramModule.h"

const SceneWriter& sceneWriter() {
    static const SceneWriter* writer = reinterpret_cast<SceneWriterEntry>(
        programModuleEntry(GltfModuleName, SceneWriterSymbol, "glTF module"))();
    return *writer;
}
