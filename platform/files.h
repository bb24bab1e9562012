#pragma once
// The file policy of the system on Linux. Data files and settings come from a
// system whose names were case-blind and upper-cased, so: '/' separates
// directories; upper- and lower-casing touch the file-name part only, never a
// directory; opening a name that does not exist exactly falls back to a
// case-insensitive match in its directory. Working files get unique names in
// the process's private directory; a file that replaces another is written
// beside it and renamed over it when complete (platform/replacing_file.h);
// an answer spell asks before a file the user has is changed
// (platform/answer_spell.h).
#include <cstdint>
#include <cstdio>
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
// What is said when `path` cannot be opened: "Can't open <path>", with the
// reason when its folder does not exist ("Can't open nodir/X.CS: the
// folder nodir does not exist"), then `end`.
std::string CantOpen(const std::string& path, const std::string& end = "");
// `said` about `path`, with ": the folder <dir> does not exist" when the
// path's folder is missing (the usual reason a file cannot be written).
std::string WithMissingFolder(const std::string& said, const std::string& path);

// Why the last file this layer opened, wrote or replaced could not be:
// "no space left on the device" or "the disk is read-only", else "" (any
// other cause, or none recorded since that file was opened).
std::string FailureCause();
// `message` with the cause of the last failure after it ("Unable to write
// X: no space left on the device"), before its closing line end if it has
// one; unchanged when the cause is not known.
std::string WithCause(std::string message);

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

// The program's own directory, with a trailing '/'.
std::string ProgramDir();
void SetProgramDir(const std::string& dir);
std::string CurrentDir();  // with a trailing '/'
bool SetCurrentDir(const std::string& dir);
std::string Absolute(const std::string& path);

// A writable temporary directory, with a trailing '/'.
std::string TempDir();

// The process's private directory: made in the temporary directory at the
// first call, readable only by the user (mode 0700), with a trailing '/';
// empty when none can be made. Every working file of the process lies in
// it, and it is removed with everything in it at a normal end of the
// process and when SIGINT, SIGTERM or SIGHUP ends it (a handler someone
// else installed for one of them stays), by calls that are safe inside a
// signal handler. A forked child that makes working files gets its own.
std::string PrivateDir();
// A unique new file in the private directory: `prefix`, a unique ending and
// `suffix` (the file is created empty); empty when none can be made.
std::string UniqueTempFile(const std::string& prefix, const std::string& suffix = {});
// A scratch stream for reading and writing ("w+b") in the private
// directory, with no name: nothing is left of it once it is closed or the
// process ends. Null when none can be made.
File OpenScratchStream();
// A new directory in the private directory, made in one step (mode 0700):
// `prefix` and a unique ending, with a trailing '/'; empty when none can be
// made. RemovePrivateTempDir removes it with everything in it; else it goes
// with the private directory.
std::string MakePrivateTempDir(const std::string& prefix);
// Removes, from the temporary directory, the private directories that
// processes which no longer run left behind (a process killed outright
// removes nothing). A directory is removed only when it has the private
// directories' form ("vx-PID-XXXXXX"), is the user's own, and no process
// with its PID runs; any other is left alone. Called once at a start.
void RemoveStalePrivateDirs();
void RemovePrivateTempDir(const std::string& dir);

}  // namespace vx::fs

// The file layer's other two parts, which every user of it may need.
#include "platform/answer_spell.h"
#include "platform/replacing_file.h"
