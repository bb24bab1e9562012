/*
 * Keeps a list of named outputs, each backed by a file in a private temporary directory that is
 * made on demand. Entries outlive their files: deleting the files leaves the list alone, and
 * keeping the same name again gives its entry a fresh file. An index handed out therefore stays
 * valid, while an entry's path may change.
 */
#include "model/keep_list.h"

#include <cctype>
#include <cstdio>

#include "platform/files.h"

namespace vx {

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative char values, hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool SameNoCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

}  // namespace

KeepList::KeepList() = default;

KeepList::~KeepList() { DeleteFiles(); }

int KeepList::FindKept(const std::string& name) const {
  const std::string part = fs::NamePart(name);
  for (int i = 0; i < count(); ++i)
    if (SameNoCase(entries_[static_cast<std::size_t>(i)].keepName, part)) return i;
  return -1;
}

void KeepList::PathToKeptName(std::string& name) const {
  for (const KeptFile& k : entries_)
    if (SameNoCase(k.path, name)) {
      name = k.keepName;
      return;
    }
}

bool KeepList::MakeDirectory() {
  if (!dir_.empty() && fs::IsDirectory(dir_)) return true;
  // One removed by hand is forgotten first.
  fs::RemovePrivateTempDir(dir_);
  dir_ = fs::MakePrivateTempDir("vx-keep-");
  return !dir_.empty();
}

std::string KeepList::NewFile() {
  if (!MakeDirectory()) return {};
  // Names are numbered in the order kept; an existing file (left by hand)
  // is passed over.
  for (int n = count() + 1; n < count() + 10000; ++n) {
    // The search starts after the entry count: with 3 entries, a file remade after a cleanup
    // becomes keep0004 and the next one keep0005.
    char name[32];
    std::snprintf(name, sizeof name, "keep%04d", n);
    const std::string path = dir_ + name;
    // Mode "wx" fails when the file exists, so testing for a name and claiming it are one step.
    std::FILE* f = std::fopen(path.c_str(), "wx");
    if (!f) continue;
    std::fclose(f);
    return path;
  }
  return {};
}

int KeepList::Keep(const std::string& name) {
  const std::string keepName = Lower(name);
  const int found = FindKept(keepName);
  if (found >= 0) {
    KeptFile& k = entries_[static_cast<std::size_t>(found)];
    // A file deleted by Exit's cleanup (or by hand) is made anew.
    if (!fs::Exists(k.path)) {
      const std::string path = NewFile();
      // On failure the entry keeps its old path, and a later call can try again.
      if (path.empty()) return -1;
      k.path = path;
    }
    return found;
  }
  const std::string path = NewFile();
  if (path.empty()) return -1;
  entries_.push_back({path, keepName, {}});
  return count() - 1;
}

void KeepList::StoreExtension(const std::string& path, const std::string& extension) {
  // back() below needs at least one entry.
  if (entries_.empty()) return;
  for (KeptFile& k : entries_)
    if (k.path == path) {
      k.extension = extension;
      return;
    }
  entries_.back().extension = extension;
}

void KeepList::DeleteFiles() {
  fs::RemovePrivateTempDir(dir_);
  // An empty name makes the next keep create a new directory.
  dir_.clear();
}

}  // namespace vx
