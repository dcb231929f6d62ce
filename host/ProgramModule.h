#ifndef MOUNDRY_HOST_PROGRAMMODULE_H
#define MOUNDRY_HOST_PROGRAMMODULE_H

#include <string>

// The program's modules: the parts built as shared objects of their own, so
// that the large libraries only they link are loaded when a feature first
// needs them rather than at every start. A module is looked for beside the
// running program, then in the program's library folder under its prefix
// (lib/.../moundry), then in the folder the program was built in (where the
// test and benchmark programs find it).

// The entry point `symbol` of the module file `moduleName`, loaded now if it
// is not yet; a loaded module is kept until the process ends. Throws
// std::runtime_error saying which module is missing, and why, when it cannot
// be loaded or has no such entry point.
// The folder the running program lies in ("." when it cannot be told).
std::string programFolder();

void* programModuleEntry(const std::string& moduleName, const char* symbol,
                         const std::string& what);

#endif
