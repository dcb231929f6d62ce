#ifndef MOUNDRY_EXPORT_SCENEWRITER_H
#define MOUNDRY_EXPORT_SCENEWRITER_H

#include "export/SceneModel.h"

#include <string>

// The glTF library's part of the export: a SceneModel as the bytes of a
// glTF 2.0 file. It lives in the program's glTF module, which alone links
// the library and is loaded on the first export, so that a start that
// exports nothing does not load it.
class SceneWriter {
public:
    virtual ~SceneWriter() = default;
    // The whole file: binary (.glb), or JSON with its buffer embedded
    // (.gltf). Throws std::runtime_error when the library cannot write it.
    virtual std::string write(const SceneModel& model, bool binary) const = 0;
};

// The glTF module's writer, loaded on first use and kept. Throws
// std::runtime_error when the module is missing.
const SceneWriter& sceneWriter();

// The module's one entry point.
extern "C" const SceneWriter* moundrySceneWriter();
using SceneWriterEntry = const SceneWriter* (*)();
constexpr const char* SceneWriterSymbol = "moundrySceneWriter";
constexpr const char* GltfModuleName = "moundry-gltf.so";

#endif
