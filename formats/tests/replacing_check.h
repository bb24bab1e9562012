#pragma once
// The fault test of a writer that replaces a file, for the writers of every
// folder: each step of the replacement made to fail over an existing file,
// and the target found byte for byte as before, nothing left beside it, and
// the failing step said.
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
  // complete file could not take the target's place ("" for none).
  std::function<std::string(const std::string& path)> notWritten, notReplaced;
};

// Runs every writer clean, with a full disk, a failed flush to disk and a
// failed rename, each over an old file in `dir` (emptied before each run).
// The messages are answered through the script.
void CheckReplacingWriters(const std::string& dir, const std::vector<ReplacingWriter>& writers);

}  // namespace vx::test
