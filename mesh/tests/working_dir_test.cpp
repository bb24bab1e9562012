#include "mesh/working_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"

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
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      auto* work = new WorkingDir("vxwork");  // never destroyed: the signal ends the process
      std::FILE* f = std::fopen((*work / "ROOT.TMP").c_str(), "w");
      if (!f) _exit(3);
      std::fclose(f);
      const std::string dir = *work / "\n";
      if (write(fds[1], dir.c_str(), dir.size()) < 0) _exit(3);
      close(fds[1]);
      std::raise(sig);
      _exit(4);
    }
    close(fds[1]);
    std::string dir;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') dir += c;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;
    ASSERT_FALSE(dir.empty()) << "signal " << sig;
    EXPECT_FALSE(fs::IsDirectory(dir)) << "signal " << sig;
  }
}

}  // namespace
}  // namespace vx
