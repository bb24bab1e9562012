#include "platform/files.h"

#include "platform/answer_spell.h"
#include "platform/files_internal.h"
#include "platform/module_state.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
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

// Only "r" and "rb" leave a file as it was; "r+" writes into it.
bool IsReadMode(const char* mode) { return mode[0] == 'r' && std::strchr(mode, '+') == nullptr; }

// Only ever raised, so that a stamp never matches one taken before a change,
// not even across a reset of the module state that keeps stamps.
constinit std::uint64_t g_changes = 0;
std::uint64_t& Changes() { return g_changes; }

}  // namespace

namespace {
// The errno of the last failure to make, write or replace a file; 0 for none.
ModuleState<int> g_lastFailure;
}  // namespace

namespace detail {
void NoteChange() { ++Changes(); }
void ForgetFailure() { *g_lastFailure = 0; }
void NoteFailure(int err) { *g_lastFailure = err; }
}  // namespace detail

std::string FailureCause() {
  switch (*g_lastFailure) {
    case ENOSPC:
    case EDQUOT: return "no space left on the device";
    case EROFS: return "the disk is read-only";
    default: return {};
  }
}

std::string WithCause(std::string message) {
  const std::string cause = FailureCause();
  if (cause.empty()) return message;
  const bool lineEnd = !message.empty() && message.back() == '\n';
  if (lineEnd) message.pop_back();
  message += ": " + cause;
  if (lineEnd) message += '\n';
  return message;
}

using detail::FaultStep;
using detail::InjectedFault;
using detail::KeptAfterAsking;
using detail::NoteChange;
using detail::OwnedBySpell;

std::uint64_t ChangeCount() { return Changes(); }

bool StampOf(const std::string& path, FileStamp& out) {
  out = FileStamp{};
  if (path.empty()) return false;
  struct stat st;
  // The name itself first (one call when it exists), as Resolve does.
  std::string actual = path;
  if (::stat(path.c_str(), &st) != 0) {
    actual = Resolve(path);
    if (actual.empty() || ::stat(actual.c_str(), &st) != 0) return false;
  }
  out.path = std::move(actual);
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  out.size = static_cast<std::int64_t>(st.st_size);
  out.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  out.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  out.changes = Changes();
  return true;
}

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

std::string ShownName(const std::string& path) {
  std::string actual = Resolve(path);
  return actual.empty() ? path : actual;
}

std::string ReadFailure(const std::string& path, const std::string& said) {
  const std::string name = NamePart(path);
  const bool extOnly = name.size() > 1 && name[0] == '.' && name.find('.', 1) == std::string::npos;
  if (!name.empty() && !extOnly) return said;
  return "No " + (extOnly ? name + " " : std::string()) + "file name given: type the name of the file";
}

std::string WithMissingFolder(const std::string& said, const std::string& path) {
  std::string dir = DirPart(path);
  if (dir.size() > 1 && IsDirSeparator(dir.back())) dir.pop_back();
  if (dir.empty() || IsDirectory(dir)) return said;
  return said + ": the folder " + dir + " does not exist";
}

std::string CantOpen(const std::string& path, const std::string& end) {
  return WithMissingFolder("Can't open " + ShownName(path), path) + end;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

File Open(const std::string& path, const char* mode) {
  detail::ForgetFailure();
  if (path.empty()) return nullptr;
  std::string actual = Resolve(path);
  if (IsReadMode(mode)) {
    if (actual.empty() || InjectedFault(FaultStep::OpenRead)) return nullptr;
    return File(std::fopen(actual.c_str(), mode));
  }
  // Appending to a file changes none of its text: only a kept file is
  // held; "w" and "r+" change what is there, and ask first.
  const bool appending = mode[0] == 'a';
  if (!actual.empty() && (appending ? IsKeptUnchanged(actual) : KeptAfterAsking(actual)))
    return mode[0] == 'r' ? detail::OpenKeptForUpdate(actual) : OpenDiscarding();
  NoteChange();
  // Writing over a file that exists under another case replaces it.
  const std::string& opened = actual.empty() ? path : actual;
  File f(InjectedFault(FaultStep::Create) ? nullptr : std::fopen(opened.c_str(), mode));
  if (!f) detail::NoteFailure(errno);
  // A file written anew, or made by this open, is the spell's own; one
  // appended to stays the user's.
  if (f && (!appending || actual.empty())) OwnedBySpell(opened);
  return f;
}

bool Remove(const std::string& path) {
  std::string actual = Resolve(path);
  if (actual.empty() || KeptAfterAsking(actual)) return true;
  NoteChange();
  return std::remove(actual.c_str()) == 0;
}

bool Rename(const std::string& from, const std::string& to) {
  std::string src = Resolve(from);
  if (src.empty()) return false;
  if (KeptAfterAsking(src)) return true;
  std::string dst = Resolve(to);
  NoteChange();
  // Onto a kept file: the file stays, and the source goes as the rename
  // would have taken it away.
  if (!dst.empty() && KeptAfterAsking(dst)) return std::remove(src.c_str()) == 0;
  const std::string& target = dst.empty() ? to : dst;
  if (std::rename(src.c_str(), target.c_str()) != 0) return false;
  OwnedBySpell(target);
  return true;
}

namespace {
ModuleState<std::string> g_programDirStorage;
std::string& ProgramDirStorage() {
  return *g_programDirStorage;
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

namespace {

// The process's private directory. It is removed at any end of the process
// that can be caught, a signal's included, so the path is kept where a
// handler can read it: written once, before the handlers are installed,
// and only by the process that made it (a forked child that makes working
// files makes a directory of its own, and never removes its parent's).
constinit char g_privateRoot[PATH_MAX] = {};
constinit volatile std::sig_atomic_t g_privateRootReady = 0;
constinit volatile pid_t g_privateRootOwner = 0;
bool g_endHandlersInstalled = false;

struct LinuxDirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[1];
};

bool IsDotEntry(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// Empties the directory open as `dirFd`, down to `depth` levels of
// subdirectories, with calls that are safe in a signal handler only: no
// allocation, no locks, nothing but system calls. Entries removed while the
// directory is read may make the reading skip others, so it is read again
// until a pass finds nothing left to remove.
void EmptyDirectory(int dirFd, int depth) {
  alignas(LinuxDirent64) char buffer[2048];
  for (int pass = 0; pass < 16; ++pass) {
    if (::lseek(dirFd, 0, SEEK_SET) < 0) return;
    bool removed = false;
    for (;;) {
      const long n = ::syscall(SYS_getdents64, dirFd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        const auto* e = reinterpret_cast<const LinuxDirent64*>(buffer + at);
        at += e->d_reclen;
        if (IsDotEntry(e->d_name)) continue;
        if (e->d_type != DT_DIR && ::unlinkat(dirFd, e->d_name, 0) == 0) {
          removed = true;
          continue;
        }
        if (depth <= 0) continue;
        const int sub = ::openat(dirFd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        EmptyDirectory(sub, depth - 1);
        ::close(sub);
        if (::unlinkat(dirFd, e->d_name, AT_REMOVEDIR) == 0) removed = true;
      }
    }
    if (!removed) return;
  }
}

// Removes a directory and everything in it; safe in a signal handler.
void RemoveTree(const char* dir) {
  const int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    EmptyDirectory(fd, 8);
    ::close(fd);
  }
  ::rmdir(dir);
}

void RemovePrivateRoot() {
  if (g_privateRootReady && g_privateRootOwner == ::getpid()) RemoveTree(g_privateRoot);
}

void RemovePrivateRootAtExit() { RemovePrivateRoot(); }

extern "C" void OnEndSignal(int sig) {
  // The process ends here: the working files go first, then the signal does
  // what it would have done.
  const int savedErrno = errno;
  RemovePrivateRoot();
  std::signal(sig, SIG_DFL);
  errno = savedErrno;
  std::raise(sig);
}

void InstallEndHandlers() {
  if (g_endHandlersInstalled) return;
  g_endHandlersInstalled = true;
  std::atexit(RemovePrivateRootAtExit);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    auto previous = std::signal(sig, OnEndSignal);
    if (previous != SIG_DFL) std::signal(sig, previous);
  }
}

// A new name in the private directory, made as a file or a directory by
// `make` from its pattern; "" when none could be made.
template <typename Make>
std::string MakeInPrivateDir(const std::string& prefix, const std::string& suffix, Make make) {
  const std::string root = PrivateDir();
  if (root.empty()) return {};
  std::string pattern = root + prefix + "XXXXXX" + suffix;
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!make(buf.data(), static_cast<int>(suffix.size()))) return {};
  return std::string(buf.data());
}

}  // namespace

void RemoveStalePrivateDirs() {
  const std::string dir = TempDir();
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(d)) {
    // "vx-PID-XXXXXX", as PrivateDir makes them.
    const std::string name = e->d_name;
    if (name.size() < 11 || name.compare(0, 3, "vx-") != 0) continue;
    const size_t dash = name.find('-', 3);
    if (dash == std::string::npos || dash == 3 || name.size() != dash + 7) continue;
    bool digits = true;
    for (size_t i = 3; i < dash; ++i) digits = digits && std::isdigit(static_cast<unsigned char>(name[i]));
    if (!digits || dash - 3 > 9) continue;
    const long pid = std::strtol(name.c_str() + 3, nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    // A process that runs, or one that cannot be told (another user's),
    // keeps its directory.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    stale.push_back(name);
  }
  ::closedir(d);
  for (const std::string& name : stale) {
    const std::string path = dir + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    RemoveTree(path.c_str());
  }
}

std::string PrivateDir() {
  // Made again when something else removed it.
  if (g_privateRootReady && g_privateRootOwner == ::getpid() && IsDirectory(g_privateRoot))
    return std::string(g_privateRoot) + "/";
  std::string pattern = TempDir() + "vx-" + std::to_string(::getpid()) + "-XXXXXX";
  if (pattern.size() >= sizeof g_privateRoot) return {};
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return {};
  g_privateRootReady = 0;
  std::memcpy(g_privateRoot, buf.data(), buf.size());
  g_privateRootOwner = ::getpid();
  g_privateRootReady = 1;
  InstallEndHandlers();
  return std::string(g_privateRoot) + "/";
}

std::string UniqueTempFile(const std::string& prefix, const std::string& suffix) {
  const std::string name = MakeInPrivateDir(prefix, suffix, [](char* path, int suffixLength) {
    const int fd = ::mkstemps(path, suffixLength);
    return fd >= 0 && ::close(fd) == 0;
  });
  if (!name.empty()) OwnedBySpell(name);
  return name;
}

File OpenScratchStream() {
  const std::string root = PrivateDir();
  if (root.empty()) return nullptr;
  int fd = ::open(root.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A file system without unnamed files: a named one, unlinked at once.
    const std::string name = UniqueTempFile("scratch");
    if (name.empty()) return nullptr;
    fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    ::unlink(name.c_str());
    if (fd < 0) return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "w+b");
  if (!f) ::close(fd);
  return File(f);
}

std::string MakePrivateTempDir(const std::string& prefix) {
  const std::string dir =
      MakeInPrivateDir(prefix, "", [](char* path, int) { return ::mkdtemp(path) != nullptr; });
  return dir.empty() ? dir : dir + "/";
}

void RemovePrivateTempDir(const std::string& dir) {
  if (dir.empty()) return;
  RemoveTree(dir.c_str());
}

}  // namespace vx::fs
