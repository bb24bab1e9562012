#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vx::fs {

namespace {

bool Same(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool StatExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool IsReadMode(const char* mode) { return mode[0] == 'r'; }

}  // namespace

bool IsDirSeparator(char c) { return c != '\0' && std::strchr(kDirSeparators, c) != nullptr; }

std::string DirPart(const std::string& path) {
  size_t slash = path.find_last_of(kDirSeparators);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  size_t slash = path.find_last_of(kDirSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithDirSeparator(std::string dir) {
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

std::string UpperName(const std::string& path) {
  std::string name = NamePart(path);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return DirPart(path) + name;
}

std::string LowerName(const std::string& path) {
  std::string name = NamePart(path);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return DirPart(path) + name;
}

std::string Resolve(const std::string& path) {
  if (path.empty()) return {};
  if (StatExists(path)) return path;
  // The file system itself separates at '/' only.
  const size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return {};
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (Same(e->d_name, name)) {
      found = dir + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

bool Exists(const std::string& path) { return !Resolve(path).empty(); }

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

File Open(const std::string& path, const char* mode) {
  if (path.empty()) return nullptr;
  std::string actual = Resolve(path);
  if (IsReadMode(mode)) {
    if (actual.empty()) return nullptr;
    return File(std::fopen(actual.c_str(), mode));
  }
  // Writing over a file that exists under another case replaces it.
  return File(std::fopen(actual.empty() ? path.c_str() : actual.c_str(), mode));
}

bool Remove(const std::string& path) {
  std::string actual = Resolve(path);
  if (actual.empty()) return true;
  return std::remove(actual.c_str()) == 0;
}

bool Rename(const std::string& from, const std::string& to) {
  std::string src = Resolve(from);
  if (src.empty()) return false;
  std::string dst = Resolve(to);
  return std::rename(src.c_str(), dst.empty() ? to.c_str() : dst.c_str()) == 0;
}

namespace {
std::string& ProgramDirStorage() {
  static std::string dir;
  return dir;
}
}  // namespace

std::string ProgramDir() {
  std::string& dir = ProgramDirStorage();
  if (dir.empty()) {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
      buf[n] = '\0';
      std::string exe = buf;
      dir = exe.substr(0, exe.rfind('/') + 1);
    } else {
      dir = CurrentDir();
    }
  }
  return dir;
}

void SetProgramDir(const std::string& dir) { ProgramDirStorage() = WithSlash(dir); }

std::string CurrentDir() {
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return "./";
  return WithSlash(buf);
}

bool SetCurrentDir(const std::string& dir) { return ::chdir(dir.c_str()) == 0; }

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return CurrentDir() + path;
}

std::string TempDir() {
  const char* env = std::getenv("TMPDIR");
  std::string dir = env && *env ? env : "/tmp";
  if (::access(dir.c_str(), W_OK) != 0) dir = CurrentDir();
  return WithSlash(dir);
}

std::string UniqueTempFile(const std::string& prefix) {
  std::string pattern = TempDir() + prefix + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = ::mkstemp(buf.data());
  if (fd < 0) return {};
  ::close(fd);
  return std::string(buf.data());
}

ReplacingFile::ReplacingFile(const std::string& target) {
  std::string resolved = Resolve(target);
  target_ = resolved.empty() ? target : resolved;
  std::string pattern = target_ + ".tmpXXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = ::mkstemp(buf.data());
  if (fd < 0) return;
  ::fchmod(fd, 0644);  // an ordinary data file, not a private temporary one
  temp_ = buf.data();
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) {
    ::close(fd);
    std::remove(temp_.c_str());
    temp_.clear();
    return;
  }
  file_.reset(f);
}

ReplacingFile::~ReplacingFile() {
  if (!temp_.empty()) {
    file_.reset();
    std::remove(temp_.c_str());
  }
}

bool ReplacingFile::Commit() {
  if (!file_) return false;
  bool ok = std::fflush(file_.get()) == 0 && !std::ferror(file_.get());
  ok = std::fclose(file_.release()) == 0 && ok;
  if (!ok) return false;  // the destructor removes the temporary file
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) return false;
  temp_.clear();
  return true;
}

}  // namespace vx::fs
