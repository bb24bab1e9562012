#include "formats/save_files.h"

#include <functional>

#include "formats/lft_file.h"
#include "formats/wi_file.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/prompts.h"

namespace vx {
namespace {

void CompleteName(std::string& name, const char* extension, const std::string& dir) {
  name = SetExt(name, extension);
  if (!HasPath(name)) PrependDir(name, dir);
}

// Settles the name (asking before an existing file is replaced) and writes.
int Save(std::string& name, const char* extension, const std::string& dir, const char* question,
         const std::function<int(const std::string&)>& write) {
  CompleteName(name, extension, dir);
  while (FileExists(name) &&
         !AskOkCancel(FileNamePart(fs::ShownName(name)) + " exists. Overwrite?")) {
    name.clear();
    if (!GetFnam(&name, question)) {
      name.clear();
      return 0;
    }
    CompleteName(name, extension, dir);
  }
  // The writer's result, not a plain 1: a file that could not be written is
  // not reported as saved.
  return write(name) ? 1 : 0;
}

}  // namespace

int SaveLft(std::string& name, const Body& body, const DirSettings& dirs) {
  return Save(name, "LFT", dirs.current.lft, ".LFT file name",
              [&](const std::string& path) { return WriteLft(body, path); });
}

int SaveWrf(std::string& name, const Body& body, const DirSettings& dirs) {
  return Save(name, "WRF", dirs.current.wi, ".WRF file name",
              [&](const std::string& path) { return WriteLft(body, path); });
}

int SaveWi(std::string& name, Wing& wing, const DirSettings& dirs) {
  return Save(name, "WI", dirs.current.wi, ".WI file name",
              [&](const std::string& path) { return WriteWi(wing, path, dirs); });
}

}  // namespace vx
