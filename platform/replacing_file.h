#pragma once
// Files that replace others: the new text is written beside the target and
// takes its place only once it is complete, so that a failure at any step
// leaves the old file as it was.
#include <cstdio>
#include <string>

#include "platform/files.h"

namespace vx::fs {

// How putting a replacing file in place ended.
enum class ReplaceResult {
  Replaced,       // the new text is in place (and the old one is the backup, when asked for)
  BackupNotKept,  // the new text is in place; the old one could not be kept as the backup
  NotOpened,      // the temporary file could not be created
  NotWritten,     // a write, the flush to disk or the close failed (a full disk)
  NotReplaced,    // the complete temporary file could not take the target's place
};
// True when the target now holds the new text.
inline bool InPlace(ReplaceResult r) {
  return r == ReplaceResult::Replaced || r == ReplaceResult::BackupNotKept;
}

// Writes a file that replaces another: the text goes to a temporary file
// beside the target, and Commit() puts it in the target's place once it is
// complete. Without a successful Commit() the temporary file is removed and
// the target stays as it was. A temporary of the target that a process
// killed while saving left beside it (one no live writer holds) is removed
// as the next replacement of that target starts. Every data file that replaces an older one is
// written through this class; nothing else renames or removes a target.
class ReplacingFile {
 public:
  // `flushToDisk` false: a scratch file that lives only for one run and is
  // removed after it (a crash loses nothing a user kept) is not flushed to
  // disk before it takes the target's place; every other check stays.
  explicit ReplacingFile(const std::string& target, bool flushToDisk = true);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  std::FILE* Get() const { return file_.get(); }
  bool IsOpen() const { return file_ != nullptr; }
  // Finishes the temporary file (flush, flush to disk, close, every error
  // checked) and only then renames it over the target. With a `backup`
  // name, an existing target is linked (or, where links are refused,
  // copied) to a private name first, and that takes the backup's name only
  // after the new text is in place: at every moment the target holds the
  // old or the new text, and an existing backup is replaced only by the old
  // target. Any failure before the new text is in place leaves the target
  // and the backup as they were. A backup name that is the target itself is
  // ignored. Commit works once; later calls give NotOpened. A target that
  // is a device or a pipe is written into directly: there is no file to
  // replace.
  ReplaceResult Commit(const std::string& backup = {});

  // The steps of Commit taken one by one, for files that replace others
  // together (either all take their targets' places or none does).
  // Complete finishes the temporary file as Commit does, without putting
  // it in place; false when that failed (the temporary is then removed, as
  // by Discard). Commit and CommitHeld complete a file not yet completed.
  bool Complete();
  // Abandons the temporary file: the target stays as it was, and Commit
  // gives NotOpened.
  void Discard();
  // Puts the new text in place as Commit does, but holds the old target
  // under a private name beside it until Restore or Release, so that it
  // can be put back; NotReplaced (the target as it was) when the old
  // target cannot be held. A device or pipe target holds nothing.
  ReplaceResult CommitHeld(const std::string& backup = {});
  // After CommitHeld: the old target back in its place (a target that did
  // not exist is removed again); the backup is untouched. False when that
  // failed: the file is then still held (the new text in place), and
  // Release makes the old text the backup, as after a commit.
  bool Restore();
  // After CommitHeld: the held old target becomes the backup (when one was
  // asked for) or is dropped; Replaced or BackupNotKept. The destructor
  // releases a file still held.
  ReplaceResult Release();

 private:
  bool Finish();
  bool KeepOld(const std::string& keep);
  std::string BackupName(const std::string& backup) const;
  void Unlock();

  std::string target_, temp_;
  int fd_ = -1;
  // A second descriptor of the temporary that holds a lock on it until it
  // has taken the target's place or is removed: a temporary nobody holds
  // is one a killed process left, which the next save of the target
  // clears.
  int lockFd_ = -1;
  bool flushToDisk_ = true;
  bool completed_ = false;
  // While held: the old target's private name ("" when there was none) and
  // the backup it is to become ("" for none).
  bool held_ = false;
  // Held by CommitHeld over a file that the answer spell keeps: nothing
  // was replaced, so Restore has nothing to put back.
  bool heldKept_ = false;
  std::string heldOld_, heldBackup_;
  File file_;
};

}  // namespace vx::fs
