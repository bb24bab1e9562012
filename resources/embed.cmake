# Writes OUT: a C++ source holding each file of FILES as a raw string.
set(body "#include \"platform/resources.h\"\n\nnamespace vx::res {\n\nconst std::vector<EmbeddedFile>& EmbeddedFiles() {\n  static const std::vector<EmbeddedFile> files = {\n")
foreach(f ${FILES})
  file(READ ${f} text)
  get_filename_component(name ${f} NAME)
  string(APPEND body "    {\"${name}\", R\"vxrc(${text})vxrc\"},\n")
endforeach()
string(APPEND body "  };\n  return files;\n}\n\n}  // namespace vx::res\n")
file(WRITE ${OUT} "${body}")
