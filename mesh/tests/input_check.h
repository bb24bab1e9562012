#pragma once
// The panel-code input file read back the way the panel code reads it: the
// records around the patches by a small Fortran reader with namelist input
// (mesh/tests/input_reader.f90, its path in VX_INPUT_READER), the patch
// part by the patch reader of formats/tests/patch_check.h.
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/tests/test_files.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

// The records around the patches as the panel code's namelist input reads
// them: each group's values by group name (the wake-patch records in
// order under "WAKE2"), the wake name under "WAKENAME".
struct InputReadBack {
  std::multimap<std::string, std::vector<double>> groups;
  std::string wakeName;
  std::string error;
  std::vector<double> Group(const std::string& name) const {
    auto it = groups.find(name);
    return it == groups.end() ? std::vector<double>{} : it->second;
  }
};

inline InputReadBack ReadInputRecords(const std::string& path) {
  InputReadBack out;
  const std::string command = std::string("'") + VX_INPUT_READER + "' '" + path + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    out.error = "cannot run the reader";
    return out;
  }
  char buffer[2048];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind("ERROR", 0) == 0) out.error = line;
    else if (line.rfind("WAKENAME ", 0) == 0) out.wakeName = line.substr(9);
    else {
      std::istringstream in(line);
      std::string group;
      in >> group;
      std::vector<double> values;
      for (double v; in >> v;) values.push_back(v);
      out.groups.emplace(group, values);
    }
  }
  if (pclose(pipe) != 0 && out.error.empty()) out.error = "reader failed";
  return out;
}

// The patch part of an input file (from the first patch record up to the
// wake header) as a patch file of its own, for the patch reader.
inline std::string PatchPart(const std::string& inPath, const std::string& outPath) {
  const std::string text = ReadAll(inPath);
  const std::size_t from = text.find(" &PATCH1"), to = text.find(" &WAKE1");
  WriteAll(outPath, from == std::string::npos || to == std::string::npos ? "" : text.substr(from, to - from));
  return outPath;
}

}  // namespace
}  // namespace vx
