/*
 * Owns one temporary directory: the constructor makes it, the destructor removes it, and an empty
 * dir_ stands for a failed creation, which both Make and Written test first.
 */
#include "mesh/working_dir.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/messages.h"

namespace vx {

namespace stdfs = std::filesystem;

WorkingDir::WorkingDir(const std::string& prefix) : dir_(fs::MakePrivateTempDir(prefix)) {}

WorkingDir::~WorkingDir() { fs::RemovePrivateTempDir(dir_); }

bool WorkingDir::Make() const {
  if (!dir_.empty()) return true;
  ShowMessage("Unable to open a temporary file");
  return false;
}

std::string WorkingDir::Written(const std::string& stem) const {
  if (dir_.empty()) return {};
  std::error_code ec;
  for (const auto& e : stdfs::directory_iterator(dir_, ec)) {
    const std::string name = e.path().filename().string();
    // The base ends at the first dot, so a file "wing.a.b" is found by the stem "wing".
    const std::string base = name.substr(0, name.find('.'));
    if (fs::UpperName(base) == fs::UpperName(stem)) return e.path().string();
  }
  return {};
}

}  // namespace vx
