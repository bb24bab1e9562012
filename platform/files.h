#pragma once
// The file policy of the system on Linux. Data files and settings come from a
// system whose names were case-blind and upper-cased, so: '/' separates
// directories; upper- and lower-casing touch the file-name part only, never a
// directory; opening a name that does not exist exactly falls back to a
// case-insensitive match in its directory. Temporary files get unique names in
// a writable temporary directory, and a file that replaces another is written
// beside it and renamed over it when complete.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace vx::fs {

// The characters that end a directory part: '/', and the '\\' and ':' of
// names that come from older data files. HasPath, DirPart and NamePart agree
// on them.
inline constexpr const char* kDirSeparators = "/\\:";
bool IsDirSeparator(char c);

// "dir/" part (with its separator) and the file-name part of a path.
std::string DirPart(const std::string& path);
std::string NamePart(const std::string& path);
// A directory as stored: empty stays empty, one that already ends in '/' or
// '\\' is kept, any other ("C:" included) gets '/'.
std::string WithDirSeparator(std::string dir);
// Upper-/lower-cases the file-name part only.
std::string UpperName(const std::string& path);
std::string LowerName(const std::string& path);

// The path of an existing file: `path` itself when it exists, else the entry
// of its directory whose name matches case-insensitively, else "".
std::string Resolve(const std::string& path);
bool Exists(const std::string& path);
// The path as a message names it: as it is on the disk (Resolve) when the
// file exists, else as given. Messages never change its case: a name
// upper-cased names a file that may not exist under that spelling.
std::string ShownName(const std::string& path);
bool IsDirectory(const std::string& path);
// What a reader says when it cannot open or read `path`: `said`, or, when
// `path` names no file (a name box left empty leaves only the directory,
// perhaps with the extension: "data/", "data/.LFT"), that no name was typed
// ("No .LFT file name given: type the name of the file").
std::string ReadFailure(const std::string& path, const std::string& said);

// fopen with the policy: read modes ("r", "rb") resolve the name first; write
// and append modes use the name as given, except that an existing file of the
// same name in another case is replaced rather than doubled.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
File Open(const std::string& path, const char* mode);

// What tells whether a file has changed without reading it: the name it
// resolved to, where it lies on disk, its size, its modification and change
// times, and ChangeCount() when the stamp was taken. Two equal stamps of one
// name say that the file was not written, replaced or removed in between,
// neither through this layer nor, as far as its times tell, from outside.
struct FileStamp {
  std::string path;
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, modified = 0, changed = 0;  // times in ns
  std::uint64_t changes = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the file a name resolves to (as Open resolves it); false when
// there is none.
bool StampOf(const std::string& path, FileStamp& out);
// Raised by every file this layer opens for writing, replaces, renames or
// removes.
std::uint64_t ChangeCount();

// Removes a file (resolving its name); true when it is gone.
bool Remove(const std::string& path);
// Renames, resolving the source; replaces the target.
bool Rename(const std::string& from, const std::string& to);

// A spell during which every file that existed before it is replaced,
// truncated, renamed or removed through this layer only with the user's
// leave, and a file the user chose to keep stays byte for byte as it was,
// whatever the code run in the spell does with it after: Action > Save
// output holds one around the writers of its request, so that an answered
// Cancel to "exists. Overwrite?" binds them all.
//  - The first time the spell's code is about to write over, rename or
//    remove such a file (opening it with "w", a replacing file of it,
//    Remove, Rename), `ask` is called with the file's name on the disk
//    (unless it was answered already: Answer) and its answer is kept for
//    the rest of the spell. Appending ("a") asks nothing. Files made in the
//    spell are its own and never asked about.
//  - A file to keep, opened for writing, gives a stream that takes the text
//    and keeps none; a replacing file's Commit drops its new text; Remove
//    and Rename leave it. Each reports success, so the writer runs to its
//    end without a word.
// Spells do not nest: an inner one joins the outer, and the outermost ends
// them. Without `ask` nothing is asked, and only the answers given keep.
class AnswerSpell {
 public:
  explicit AnswerSpell(std::function<bool(const std::string&)> ask = {});
  ~AnswerSpell();
  AnswerSpell(const AnswerSpell&) = delete;
  AnswerSpell& operator=(const AnswerSpell&) = delete;

 private:
  bool outermost_;
};
bool InAnswerSpell();
// The answer of the spell about replacing the existing file `path`.
enum class ReplaceAnswer { NotAsked, Replace, Keep };
ReplaceAnswer AnswerFor(const std::string& path);
// Records an answer; Keep holds the file unchanged for the rest of the
// spell. Nothing outside a spell, or for a file that does not exist.
void Answer(const std::string& path, ReplaceAnswer answer);
// Whether the file `path` may be changed: outside a spell, or for a file
// that does not exist, yes; else the answer given, or the spell's question
// (yes when it has none).
bool MayChange(const std::string& path);
// Whether the spell holds the file `path` resolves to unchanged.
bool IsKeptUnchanged(const std::string& path);
// A stream that takes any text and keeps none (ftell gives the count
// taken); null when it cannot be made.
File OpenDiscarding();

// The program's own directory, with a trailing '/'.
std::string ProgramDir();
void SetProgramDir(const std::string& dir);
std::string CurrentDir();  // with a trailing '/'
bool SetCurrentDir(const std::string& dir);
std::string Absolute(const std::string& path);

// A writable temporary directory (with a trailing '/'), and a unique new file
// name in it starting with `prefix` (the file is created empty).
std::string TempDir();
std::string UniqueTempFile(const std::string& prefix);

// A new directory that only the user can read (mode 0700), made in one step
// in the temporary directory: `prefix` and a unique ending, with a trailing
// '/'; empty when none can be made. It is removed with everything in it by
// RemovePrivateTempDir, at a normal end of the process and when SIGINT,
// SIGTERM or SIGHUP ends the process (a handler someone else installed for
// one of them stays).
std::string MakePrivateTempDir(const std::string& prefix);
void RemovePrivateTempDir(const std::string& dir);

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
// the target stays as it was. Every data file that replaces an older one is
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

  std::string target_, temp_;
  int fd_ = -1;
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
