/*
 * Keeps one path that is a placeholder file until Make turns it into a directory; made_ records
 * which, and so decides how the destructor clears it and whether Written searches.
 */
#include "mesh/scratch_dir.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/messages.h"

namespace vx {

namespace stdfs = std::filesystem;

ScratchDir::ScratchDir(const std::string& prefix) : name_(fs::UniqueTempFile(prefix)) {}

ScratchDir::~ScratchDir() {
  if (name_.empty()) return;
  std::error_code ec;
  if (made_) stdfs::remove_all(name_, ec);
  else stdfs::remove(name_, ec);
}

bool ScratchDir::Make() {
  if (made_) return true;
  if (name_.empty()) {
    ShowMessage("Unable to open a temporary file");
    return false;
  }
  std::error_code ec;
  // The placeholder occupies this very path, and create_directory fails while a file stands there.
  stdfs::remove(name_, ec);
  made_ = stdfs::create_directory(name_, ec);
  if (!made_) ShowMessage("Unable to open a temporary file");
  return made_;
}

std::string ScratchDir::Written(const std::string& stem) const {
  if (!made_) return {};
  std::error_code ec;
  for (const auto& e : stdfs::directory_iterator(name_, ec)) {
    const std::string name = e.path().filename().string();
    // Cut at the first dot: "Wing.a.pch" gives "Wing" and matches the stem "wing", but a stem
    // containing a dot matches nothing.
    const std::string base = name.substr(0, name.find('.'));
    if (fs::UpperName(base) == fs::UpperName(stem)) return e.path().string();
  }
  return {};
}

}  // namespace vx
