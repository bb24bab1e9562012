/*
 * Remembers, for the length of a spell, which existing files may be changed and which must stay as
 * they are. A single module-wide Spell holds the question and two lists of file identities;
 * MayChange looks a file up there, asks if nothing is known and records the reply through Answer.
 * For writers that were refused, two stdio streams built on fopencookie accept text without
 * storing it: one has no file behind it, the other reads a file through a read-only descriptor.
 * Answers are matched by device and inode at the time of the lookup, so the file has to exist when
 * its answer is recorded.
 */
#include "platform/answer_spell.h"

#include "platform/files_internal.h"
#include "platform/module_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace vx::fs {

namespace {

// The files an answer spell keeps unchanged, by where they lie on disk (any
// spelling of a name reaches the same file), and the answers given.
struct FileId {
  // A renamed file keeps its inode and so its answer, and hard links to one file share it.
  std::uint64_t device = 0, inode = 0;
  bool operator==(const FileId&) const = default;
};
struct Spell {
  bool running = false;
  std::function<bool(const std::string&)> ask;
  // AnswerFor searches `kept` first, so a file that got into both lists counts as kept.
  std::vector<FileId> kept, replaced;
};
ModuleState<Spell> g_spell;

bool StatOf(const std::string& path, struct stat& st) {
  if (path.empty()) return false;
  // The name as given is tried first; Resolve is the fallback for a spelling that the system does
  // not find directly.
  if (::stat(path.c_str(), &st) == 0) return true;
  const std::string actual = Resolve(path);
  return !actual.empty() && ::stat(actual.c_str(), &st) == 0;
}

bool IdOf(const std::string& path, FileId& id) {
  struct stat st;
  if (!StatOf(path, st)) return false;
  id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return true;
}

bool Holds(const std::vector<FileId>& ids, const std::string& path) {
  FileId id;
  // The empty check comes first to spare a stat call while no answer has been given.
  return !ids.empty() && IdOf(path, id) && std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The stream of OpenDiscarding: it counts the text and keeps none.
struct Discarding {
  off64_t taken = 0;
};

ssize_t DiscardingWrite(void* cookie, const char*, size_t size) {
  static_cast<Discarding*>(cookie)->taken += static_cast<off64_t>(size);
  // Reports the whole block as written; a smaller count would put the stream into its error state
  // and the writer would see a failure.
  return static_cast<ssize_t>(size);
}

// Only the position can be asked for (ftell): the text runs forward.
int DiscardingSeek(void* cookie, off64_t* offset, int whence) {
  const off64_t taken = static_cast<Discarding*>(cookie)->taken;
  // After 120 bytes, an offset of 0 from the current position or of exactly 120 from the start
  // succeeds; moving to 60 fails, as there is no text to go back to.
  if (!(*offset == 0 && whence == SEEK_CUR) && !(*offset == taken && whence == SEEK_SET)) return -1;
  *offset = taken;
  return 0;
}

int DiscardingClose(void* cookie) {
  // The stream owns its counter, so fclose is what frees it.
  delete static_cast<Discarding*>(cookie);
  return 0;
}

// The stream of a kept file opened for update: reads and seeks reach the
// file (opened for reading only), writes only move the position on.
int KeptFd(void* cookie) { return static_cast<int>(reinterpret_cast<intptr_t>(cookie)); }

ssize_t KeptRead(void* cookie, char* buffer, size_t size) { return ::read(KeptFd(cookie), buffer, size); }

ssize_t KeptWrite(void* cookie, const char*, size_t size) {
  // Seeking past the end is allowed and does not lengthen the file, so positions come out as if
  // the text had been written. A cookie's write function reports an error as 0, not as a negative
  // number.
  if (::lseek(KeptFd(cookie), static_cast<off_t>(size), SEEK_CUR) < 0) return 0;
  return static_cast<ssize_t>(size);
}

int KeptSeek(void* cookie, off64_t* offset, int whence) {
  const off64_t at = ::lseek64(KeptFd(cookie), *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int KeptClose(void* cookie) { return ::close(KeptFd(cookie)); }

}  // namespace

// outermost_ is settled before the body sets `running`. An inner spell finds it set, drops its own
// `ask` and leaves the state alone, in the destructor too.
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
  // A file that does not exist has no identity, so its answer is not recorded.
  if (!g_spell->running || answer == ReplaceAnswer::NotAsked || !IdOf(path, id)) return;
  (answer == ReplaceAnswer::Keep ? g_spell->kept : g_spell->replaced).push_back(id);
}

bool MayChange(const std::string& path, const std::function<bool(const std::string&)>& ask) {
  // Resolved first so that `ask` gets the name on the disk and the answer is recorded for that
  // same file.
  const std::string actual = Resolve(path);
  struct stat st;
  // Nothing there, or a device or pipe: no file's text can be lost.
  if (actual.empty() || !StatOf(actual, st) || !S_ISREG(st.st_mode)) return true;
  switch (AnswerFor(actual)) {
    case ReplaceAnswer::Replace:
      return true;
    case ReplaceAnswer::Keep:
      return false;
    case ReplaceAnswer::NotAsked:
      break;
  }
  const bool change = !ask || ask(actual);
  Answer(actual, change ? ReplaceAnswer::Replace : ReplaceAnswer::Keep);
  return change;
}

bool MayChange(const std::string& path) { return !g_spell->running || MayChange(path, g_spell->ask); }

bool IsKeptUnchanged(const std::string& path) { return g_spell->running && Holds(g_spell->kept, path); }

File OpenDiscarding() {
  auto* sink = new Discarding;
  const cookie_io_functions_t io{nullptr, &DiscardingWrite, &DiscardingSeek, &DiscardingClose};
  std::FILE* f = ::fopencookie(sink, "w", io);
  // When no stream was made, its close function will not run, so the counter must be freed here.
  if (!f) delete sink;
  return File(f);
}

namespace detail {

void OwnedBySpell(const std::string& path) {
  // Recorded as Replace, so later changes to the file in this spell raise no question. The file
  // must already exist at this point.
  if (g_spell->running) Answer(path, ReplaceAnswer::Replace);
}

bool KeptAfterAsking(const std::string& path) { return !MayChange(path); }

File OpenKeptForUpdate(const std::string& path) {
  // Read-only although the stream is opened "r+": the descriptor itself cannot alter the file,
  // whatever the stream is asked to do.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const cookie_io_functions_t io{&KeptRead, &KeptWrite, &KeptSeek, &KeptClose};
  std::FILE* f = ::fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "r+", io);
  if (!f) ::close(fd);
  return File(f);
}

}  // namespace detail

}  // namespace vx::fs
