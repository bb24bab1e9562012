#include "model/keep_list.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/files.h"

namespace vx {

namespace stdfs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool SameNoCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// The private directories of the live keep lists, removed at any end of the
// process that can be caught. Written only outside signal handlers. They are
// the process's to remove, so no reset of the module state forgets them.
constinit std::vector<std::string> g_liveDirectories;
bool g_endHandlersInstalled = false;
std::vector<std::string>& LiveDirectories() { return g_liveDirectories; }

void RemoveLiveDirectories() {
  for (const std::string& d : LiveDirectories()) {
    std::error_code ec;
    stdfs::remove_all(d, ec);
  }
}

extern "C" void OnEndSignal(int sig) {
  // The process ends here: the kept files go first, then the signal does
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
    // A handler that someone else installed stays.
    auto previous = std::signal(sig, OnEndSignal);
    if (previous != SIG_DFL) std::signal(sig, previous);
  }
}

void Forget(const std::string& dir) {
  auto& dirs = LiveDirectories();
  dirs.erase(std::remove(dirs.begin(), dirs.end(), dir), dirs.end());
}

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
  std::random_device seed;
  std::mt19937 gen(seed());
  std::uniform_int_distribution<int> digit(0, 35);
  const std::string base = fs::TempDir() + "vx-keep-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = base;
    for (int i = 0; i < 8; ++i) {
      const int d = digit(gen);
      name += static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    }
    std::error_code ec;
    if (!stdfs::create_directory(name, ec)) continue;  // taken, or not writable
    stdfs::permissions(name, stdfs::perms::owner_all, stdfs::perm_options::replace, ec);
    dir_ = name + "/";
    InstallEndHandlers();
    LiveDirectories().push_back(dir_);
    return true;
  }
  return false;
}

std::string KeepList::NewFile() {
  if (!MakeDirectory()) return {};
  // Names are numbered in the order kept; an existing file (left by hand)
  // is passed over.
  for (int n = count() + 1; n < count() + 10000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "keep%04d", n);
    const std::string path = dir_ + name;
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
  if (entries_.empty()) return;
  for (KeptFile& k : entries_)
    if (k.path == path) {
      k.extension = extension;
      return;
    }
  entries_.back().extension = extension;
}

void KeepList::DeleteFiles() {
  if (dir_.empty()) return;
  std::error_code ec;
  stdfs::remove_all(dir_, ec);
  Forget(dir_);
  dir_.clear();
}

}  // namespace vx
