#pragma once
// A directory of its own for the working files of a run, removed with
// everything in it: working files never take a fixed name among the user's
// files. A placeholder file reserves its unique name; the directory takes
// its place only when a writer needs it, so that a run whose data all stay
// in memory makes and removes no directory (which can cost more than the
// rest of the run).
#include <string>

namespace vx {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // The unique name could be reserved.
  bool ok() const { return !name_.empty(); }
  // Puts the directory in place of the placeholder; false (after a
  // message) when it cannot be made.
  bool Make();
  // The path of `name` in the directory.
  std::string operator/(const std::string& name) const { return name_ + "/" + name; }
  // The file a writer made from `stem`, whatever its extension; empty when
  // there is none.
  std::string Written(const std::string& stem) const;

 private:
  std::string name_;
  bool made_ = false;
};

}  // namespace vx
