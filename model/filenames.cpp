#include "model/filenames.h"

#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "platform/messages.h"

namespace vx {

// Whether a file of that name is there (in any letter case), readable or
// not: a file that cannot be read is still one that a write would replace.
bool FileExists(const std::string& path) { return fs::Exists(path); }

std::string SetExt(const std::string& path, const std::string& extension) {
  const std::string dir = fs::DirPart(path);
  const std::string name = path.substr(dir.size());
  std::string base = name.substr(0, name.find_first_of(". "));
  if (base.size() > 8) base.resize(8);

  std::string ext = extension;
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  ext = ext.substr(0, ext.find(' '));
  if (ext.size() > 3) ext.resize(3);

  std::string result = dir + base;
  if (!ext.empty()) result += '.' + ext;
  return result;
}

std::string& PrependDir(std::string& name, const std::string& directory) {
  name.insert(0, directory);
  return name;
}

std::string& StripDir(std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) path.erase(0, slash + 1);
  return path;
}

std::string FileNamePart(const std::string& path) { return fs::NamePart(path); }

bool MakeBak(const std::string& path) {
  const std::string bak = SetExt(path, "BAK");
  const std::string from = fs::Resolve(path);
  if (from.empty()) return false;
  // A file that carries the backup name already would be deleted as its
  // own old backup.
  const std::string oldBak = fs::Resolve(bak);
  if (!oldBak.empty() && oldBak == from) return false;
  if (!oldBak.empty()) fs::Remove(oldBak);
  return fs::Rename(from, bak);
}

bool FileCopy(const std::string& source, const std::string& destination) {
  fs::File in = fs::Open(source, "rb");
  if (!in) return false;
  // Opening the source itself for writing would empty it.
  if (fs::Resolve(destination) == fs::Resolve(source)) return false;
  // The copy takes the place of an older destination only once complete.
  fs::ReplacingFile out(destination);
  if (!out.IsOpen()) return false;
  std::vector<char> buffer(30000);
  for (;;) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
    if (n > 0 && std::fwrite(buffer.data(), 1, n, out.Get()) != n) return false;
    if (n < buffer.size()) break;
  }
  if (std::ferror(in.get())) return false;
  return fs::InPlace(out.Commit());
}

bool NumberedName(const std::string& base, std::string& destination, int number,
                  const std::string& extension, int size) {
  if (size < 8) return false;
  const std::string dir = fs::DirPart(base);
  const std::string digits = std::to_string(number);
  const std::size_t room = digits.size() < 8 ? 8 - digits.size() : 0;
  std::string name = base.substr(dir.size());
  name = name.substr(0, name.find('.'));
  if (name.size() > room) name.resize(room);
  name.append(room - name.size(), '_');
  name += digits;

  std::string ext = extension;
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  if (!extension.empty() && static_cast<int>(extension.size()) + 9 < size) name += '.' + ext;
  destination = dir + name;
  return true;
}

namespace {

int Report(fs::ReplaceResult result, const std::string& path, const std::string& backup) {
  const std::string shown = fs::ShownName(path);
  switch (result) {
    case fs::ReplaceResult::Replaced: return 1;
    case fs::ReplaceResult::BackupNotKept:
      ShowMessage(shown + " was saved; the previous version could not be kept as " + fs::ShownName(backup));
      return 1;
    case fs::ReplaceResult::NotOpened: ShowMessage(fs::CantOpen(path, "\n")); return 0;
    case fs::ReplaceResult::NotWritten: ShowMessage(fs::WithCause("Unable to write " + shown)); return 0;
    case fs::ReplaceResult::NotReplaced: ShowMessage(fs::WithCause("Unable to replace " + shown)); return 0;
  }
  return 0;
}

}  // namespace

int CommitReplacing(fs::ReplacingFile& out, const std::string& path) {
  return Report(out.Commit(), path, {});
}

int CommitWithBak(fs::ReplacingFile& out, const std::string& path) {
  const std::string backup = SetExt(path, "BAK");
  return Report(out.Commit(backup), path, backup);
}

namespace {

// Files that belong together put in place so that all hold the new text or
// all the old: all are completed before any takes its place, and each is
// held in place until all are, so that when one cannot take its place
// those placed before it are put back. files[i] keeps its previous version as
// backups[i] ("" for none).
int CommitTogether(std::span<fs::ReplacingFile* const> files, std::span<const std::string> paths,
                   std::span<const std::string> backups) {
  const auto discardFrom = [&](std::size_t from) {
    for (std::size_t j = from; j < files.size(); ++j) files[j]->Discard();
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i]->Complete()) continue;
    discardFrom(0);
    return Report(fs::ReplaceResult::NotWritten, paths[i], {});
  }
  std::vector<bool> existed(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    existed[i] = fs::Exists(paths[i]);
    const fs::ReplaceResult placed = files[i]->CommitHeld(backups[i]);
    if (fs::InPlace(placed)) continue;
    discardFrom(i + 1);
    // A file that cannot be put back splits the set: it keeps the new text,
    // its old text becomes its backup, and the message says where each
    // file stands.
    std::string split;
    for (std::size_t j = i; j-- > 0;) {
      if (files[j]->Restore()) continue;
      const bool kept = files[j]->Release() == fs::ReplaceResult::Replaced && !backups[j].empty();
      split.append("\n").append(fs::ShownName(paths[j])).append(" could not be put back: it holds the new version");
      if (existed[j])
        split += kept ? ", its previous version is " + fs::ShownName(backups[j]) : ", its previous version is lost";
    }
    if (split.empty()) return Report(placed, paths[i], backups[i]);
    ShowMessage("Unable to replace " + fs::ShownName(paths[i]) + ", left as it was" + split);
    return 0;
  }
  int result = 1;
  for (std::size_t i = 0; i < files.size(); ++i) result = Report(files[i]->Release(), paths[i], backups[i]) && result;
  return result;
}

}  // namespace

int CommitPairWithBak(fs::ReplacingFile& first, const std::string& firstPath, fs::ReplacingFile& second,
                      const std::string& secondPath) {
  fs::ReplacingFile* const files[] = {&first, &second};
  const std::string paths[] = {firstPath, secondPath};
  const std::string backups[] = {SetExt(firstPath, "BAK"), {}};
  return CommitTogether(files, paths, backups);
}

int CommitSet(std::span<fs::ReplacingFile* const> files, std::span<const std::string> paths) {
  return CommitTogether(files, paths, std::vector<std::string>(paths.size()));
}

int CommitSetWithBak(std::span<fs::ReplacingFile* const> files, std::span<const std::string> paths) {
  std::vector<std::string> backups;
  for (const std::string& path : paths) backups.push_back(SetExt(path, "BAK"));
  return CommitTogether(files, paths, backups);
}

}  // namespace vx
