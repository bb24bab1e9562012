// Every input that ever found a fault in a reader, fed to that reader again.
// fuzz/regressions/<reader>/ holds the inputs; an input with a sidecar
// "<input>.msg" must be refused (result 0) with that message among the ones
// shown ("{dir}" in it stands for the scratch directory the input was
// written to). Each must finish in bounded time and memory.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/feed.h"

namespace vx::fuzz {
namespace {

namespace sfs = std::filesystem;

std::string Slurp(const sfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The expected message: the sidecar's first line, the scratch directory put in.
std::string Expected(const sfs::path& sidecar, const std::string& dir) {
  std::string text = Slurp(sidecar);
  text = text.substr(0, text.find('\n'));
  for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

long PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

std::string Joined(const std::vector<std::string>& messages) {
  std::string all;
  for (const std::string& m : messages) all += "  \"" + m + "\"\n";
  return all;
}

TEST(FuzzRegressions, EachPastFindingIsRefusedClearlyInBoundedTimeAndMemory) {
  const sfs::path root = VX_FUZZ_REGRESSIONS;
  const std::string& scratch = FeedDir();
  int inputs = 0;
  std::vector<sfs::path> readers;
  for (const auto& entry : sfs::directory_iterator(root))
    if (entry.is_directory()) readers.push_back(entry.path());
  std::sort(readers.begin(), readers.end());
  for (const sfs::path& reader : readers) {
    const Feed feed = FeedFor(reader.filename().string());
    ASSERT_NE(feed, nullptr) << "no reader for " << reader;
    std::vector<sfs::path> files;
    for (const auto& entry : sfs::directory_iterator(reader))
      if (entry.is_regular_file() && entry.path().extension() != ".msg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const sfs::path& file : files) {
      SCOPED_TRACE(file.string());
      ++inputs;
      const auto start = std::chrono::steady_clock::now();
      const FeedResult r = feed(Slurp(file));
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_LT(seconds, 20.0);
      EXPECT_LT(PeakRssMb(), 1024);
      sfs::path sidecar = file;
      sidecar += ".msg";
      if (!sfs::exists(sidecar)) continue;
      const std::string expected = Expected(sidecar, scratch);
      EXPECT_EQ(r.result, 0) << "accepted";
      EXPECT_NE(std::find(r.messages.begin(), r.messages.end(), expected), r.messages.end())
          << "expected \"" << expected << "\"; shown:\n" << Joined(r.messages);
    }
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace vx::fuzz
