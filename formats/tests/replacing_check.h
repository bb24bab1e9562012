#pragma once
// The fault test of a writer that replaces a file, for the writers of every
// folder: each step of the replacement made to fail over an existing file,
// and the target found byte for byte as before, nothing left beside it, and
// the failing step said. A writer that replaces two files together is
// tested at each step of each file: both stay as they were.
#include <functional>
#include <string>
#include <vector>

#include "platform/tests/script_fixture.h"

namespace vx::test {

struct ReplacingWriter {
  const char* file;  // the target's name in the scratch directory
  // Writes the target; true when it says the new text is in place.
  std::function<bool(const std::string& path)> write;
  // The message shown when a write or the flush failed, and when the
  // complete file could not take the target's place ("" for none), for
  // the path of the file whose step failed.
  std::function<std::string(const std::string& path)> notWritten, notReplaced;
  // A file replaced together with `file`, written after it in the same
  // directory (null for none). Each file's text is taken to reach the disk
  // in one write.
  const char* second = nullptr;
  // The renames and links `file` takes to its place: 2 when it holds its
  // old version meanwhile (to put it back or keep it as its backup).
  int firstRenames = 1;
  // The name under which `file` keeps its old version once replaced (null
  // for none).
  const char* backup = nullptr;
  // The same for `second`.
  const char* secondBackup = nullptr;
  // Writes the target as `write` does but abandons it before it is put in
  // place (null for a writer that cannot): the old file stays, nothing is
  // said.
  std::function<void(const std::string& path)> abandon = nullptr;
  // The questions the writer asks before writing (answered OK), in order.
  std::function<std::vector<std::string>(const std::string& path)> questions = nullptr;
};

// Runs every writer clean, with a full disk, a failed flush to disk and a
// failed rename, and abandoned when it can be, each over an old file in
// `dir` (emptied before each run).
// The messages are answered through the script.
void CheckReplacingWriters(const std::string& dir, const std::vector<ReplacingWriter>& writers);

}  // namespace vx::test
