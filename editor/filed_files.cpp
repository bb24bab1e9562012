/*
 * Works in two passes so that a refusal comes before any writing. The first reads the point file
 * of each filed segment that lies outside the directory, settles clashes of name and gathers the
 * texts in memory by target path. The second writes each text once and repoints the segments that
 * share it.
 */
#include "editor/filed_files.h"

#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "model/filenames.h"
#include "platform/files.h"

namespace vx {
namespace {

// Binary mode keeps the bytes as stored, so texts can be compared exactly. An empty file gives an
// empty string; nullopt means it could not be opened or a read failed.
std::optional<std::string> ReadWhole(const std::string& path) {
  fs::File f = fs::Open(path, "rb");
  if (!f) return std::nullopt;
  std::string text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) text.append(buffer, n);
  if (std::ferror(f.get())) return std::nullopt;
  return text;
}

bool WriteWhole(const std::string& path, const std::string& text) {
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) return false;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out.Get()) != text.size()) return false;
  return fs::InPlace(out.Commit());
}

}  // namespace

bool CarryFiledFiles(Body& body, const std::string& lftDir,
                     const std::function<bool(const std::string&)>& askOverwrite,
                     const std::function<void(const std::string&)>& tell) {
  struct Copy {
    std::string text;
    // These point into `body.lines`, so no segment may be added or removed before the second pass
    // ends.
    std::vector<Segment*> segments;
  };
  // Settle every question before anything is copied, so that No leaves the
  // directory as it was.
  std::map<std::string, Copy> copies;  // by target path
  const std::string dir = fs::WithDirSeparator(lftDir);
  for (Moldline& line : body.lines) {
    for (Segment& s : line.segments) {
      if (!s.IsFiled() || s.filedPath.empty()) continue;
      const std::string name = FileNamePart(s.filedPath);
      const std::string target = dir + name;
      // Both sides are made absolute so that a relative and a full path to one directory compare
      // equal.
      if (fs::Absolute(fs::DirPart(s.filedPath)) == fs::Absolute(dir)) continue;
      const std::optional<std::string> text = ReadWhole(s.filedPath);
      if (!text) {
        tell(fs::ShownName(s.filedPath) + " not found");
        return false;
      }
      auto known = copies.find(target);
      if (known != copies.end()) {
        // Two different files of one name cannot both be read back from
        // the one directory.
        if (known->second.text != *text) {
          tell("Two filed point files are named " + fs::ShownName(name));
          return false;
        }
        known->second.segments.push_back(&s);
        continue;
      }
      const std::string there = fs::Resolve(target);
      if (!there.empty()) {
        const std::optional<std::string> old = ReadWhole(there);
        // An existing file that cannot be read counts as different, so the question is still
        // asked.
        if (old && *old == *text) {
          s.filedPath = there;  // the same points are already beside the body
          continue;
        }
        if (!askOverwrite(fs::ShownName(name) + " exists. Overwrite?")) return false;
      }
      copies[target] = {*text, {&s}};
    }
  }
  // A failed write stops here, with earlier targets already written and their segments repointed.
  for (auto& [target, copy] : copies) {
    if (!WriteWhole(target, copy.text)) {
      tell(fs::WithCause("Can't open " + fs::ShownName(target)));
      return false;
    }
    for (Segment* s : copy.segments) s->filedPath = target;
  }
  return true;
}

}  // namespace vx
