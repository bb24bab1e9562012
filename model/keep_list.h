#pragma once
// The keep list: outputs kept under short names for the run. Action > Keep
// writes the last drawn or listed object into a temporary file under a keep
// name; commands that ask for an input file take a keep name in place of a
// file name; File > Keep --> Save copies a kept file to a permanent name.
//
// The kept files live in a private directory of their own (created on the
// first keep, readable by the user only) and are deleted on File > Exit,
// when the list is destroyed, at a normal end of the process and when it is
// ended by SIGINT, SIGTERM or SIGHUP. The list only grows; keep names are
// unique and kept in lower case.
#include <string>
#include <vector>

namespace vx {

struct KeptFile {
  std::string path;       // the temporary file holding the kept output
  std::string keepName;   // lower case
  std::string extension;  // stored by the writer that produced it; empty until then
};

class KeepList {
 public:
  KeepList();
  ~KeepList();
  KeepList(const KeepList&) = delete;
  KeepList& operator=(const KeepList&) = delete;

  // Index of the entry whose keep name equals the file-name part of `name`
  // (letter case ignored), or -1.
  int FindKept(const std::string& name) const;
  // When `name` is the path of an entry (letter case ignored), replaces it by
  // that entry's keep name, so that a dialog shows the keep name.
  void PathToKeptName(std::string& name) const;
  // The entry for `name` (lower-cased): the existing one, or a new one with a
  // new empty file in the private directory. -1 when no file could be made.
  int Keep(const std::string& name);
  // A writer stores the extension of what it wrote into `path`: the entry
  // of that path, or the newest entry when no entry has it.
  void StoreExtension(const std::string& path, const std::string& extension);
  // Deletes every kept file and the private directory (File > Exit). The
  // entries stay; a later keep makes new files.
  void DeleteFiles();

  const std::vector<KeptFile>& entries() const { return entries_; }
  int count() const { return static_cast<int>(entries_.size()); }
  const KeptFile& operator[](int i) const { return entries_[static_cast<std::size_t>(i)]; }
  // The private directory (with a trailing '/'); empty before the first keep.
  const std::string& directory() const { return dir_; }

 private:
  bool MakeDirectory();
  std::string NewFile();

  std::vector<KeptFile> entries_;
  std::string dir_;
};

}  // namespace vx
