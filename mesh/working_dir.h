#pragma once
// A directory of its own for the working files of a run, removed with
// everything in it: working files never take a fixed name among the user's
// files. It is made in one step, readable by the user only, and is removed
// also when SIGINT, SIGTERM or SIGHUP ends the process.
#include <string>

namespace vx {

class WorkingDir {
 public:
  explicit WorkingDir(const std::string& prefix);
  ~WorkingDir();
  WorkingDir(const WorkingDir&) = delete;
  WorkingDir& operator=(const WorkingDir&) = delete;
  // The directory could be made.
  bool ok() const { return !dir_.empty(); }
  // True when the directory is there for a writer; false (after a message)
  // when it could not be made.
  bool Make() const;
  // The path of `name` in the directory.
  std::string operator/(const std::string& name) const { return dir_ + name; }
  // The file a writer made from `stem`, whatever its extension; empty when
  // there is none.
  std::string Written(const std::string& stem) const;

 private:
  std::string dir_;  // with a trailing '/'
};

}  // namespace vx
