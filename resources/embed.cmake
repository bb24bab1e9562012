# Writes OUT: a C++ source holding each *.rc file of DIR as a raw string.
# MODE "program" (the default) defines the program's EmbeddedFiles(); MODE
# "tests" registers the files with the resources at start-up instead, for
# templates and menus that only the tests use.
file(GLOB FILES ${DIR}/*.rc)
list(SORT FILES)
set(entries "")
foreach(f ${FILES})
  file(READ ${f} text)
  get_filename_component(name ${f} NAME)
  string(APPEND entries "    {\"${name}\", R\"vxrc(${text})vxrc\"},\n")
endforeach()
if(MODE STREQUAL "tests")
  set(body "#include \"platform/resources.h\"\n\nnamespace vx::res {\n\nnamespace {\nconst bool registered = [] {\n  static const EmbeddedFile files[] = {\n${entries}  };\n  for (const EmbeddedFile& f : files) RegisterEmbeddedFile(f);\n  return true;\n}();\n}  // namespace\n\n}  // namespace vx::res\n")
else()
  set(body "#include \"platform/resources.h\"\n\nnamespace vx::res {\n\nconst std::vector<EmbeddedFile>& EmbeddedFiles() {\n  static const std::vector<EmbeddedFile> files = {\n${entries}  };\n  return files;\n}\n\n}  // namespace vx::res\n")
endif()
file(WRITE ${OUT} "${body}")
