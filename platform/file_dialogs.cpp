/*
 * Fills a request for the backend's file dialog and turns the chosen names into absolute paths
 * with upper-case file names. Paths that are too long are refused with a message. A successful
 * choice also moves the working directory, which is where the next dialog starts when no folder
 * has been set.
 */
#include "platform/file_dialogs.h"

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"

namespace vx {

namespace {
ModuleState<std::string> g_dirStorage;
std::string& DirStorage() {
  return *g_dirStorage;
}

// Paths are kept in 255-character buffers by the callers' records.
constexpr size_t kPathMax = 254;

// A path of 254 characters passes, one of 255 is refused.
bool TooLong(const std::string& path) {
  if (path.size() <= kPathMax) return false;
  ShowMessage("Path longer than 254 characters:\n" + path);
  return true;
}

std::string StartDir() {
  const std::string& dir = FileDialogDir();
  return dir.empty() ? fs::CurrentDir() : dir;
}
}  // namespace

void SetFileDialogDir(const std::string& dir) { DirStorage() = dir; }
const std::string& FileDialogDir() { return DirStorage(); }

std::string StartPattern(const std::string& ext) {
  if (ext == "*") return "*.*";
  return "*." + ext;
}

int GetFileName(std::string* path, const std::string& filter, std::string* ext, int open, const std::string& title) {
  FileDialogRequest req;
  req.open = open != 0;
  req.title = title;
  req.filter = filter;
  // "*" stands for any extension, so no default is passed on.
  req.defExt = *ext == "*" ? "" : *ext;
  req.startDir = StartDir();
  req.startName = StartPattern(*ext);
  std::vector<std::string> chosen;
  if (!CurrentBackend().RunFileDialog(req, chosen) || chosen.empty()) return 0;
  std::string full = fs::UpperName(fs::Absolute(chosen.front()));
  // Nothing has been written yet, so a refused path leaves the caller's values as they were, just
  // as Cancel does.
  if (TooLong(full)) return 0;
  *path = full;
  std::string name = fs::NamePart(full);
  size_t dot = name.rfind('.');
  // The name is already upper-cased: "plan.html" gives "HTM", and a name ending in a dot gives an
  // empty extension.
  if (dot != std::string::npos) *ext = name.substr(dot + 1, 3);
  // Like the platform dialog, choosing a file moves the working directory to
  // its folder: files opened by a bare name are then sought there.
  fs::SetCurrentDir(fs::DirPart(full));
  return 1;
}

int GetFileNames(std::vector<std::string>* names, const std::string& filter, const std::string& ext) {
  names->clear();
  FileDialogRequest req;
  req.open = true;
  req.multi = true;
  req.filter = filter;
  // Drops one leading dot, then cuts to three characters: ".html" becomes "htm".
  std::string e = !ext.empty() && ext[0] == '.' ? ext.substr(1) : ext;
  e = e.substr(0, 3);
  req.defExt = e == "*" ? "" : e;
  req.startDir = StartDir();
  req.startName = "*." + e;
  std::vector<std::string> chosen;
  if (!CurrentBackend().RunFileDialog(req, chosen)) return 0;
  for (const std::string& p : chosen) {
    std::string full = fs::UpperName(fs::Absolute(p));
    // A refused path is left out alone; the others are still returned.
    if (!TooLong(full)) names->push_back(full);
  }
  // Comes after the loop because relative names are resolved against the old working directory.
  if (!chosen.empty()) fs::SetCurrentDir(fs::DirPart(fs::Absolute(chosen.front())));
  return static_cast<int>(names->size());
}

}  // namespace vx
