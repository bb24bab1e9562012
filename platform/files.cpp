#include "platform/files.h"

#include "platform/file_faults.h"
#include "platform/module_state.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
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

// The steps the test seam can make fail (see InjectedFault below).
enum class FaultStep { Write, Flush, Rename, OpenRead };
bool InjectedFault(FaultStep step);

// Only ever raised, so that a stamp never matches one taken before a change,
// not even across a reset of the module state that keeps stamps.
constinit std::uint64_t g_changes = 0;
std::uint64_t& Changes() { return g_changes; }

// Called before a file is written, replaced, renamed or removed, so that a
// stamp taken before the change differs from one taken after it.
void NoteChange() { ++Changes(); }

// The files an answer spell keeps unchanged, by where they lie on disk (any
// spelling of a name reaches the same file), and the answers given.
struct FileId {
  std::uint64_t device = 0, inode = 0;
  bool operator==(const FileId&) const = default;
};
struct Spell {
  bool running = false;
  std::function<bool(const std::string&)> ask;
  std::vector<FileId> kept, replaced;
};
ModuleState<Spell> g_spell;

bool IdOf(const std::string& path, FileId& id) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    const std::string actual = Resolve(path);
    if (actual.empty() || ::stat(actual.c_str(), &st) != 0) return false;
  }
  id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return true;
}

bool Holds(const std::vector<FileId>& ids, const std::string& path) {
  FileId id;
  return !ids.empty() && IdOf(path, id) && std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The stream of OpenDiscarding: it counts the text and keeps none.
struct Discarding {
  off64_t taken = 0;
};

ssize_t DiscardingWrite(void* cookie, const char*, size_t size) {
  static_cast<Discarding*>(cookie)->taken += static_cast<off64_t>(size);
  return static_cast<ssize_t>(size);
}

// Only the position can be asked for (ftell): the text runs forward.
int DiscardingSeek(void* cookie, off64_t* offset, int whence) {
  const off64_t taken = static_cast<Discarding*>(cookie)->taken;
  if (!(*offset == 0 && whence == SEEK_CUR) && !(*offset == taken && whence == SEEK_SET)) return -1;
  *offset = taken;
  return 0;
}

int DiscardingClose(void* cookie) {
  delete static_cast<Discarding*>(cookie);
  return 0;
}

}  // namespace

AnswerSpell::AnswerSpell(std::function<bool(const std::string&)> ask) : outermost_(!g_spell->running) {
  if (outermost_) *g_spell = Spell{true, std::move(ask), {}, {}};
}

AnswerSpell::~AnswerSpell() {
  if (outermost_) *g_spell = Spell{};
}

bool InAnswerSpell() { return g_spell->running; }

ReplaceAnswer AnswerFor(const std::string& path) {
  if (!g_spell->running) return ReplaceAnswer::NotAsked;
  if (Holds(g_spell->kept, path)) return ReplaceAnswer::Keep;
  if (Holds(g_spell->replaced, path)) return ReplaceAnswer::Replace;
  return ReplaceAnswer::NotAsked;
}

void Answer(const std::string& path, ReplaceAnswer answer) {
  FileId id;
  if (!g_spell->running || answer == ReplaceAnswer::NotAsked || !IdOf(path, id)) return;
  (answer == ReplaceAnswer::Keep ? g_spell->kept : g_spell->replaced).push_back(id);
}

bool MayChange(const std::string& path) {
  if (!g_spell->running) return true;
  switch (AnswerFor(path)) {
    case ReplaceAnswer::Replace:
      return true;
    case ReplaceAnswer::Keep:
      return false;
    case ReplaceAnswer::NotAsked:
      break;
  }
  const std::string actual = Resolve(path);
  if (actual.empty()) return true;
  const bool change = !g_spell->ask || g_spell->ask(actual);
  Answer(actual, change ? ReplaceAnswer::Replace : ReplaceAnswer::Keep);
  return change;
}

bool IsKeptUnchanged(const std::string& path) { return g_spell->running && Holds(g_spell->kept, path); }

namespace {

// A file made or written anew in a spell is the spell's own: nothing asks
// about it again.
void OwnedBySpell(const std::string& path) {
  if (g_spell->running) Answer(path, ReplaceAnswer::Replace);
}

// Asks, when the spell has not been told yet, whether an existing file may
// be changed; true when it is to be kept.
bool KeptAfterAsking(const std::string& path) { return !MayChange(path); }

}  // namespace

File OpenDiscarding() {
  auto* sink = new Discarding;
  const cookie_io_functions_t io{nullptr, &DiscardingWrite, &DiscardingSeek, &DiscardingClose};
  std::FILE* f = ::fopencookie(sink, "w", io);
  if (!f) delete sink;
  return File(f);
}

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

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

File Open(const std::string& path, const char* mode) {
  if (path.empty()) return nullptr;
  std::string actual = Resolve(path);
  if (IsReadMode(mode)) {
    if (actual.empty() || InjectedFault(FaultStep::OpenRead)) return nullptr;
    return File(std::fopen(actual.c_str(), mode));
  }
  const bool appending = mode[0] == 'a';
  if (!actual.empty() && (appending ? IsKeptUnchanged(actual) : KeptAfterAsking(actual))) return OpenDiscarding();
  NoteChange();
  // Writing over a file that exists under another case replaces it.
  const std::string& opened = actual.empty() ? path : actual;
  File f(std::fopen(opened.c_str(), mode));
  if (f && !appending) OwnedBySpell(opened);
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
  std::string dst = Resolve(to);
  if (KeptAfterAsking(src) || (!dst.empty() && KeptAfterAsking(dst))) return true;
  NoteChange();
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

std::string UniqueTempFile(const std::string& prefix) {
  std::string pattern = TempDir() + prefix + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = ::mkstemp(buf.data());
  if (fd < 0) return {};
  ::close(fd);
  OwnedBySpell(buf.data());
  return std::string(buf.data());
}

namespace {

// The private directories alive, removed at any end of the process that can
// be caught. Written only outside signal handlers. They are the process's to
// remove, so no reset of the module state forgets them. The list is never
// destroyed: owners destroyed at the process's end, in any order, still
// take their directories off it.
constinit std::vector<std::string>* g_liveDirectories = nullptr;
bool g_endHandlersInstalled = false;

std::vector<std::string>& LiveDirectories() {
  if (!g_liveDirectories) g_liveDirectories = new std::vector<std::string>;
  return *g_liveDirectories;
}

void RemoveLiveDirectories() {
  if (!g_liveDirectories) return;
  for (const std::string& d : *g_liveDirectories) {
    std::error_code ec;
    std::filesystem::remove_all(d, ec);
  }
}

extern "C" void OnEndSignal(int sig) {
  // The process ends here: the working files go first, then the signal does
  // what it would have done.
  RemoveLiveDirectories();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallEndHandlers() {
  if (g_endHandlersInstalled) return;
  g_endHandlersInstalled = true;
  std::atexit(RemoveLiveDirectories);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    auto previous = std::signal(sig, OnEndSignal);
    if (previous != SIG_DFL) std::signal(sig, previous);
  }
}

}  // namespace

std::string MakePrivateTempDir(const std::string& prefix) {
  std::string pattern = TempDir() + prefix + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return {};
  const std::string dir = std::string(buf.data()) + "/";
  InstallEndHandlers();
  LiveDirectories().push_back(dir);
  return dir;
}

void RemovePrivateTempDir(const std::string& dir) {
  if (dir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  auto& dirs = LiveDirectories();
  dirs.erase(std::remove(dirs.begin(), dirs.end(), dir), dirs.end());
}

// ---------------------------------------------------------------- faults

namespace {

#ifdef VX_FAULT_SEAM
struct Faults {
  int write = 0, flush = 0, rename = 0, openRead = 0;
  int renamesAfter = 0;  // renames that fail right after the armed one
};
ModuleState<Faults> g_armedFaults;
Faults& ArmedFaults() {
  return *g_armedFaults;
}
#endif

// True when the test seam makes this step fail (errno set as the real
// failure would set it). Always false outside test builds.
bool InjectedFault([[maybe_unused]] FaultStep step) {
#ifdef VX_FAULT_SEAM
  Faults& f = ArmedFaults();
  auto countDown = [](int& n) { return n > 0 && --n == 0; };
  switch (step) {
    case FaultStep::Write:
      if (countDown(f.write)) return errno = ENOSPC, true;
      break;
    case FaultStep::Flush:
      if (countDown(f.flush)) return errno = EIO, true;
      break;
    case FaultStep::OpenRead:
      if (countDown(f.openRead)) return errno = EACCES, true;
      break;
    case FaultStep::Rename:
      if (countDown(f.rename)) {
        if (f.renamesAfter > 0) f.rename = 1, --f.renamesAfter;
        return errno = EIO, true;
      }
      break;
  }
#endif
  return false;
}

}  // namespace

#ifdef VX_FAULT_SEAM
namespace faults {
void FailWrite(int n) { ArmedFaults().write = n; }
void FailFlush(int n) { ArmedFaults().flush = n; }
void FailRename(int n) { FailRenames(n, 1); }
void FailOpenRead(int n) { ArmedFaults().openRead = n; }
void FailRenames(int n, int count) {
  ArmedFaults().rename = n;
  ArmedFaults().renamesAfter = count > 1 ? count - 1 : 0;
}
void Disarm() { ArmedFaults() = {}; }
}  // namespace faults
#endif

// ---------------------------------------------------------------- ReplacingFile

namespace {

// Writes the whole block, retrying short writes; false on any failure.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    if (InjectedFault(FaultStep::Write)) return false;
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The stream of a replacing file writes through WriteAll, so that a failing
// write (and an injected one) reaches the stream's error flag. A failure is
// given back as 0 bytes written: a stream of this kind takes a negative
// count as a huge one, and a large fwrite then reads past its buffer.
ssize_t StreamWrite(void* cookie, const char* data, size_t size) {
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(cookie));
  return WriteAll(fd, data, size) ? static_cast<ssize_t>(size) : 0;
}

int StreamClose(void* cookie) { return ::close(static_cast<int>(reinterpret_cast<intptr_t>(cookie))); }

bool RenameStep(const std::string& from, const std::string& to) {
  return !InjectedFault(FaultStep::Rename) && std::rename(from.c_str(), to.c_str()) == 0;
}

bool LinkStep(const std::string& from, const std::string& to) {
  return !InjectedFault(FaultStep::Rename) && ::link(from.c_str(), to.c_str()) == 0;
}

// Copies a file to a new one, complete and on disk; false (and no new file)
// on any failure.
bool CopyToNew(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  std::vector<char> buffer(65536);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  ok = ok && !InjectedFault(FaultStep::Flush) && ::fsync(out) == 0;
  ok = ::close(out) == 0 && ok;
  if (!ok) ::unlink(to.c_str());
  return ok;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target, bool flushToDisk) : flushToDisk_(flushToDisk) {
  NoteChange();  // a device target is written into from here on
  std::string resolved = Resolve(target);
  target_ = resolved.empty() ? target : resolved;
  struct stat st;
  int fd = -1;
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  // An answer spell asks before anything is written that would replace a
  // file of its time.
  if (exists && S_ISREG(st.st_mode)) KeptAfterAsking(target_);
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe is written into, never replaced by a file.
    fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
  } else {
    std::string pattern = target_ + ".tmpXXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return;
    ::fchmod(fd, 0644);  // an ordinary data file, not a private temporary one
    temp_ = buf.data();
  }
  const cookie_io_functions_t io{nullptr, &StreamWrite, nullptr, &StreamClose};
  std::FILE* f = ::fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "w", io);
  if (!f) {
    ::close(fd);
    if (!temp_.empty()) std::remove(temp_.c_str());
    temp_.clear();
    return;
  }
  fd_ = fd;
  file_.reset(f);
}

ReplacingFile::~ReplacingFile() {
  if (held_) Release();
  file_.reset();
  if (!temp_.empty()) std::remove(temp_.c_str());
}

bool ReplacingFile::Finish() {
  std::FILE* f = file_.release();
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  // A full disk may show only when the data reaches it.
  ok = ok && !InjectedFault(FaultStep::Flush) && (temp_.empty() || !flushToDisk_ || ::fsync(fd_) == 0);
  ok = std::fclose(f) == 0 && ok;
  fd_ = -1;
  return ok;
}

// The old target under a private name beside it: a second link to the same
// file, or a complete copy where the file system has no links.
bool ReplacingFile::KeepOld(const std::string& keep) {
  if (LinkStep(target_, keep)) return true;
  const int why = errno;
  if (why != EPERM && why != ENOTSUP && why != EOPNOTSUPP && why != EMLINK && why != ENOSYS) return false;
  return CopyToNew(target_, keep);
}

bool ReplacingFile::Complete() {
  if (completed_) return true;
  if (!file_) return false;
  NoteChange();
  if (Finish()) return completed_ = true;
  Discard();
  return false;
}

void ReplacingFile::Discard() {
  file_.reset();
  fd_ = -1;
  completed_ = false;
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
}

// The backup keeps a name that exists in another case rather than doubling
// it; "" when none is asked for or it is the target itself.
std::string ReplacingFile::BackupName(const std::string& backup) const {
  std::string bak = backup.empty() ? std::string() : Resolve(backup);
  if (bak.empty()) bak = backup;
  return bak == target_ ? std::string() : bak;
}

ReplaceResult ReplacingFile::Commit(const std::string& backup) {
  if (!file_ && !completed_) return ReplaceResult::NotOpened;
  if (!Complete()) return ReplaceResult::NotWritten;
  completed_ = false;
  if (temp_.empty()) return ReplaceResult::Replaced;  // a device, written into directly
  if (IsKeptUnchanged(target_)) {
    Discard();
    return ReplaceResult::Replaced;
  }

  const std::string bak = BackupName(backup);
  const bool wantBackup = !bak.empty() && StatExists(target_);
  std::string keep;
  bool backupLost = false;
  if (wantBackup) {
    keep = temp_ + ".old";
    if (!KeepOld(keep)) {
      keep.clear();
      backupLost = true;
    }
  }
  if (!RenameStep(temp_, target_)) {
    if (!keep.empty()) ::unlink(keep.c_str());
    return ReplaceResult::NotReplaced;
  }
  temp_.clear();
  OwnedBySpell(target_);
  if (!keep.empty() && !RenameStep(keep, bak)) {
    ::unlink(keep.c_str());
    backupLost = true;
  }
  return backupLost ? ReplaceResult::BackupNotKept : ReplaceResult::Replaced;
}

ReplaceResult ReplacingFile::CommitHeld(const std::string& backup) {
  if (!file_ && !completed_) return ReplaceResult::NotOpened;
  if (!Complete()) return ReplaceResult::NotWritten;
  completed_ = false;
  if (temp_.empty()) return ReplaceResult::Replaced;
  if (IsKeptUnchanged(target_)) {
    Discard();
    held_ = heldKept_ = true;
    return ReplaceResult::Replaced;
  }

  std::string old;
  if (StatExists(target_)) {
    old = temp_ + ".old";
    // Without the old text at hand it could not be put back.
    if (!KeepOld(old)) return ReplaceResult::NotReplaced;
  }
  if (!RenameStep(temp_, target_)) {
    if (!old.empty()) ::unlink(old.c_str());
    return ReplaceResult::NotReplaced;
  }
  temp_.clear();
  OwnedBySpell(target_);
  held_ = true;
  heldOld_ = old;
  heldBackup_ = BackupName(backup);
  return ReplaceResult::Replaced;
}

bool ReplacingFile::Restore() {
  if (!held_) return false;
  if (heldKept_) {
    held_ = heldKept_ = false;
    return true;
  }
  NoteChange();
  const bool ok = heldOld_.empty() ? ::unlink(target_.c_str()) == 0 : RenameStep(heldOld_, target_);
  // The old text not put back stays held: Release can still keep it.
  if (!ok) return false;
  held_ = false;
  heldOld_.clear();
  return true;
}

ReplaceResult ReplacingFile::Release() {
  if (!held_) return ReplaceResult::Replaced;
  held_ = false;
  heldKept_ = false;
  bool backupLost = false;
  if (!heldOld_.empty()) {
    NoteChange();
    if (heldBackup_.empty()) {
      ::unlink(heldOld_.c_str());
    } else if (!RenameStep(heldOld_, heldBackup_)) {
      ::unlink(heldOld_.c_str());
      backupLost = true;
    }
  }
  heldOld_.clear();
  return backupLost ? ReplaceResult::BackupNotKept : ReplaceResult::Replaced;
}

}  // namespace vx::fs
