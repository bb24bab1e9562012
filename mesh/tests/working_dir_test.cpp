#include "mesh/working_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/stat.h>

#include "platform/files.h"
#include "platform/tests/signal_child.h"

namespace vx {
namespace {

int ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// The directory is the user's alone from the moment it exists, and goes
// with what was written into it.
TEST(WorkingDir, MadeForTheUserOnlyAndRemovedWithItsFiles) {
  std::string dir, file;
  {
    WorkingDir work("vxwork");
    ASSERT_TRUE(work.ok());
    ASSERT_TRUE(work.Make());
    dir = work / "";
    EXPECT_TRUE(fs::IsDirectory(dir));
    EXPECT_EQ(ModeOf(dir), 0700);
    file = work / "WING.PCH";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("1\n", f);
    std::fclose(f);
    EXPECT_EQ(work.Written("wing"), file);
    EXPECT_EQ(work.Written("BODY"), "");
  }
  EXPECT_FALSE(fs::Exists(file));
  EXPECT_FALSE(fs::IsDirectory(dir));
}

// A run ended by SIGTERM, SIGINT or SIGHUP leaves no working files behind.
TEST(WorkingDir, GoneWhenTheProcessIsEndedBySignal) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    const std::string dir = test::DirectoryOfChildEndedBy(sig, [] {
      auto* work = new WorkingDir("vxwork");  // never destroyed: the signal ends the process
      std::FILE* f = std::fopen((*work / "ROOT.TMP").c_str(), "w");
      if (!f) return std::string();
      std::fclose(f);
      return *work / "";
    });
    ASSERT_FALSE(dir.empty()) << "signal " << sig;
    EXPECT_FALSE(fs::IsDirectory(dir)) << "signal " << sig;
  }
}

}  // namespace
}  // namespace vx
