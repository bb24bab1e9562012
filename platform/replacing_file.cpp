#include "platform/replacing_file.h"

#include "platform/answer_spell.h"
#include "platform/file_faults.h"
#include "platform/files_internal.h"
#include "platform/module_state.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vx::fs {

using detail::FaultStep;
using detail::ForgetFailure;
using detail::InjectedFault;
using detail::NoteFailure;
using detail::KeptAfterAsking;
using detail::NoteChange;
using detail::OwnedBySpell;

// ---------------------------------------------------------------- faults

namespace {

#ifdef VX_FAULT_SEAM
struct Faults {
  int write = 0, flush = 0, rename = 0, openRead = 0, create = 0;
  int renamesAfter = 0;  // renames that fail right after the armed one
};
ModuleState<Faults> g_armedFaults;
Faults& ArmedFaults() {
  return *g_armedFaults;
}
#endif

}  // namespace

namespace detail {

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
    case FaultStep::Create:
      if (countDown(f.create)) return errno = EROFS, true;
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

}  // namespace detail

#ifdef VX_FAULT_SEAM
namespace faults {
void FailWrite(int n) { ArmedFaults().write = n; }
void FailFlush(int n) { ArmedFaults().flush = n; }
void FailRename(int n) { FailRenames(n, 1); }
void FailOpenRead(int n) { ArmedFaults().openRead = n; }
void FailCreate(int n) { ArmedFaults().create = n; }
void FailRenames(int n, int count) {
  ArmedFaults().rename = n;
  ArmedFaults().renamesAfter = count > 1 ? count - 1 : 0;
}
void Disarm() { ArmedFaults() = {}; }
}  // namespace faults
#endif

// ---------------------------------------------------------------- ReplacingFile

namespace {

bool StatExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Writes the whole block, retrying short writes; false on any failure.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    if (InjectedFault(FaultStep::Write)) return NoteFailure(errno), false;
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return NoteFailure(errno), false;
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
  if (!InjectedFault(FaultStep::Rename) && std::rename(from.c_str(), to.c_str()) == 0) return true;
  NoteFailure(errno);
  return false;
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

// A name mkostemp makes from "NAME.tmpXXXXXX": the six characters are
// letters and digits.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string stem = name + ".tmp";
  if (entry.size() != stem.size() + 6 || entry.compare(0, stem.size(), stem) != 0) return false;
  for (size_t i = stem.size(); i < entry.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(entry[i]);
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Removes the temporaries of `target` that a killed save left beside it:
// regular files of the user's own, of the target's exact temporary form,
// that no live writer holds locked. A temporary being written by another
// process is locked by it and stays.
void ClearLeftTemporaries(const std::string& target) {
  const std::string name = NamePart(target);
  if (name.empty()) return;
  const std::string dir = DirPart(target);
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  std::vector<std::string> left;
  while (const dirent* e = ::readdir(d))
    if (IsTemporaryOf(e->d_name, name)) left.push_back(e->d_name);
  ::closedir(d);
  for (const std::string& entry : left) {
    const std::string path = dir + entry;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Still the file that was checked: a writer that put another in its
      // place meanwhile keeps it.
      struct stat now;
      if (::lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
        NoteChange();
        ::unlink(path.c_str());
      }
    }
    ::close(fd);
  }
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target, bool flushToDisk) : flushToDisk_(flushToDisk) {
  NoteChange();  // a device target is written into from here on
  ForgetFailure();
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
    fd = InjectedFault(FaultStep::Create) ? -1 : ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      NoteFailure(errno);
      return;
    }
  } else {
    ClearLeftTemporaries(target_);
    std::string pattern = target_ + ".tmpXXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd = InjectedFault(FaultStep::Create) ? -1 : ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) {
      NoteFailure(errno);
      return;
    }
    ::fchmod(fd, 0644);  // an ordinary data file, not a private temporary one
    temp_ = buf.data();
    // Held until the temporary is in place or removed (Unlock).
    lockFd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(lockFd_);
      lockFd_ = -1;
    }
  }
  const cookie_io_functions_t io{nullptr, &StreamWrite, nullptr, &StreamClose};
  std::FILE* f = ::fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "w", io);
  if (!f) {
    NoteFailure(errno);
    ::close(fd);
    if (!temp_.empty()) std::remove(temp_.c_str());
    temp_.clear();
    Unlock();
    return;
  }
  fd_ = fd;
  file_.reset(f);
}

ReplacingFile::~ReplacingFile() {
  if (held_) Release();
  file_.reset();
  if (!temp_.empty()) std::remove(temp_.c_str());
  Unlock();
}

void ReplacingFile::Unlock() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

bool ReplacingFile::Finish() {
  std::FILE* f = file_.release();
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  // A full disk may show only when the data reaches it.
  if (ok && (InjectedFault(FaultStep::Flush) || (!temp_.empty() && flushToDisk_ && ::fsync(fd_) != 0))) {
    NoteFailure(errno);
    ok = false;
  }
  if (std::fclose(f) != 0) {
    if (ok) NoteFailure(errno);
    ok = false;
  }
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
  Unlock();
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
  Unlock();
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
  Unlock();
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
