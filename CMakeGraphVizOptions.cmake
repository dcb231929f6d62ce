# What `cmake --graphviz=folders.dot .` draws in a build folder: the
# program's folders as their libraries, and which links which, without the
# tests, the benchmarks, the modules and the libraries from outside.
set(GRAPHVIZ_GRAPH_NAME "moundry_folders")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_INTERFACE_LIBS FALSE)
set(GRAPHVIZ_MODULE_LIBS FALSE)
set(GRAPHVIZ_OBJECT_LIBS FALSE)
set(GRAPHVIZ_EXECUTABLES FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^moundry_fuzz_checks$")
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
