/*
 * Gives file tests a scratch directory and ways to fill and read it. A TestDir makes its directory
 * when built and removes it when destroyed, so paths under it hold only while it lives. Files go
 * through binary streams, which keep line ends as written.
 */
#include "formats/tests/test_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/files.h"

namespace vx::test {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string WithoutDates(const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.rfind("Date:", 0) == 0 || line.rfind("Last revision:", 0) == 0) continue;
    out += line + "\n";
  }
  return out;
}

std::string DataFile(const std::string& name) { return std::string(VX_TEST_DATA) + "/" + name; }

std::string PathOfLength(const TestDir& dir, std::size_t length, const std::string& name) {
  // With length 100, a directory path of 20 and a name of 5, 74 letters are used: 20 + 74 + 1 + 5.
  const std::string sub = dir / std::string(length - dir.path().size() - 1 - name.size(), 'd');
  std::error_code ec;  // a name too long for the file system stays unmade
  std::filesystem::create_directory(sub, ec);
  return sub + "/" + name;
}

TestDir::TestDir() {
  path_ = fs::UniqueTempFile("vxfmt");
  // The temporary file must go first, since the directory takes over its name.
  std::filesystem::remove(path_);
  std::filesystem::create_directories(path_);
  path_ += "/";
}

TestDir::~TestDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace vx::test
