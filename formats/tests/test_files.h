#pragma once
// Helpers of the file tests: a scratch directory per test, whole-file reads
// and writes, and comparison of texts apart from their date lines.
#include <cstddef>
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
class TestDir {
 public:
  TestDir();
  ~TestDir();
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// A path of exactly `length` characters in `dir`: a subdirectory (made
// here, when the file system takes a name that long) as long as that
// takes, then `name`.
std::string PathOfLength(const TestDir& dir, std::size_t length, const std::string& name);

// Scripted test with a scratch directory.
class FileTest : public Scripted {
 protected:
  TestDir dir;
};

}  // namespace vx::test
