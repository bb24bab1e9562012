#pragma once
// Helpers of the file tests: a scratch directory per test, whole-file reads
// and writes, and comparison of texts apart from their date lines.
#include <string>

#include "platform/tests/script_fixture.h"

namespace vx::test {

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& text);
// The text without the lines that begin with "Date:" or "Last revision:".
std::string WithoutDates(const std::string& text);
// A fixture path under formats/tests/data.
std::string DataFile(const std::string& name);

// A fresh empty directory (with a trailing '/') for one test, removed after it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// Scripted test with a scratch directory.
class FileTest : public Scripted {
 protected:
  ScratchDir dir;
};

}  // namespace vx::test
